#include "game/menu/OMenuView.h"

#include <cstring>

#include "engine/_include/IRenderTarget.h"
#include "engine/_include/IViewPort.h"
#include "engine/main/Logger/ILogger.h"
#include "engine/widget/OFadeWidget.h"
#include "game/gui/OGameWindow.h"
#include "game/gui/OMouseManager.h"
#include "game/gui/OWindowManager.h"
#include "game/main/OSoundManager.h"
#include "game/menu/OMenuStartArea.h"
#include "game/world/ILogic.h"
#include "game/world/IWorld.h"
#include "game/world/OSimpleWorld.h"

namespace {
constexpr char kMenuMusic[] = "music_menu";
constexpr char kMenuAmbient[] = "ambient_menu";
constexpr char kIntroWorldMark[] = "menu_intro";

template <typename T>
void DeleteMember(T*& member) {
    delete member;
    member = nullptr;
}
}  // namespace

OMenuView::~OMenuView() {
    DeleteMember(StartArea);
    DeleteMember(FadeWidget);
    if (RenderTarget && ViewPort) RenderTarget->DeleteViewPort(ViewPort);
}

void OMenuView::Create(ILogic* logic, OWidget* parent, IRenderTarget* renderTarget) {
    Logic = logic;
    OWidget::Create(parent);
    SetPosSize(0.0f, 0.0f, parent->GetWidth(), parent->GetHeight());
    RenderTarget = renderTarget;
    CreateViewPort();
    StartArea = new OMenuStartArea();
    StartArea->Create(this);
    if (!std::strstr(Logic->GetActiveWorldID(), kIntroWorldMark)) ShowDefaultMouse();
    CreateFadeWidget();
    FadeWidget->StartFadeOut(kOpeningFadeSeconds);
    StartMusic();
}

// The viewport keeps the window's size while the view grows upwards by the
// overhang; the offset shows the world from that row down.
void OMenuView::CreateViewPort() {
    ViewPort = RenderTarget->CreateViewPort(0.0f, 0.0f, GetWidth(), GetHeight());
    SetPosSize(0.0f, -kTopOverhang, GetWidth(), static_cast<int32_t>(GetHeight() + kTopOverhang));
    ViewPort->SetBounds(0.0f, 0.0f, OSimpleWorld::kWidth, OSimpleWorld::kHeight);
    ViewPort->SetOffset(OVector2(0.0f, kTopOverhang));
}

void OMenuView::ShowDefaultMouse() {
    OMouseManager* mice = OWindowManager::G()->GetPrimaryGameWindow()->MouseManager;
    mice->SetVisible(mice->GetDefaultMouse(), true);
}

// The theme always starts from its beginning; the ambience continues when
// it plays already.
void OMenuView::StartMusic() {
    if (!OSoundManager::Exists()) return;
    OSoundManager* sounds = OSoundManager::G();
    if (sounds->IsMusicPlaying(kMenuMusic)) sounds->StopMusic(kMenuMusic, false);
    sounds->PlayMusic(kMenuMusic, false);
    if (!sounds->IsAmbientPlaying(kMenuAmbient)) sounds->PlayAmbient(kMenuAmbient, true);
}

void OMenuView::CreateFadeWidget() {
    O_ASSERT_NAMED(!FadeWidget, "!FadeWidget", __FILE__, __LINE__, "OMenuView::CreateFadeWidget");
    const OVector2 pos = GetPos();
    FadeWidget = new OFadeWidget();
    FadeWidget->Create(this, sRect{pos.x, pos.y, pos.x + GetWidth(), pos.y + GetHeight()},
                       sColor{0.0f, 0.0f, 0.0f, 1.0f});
    FadeWidget->UpdateWithParent = false;
}

void OMenuView::Render() {
    if (!RenderTarget || !ViewPort) return;
    if (IWorld* world = Logic->GetCurrentWorld()) ViewPort->Render(world->GetScene());
}

bool OMenuView::Update(float frameMs) {
    OWidgetRef self(this);
    OWidget::Update(frameMs);
    if (self && FadeWidget) FadeWidget->Update(frameMs);
    return true;
}

bool OMenuView::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    if (id != OFadeWidget::EVENT_FADE_OUT_ENDED) return false;
    DeleteMember(FadeWidget);
    return true;
}

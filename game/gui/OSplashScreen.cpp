#include "game/gui/OSplashScreen.h"

#include "engine/core/OTickTimer.h"
#include "engine/widget/OPicture.h"
#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"
#include "game/gui/PictureList.h"
#include "game/main/OSoundManager.h"

OSplashScreen::~OSplashScreen() {
    // The pictures are children: they go before the screen.
    for (OPicture* picture : Pictures) delete picture;
    Pictures.clear();
    if (HoldTimer != -1) gGuiTickTimer.DeleteTimer(HoldTimer);
}

void OSplashScreen::Create(OWidget* parent) {
    OWidget::Create(parent);
    LoadPictures();
    SetKeyFocus();
    OSoundManager* sounds = OSoundManager::G();
    sounds->LoadGroupInternal(sounds->SoundsXmlData, kSoundGroup);
    sounds->LoadGroupInternal(sounds->SoundsCeXmlData, kSoundGroup);
    sounds->PlayAmbient(kAmbientSound, true);
    // Last: without pictures this ends the splash, and the switch to the
    // loading screen deletes this screen.
    ShowNextPicture();
}

void OSplashScreen::LoadPictures() {
    SetPosSize(0.0f, -static_cast<float>(kTopOverhang), GetWidth(), GetHeight() + kTopOverhang);
    Pictures = CreatePictureList(this, kSplashFile, kSplashRoot);
    for (OPicture* picture : Pictures) picture->SetVisible(false);
}

void OSplashScreen::ShowNextPicture() {
    FadeData = sFadeData();
    OWidget::FadeIn(kFadeSeconds);
    if (!Pictures.empty()) {
        if (CurrentPicture >= 0 && CurrentPicture < static_cast<int32_t>(Pictures.size()))
            Pictures[static_cast<size_t>(CurrentPicture)]->SetVisible(false);
        ++CurrentPicture;
        if (CurrentPicture < static_cast<int32_t>(Pictures.size())) {
            Pictures[static_cast<size_t>(CurrentPicture)]->SetVisible(true);
            return;
        }
    }
    SendEvent(this, GAME_EVENT_SPLASH_FINISHED, 0);
}

void OSplashScreen::Tick(uint64_t tick, int32_t ticksPerSecond) {
    if (FadeData.FadeOutParam != 0) return;
    // Counted from the picture's first tick, its fade-in included.
    if (HoldTimer == -1) HoldTimer = gGuiTickTimer.AddTimer(0, ticksPerSecond * kHoldSeconds);
    if (gGuiTickTimer.IsTimerFinished(HoldTimer)) FadeOut(1);
}

void OSplashScreen::FadeOut(int32_t param) {
    if (HoldTimer != -1) gGuiTickTimer.DeleteTimer(HoldTimer);
    // The fade time stays the one of the last fade-in.
    OWidget::FadeOut(param);
}

bool OSplashScreen::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    if (id != WIDGET_EVENT_FADE_OUT_FINISHED || FadeData.FadeOutParam != 1) return false;
    // May delete this screen.
    ShowNextPicture();
    return true;
}

bool OSplashScreen::OnMouseDown(int32_t button, float x, float y) {
    FadeOut(1);
    return true;
}

bool OSplashScreen::OnKeyDown(int32_t key) {
    FadeOut(1);
    return true;
}

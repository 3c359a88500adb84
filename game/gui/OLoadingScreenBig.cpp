/*
 * Runs the start-up loading. Create queues three resource blocks, makes the prototype catalogue,
 * and adds both to TotalSteps; the opaque overlay then fades away. Once that fade ends, OnEvent
 * sets LoadingStarted, and from then on each tick either loads prototypes or loads resources,
 * within the tick's budget. Percent grows by each unit's share and drives the indicator and the
 * sound-group thresholds. When no resource is left, it loads the remaining sound groups, sets Done
 * and fades to black; the end of that fade posts the event to the game window. Large heap pages
 * stay on from Create until Done.
 */
#include "game/gui/OLoadingScreenBig.h"

#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/main/OEngine.h"
#include "engine/widget/WidgetEvent.h"
#include "game/entity/OProtoCatalog.h"
#include "game/gui/GameEvent.h"
#include "game/gui/LoadingScreenParts.h"
#include "game/gui/PictureList.h"
#include "game/gui/TickBudget.h"
#include "game/main/OSoundManager.h"
#include "platform/os/HeapReuse.h"

using namespace loadingscreen;

OLoadingScreenBig::~OLoadingScreenBig() {
    for (OPicture* logo : Logos) delete logo;
    Logos.clear();
}

void OLoadingScreenBig::Create(OWidget* parent) {
    os::SetHeapLargePages(true);
    PlaceScreen(this, parent);
    CreatePictures(parent);
    CreateLogos();
    QueueResources();
    CreateCatalogueIfMissing();
    CreateOverlay(Overlay, this, kBigFadeSeconds);
}

void OLoadingScreenBig::CreatePictures(OWidget* parent) {
    OXmlData* layout = LoadLayout(kLayoutFile);
    CreatePicture(BackgroundP1, this, layout, kLayoutFile, "background_p1");
    CreatePicture(BackgroundP2, this, layout, kLayoutFile, "background_p2");
    // On the window itself, so that they frame all of it.
    CreatePicture(ScreenBorderWideP1, parent, layout, kLayoutFile, "screen_border_wide_p1");
    CreatePicture(ScreenBorderWideP2, parent, layout, kLayoutFile, "screen_border_wide_p2");
    ScreenBorderWideP1.SetEnabled(false);
    ScreenBorderWideP2.SetEnabled(false);
    CreatePicture(Indicator, this, layout, kLayoutFile, "indicator");
    Indicator.SetIndicatorPercent(0.0f);
    ReleaseLayout(layout);
}

void OLoadingScreenBig::CreateLogos() { Logos = CreatePictureList(this, kLogosFile, kLogosRoot); }

void OLoadingScreenBig::QueueResources() {
    OResourceManager* resources = OResourceManager::G();
    resources->ClearResourceBlocksToLoad();
    resources->AddResourceBlockToLoad("resources.xml", "menu");
    resources->AddResourceBlockToLoad("resources.xml", "game_common");
    resources->AddResourceBlockToLoad("resources_ce.xml", "game_ce");
    // TotalSteps starts as the number of resources that StartLoading queued.
    TotalSteps = resources->StartLoading();
}

void OLoadingScreenBig::CreateCatalogueIfMissing() {
    if (OProtoCatalog::Exists()) return;
    OProtoCatalog* catalogue = OProtoCatalog::New();
    catalogue->Create();
    // Prototypes count 500 to a step, and the sum is truncated. For example, 10 resources and 2500
    // prototypes give 15 steps.
    TotalSteps = static_cast<int32_t>(static_cast<float>(TotalSteps) +
                                      static_cast<float>(catalogue->GetProtosNum()) / kProtosPerStep);
}

void OLoadingScreenBig::Tick(uint64_t tick, int32_t ticksPerSecond) {
    if (!LoadingStarted || Done) return;
    // A catalogue exists after Create, so this adds steps only when none exists at this point.
    CreateCatalogueIfMissing();
    // A tick spent on prototypes does nothing else.
    if (!OProtoCatalog::G()->ProtosLoaded)
        LoadPrototypes();
    else
        LoadResources();
}

void OLoadingScreenBig::LoadPrototypes() {
    OProtoCatalog* catalogue = OProtoCatalog::G();
    // With 15 steps, each prototype adds 100/15/500, about 0.013 percent, so 2500 prototypes fill
    // a third of the bar.
    const float share = StepShare(TotalSteps, kProtosPerStep);
    RunWithinTickBudget([this, catalogue, share] {
        catalogue->LoadOneProto();
        Percent += share;
        return catalogue->ProtosLoaded;
    });
    Indicator.SetIndicatorPercent(Percent);
}

void OLoadingScreenBig::LoadResources() {
    // Each group whose threshold Percent has passed is loaded. For example, at 45 percent the
    // "menu" and "game_common" groups are loaded; the flags in LoadSoundGroup make later calls
    // no-ops.
    for (int32_t group = 0; group < kSoundGroupCount; ++group)
        if (Percent > kSoundGroupThresholds[group]) LoadSoundGroup(group);
    const float share = StepShare(TotalSteps, 1.0f);
    RunWithinTickBudget([this, share] {
        // False means the queue is empty. Every group not yet loaded is loaded now, and the share
        // is still added, so Percent can reach about 100.
        if (!OResourceManager::G()->LoadOneResource()) {
            for (int32_t group = 0; group < kSoundGroupCount; ++group) LoadSoundGroup(group);
            Done = true;
        }
        Percent += share;
        return Done;
    });
    Indicator.SetIndicatorPercent(Percent);
    if (!Done) return;
    os::SetHeapLargePages(false);
    // This fade uses kFadedToBlack, the parameter OnEvent waits for to end the screen.
    Overlay.StartFadeIn(kFadedToBlack, kBigFadeSeconds);
}

void OLoadingScreenBig::LoadSoundGroup(int32_t group) {
    if (SoundGroupLoaded[group]) return;
    SoundGroupLoaded[group] = true;
    OSoundManager* sounds = OSoundManager::G();
    sounds->LoadGroupInternal(sounds->SoundsXmlData, kSoundGroups[group]);
    sounds->LoadGroupInternal(sounds->SoundsCeXmlData, kSoundGroups[group]);
}

bool OLoadingScreenBig::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    // No loading happens until the opening fade has uncovered the screen; Tick returns early while
    // LoadingStarted is false.
    if (id == WIDGET_EVENT_FADE_WIDGET_FADED_OUT) {
        LoadingStarted = true;
        // Under the loading picture rather than in the first frames of play.
        if (OEngine::Exists()) OEngine::G()->WarmUpDrawing();
        return true;
    }
    // The parameter tells this final fade to black apart from any other fade-in.
    if (id == WIDGET_EVENT_FADE_WIDGET_FADED_IN && param == kFadedToBlack) {
        // The switch to the menu deletes this screen: it goes through the
        // window's posted events.
        PostGameEvent(this, GAME_EVENT_BIG_LOADING_FINISHED);
        return true;
    }
    return false;
}

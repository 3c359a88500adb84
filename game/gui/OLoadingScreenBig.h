#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/widget/OFadeWidget.h"
#include "engine/widget/OPicture.h"
#include "engine/widget/OWidget.h"

// The start-up loading screen: it fades in from black, fills the prototype
// catalogue and then loads the common resource blocks and sound groups in
// slices of the GUI tick, shows the progress on its indicator and fades to
// black; then it posts the end of the loading to the game window.
class OLoadingScreenBig : public OWidget {
    O_SINGLETON(OLoadingScreenBig);

public:
    static constexpr const char* kLayoutFile = "gui/loading_screen_big.gui";
    static constexpr const char* kLogosFile = "loadingscreen_logos.xml";
    static constexpr const char* kLogosRoot = "logos";
    // Loaded by progress, each once, in this order; all of them at the end.
    static constexpr int32_t kSoundGroupCount = 5;
    static constexpr const char* kSoundGroups[kSoundGroupCount] = {"menu", "game_common", "cutscene",
                                                                   "game_common_ce", "cutscene_ce"};
    static constexpr float kSoundGroupThresholds[kSoundGroupCount] = {30.0f, 40.0f, 50.0f, 60.0f, 70.0f};
    // As much work as one resource.
    static constexpr float kProtosPerStep = 500.0f;

    ~OLoadingScreenBig() override;
    void Tick(uint64_t tick, int32_t ticksPerSecond) override;
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    // The border pictures go on parent, above everything it shows.
    void Create(OWidget* parent) override;

    OPicture BackgroundP1;
    OPicture BackgroundP2;
    OPicture ScreenBorderWideP1;
    OPicture ScreenBorderWideP2;
    OPicture Indicator;
    OFadeWidget Overlay;
    int32_t TotalSteps = 0;
    float Percent = 0.0f;
    bool Done = false;
    bool LoadingStarted = false;
    std::vector<OPicture*> Logos;  // owned
    bool SoundGroupLoaded[kSoundGroupCount] = {};

private:
    OLoadingScreenBig() = default;

    void CreatePictures(OWidget* parent);
    void CreateLogos();
    void QueueResources();
    void CreateCatalogueIfMissing();
    void LoadPrototypes();
    void LoadResources();
    void LoadSoundGroup(int32_t group);
};

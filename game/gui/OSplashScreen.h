#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/OIdx.h"
#include "engine/core/Singleton.h"
#include "engine/widget/OWidget.h"

class OPicture;

// The first screen: the pictures of "splash_widescreens.xml" one after
// another, each fading in, held three seconds from its first tick and fading
// out; a click or a key ends the hold at once. After the last picture it
// sends the end of the splash, which deletes it. It also starts the menu
// ambience, which plays on after it.
class OSplashScreen : public OWidget {
    O_SINGLETON(OSplashScreen);

public:
    static constexpr const char* kSplashFile = "splash_widescreens.xml";
    static constexpr const char* kSplashRoot = "splash";
    static constexpr const char* kSoundGroup = "splash";
    static constexpr const char* kAmbientSound = "ambient_menu";
    static constexpr float kFadeSeconds = 1.1111f;
    static constexpr int32_t kHoldSeconds = 3;
    // The screen reaches this far above the window, as the other full-screen
    // screens do.
    static constexpr int32_t kTopOverhang = 85;

    ~OSplashScreen() override;
    void Tick(uint64_t tick, int32_t ticksPerSecond) override;
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    bool OnMouseDown(int32_t button, float x, float y) override;
    bool OnKeyDown(int32_t key) override;
    void FadeOut(int32_t param) override;
    void Create(OWidget* parent) override;

    std::vector<OPicture*> Pictures;
    int32_t CurrentPicture = -1;
    OIdx HoldTimer = -1;

private:
    OSplashScreen() = default;

    void LoadPictures();
    // Past the last picture this sends the end of the splash, which deletes
    // the screen: nothing may touch it after this call.
    void ShowNextPicture();
};

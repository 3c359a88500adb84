#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/OFileSystem.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/sound/OSound.h"
#include "engine/sound/OSoundSystem.h"
#include "game/main/OProfile.h"
#include "game/main/OSoundManager.h"
#include "platform/resource/KMiscTools.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeEngine.h"
#include "tests/support/FakeSoundKit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace soundtest {

using testsupport::FakeClock;

// The sound manager over the sound system on the recording kit, with a home
// whose data folder holds the two sound documents the test writes.
class SoundManager : public testsupport::TempDirTest {
protected:
    SoundManager() {
        OFileSystem::Reset();
        OFileSystem::SetHomePath(Temp.Path().string());
        OFileSystem::AddDataDirectory("data");
        for (const char* name : {"ambient_loop.ogg", "a.ogg", "a2.ogg", "b.ogg", "m.ogg", "m2.ogg", "s.ogg", "c.ogg",
                                 "e.ogg", "t1.ogg", "t2.ogg", "t3.ogg"})
            Temp.Write(std::string("data/sounds/") + name, "bytes");
        // The program clock counts from its own start: begin it at 1000 ms.
        FakeClock::Advance(1000u - KMiscTools::getMilliseconds());
        OSoundSystem::New()->Create(nullptr);
        OXmlDataCache::New();
        OProfile::New();
    }
    ~SoundManager() override {
        OSoundManager::Delete();
        OProfile::Delete();
        OXmlDataCache::Delete();
        OSoundSystem::Delete();
        OFileSystem::Reset();
    }

    // Writes both documents and makes the manager.
    OSoundManager* Make(const std::string& sounds, const std::string& soundsCe = "") {
        Temp.Write("data/sounds.xml", "<sounds>" + sounds + "</sounds>");
        Temp.Write("data/sounds_ce.xml", "<sounds>" + soundsCe + "</sounds>");
        OSoundManager::New()->Create();
        Kit.calls.clear();
        return OSoundManager::G();
    }
    // Runs the manager's update after `ms` more milliseconds.
    static void UpdateAfter(uint32_t ms) {
        FakeClock::Advance(ms);
        OSoundManager::G()->Update();
    }
    // Updates 34 ms apart (a tick each) until `done`; the number of ticks,
    // -1 when it is not done within `limit`.
    static int TicksUntil(bool (*done)(), int limit = 400) {
        for (int ticks = 0; ticks < limit; ++ticks) {
            if (done()) return ticks;
            UpdateAfter(34);
        }
        return -1;
    }
    static OSound* Ambient(const char* id) { return OSoundManager::G()->AmbientTable.at(id).Sound; }
    static std::vector<std::string> Ids(const OSoundManager::SoundTable& table) {
        std::vector<std::string> ids;
        for (const auto& entry : table) ids.push_back(entry.first);
        return ids;
    }
    // How many recorded kit calls begin with the text.
    int CallsStartingWith(const std::string& start) const {
        return static_cast<int>(std::count_if(Kit.calls.begin(), Kit.calls.end(),
                                              [&](const std::string& call) { return call.starts_with(start); }));
    }
    bool Called(const std::string& line) const {
        return std::find(Kit.calls.begin(), Kit.calls.end(), line) != Kit.calls.end();
    }
    void ExpectQuietLog() {
        for (const std::string& line : Log.Lines()) {
            EXPECT_EQ(line.find("# WARNING #"), std::string::npos) << line;
            EXPECT_EQ(line.find("# PANIC #"), std::string::npos) << line;
        }
    }

    testsupport::LogCapture Log;
    testsupport::FakeSoundKit Kit;
    FakeClock Clock;
    testsupport::FakeEngine Engine;
};

}  // namespace soundtest

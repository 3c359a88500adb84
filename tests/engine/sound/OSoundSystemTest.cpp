/*
 * Tests the sound system against a fake sound kit that records each call it receives as a text
 * line, plus one test on the real kit with SDL's dummy audio driver and one set of tests where
 * misuse must panic. The fixture points the file system's home folder at a temporary folder
 * holding placeholder sound files. Start creates the system and clears the kit's record, Proto
 * builds a sound prototype from an XML "sound" element, and Sound creates an instance of a
 * prototype. Tests then compare the kit's recorded calls and the captured log lines with what each
 * operation must produce.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/OFileSystem.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/sound/OSound.h"
#include "engine/sound/OSoundProto.h"
#include "engine/sound/OSoundSystem.h"
#include "tests/support/Death.h"
#include "tests/support/FakeEngine.h"
#include "tests/support/FakeSoundKit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace testsupport;

namespace {

// Prefixes the id with "text of " so tests can check which text id a message box used. The result
// lives in one static string, so each call overwrites the text the previous pointer showed.
const char* Texts(const char* id) {
    static std::string text;
    text = std::string("text of ") + id;
    return text.c_str();
}

// The sound system on the recording kit, with a home folder holding a few
// sound files.
class OSoundSystemTest : public TempDirTest {
public:
    // Each test starts from a reset file system whose home is the temporary folder, with six
    // placeholder files under sounds/.
    OSoundSystemTest() {
        OFileSystem::Reset();
        OFileSystem::SetHomePath(Temp.Path().string());
        for (const char* name : {"a.ogg", "b.ogg", "music.ogg", "ambient_music.ogg", "voice.ogg", "click.wav"}) {
            Temp.Write(std::string("sounds/") + name, "bytes");
        }
    }
    // Sounds are cleared before protos because each sound holds a reference to its proto. The
    // system is deleted only after both are gone.
    ~OSoundSystemTest() override {
        Sounds.clear();
        Protos.clear();
        OSoundSystem::Delete();
        OFileSystem::Reset();
    }

    // Clears the record of the kit's creation call, so a test's expectations cover only what
    // happens after the system is up.
    OSoundSystem* Start() {
        OSoundSystem::New()->Create(Texts);
        Kit.calls.clear();
        return OSoundSystem::G();
    }

    // An OSoundProto from a "sound" element written as XML attributes.
    OSoundProto* Proto(const std::string& attributes) {
        // Wraps the attributes in a self-closing "sound" element, so an attribute string such as
        // id="a" type="sfx" becomes <sound id="a" type="sfx"/>.
        TiXmlDocument document;
        document.Parse(("<sound " + attributes + "/>").c_str());
        Protos.emplace_back(new OSoundProto());
        // Takes a reference before Create. ProtoRelease gives it back before deleting the proto.
        Protos.back()->AddRef();
        Protos.back()->Create(OXmlDataElement("sounds.xml", document.RootElement()));
        // The fixture keeps ownership through Protos. The returned pointer stays valid until
        // Protos is cleared.
        return Protos.back().get();
    }
    OSound* Sound(OSoundProto* proto) {
        // The fixture owns the sound, so it is destroyed when Sounds is cleared, which happens
        // before the protos go.
        Sounds.emplace_back(proto->CreateSound());
        return Sounds.back().get();
    }

    // Matches whole recorded lines only. A line that merely contains the text does not count.
    bool Called(const std::string& line) const {
        return std::find(Kit.calls.begin(), Kit.calls.end(), line) != Kit.calls.end();
    }
    // Joins every recorded call with newlines, for failure messages.
    std::string Calls() const {
        std::string all;
        for (const auto& line : Kit.calls) all += line + "\n";
        return all;
    }

    LogCapture Log;
    RecordingMessageBoxes Boxes;
    FakeSoundKit Kit;
    FakeEngine Engine;  // protos and sounds reach the system through it
    // Sounds go before their protos (each holds a reference).
    struct ProtoRelease {
        // Balances the AddRef taken in Proto, then frees the proto.
        void operator()(OSoundProto* proto) const {
            proto->Release();
            delete proto;
        }
    };
    std::vector<std::unique_ptr<OSoundProto, ProtoRelease>> Protos;
    // Declared after Protos, so sounds are also destroyed first if the explicit clears in the
    // destructor are skipped.
    std::vector<std::unique_ptr<OSound>> Sounds;
};

// Creating the system must make exactly one kit call and show no message box.
TEST_F(OSoundSystemTest, CreateStartsTheKitWithTheProgramsSettings) {
    OSoundSystem::New()->Create(Texts);
    EXPECT_TRUE(OSoundSystem::G()->IsCreated());
    EXPECT_EQ(Kit.calls, std::vector<std::string>{"create 0 61 default 1.3.0"});
    EXPECT_TRUE(Boxes.Boxes().empty());
}

// Loading a proto adds the file and plays a paused warm-up copy (#1), which is stopped and dropped
// right away. The file's 80 percent becomes a default volume of 0.8.
TEST_F(OSoundSystemTest, LoadPlaysAWarmUpAndStartSetsVolumePanThenUnpauses) {
    OSoundSystem* system = Start();
    OSoundProto* proto = Proto(R"(id="a" filename="sounds/a.ogg" type="music" loop="true" volume_in_percent="80"
                                  pan_in_percent="-50")");
    std::string path = OFileSystem::GetHomePath() + "sounds/a.ogg";
    EXPECT_EQ(Kit.calls, (std::vector<std::string>{
                             "add " + path + " 1 0", "threshold a.ogg 0",
                             "play a.ogg looped=0 paused=1 track=1 fx=0", "stop #1", "drop #1",
                             "defaultVolume a.ogg 0.8"}));
    Kit.calls.clear();
    // With music at 50, an instance of this file gets 0.8 * 0.5 = 0.4. Pan -50 percent becomes
    // -0.5. The sound is set up while paused and is unpaused last.
    system->SetMusicVolumeInPercent(50);
    OSound* sound = Sound(proto);
    sound->Play();
    EXPECT_EQ(Kit.calls, (std::vector<std::string>{"play a.ogg looped=1 paused=1 track=1 fx=0", "volume #2 0.4",
                                                   "pan #2 -0.5", "paused #2 0"}));
    // The system's own slot index (0) differs from the kit's sound number (#2), because the
    // warm-up used #1.
    EXPECT_EQ(sound->InternalSoundIdx, 0);
    Kit.calls.clear();
    sound->Play();  // from the start again: the old sound goes first
    EXPECT_EQ(Kit.calls.front(), "stop #2");
    EXPECT_EQ(Kit.calls[1], "drop #2");
    EXPECT_EQ(Kit.calls[2], "play a.ogg looped=1 paused=1 track=1 fx=0");
}

// The edge cases of the system: what each leaves in the kit and the log.
TEST_F(OSoundSystemTest, EdgeCases) {
    // Each case runs against a fresh system and kit. It lists kit lines that must appear, lines
    // that must not appear, and texts that must show in the log lines written during the case.
    struct Case {
        const char* name;
        bool kitFails;
        std::function<void(OSoundSystemTest&)> act;
        std::vector<std::string> calls;     // lines the kit must have seen
        std::vector<std::string> absent;    // lines it must not have seen
        std::vector<std::string> warnings;  // texts the log must hold
    };
    const Case kCases[] = {
        {"kit start failure: nothing loads, nothing starts", true,
         [](OSoundSystemTest& t) {
             OSoundProto* proto = t.Proto(R"(id="a" filename="sounds/a.ogg" type="sfx" volume_in_percent="100")");
             // When the kit cannot start, loading gives -1 and starting a sound with that index
             // returns -1.
             EXPECT_EQ(proto->GetInternalSoundProtoIdx(), -1);
             OIdx out = 5;
             EXPECT_EQ(OSoundSystem::G()->StartInternalSound(out, proto->GetInternalSoundProtoIdx(), 100, 0), -1);
             t.Sound(proto)->Play();
             EXPECT_FALSE(OSoundSystem::G()->IsCreated());
             // The failed start shows one warning box, whose caption and text come through the
             // Texts callback.
             ASSERT_EQ(t.Boxes.Boxes().size(), 1u);
             EXPECT_EQ(t.Boxes.Boxes()[0].caption, "text of messagebox_title_warning");
             EXPECT_EQ(t.Boxes.Boxes()[0].text, "text of messagebox_no_sound");
             EXPECT_EQ(t.Kit.calls, std::vector<std::string>{"create 0 61 default 1.3.0"});
         },
         {},
         {},
         {"Couldn't start sound engine", "Not valid protoIdx"}},
        {"two protos of one file: the second never plays", false,
         [](OSoundSystemTest& t) {
             t.Proto(R"(id="a" filename="sounds/a.ogg" type="sfx" volume_in_percent="100")");
             // The second proto names the same file and is loaded without reuse, so it gets no
             // slot. Playing its sound never reaches the kit.
             OSoundProto* second = t.Proto(R"(id="b" filename="sounds/a.ogg" type="sfx" volume_in_percent="100")");
             EXPECT_EQ(second->GetInternalSoundProtoIdx(), -1);
             t.Kit.calls.clear();
             t.Sound(second)->Play();
         },
         {},
         {"play a.ogg looped=0 paused=1 track=1 fx=0"},
         {"Error during sound file loading, maybe 'sounds/a.ogg' already loaded?"}},
        {"sfx, sfx_stream and an unknown type all stream; unknown is kind 2", false,
         [](OSoundSystemTest& t) {
             t.Proto(R"(id="a" filename="sounds/a.ogg" type="sfx" volume_in_percent="100")");
             t.Proto(R"(id="b" filename="sounds/b.ogg" type="sfx_stream" volume_in_percent="100")");
             // Type matching is case sensitive here: "Music" is unknown, so it falls back to kind
             // 2 and streams, like sfx and sfx_stream. Each add line ends in "1 0".
             OSoundProto* odd = t.Proto(R"(id="c" filename="sounds/click.wav" type="Music" volume_in_percent="100")");
             EXPECT_EQ(odd->GetSoundParameters().Type, 2);
             EXPECT_TRUE(odd->GetSoundParameters().Stream);
         },
         {"add " + std::string("HOME/sounds/a.ogg 1 0"), "add HOME/sounds/b.ogg 1 0", "add HOME/sounds/click.wav 1 0"},
         {},
         {"Unknown 'type' string in file: sounds.xml, Sound ID: c"}},
        {"music master 0 mutes kinds 1 and 6 at once, not the others", false,
         [](OSoundSystemTest& t) {
             // Each kind is loaded and played once. Every load's warm-up takes an odd kit number,
             // so the four playing sounds are #2, #4, #6 and #8.
             const char* kinds[] = {R"(filename="sounds/music.ogg" type="music")",
                                    R"(filename="sounds/ambient_music.ogg" type="ambient_music")",
                                    R"(filename="sounds/voice.ogg" type="sfx_voice_over")",
                                    R"(filename="sounds/a.ogg" type="ambient")"};
             for (const char* kind : kinds) {
                 t.Sound(t.Proto(std::string(kind) + R"( id="x" volume_in_percent="100")"))->Play();
             }
             t.Kit.calls.clear();
             OSoundSystem::G()->SetMusicVolumeInPercent(0);
             // Setting the music master to 0 sets music (#2) and ambient music (#4) to 0 and
             // leaves voice-over (#6) and ambient (#8) at 1.
             EXPECT_EQ(t.Kit.calls, (std::vector<std::string>{"volume #2 0", "volume #4 0", "volume #6 1",
                                                              "volume #8 1"}));
             // Replaying the music sound stops #2 and starts #9. The expected "volume #9 0" shows
             // the new master also applies to sounds started later.
             t.Sounds[0]->Play();
         },
         {"volume #9 0"},
         {},
         {}},
        {"a missing volume gives 0 with a warning", false,
         [](OSoundSystemTest& t) {
             OSoundProto* proto = t.Proto(R"(id="a" filename="sounds/a.ogg" type="sfx")");
             // With no volume_in_percent attribute, the proto's volume is 0 and the log names the
             // attribute.
             EXPECT_EQ(proto->GetSoundParameters().VolumeInPercent, 0.0f);
             t.Sound(proto)->Play();
         },
         {"defaultVolume a.ogg 0", "volume #2 0"},
         {},
         {"volume_in_percent"}},
        {"pan -100 and 100 give -1 and 1", false,
         [](OSoundSystemTest& t) {
             OSoundProto* proto = t.Proto(R"(id="a" filename="sounds/a.ogg" type="sfx" volume_in_percent="100")");
             OSound* sound = t.Sound(proto);
             sound->PanInPercent = -100;
             sound->Play();
             // Both the pan set on the sound before Play and the pan set later through the system
             // scale percent to -1..1.
             OSoundSystem::G()->SetPanInPercent(sound->InternalSoundIdx, 100);
         },
         {"pan #2 -1", "pan #2 1"},
         {},
         {}},
        {"a missing file warns and the kit refuses it", false,
         [](OSoundSystemTest& t) {
             // The kit refuses this file. The load logs both the missing-file warning and the
             // generic loading error.
             t.Kit.failAdd.insert("gone.ogg");
             EXPECT_EQ(t.Proto(R"(id="a" filename="sounds/gone.ogg" type="sfx" volume_in_percent="1")")
                           ->GetInternalSoundProtoIdx(),
                       -1);
         },
         {"add HOME/sounds/gone.ogg 1 0"},
         {},
         {"File: sounds/gone.ogg is missing.", "maybe 'sounds/gone.ogg' already loaded?"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Every case begins with no sounds, no protos and no system, then resets the kit before
        // the failure flag is set.
        Sounds.clear();
        Protos.clear();
        OSoundSystem::Delete();
        Kit.reset();
        Kit.failCreate = c.kitFails;
        // Warnings are searched only in log lines written after this point, so earlier cases
        // cannot satisfy them.
        size_t logged = Log.Lines().size();
        OSoundSystem::New()->Create(Texts);
        c.act(*this);
        std::string home = OFileSystem::GetHomePath();
        // The home path ends with a separator, so dropping its last character lets
        // "HOME/sounds/a.ogg" rebuild the full path.
        home.pop_back();
        for (std::string line : c.calls) {
            if (line.find("HOME") != std::string::npos) line.replace(line.find("HOME"), 4, home);
            EXPECT_TRUE(Called(line)) << line << "\n" << Calls();
        }
        for (const std::string& line : c.absent) EXPECT_FALSE(Called(line)) << line << "\n" << Calls();
        std::vector<std::string> lines = Log.Lines();
        for (const std::string& text : c.warnings) {
            EXPECT_TRUE(std::any_of(lines.begin() + static_cast<long>(logged), lines.end(),
                                    [&](const std::string& l) { return l.find(text) != std::string::npos; }))
                << text << "\n" << Log.Text();
        }
        // Leaves no sounds or protos behind for the next case's system deletion.
        Sounds.clear();
        Protos.clear();
    }
}

TEST_F(OSoundSystemTest, BadIndicesWarnAndAnswerFinishedOrMinusOne) {
    OSoundSystem* system = Start();
    // The fake kit reports 2500 ms for this file, which GetLengthInSec turns into 2.5 seconds.
    Kit.lengths["a.ogg"] = 2500;
    OIdx proto;
    system->LoadInternalSoundProto(proto, "sounds/a.ogg", {true, false, 100.0f, 2}, false);
    EXPECT_FLOAT_EQ(system->GetLengthInSec(proto), 2.5f);
    OIdx sound;
    system->StartInternalSound(sound, proto, 100, 0);
    OIdx freed = sound;
    // Deleting resets the caller's index to -1. The freed slot 0 is kept in freed to probe it
    // later.
    system->DeleteInternalSound(sound);
    EXPECT_EQ(sound, -1);
    struct Case {
        OIdx index;
        const char* warning;
    };
    // Three bad indices: a negative one, a slot that was freed, and one never handed out. Each has
    // its own warning.
    const Case kCases[] = {{-3, "Not valid soundIdx"},
                           {freed, "SoundIdx: '0' is valid, but it is missing from InternalSoundCollection."},
                           {7, "SoundIdx: '7' is valid, but it is missing from InternalSoundCollection."}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.warning);
        size_t logged = Log.Lines().size();
        Kit.calls.clear();
        // Each of the eight calls below logs the case's warning once, makes no kit call, and
        // treats the sound as finished. The count of 8 checks this.
        EXPECT_TRUE(system->IsInternalSoundFinished(c.index));
        system->PauseInternalSound(c.index);
        system->ContinueInternalSound(c.index);
        system->SetVolumeInPercent(c.index, 50);
        system->SetPanInPercent(c.index, 50);
        system->Render(c.index, OVector2());
        system->SetPosition(c.index, 1, 2);
        OIdx deleted = c.index;
        system->DeleteInternalSound(deleted);
        EXPECT_EQ(deleted, -1);
        EXPECT_TRUE(Kit.calls.empty()) << Calls();
        auto lines = Log.Lines();
        EXPECT_EQ(std::count_if(lines.begin() + static_cast<long>(logged), lines.end(),
                                [&](const std::string& l) { return l.find(c.warning) != std::string::npos; }),
                  8);
    }
    // Release and Delete with -1 log nothing. Length queries and a release of a missing slot do
    // warn. That gives exactly three new lines, and the missing release still resets its index to
    // -1.
    size_t logged = Log.Lines().size();
    EXPECT_EQ(system->GetLengthInSec(-1), -1.0f);
    EXPECT_EQ(system->GetLengthInSec(4), -1.0f);
    OIdx none = -1;
    system->ReleaseInternalSoundProto(none);
    system->DeleteInternalSound(none);
    OIdx missing = 4;
    system->ReleaseInternalSoundProto(missing);
    EXPECT_EQ(missing, -1);
    auto all = Log.Lines();
    std::vector<std::string> lines(all.begin() + static_cast<long>(logged), all.end());
    ASSERT_EQ(lines.size(), 3u) << Log.Text();
    EXPECT_NE(lines[0].find("Not valid protoIdx"), std::string::npos);
    EXPECT_NE(lines[1].find("ProtoIdx: '4' is valid, but it is missing from InternalSoundProtoCollection."),
              std::string::npos);
    EXPECT_NE(lines[2].find("ProtoIdx: '4' is valid"), std::string::npos);
    system->ReleaseInternalSoundProto(proto);
}

TEST_F(OSoundSystemTest, ReuseIgnoresCaseAndReleaseToZeroRemovesTheSource) {
    OSoundSystem* system = Start();
    OIdx first, second, other;
    // The first load does not ask for reuse, but a later load with reuse still shares it.
    system->LoadInternalSoundProto(first, "sounds/a.ogg", {}, false);
    system->LoadInternalSoundProto(other, "sounds/b.ogg", {}, true);
    Kit.calls.clear();
    // The path match ignores case, and a shared load makes no kit call.
    system->LoadInternalSoundProto(second, "SOUNDS/A.OGG", {}, true);
    EXPECT_EQ(second, first);
    EXPECT_TRUE(Kit.calls.empty()) << Calls();
    // Releasing one of two references clears the caller's index but keeps the source alive. Only
    // the last release removes a.ogg from the kit.
    system->ReleaseInternalSoundProto(second);
    EXPECT_EQ(second, -1);
    EXPECT_EQ(Kit.liveSources(), (std::vector<std::string>{"a.ogg", "b.ogg"}));
    system->ReleaseInternalSoundProto(first);
    EXPECT_EQ(Kit.liveSources(), std::vector<std::string>{"b.ogg"});
    // The freed slot is free: its index now warns.
    EXPECT_EQ(system->GetLengthInSec(0), -1.0f);
    system->ReleaseInternalSoundProto(other);
}

// A sound read from its file counts as a load for the resource manager; a
// shared one is not read again.
TEST_F(OSoundSystemTest, AFileReadCountsAsALoadAndASharedOneDoesNot) {
    OSoundSystem* system = Start();
    // The load count is read before loading, since other tests may already have raised it.
    const uint64_t start = OResourceManager::GetLoadCount();
    OIdx first, second;
    system->LoadInternalSoundProto(first, "sounds/a.ogg", {}, true);
    EXPECT_EQ(OResourceManager::GetLoadCount(), start + 1);
    EXPECT_EQ(OResourceManager::GetLastLoadedFile(), "sounds/a.ogg");
    system->LoadInternalSoundProto(second, "SOUNDS/A.OGG", {}, true);
    EXPECT_EQ(OResourceManager::GetLoadCount(), start + 1);
    system->ReleaseInternalSoundProto(second);
    system->ReleaseInternalSoundProto(first);
}

TEST_F(OSoundSystemTest, PauseAllAndFinishedGoToTheKit) {
    OSoundSystem* system = Start();
    OIdx proto, sound;
    system->LoadInternalSoundProto(proto, "sounds/a.ogg", {}, false);
    system->StartInternalSound(sound, proto, 100, 0);
    Kit.calls.clear();
    system->PauseAllSounds();
    system->ContinueAllSounds();
    system->PauseInternalSound(sound);
    system->ContinueInternalSound(sound);
    // Pausing all goes to the kit as one global flag. A single pause and continue targets sound
    // #2.
    EXPECT_EQ(Kit.calls, (std::vector<std::string>{"allPaused 1", "allPaused 0", "paused #2 1", "paused #2 0"}));
    EXPECT_FALSE(system->IsInternalSoundFinished(sound));
    // Whether a sound is finished is read from the kit's sound each time, not cached.
    Kit.sound(2).finished = true;
    EXPECT_TRUE(system->IsInternalSoundFinished(sound));
    // Deleting all instances drops the kit's sound. The proto must still be released before the
    // system goes.
    system->DeleteAllInternalSounds();
    EXPECT_TRUE(Kit.sound(2).dropped);
    system->ReleaseInternalSoundProto(proto);
    OSoundSystem::Delete();
    EXPECT_EQ(Kit.calls.back(), "dropEngine");
}

TEST_F(OSoundSystemTest, DeletingTheSystemDropsRemainingProtosAndTheKit) {
    OSoundSystem* system = Start();
    OIdx proto;
    system->LoadInternalSoundProto(proto, "sounds/a.ogg", {}, false);
    // Deleting the system with a proto still loaded drops that source, and the engine last.
    OSoundSystem::Delete();
    EXPECT_EQ(Kit.calls.back(), "dropEngine");
    EXPECT_TRUE(Kit.liveSources().empty());
}

TEST_F(OSoundSystemTest, KitVolumeIsInstanceTimesFileTimesTheKindsMaster) {
    OSoundSystem* system = Start();
    system->SetVoiceOverVolumeInPercent(40);
    system->SetMusicVolumeInPercent(50);
    system->SetSoundVolumeInPercent(25);
    struct Case {
        int32_t type;
        const char* volume;  // of instance 50 on a file of 80
    };
    // Types 1 and 6 follow music, type 4 voice-over, and types 2, 3 and 5 the sound master. Type 0
    // logs "Invalid SoundParameters.Type" and is expected at 0.5.
    const Case kCases[] = {{1, "0.2"}, {6, "0.2"}, {4, "0.16"}, {2, "0.1"}, {3, "0.1"}, {5, "0.1"}, {0, "0.5"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.type);
        OIdx proto, sound;
        std::string file = "sounds/kind" + std::to_string(c.type) + ".ogg";
        system->LoadInternalSoundProto(proto, file.c_str(), {false, false, 80.0f, c.type}, false);
        Kit.calls.clear();
        system->StartInternalSound(sound, proto, 50, 0);
        // Starting a sound gives four calls: play, volume, pan and unpause. Index 1 is the volume
        // line.
        ASSERT_EQ(Kit.calls.size(), 4u);
        // The search from index 7 skips "volume ", finds the space after "#N", and keeps only the
        // value.
        EXPECT_EQ(Kit.calls[1].substr(Kit.calls[1].find(' ', 7) + 1), c.volume);
        system->DeleteInternalSound(sound);
        system->ReleaseInternalSoundProto(proto);
    }
    EXPECT_TRUE(Log.Contains("Invalid SoundParameters.Type"));
}

// The real kit on SDL's dummy driver.
TEST(OSoundSystemDemoTest, DemoSoundsLoadWithTheirLengths) {
    LogCapture log;
    // The dummy driver must be chosen before the system creates the real kit.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    OFileSystem::Reset();
    OFileSystem::SetHomePath(std::string(PROJECT_SOURCE_DIR) + "/demo");
    OSoundSystem* system = OSoundSystem::New();
    // A null text callback is passed here, and the system must still start.
    system->Create(nullptr);
    ASSERT_TRUE(system->IsCreated());
    struct Case {
        const char* file;
        bool stream;
        float seconds;
    };
    const Case kCases[] = {{"data/sounds/click.wav", false, 0.1f},
                           {"data/sounds/ambient_loop.ogg", true, 4.0f},
                           {"data/sounds/theme.ogg", true, 15.0f},
                           {"data/sounds/music_general_01.ogg", true, 20.0f},
                           {"data/sounds/bird_01.ogg", false, 0.3f},
                           {"data/sounds/bird_02.ogg", false, 0.3f},
                           {"data/sounds/bird_03.ogg", false, 0.3f}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        OIdx proto, sound;
        // The first parameter chooses streaming, the third is the file volume, and the fourth is
        // the kind.
        system->LoadInternalSoundProto(proto, c.file, {c.stream, true, 100.0f, 2}, false);
        ASSERT_NE(proto, -1) << log.Text();
        EXPECT_FLOAT_EQ(system->GetLengthInSec(proto), c.seconds);
        system->StartInternalSound(sound, proto, 100, 0);
        // A sound just started on the dummy driver must not count as finished.
        EXPECT_FALSE(system->IsInternalSoundFinished(sound));
        system->DeleteInternalSound(sound);
        system->ReleaseInternalSoundProto(proto);
    }
    OSoundSystem::Delete();
    OFileSystem::Reset();
    // No load, start or release of the demo files may log a warning.
    EXPECT_FALSE(log.Contains("WARNING")) << log.Text();
}

// Without a recording box sink: the panic's error box goes to stderr.
TEST(OSoundSystemDeathTest, TickAndLeftoverOrMissingSoundsAreFatal) {
    LogCapture log;
    FakeSoundKit kit;
    OSoundSystem* system = OSoundSystem::New();
    system->Create(nullptr);
    // Tick is reported as unused and panics when called.
    EXPECT_PANIC(system->Tick(0, 1.0f), "Not used!");
    OIdx proto, sound;
    system->LoadInternalSoundProto(proto, "sounds/a.ogg", {}, false);
    // Deleting the system while a sound instance is still live fails the check that the instance
    // collection is empty.
    EXPECT_PANIC(
        {
            system->StartInternalSound(sound, proto, 100, 0);
            OSoundSystem::Delete();
        },
        "InternalSoundCollection.GetOccupied\\(\\) == 0");
    // When the kit cannot play, starting an instance panics with a message about the sound
    // instance.
    kit.failPlay = true;
    EXPECT_PANIC(system->StartInternalSound(sound, proto, 100, 0), "SoundInstance");
    // Sound prototypes reach the system only through the engine.
    TiXmlDocument document;
    document.Parse(R"(<sound id="a" filename="sounds/a.ogg" type="sfx" volume_in_percent="100"/>)");
    OSoundProto orphan;
    // There is no FakeEngine in this test, so a proto's Create panics on the missing engine.
    EXPECT_PANIC(orphan.Create(OXmlDataElement("sounds.xml", document.RootElement())), "gEngine");
    OSoundSystem::Delete();
}

}  // namespace

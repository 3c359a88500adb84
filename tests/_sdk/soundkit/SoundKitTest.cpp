/*
 * Drives the sound kit end to end on SDL's disk audio driver. The fixture sets SDL_AUDIODRIVER,
 * SDL_DISKAUDIOFILE and SDL_DISKAUDIODELAY before SetUp creates the engine, so everything the
 * mixer produces lands in a raw file that DiskOutput reads back as interleaved 16-bit stereo
 * frames. Sources are WAV and Ogg tones from TestTones, written to a temporary directory. Record
 * starts a sound paused, applies any setup, unpauses it and waits for it to finish, and ReadAhead
 * waits until the file has grown past what was already mixed. Measure turns the frames into
 * per-channel peaks and a span of non-silent frames, which the tests compare with each tone's
 * loudness and length.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "_sdk/soundkit/SoundKit.h"
#include "tests/_sdk/soundkit/TestTones.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace testsupport;

namespace {

constexpr int64_t kRate = 44100;
constexpr int64_t kFlushFrames = 4096;  // a few device buffers

// Waits for a condition that the mixer thread brings about; the bound only
// keeps a broken kit from hanging the run.
bool WaitFor(const std::function<bool()>& condition) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        // Polls once a millisecond and returns false only when the 30 s bound passes with the
        // condition still false.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class ScopedEnv {
public:
    // Only the pointer to the name is kept, so the name must outlive the object; every caller
    // passes a string literal.
    ScopedEnv(const char* name, const std::string& value) : Name(name) {
        // Records whether the variable existed, so the destructor can restore the old value or
        // remove the variable entirely.
        if (const char* old = std::getenv(name)) Old = old, HadOld = true;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (HadOld) {
            setenv(Name, Old.c_str(), 1);
        } else {
            unsetenv(Name);
        }
    }

private:
    const char* Name;
    std::string Old;
    bool HadOld = false;
};

// The kit on SDL's disk driver: the device writes what it mixes into a file,
// about ten times faster than real time.
class SoundKitTest : public TempDirTest {
protected:
    void SetUp() override {
        // Runs after the member initialisers, so the environment already names the disk driver and
        // its output file when the engine opens its device.
        Engine = sndkit::createSoundEngine(0, 61, nullptr, "1.3.0");
        ASSERT_NE(Engine, nullptr);
    }
    void TearDown() override {
        // Engine stays null only when SetUp's assertion failed.
        if (Engine) Engine->drop();
    }

    sndkit::ISoundSource* Add(const std::string& name, const std::string& bytes, int mode) {
        // The bytes are written to a file in the temporary directory and loaded from that path. A
        // file the kit cannot use yields null, as SourcesThatCannotPlayAreNull checks.
        return Engine->addSoundSourceFromFile(Temp.Write(name, bytes).c_str(), mode, false);
    }

    // Plays the source once from an unpause after `setup`; what the device
    // wrote from the play on, once the sound has finished.
    std::vector<int16_t> Record(sndkit::ISoundSource* source, const std::function<void(sndkit::ISound*)>& setup = {}) {
        int64_t start = Output.Frames();
        // Started paused, so setup takes effect before any frame of the sound is mixed.
        sndkit::ISound* sound = Engine->play2D(source, false, true, true, false);
        EXPECT_NE(sound, nullptr);
        if (!sound) return {};
        if (setup) setup(sound);
        sound->setPaused(false);
        EXPECT_TRUE(WaitFor([&] { return sound->isFinished(); }));
        // Dropped only once it reports finished, so the read below covers the whole play.
        sound->drop();
        return ReadAhead(start, 0);
    }

    // What the device wrote from `start` once it has written `frames` more.
    std::vector<int16_t> ReadAhead(int64_t start, int64_t frames) {
        // The end is at least kFlushFrames past the current size, so frames already mixed but
        // still buffered reach the file. For example, start 1000, frames 22050 and 5000 frames
        // written give max(23050, 9096) = 23050.
        int64_t end = std::max(start + frames, Output.Frames() + kFlushFrames);
        EXPECT_TRUE(WaitFor([&] { return Output.Frames() >= end; }));
        return Output.Read(start, end);
    }

    LogCapture Log;
    TempDir OutputDir;
    // Members are built in declaration order: OutputDir exists before File takes its path, and all
    // three variables are set before SetUp creates the engine.
    ScopedEnv Driver{"SDL_AUDIODRIVER", "disk"};
    ScopedEnv File{"SDL_DISKAUDIOFILE", OutputDir / "out.raw"};
    ScopedEnv Delay{"SDL_DISKAUDIODELAY", "1"};
    // Reads the same file the disk driver writes.
    DiskOutput Output{OutputDir / "out.raw"};
    sndkit::ISoundEngine* Engine = nullptr;
};

TEST_F(SoundKitTest, BothModesAndFormatsPlayForTheirLength) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case kCases[] = {
        {"u8_mono_22050.wav", MakeWavTone(1, 8, 22050, 200)},
        {"s16_stereo_44100.wav", MakeWavTone(2, 16, 44100, 200)},
        {"s16_mono_11025.wav", MakeWavTone(1, 16, 11025, 200)},
        {"mono_22050.ogg", MakeOggTone(1, 22050, 200)},
        {"stereo_44100.ogg", MakeOggTone(2, 44100, 200)},
    };
    // Every file is loaded in modes 1 and 2, each under a name prefixed with the mode, because
    // adding the same path a second time yields null.
    for (int mode : {1, 2}) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(testing::Message() << c.name << " mode " << mode);
            sndkit::ISoundSource* source = Add(std::to_string(mode) + c.name, c.bytes, mode);
            ASSERT_NE(source, nullptr);
            EXPECT_EQ(source->getPlayLength(), 200u);
            Levels levels = Measure(Record(source));
            // A tone at amplitude 0.5 peaks near 0.5 * 32767 = 16384, above this 12000 bound. Mono
            // sources must reach both channels to pass.
            EXPECT_GT(levels.peakLeft, 12000);
            EXPECT_GT(levels.peakRight, 12000);
            // 200 ms, within 15 ms either way.
            EXPECT_NEAR(levels.SpanMs(), 200, 15);
        }
    }
}

TEST_F(SoundKitTest, PanAndVolumeShapeTheLevels) {
    sndkit::ISoundSource* sources[] = {Add("tone.wav", MakeWavTone(2, 16, 44100, 100), 2),
                                       Add("tone.ogg", MakeOggTone(2, 44100, 100), 1)};
    for (sndkit::ISoundSource* source : sources) {
        ASSERT_NE(source, nullptr);
        SCOPED_TRACE(source->getName());
        Levels full = Measure(Record(source));
        // Pan -1 keeps the left peak at full level and silences the right channel; pan 1 is the
        // mirror case.
        Levels left = Measure(Record(source, [](sndkit::ISound* s) { s->setPan(-1.0f); }));
        Levels right = Measure(Record(source, [](sndkit::ISound* s) { s->setPan(1.0f); }));
        Levels half = Measure(Record(source, [](sndkit::ISound* s) { s->setVolume(0.5f); }));
        EXPECT_EQ(left.peakLeft, full.peakLeft);
        EXPECT_EQ(left.peakRight, 0);
        EXPECT_EQ(right.peakLeft, 0);
        EXPECT_EQ(right.peakRight, full.peakRight);
        // Volume 0.5 halves each peak, within 2 units.
        EXPECT_NEAR(half.peakLeft, full.peakLeft / 2.0, 2.0);
        EXPECT_NEAR(half.peakRight, full.peakRight / 2.0, 2.0);
    }
}

TEST_F(SoundKitTest, PausedStartIsSilentUntilUnpaused) {
    sndkit::ISoundSource* source = Add("tone.wav", MakeWavTone(1, 16, 44100, 100), 2);
    ASSERT_NE(source, nullptr);
    int64_t start = Output.Frames();
    sndkit::ISound* sound = Engine->play2D(source, false, true, true, false);
    ASSERT_NE(sound, nullptr);
    // Half a second of output after the paused start holds no non-silent frame, so first stays -1.
    EXPECT_EQ(Measure(ReadAhead(start, kRate / 2)).first, -1);
    EXPECT_FALSE(sound->isFinished());
    sound->setPaused(false);
    EXPECT_TRUE(WaitFor([&] { return sound->isFinished(); }));
    // Measured from the paused start, the span still matches 100 ms, so nothing played before the
    // unpause.
    EXPECT_NEAR(Measure(ReadAhead(start, 0)).SpanMs(), 100, 15);
    sound->drop();
}

TEST_F(SoundKitTest, LoopedSoundOutlivesItsLengthUntilStopped) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        sndkit::ISoundSource* source = Add("loop" + std::to_string(mode) + ".ogg", MakeOggTone(2, 22050, 200), mode);
        ASSERT_NE(source, nullptr);
        int64_t start = Output.Frames();
        sndkit::ISound* sound = Engine->play2D(source, true, false, true, false);
        ASSERT_NE(sound, nullptr);
        // One second of output at kRate, five times the length of the 200 ms tone.
        std::vector<int16_t> played = ReadAhead(start, kRate);
        EXPECT_FALSE(sound->isFinished());
        // Sound throughout the last of the second, long after the first pass.
        std::vector<int16_t> late(played.end() - kRate / 5 * 2, played.end());
        Levels levels = Measure(late);
        EXPECT_GT(levels.peakLeft, 12000);
        // late holds kRate / 5 * 2 = 17640 samples, which is 8820 frames or 200 ms. A span of at
        // least 190 ms means the loop left no long gap there.
        EXPECT_GE(levels.SpanMs(), 190);
        sound->stop();
        // stop finishes even a looped sound at once.
        EXPECT_TRUE(sound->isFinished());
        sound->drop();
    }
}

TEST_F(SoundKitTest, SourcesThatCannotPlayAreNull) {
    std::string ogg = MakeOggTone(1, 22050, 200);
    struct Case {
        const char* name;
        std::string bytes;
        int mode;
        const char* reason;
    };
    const Case kCases[] = {
        {"truncated.ogg", ogg.substr(0, 1000), 1, "Vorbis"},
        {"truncated2.ogg", ogg.substr(0, 1000), 2, "Vorbis"},
        {"readme.ogg", "This is not a sound.\n", 2, "not an Ogg Vorbis or PCM WAV file"},
        {"empty.wav", MakeWavTone(1, 16, 22050, 0), 2, "no samples"},
        {"silent.ogg", MakeOggWithoutSamples(5000), 2, "no samples"},
        {"float.wav", [] {
             // Byte 20 is the format field MakeWavTone writes after "RIFF", the size, "WAVE", "fmt
             // " and the chunk size 16: 4 + 4 + 4 + 4 + 4 = 20.
             std::string wav = MakeWavTone(1, 16, 22050, 10);
             wav[20] = 3;  // format tag: IEEE float
             return wav;
         }(), 2, "unsupported WAV format"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string path = Temp.Write(c.name, c.bytes);
        EXPECT_EQ(Engine->addSoundSourceFromFile(path.c_str(), c.mode, false), nullptr);
        // Each failure is logged with the quoted path, followed by the reason checked next.
        EXPECT_TRUE(Log.Contains("Sound: cannot read '" + path + "': ")) << Log.Text();
        EXPECT_TRUE(Log.Contains(c.reason)) << Log.Text();
    }
    std::string missing = Temp / "missing.ogg";
    EXPECT_EQ(Engine->addSoundSourceFromFile(missing.c_str(), 1, false), nullptr);
    // A missing file is logged with the system's error text.
    EXPECT_TRUE(Log.Contains("Sound: cannot read '" + missing + "': No such file or directory"));

    std::string path = Temp.Write("twice.ogg", ogg);
    EXPECT_NE(Engine->addSoundSourceFromFile(path.c_str(), 1, false), nullptr);
    // A path that was already added is refused, even in the other mode.
    EXPECT_EQ(Engine->addSoundSourceFromFile(path.c_str(), 2, false), nullptr);
}

TEST_F(SoundKitTest, DamagedStreamPlaysItsPartAndFinishes) {
    std::string ogg = MakeOggTone(2, 44100, 20000);
    // Pages 0 and 1 hold the headers; garbage over a stretch of the middle of
    // the audio pages.
    size_t audio = ogg.find("OggS", ogg.find("OggS", 1) + 1);
    ASSERT_NE(audio, std::string::npos);
    // The garbage runs from 2/5 to 3/5 of the audio bytes, roughly the middle fifth of the 20 s
    // tone.
    size_t from = audio + (ogg.size() - audio) * 2 / 5, to = audio + (ogg.size() - audio) * 3 / 5;
    // i * 7 cut to a byte gives a changing pattern over the damaged range.
    for (size_t i = from; i < to; ++i) ogg[i] = static_cast<char>(i * 7);
    sndkit::ISoundSource* source = Add("damaged.ogg", ogg, 1);
    ASSERT_NE(source, nullptr) << Log.Text();
    Levels levels = Measure(Record(source));
    // More than 4 s plays before the damage takes effect, and the sound still finishes, with under
    // 15 s of non-silence.
    EXPECT_GT(levels.SpanMs(), 4000);
    EXPECT_LT(levels.SpanMs(), 15000);
}

TEST_F(SoundKitTest, LoopedStreamWithoutSamplesEnds) {
    sndkit::ISoundSource* source = Add("silent.ogg", MakeOggWithoutSamples(5000), 1);
    ASSERT_NE(source, nullptr) << Log.Text();
    // Looped, yet a stream with no samples must still finish instead of looping forever.
    sndkit::ISound* sound = Engine->play2D(source, true, false, true, false);
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(WaitFor([&] { return sound->isFinished(); }));
    sound->drop();
}

TEST_F(SoundKitTest, SixtyFourSoundsPlayAtOnce) {
    sndkit::ISoundSource* wav = Add("click.wav", MakeWavTone(1, 16, 22050, 100), 2);
    sndkit::ISoundSource* ogg = Add("click.ogg", MakeOggTone(1, 22050, 100), 1);
    ASSERT_TRUE(wav && ogg);
    std::vector<sndkit::ISound*> sounds;
    for (int i = 0; i < 64; ++i) {
        // Started paused, alternating between ogg and wav, so all 64 sounds begin together at
        // setAllSoundsPaused(false).
        sounds.push_back(Engine->play2D(i % 2 ? wav : ogg, false, true, true, false));
        ASSERT_NE(sounds.back(), nullptr);
        // At 0.01 each, 64 tones peaking near 16384 add up to about 10500, under the 16-bit limit.
        sounds.back()->setVolume(0.01f);
    }
    Engine->setAllSoundsPaused(false);
    for (sndkit::ISound* sound : sounds) {
        EXPECT_TRUE(WaitFor([&] { return sound->isFinished(); }));
        sound->drop();
    }
}

TEST_F(SoundKitTest, FinishedSoundsSettersSpareTheChannelsNextSound) {
    sndkit::ISoundSource* sources[] = {Add("short.wav", MakeWavTone(2, 16, 44100, 50), 2),
                                       Add("short.ogg", MakeOggTone(2, 44100, 50), 1)};
    sndkit::ISoundSource* next = Add("next.wav", MakeWavTone(2, 16, 44100, 100), 2);
    for (sndkit::ISoundSource* source : sources) {
        ASSERT_NE(source, nullptr);
        SCOPED_TRACE(source->getName());
        sndkit::ISound* first = Engine->play2D(source, false, false, true, false);
        ASSERT_NE(first, nullptr);
        ASSERT_TRUE(WaitFor([&] { return first->isFinished(); }));
        // Played only after first has finished, and looped, so second is still playing when the
        // levels are read. The setters called on the finished first must leave it at full level on
        // both channels.
        sndkit::ISound* second = Engine->play2D(next, true, false, true, false);
        first->setVolume(0.0f);
        first->setPan(-1.0f);
        first->setPaused(true);
        first->stop();
        first->drop();
        EXPECT_FALSE(second->isFinished());
        Levels levels = Measure(ReadAhead(Output.Frames(), kRate / 4));
        EXPECT_GT(levels.peakLeft, 12000);
        EXPECT_GT(levels.peakRight, 12000);
        second->stop();
        second->drop();
    }
}

TEST_F(SoundKitTest, PausingAllReachesEverySound) {
    sndkit::ISoundSource* source = Add("loop.wav", MakeWavTone(2, 16, 44100, 100), 2);
    ASSERT_NE(source, nullptr);
    sndkit::ISound* alone = Engine->play2D(source, true, false, true, false);
    sndkit::ISound* other = Engine->play2D(source, true, false, true, false);
    // alone is paused on its own before the global pause, so the later unpause shows whether the
    // global call also reaches it.
    alone->setPaused(true);
    Engine->setAllSoundsPaused(true);
    ReadAhead(Output.Frames(), 0);  // what was mixed before the pause is out
    EXPECT_EQ(Measure(ReadAhead(Output.Frames(), kRate / 4)).first, -1);
    // Unpausing all brings back the one paused on its own too: two tones add.
    other->stop();
    Engine->setAllSoundsPaused(false);
    // With other stopped, only alone can produce this level, so unpausing all also resumed the
    // sound paused on its own.
    EXPECT_GT(Measure(ReadAhead(Output.Frames(), kRate / 4)).peakLeft, 12000);
    alone->drop();
    other->drop();
}

TEST_F(SoundKitTest, RemovingASourceStopsItsSounds) {
    sndkit::ISoundSource* source = Add("loop.ogg", MakeOggTone(1, 22050, 100), 1);
    ASSERT_NE(source, nullptr);
    sndkit::ISound* sound = Engine->play2D(source, true, false, true, false);
    Engine->removeSoundSource(source);
    // Removing the source finishes its playing sound at once.
    EXPECT_TRUE(sound->isFinished());
    sound->drop();
    // The path is free again.
    EXPECT_NE(Add("loop.ogg", MakeOggTone(1, 22050, 100), 1), nullptr);
}

TEST(SoundKitStartTest, EngineIsNullForAnotherVersionOrADriverThatDoesNotStart) {
    LogCapture log;
    // A version string other than the fixture's "1.3.0" is refused, and the version is logged.
    EXPECT_EQ(sndkit::createSoundEngine(0, 61, nullptr, "1.2.0"), nullptr);
    EXPECT_TRUE(log.Contains("Sound: SDK version 1.2.0"));
    ScopedEnv driver("SDL_AUDIODRIVER", "nosuchdriver");
    // An unknown SDL driver makes startup fail, with a log line.
    EXPECT_EQ(sndkit::createSoundEngine(0, 61, nullptr, "1.3.0"), nullptr);
    EXPECT_TRUE(log.Contains("Sound: cannot start audio: ")) << log.Text();
}

TEST(SoundKitStartTest, OneEngineAtATime) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    sndkit::ISoundEngine* engine = sndkit::createSoundEngine(0, 61, nullptr, "1.3.0");
    ASSERT_NE(engine, nullptr);
    // A second engine is refused while the first lives; once the first is dropped, a new one can
    // be created.
    EXPECT_EQ(sndkit::createSoundEngine(0, 61, nullptr, "1.3.0"), nullptr);
    engine->drop();
    engine = sndkit::createSoundEngine(0, 61, nullptr, "1.3.0");
    ASSERT_NE(engine, nullptr);
    engine->drop();
}

}  // namespace

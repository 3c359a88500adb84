// Writes the demo's generated media below a home folder (default: demo/):
// data/sounds/click.wav, ambient_loop.ogg and theme.ogg, the shore's
// music_general_01.ogg and bird_01.ogg to bird_03.ogg, the steps
// steps_sand.ogg and steps_stone.ogg, the interface's clicks and chimes
// (*.wav), the thunders thunder_outdoor_01.ogg to _03.ogg and
// thunder_indoor_01.ogg and _02.ogg, the intro cut-scene's music_intro.ogg,
// ambient_intro.ogg and voice_intro_1.ogg to _4.ogg, data/videos/demo_loop.ogv,
// and the journal's story 1 video book_story_01.ogv with its music
// story_01.ogg, six voice-over tones and the closing sound, and the extras'
// soundtrack pieces ce_extra_music_01.ogg to _08.ogg.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "tools/OggWriter.h"

namespace {

constexpr double kPi = 3.14159265358979;
constexpr int kRate = 44100;

void PutLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// 16-bit mono PCM WAV.
std::string Wav(int rate, int64_t frames, float (*sample)(int64_t, int)) {
    std::string data;
    for (int64_t f = 0; f < frames; ++f) {
        PutLe(data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(sample(f, rate) * 32767))), 2);
    }
    std::string out = "RIFF";
    PutLe(out, static_cast<uint32_t>(36 + data.size()), 4);
    out += "WAVEfmt ";
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, 1, 2);  // mono
    PutLe(out, static_cast<uint32_t>(rate), 4);
    PutLe(out, static_cast<uint32_t>(rate * 2), 4);
    PutLe(out, 2, 2);
    PutLe(out, 16, 2);
    out += "data";
    PutLe(out, static_cast<uint32_t>(data.size()), 4);
    return out + data;
}

// A short decaying blip.
float Click(int64_t frame, int rate) {
    double t = static_cast<double>(frame) / rate;
    return static_cast<float>(0.6 * std::exp(-t * 60.0) * std::sin(2.0 * kPi * 1800.0 * t));
}

// A short decaying tone at Hz: the interface's clicks and chimes.
template <int Hz>
float Blip(int64_t frame, int rate) {
    double t = static_cast<double>(frame) / rate;
    return static_cast<float>(0.5 * std::exp(-t * 30.0) * std::sin(2.0 * kPi * Hz * t));
}

// Two decaying tones, the higher one a fifth of a second after the lower:
// the chimes of hints and finds.
template <int LowHz, int HighHz>
float Chime(int64_t frame, int rate) {
    const double t = static_cast<double>(frame) / rate;
    const double late = t - 0.2;
    double sample = 0.4 * std::exp(-t * 8.0) * std::sin(2.0 * kPi * LowHz * t);
    if (late > 0.0) sample += 0.4 * std::exp(-late * 8.0) * std::sin(2.0 * kPi * HighHz * late);
    return static_cast<float>(sample);
}

// --- Melodic loops: a soft pad over a few chords and a plucked tune. Every
// part repeats with the loop, so its end joins its start without a click:
// the pad's partials complete whole cycles in the loop, its chords cross-fade
// round the loop, and the notes still ringing at the end go on at the start.

struct sNote {
    double Start;      // seconds into the loop
    double Frequency;  // Hz
};

struct sChord {
    double Start;  // seconds into the loop; each chord lasts until the next
    double Frequencies[3];
};

struct sMelodicLoop {
    double Seconds;
    const sChord* Chords;
    int ChordCount;
    const sNote* Notes;
    int NoteCount;
    double PadLevel, NoteLevel;
};

// The nearest frequency that completes whole cycles in the loop.
double LoopFrequency(double frequency, double seconds) {
    return std::max(1.0, std::round(frequency * seconds)) / seconds;
}

// How much of a chord sounds at t: 1 inside it, and across each of its edges
// a half-second cross-fade with its neighbour, measured round the loop.
double ChordWeight(const sMelodicLoop& loop, int chord, double t) {
    constexpr double kFade = 0.5;
    const double start = loop.Chords[chord].Start;
    const double end = chord + 1 < loop.ChordCount ? loop.Chords[chord + 1].Start : loop.Chords[0].Start + loop.Seconds;
    double since = std::fmod(t - start + 2 * loop.Seconds, loop.Seconds);
    if (since > loop.Seconds - kFade / 2) since -= loop.Seconds;  // fading in just before its start
    auto ease = [](double x) { return 0.5 - 0.5 * std::cos(kPi * std::clamp(x, 0.0, 1.0)); };
    return ease((since + kFade / 2) / kFade) * ease((end - start - since + kFade / 2) / kFade);
}

// The pad: each chord's tones, the right channel a quarter cycle a second
// apart for width.
double Pad(const sMelodicLoop& loop, double t, int channel) {
    double sum = 0.0;
    for (int c = 0; c < loop.ChordCount; ++c) {
        const double weight = ChordWeight(loop, c, t);
        if (weight <= 0.0) continue;
        for (double frequency : loop.Chords[c].Frequencies) {
            const double f = LoopFrequency(frequency, loop.Seconds) + channel / loop.Seconds;
            sum += weight * (std::sin(2.0 * kPi * f * t) + 0.25 * std::sin(4.0 * kPi * f * t));
        }
    }
    return sum / 3.0;
}

// A plucked note: a quick rise, a slow decay, a touch of its octave.
double Pluck(double frequency, double age) {
    if (age < 0.0) return 0.0;
    const double envelope = std::min(1.0, age / 0.01) * std::exp(-age * 2.5);
    return envelope * (std::sin(2.0 * kPi * frequency * age) + 0.3 * std::sin(4.0 * kPi * frequency * age));
}

// The tune: each note as it sounds now, and as it still rings from the
// round before.
double Tune(const sMelodicLoop& loop, double t) {
    double sum = 0.0;
    for (int n = 0; n < loop.NoteCount; ++n) {
        const sNote& note = loop.Notes[n];
        sum += Pluck(note.Frequency, t - note.Start) + Pluck(note.Frequency, t + loop.Seconds - note.Start);
    }
    return sum;
}

double LoopSample(const sMelodicLoop& loop, int64_t frame, int channel) {
    const double t = std::fmod(static_cast<double>(frame) / kRate, loop.Seconds);
    return loop.PadLevel * Pad(loop, t, channel) + loop.NoteLevel * Tune(loop, t);
}

// The menu: A minor to F and back, a falling tune over two bars.
constexpr sChord kMenuChords[] = {
    {0.0, {110.00, 130.81, 164.81}},
    {2.0, {87.31, 130.81, 174.61}},
};
constexpr sNote kMenuNotes[] = {
    {0.0, 659.26}, {0.5, 523.25}, {1.0, 440.00}, {1.5, 523.25},
    {2.0, 587.33}, {2.5, 523.25}, {3.0, 440.00},
};
constexpr sMelodicLoop kMenuLoop = {4.0,        kMenuChords, std::size(kMenuChords), kMenuNotes,
                                    std::size(kMenuNotes), 0.12, 0.22};

float Ambient(int64_t frame, int channel) {
    return static_cast<float>(LoopSample(kMenuLoop, frame, channel));
}

// A slow arpeggio over a drone, fading out over `fade` seconds up to `end`
// (the drone over the last second).
float Arpeggio(int64_t frame, int channel, double end, double fade) {
    static const double kNotes[] = {220.0, 261.63, 329.63, 392.0, 329.63, 261.63};
    double t = static_cast<double>(frame) / kRate;
    int step = static_cast<int>(t / 0.625);
    double inNote = t - step * 0.625;
    double note = kNotes[step % 6] * (channel ? 1.0 : 0.5);
    double envelope = std::exp(-inNote * 3.0) * std::min(1.0, (end - t) / fade);
    double drone = 0.08 * std::sin(2.0 * kPi * 110.0 * t);
    return static_cast<float>(0.3 * envelope * std::sin(2.0 * kPi * note * t) + drone * std::min(1.0, end - t));
}

constexpr int kThemeSeconds = 15;

float Theme(int64_t frame, int channel) { return Arpeggio(frame, channel, kThemeSeconds, 2.0); }

std::string OggFrames(int64_t frames, float (*sample)(int64_t, int)) {
    oggwriter::AudioSpec spec;
    spec.channels = 2;
    spec.rate = kRate;
    spec.frames = frames;
    spec.quality = 0.3f;
    spec.sample = sample;
    return oggwriter::WriteOgg(nullptr, &spec);
}

std::string Ogg(int seconds, float (*sample)(int64_t, int)) {
    return OggFrames(static_cast<int64_t>(seconds) * kRate, sample);
}

// The shore's 20 s melody: 32 pentatonic notes of 0.625 s, each fading
// within its own slot, over a drone that completes whole cycles in 20 s, so
// the loop joins without a click.
float ShoreMusic(int64_t frame, int channel) {
    static const double kNotes[32] = {293.66, 329.63, 392.0,  440.0,  392.0,  329.63, 293.66, 246.94,
                                      220.0,  246.94, 293.66, 329.63, 293.66, 246.94, 220.0,  196.0,
                                      293.66, 392.0,  440.0,  493.88, 440.0,  392.0,  329.63, 293.66,
                                      329.63, 293.66, 246.94, 220.0,  246.94, 196.0,  220.0,  293.66};
    constexpr double kSlot = 0.625;
    double t = static_cast<double>(frame) / kRate;
    int step = static_cast<int>(t / kSlot) % 32;
    double inNote = t - std::floor(t / kSlot) * kSlot;
    double envelope = std::min(1.0, inNote * 40.0) * std::exp(-inNote * 4.0) * (1.0 - inNote / kSlot);
    double note = kNotes[step] * (channel ? 1.0 : 1.0025);
    double melody = std::sin(2.0 * kPi * note * t) + 0.3 * std::sin(4.0 * kPi * note * t);
    double drone = std::sin(2.0 * kPi * 73.4 * t) + 0.5 * std::sin(2.0 * kPi * 110.1 * t);
    return static_cast<float>(0.22 * envelope * melody + 0.05 * drone);
}

// A bird's chirp of 0.3 s: a quick upward sweep from the pitch, trilled,
// swelling in and out.
constexpr double kChirpSeconds = 0.3;
template <int Pitch>
float Chirp(int64_t frame, int channel) {
    double t = static_cast<double>(frame) / kRate;
    double phase = 2.0 * kPi * Pitch * (t + 0.5 * t * t / kChirpSeconds);  // rises to 1.5 x
    double swell = std::sin(kPi * t / kChirpSeconds);
    double trill = 0.6 + 0.4 * std::sin(2.0 * kPi * 28.0 * t);
    return static_cast<float>((channel ? 0.3 : 0.25) * swell * swell * trill * std::sin(phase));
}

// Steps: two footfalls of 0.3 s each. A footfall is noise (from a fixed
// generator, so every run writes the same bytes) under a decay; sand is
// soft and muffled, stone short with a knock.
constexpr double kStepSeconds = 0.6;
constexpr double kFootfallSeconds = 0.3;

double Noise(int64_t frame) {
    uint32_t x = static_cast<uint32_t>(frame) * 2654435761u + 12345u;
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    return static_cast<double>(x & 0xFFFF) / 32768.0 - 1.0;
}

template <int Muffle, int DecayPerSecond, int KnockHz>
float Step(int64_t frame, int channel) {
    const double t = std::fmod(static_cast<double>(frame) / kRate, kFootfallSeconds);
    const double envelope = std::min(1.0, t / 0.01) * std::exp(-t * DecayPerSecond);
    // A running mean over `Muffle` samples takes the hiss off.
    double noise = 0.0;
    for (int i = 0; i < Muffle; ++i) noise += Noise(frame - i);
    noise /= Muffle;
    const double knock = KnockHz ? std::sin(2.0 * kPi * KnockHz * t) : 0.0;
    return static_cast<float>((channel ? 0.5 : 0.45) * envelope * (noise + 0.5 * knock));
}

// Thunder: a noise burst that swells and rolls away. Outdoors it starts with
// a crack and keeps some hiss; indoors, through the walls, only the low
// rumble comes. Each variant rolls at its own pace.
constexpr double kThunderSeconds = 2.5;

template <int Muffle, int CrackPercent, int RollsPerTenSeconds>
float Thunder(int64_t frame, int channel) {
    const double t = static_cast<double>(frame) / kRate;
    const double swell = std::min(1.0, t / 0.05) * std::exp(-t * 1.6);
    const double roll = 0.65 + 0.35 * std::sin(2.0 * kPi * RollsPerTenSeconds * 0.1 * t);
    double noise = 0.0;
    for (int i = 0; i < Muffle; ++i) noise += Noise(frame * 3 + channel - i);
    noise /= Muffle;
    const double crack = CrackPercent * 0.01 * std::exp(-t * 12.0) * Noise(frame * 7 + 1);
    const double sample = 0.45 * swell * roll * (noise * std::sqrt(Muffle / 4.0) + crack);
    return static_cast<float>(std::clamp(sample, -1.0, 1.0));
}

// Video: 160 x 90 at 15 frames a second for 4 s. Eight colour bars move one
// bar width to the left over the loop, so its end joins its start; the frame
// number stands in a black box at the top left.
constexpr int kVideoWidth = 160;
constexpr int kVideoHeight = 90;
constexpr int kVideoFps = 15;
constexpr int kVideoFrames = 4 * kVideoFps;
constexpr int kBarWidth = kVideoWidth / 8;

// The classic bar colours in studio-range Y'CbCr.
constexpr oggwriter::YCbCr kBars[8] = {
    {235, 128, 128}, {210, 16, 146}, {170, 166, 16}, {145, 54, 34},
    {106, 202, 222}, {81, 90, 240},  {41, 240, 110}, {16, 128, 128},
};

// 3 x 5 digits, one row of three bits each, top row first.
constexpr uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};
constexpr int kDigitScale = 3;  // each digit pixel is 3 x 3
constexpr int kNumberLeft = 4, kNumberTop = 4;
constexpr int kNumberBoxWidth = 2 * 4 * kDigitScale + 4, kNumberBoxHeight = 5 * kDigitScale + 4;

// True where the two-digit frame number is lit.
bool NumberPixel(int frame, int x, int y) {
    int col = (x - kNumberLeft) / kDigitScale, row = (y - kNumberTop) / kDigitScale;
    if (x < kNumberLeft || y < kNumberTop || row >= 5 || col >= 8 || col % 4 == 3) return false;
    int digit = col < 4 ? frame / 10 % 10 : frame % 10;
    return (kDigits[digit][row] >> (2 - col % 4)) & 1;
}

oggwriter::YCbCr VideoPixel(int frame, int x, int y) {
    if (x < kNumberBoxWidth && y < kNumberBoxHeight) {
        return NumberPixel(frame, x, y) ? oggwriter::YCbCr{235, 128, 128} : oggwriter::YCbCr{16, 128, 128};
    }
    int shift = frame * kBarWidth / kVideoFrames;
    return kBars[((x + shift) / kBarWidth) % 8];
}

// A silent video at kVideoFps frames a second.
oggwriter::VideoSpec SilentVideo(int width, int height, int frames, oggwriter::YCbCr (*pixel)(int, int, int)) {
    oggwriter::VideoSpec spec;
    spec.width = width;
    spec.height = height;
    spec.fpsNumerator = kVideoFps;
    spec.fpsDenominator = 1;
    spec.frames = frames;
    // A page per second keeps the time table of a seekable open useful.
    spec.framesPerPage = kVideoFps;
    spec.pixel = pixel;
    return spec;
}

std::string Video() {
    const oggwriter::VideoSpec spec = SilentVideo(kVideoWidth, kVideoHeight, kVideoFrames, VideoPixel);
    return oggwriter::WriteOgg(&spec, nullptr);
}

bool Write(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "make_demo_media: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s (%zu bytes)\n", path.c_str(), bytes.size());
    return true;
}

bool WriteShoreSounds(const std::filesystem::path& sounds) {
    const auto chirpFrames = static_cast<int64_t>(kChirpSeconds * kRate);
    bool ok = Write(sounds / "music_general_01.ogg", Ogg(20, ShoreMusic));
    ok = Write(sounds / "bird_01.ogg", OggFrames(chirpFrames, Chirp<2400>)) && ok;
    ok = Write(sounds / "bird_02.ogg", OggFrames(chirpFrames, Chirp<3000>)) && ok;
    ok = Write(sounds / "bird_03.ogg", OggFrames(chirpFrames, Chirp<3600>)) && ok;
    return ok;
}

bool WriteStepSounds(const std::filesystem::path& sounds) {
    const auto stepFrames = static_cast<int64_t>(kStepSeconds * kRate);
    bool ok = Write(sounds / "steps_sand.ogg", OggFrames(stepFrames, Step<12, 14, 0>));
    ok = Write(sounds / "steps_stone.ogg", OggFrames(stepFrames, Step<2, 40, 180>)) && ok;
    return ok;
}

bool WriteThunderSounds(const std::filesystem::path& sounds) {
    const auto frames = static_cast<int64_t>(kThunderSeconds * kRate);
    bool ok = Write(sounds / "thunder_outdoor_01.ogg", OggFrames(frames, Thunder<6, 90, 23>));
    ok = Write(sounds / "thunder_outdoor_02.ogg", OggFrames(frames, Thunder<8, 70, 31>)) && ok;
    ok = Write(sounds / "thunder_outdoor_03.ogg", OggFrames(frames, Thunder<5, 100, 17>)) && ok;
    ok = Write(sounds / "thunder_indoor_01.ogg", OggFrames(frames, Thunder<40, 0, 19>)) && ok;
    ok = Write(sounds / "thunder_indoor_02.ogg", OggFrames(frames, Thunder<56, 0, 27>)) && ok;
    return ok;
}

// One file per sound id: the sound kit takes a path once only.
bool WriteInterfaceSounds(const std::filesystem::path& sounds) {
    const int64_t frames = kRate / 8;
    bool ok = Write(sounds / "dialogbox_in.wav", Wav(kRate, frames, Blip<520>));
    ok = Write(sounds / "dialogbox_out.wav", Wav(kRate, frames, Blip<390>)) && ok;
    ok = Write(sounds / "wooden_button_click.wav", Wav(kRate, frames, Blip<660>)) && ok;
    ok = Write(sounds / "tab_button_click.wav", Wav(kRate, frames, Blip<880>)) && ok;
    ok = Write(sounds / "menu_button_click.wav", Wav(kRate, frames, Blip<990>)) && ok;
    ok = Write(sounds / "button_over.wav", Wav(kRate, frames, Blip<1320>)) && ok;
    ok = Write(sounds / "item_button_click.wav", Wav(kRate, frames, Blip<1100>)) && ok;
    ok = Write(sounds / "voice_setting.wav", Wav(kRate, frames, Blip<440>)) && ok;
    ok = Write(sounds / "good_click.wav", Wav(kRate, frames, Blip<1560>)) && ok;
    const int64_t chimeFrames = kRate * 3 / 4;
    ok = Write(sounds / "hint_effect.wav", Wav(kRate, chimeFrames, Chime<784, 1175>)) && ok;
    ok = Write(sounds / "object_found.wav", Wav(kRate, chimeFrames, Chime<1047, 1568>)) && ok;
    return ok;
}

// The HUD's sounds: the map and the journal opening, and the chime of a
// hint or a skip that is ready again.
bool WriteHudSounds(const std::filesystem::path& sounds) {
    const int64_t frames = kRate / 8;
    bool ok = Write(sounds / "open_map.wav", Wav(kRate, frames, Blip<587>));
    ok = Write(sounds / "open_book.wav", Wav(kRate, frames, Blip<494>)) && ok;
    ok = Write(sounds / "hint_reloaded.wav", Wav(kRate, kRate * 3 / 4, Chime<880, 1319>)) && ok;
    return ok;
}

// The map dialog closing: a low blip.
bool WriteMapSounds(const std::filesystem::path& sounds) {
    return Write(sounds / "close_map.wav", Wav(kRate, kRate / 8, Blip<330>));
}

// The journal's story 1: a 250 x 170 video at 15 frames a second, its music,
// six voice-over tones one pitch step apart and the book's closing thud. The
// video tells the story in a sepia town square in step with the voice-over
// lines the journal shows over it, which start 1.5, 8.8, 18.5, 26.0, 34.8
// and 42.6 s after the video starts: the well stands dry under the sun; a
// coin arcs into it; at night clouds roll in from the sea; rain falls and the
// well fills to the brim by morning; the sky clears over the full well.
constexpr int kBookVideoWidth = 250;
constexpr int kBookVideoHeight = 170;
// The scene is drawn on 200 rows, pressed into the video's.
constexpr int kBookSceneHeight = 200;
// The journal fades the video out when the story ends at 51.5 s, over 0.83 s;
// the video lasts through the fade (to 52.4 s), or it would loop back to its
// start there.
constexpr double kStoryEndSeconds = 51.5;
constexpr int kBookVideoFrames = 786;
constexpr double kBookVideoSeconds = static_cast<double>(kBookVideoFrames) / kVideoFps;
// About 340 KB for the whole story, most of it the rain, whose streaks no
// frame before can predict.
constexpr int kBookVideoQuality = 40;

// A change of the scene, in seconds from the video's start.
struct sStage {
    double from, to;
};
constexpr sStage kCoinFlight = {12.0, 14.5};     // line 2: the traveller's coin
constexpr sStage kNightFalls = {18.8, 21.0};     // line 3: that night
constexpr sStage kCloudsGather = {19.0, 23.0};   // line 3: the clouds come in
constexpr sStage kRainStarts = {25.6, 26.4};     // line 4: rain, after line 3
constexpr sStage kMorningComes = {27.0, 30.0};   // line 4: by morning
constexpr sStage kWellFills = {27.0, 33.0};      // line 4: full before it ends at 34 s
constexpr sStage kRainStops = {34.2, 35.2};      // line 5
constexpr sStage kSkyClears = {35.5, 40.5};      // line 5, clear for line 6

struct sRgb {
    double r = 0, g = 0, b = 0;
};

sRgb Mix(sRgb a, sRgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// 0 below edge0, 1 above edge1, smooth between: soft shapes and slow fades.
double Smooth(double edge0, double edge1, double v) {
    const double t = std::clamp((v - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// How far a stage has come at t: 0 before it, 1 after it.
double Reached(sStage stage, double t) { return Smooth(stage.from, stage.to, t); }

// Studio-range Y'CbCr of a colour with channels 0 to 255.
oggwriter::YCbCr ToYCbCr(sRgb c) {
    const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
    const auto byte = [](double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
    return {byte(16 + 65.481 * r + 128.553 * g + 24.966 * b), byte(128 - 37.797 * r - 74.203 * g + 112.0 * b),
            byte(128 + 112.0 * r - 93.786 * g - 18.214 * b)};
}

// How far the weather has turned: 0 sunny, 1 overcast.
double Storm(double t) { return Reached(kCloudsGather, t) * (1.0 - Reached(kSkyClears, t)); }

double Night(double t) { return Reached(kNightFalls, t) * (1.0 - Reached(kMorningComes, t)); }

// The sky and the roofs of the square's houses against it.
sRgb SkyAndHouses(double t, int x, int y) {
    const double storm = Storm(t);
    sRgb sky = Mix(Mix({236, 208, 160}, {250, 230, 190}, y / 80.0), Mix({92, 84, 80}, {130, 120, 108}, y / 80.0),
                   storm);
    const double sunDistance = std::hypot(x - 200.0, y - 30.0);
    sky = Mix(sky, {255, 244, 210}, (1.0 - storm) * (1.0 - Smooth(14.0, 17.0, sunDistance)));
    // Clouds drift in from the sea on the right as the storm gathers and on
    // to the left as it clears.
    const double front = 290.0 - 310.0 * Reached(kCloudsGather, t);
    const double back = 600.0 - 620.0 * Reached(kSkyClears, t);
    const double billow = 10.0 * std::sin(y * 0.25 + x * 0.05) + 6.0 * std::sin(x * 0.11);
    if (y < 70 && x + billow > front && x + billow < back) sky = Mix(sky, {110, 102, 96}, 0.8);
    // Roofs and gables in a row, a window lit now and then.
    const int house = x / 50;
    const int roof = 64 + (house * 37) % 22 - static_cast<int>(18 - std::abs(x % 50 - 25) * 0.7);
    if (y > roof && y < 128) {
        const bool window = (x % 50 > 18 && x % 50 < 30 && y > 92 && y < 106);
        return window ? Mix(sky, {120, 90, 60}, 0.9) : Mix({150, 118, 88}, {96, 80, 70}, storm * 0.6);
    }
    return sky;
}

// The cobbled square in front of the houses.
sRgb Ground(double t, int x, int y) {
    const double cobble = 0.5 + 0.5 * std::sin(x * 0.25 + (y % 16 < 8 ? 1.5 : 0.0)) * std::sin(y * 0.39);
    sRgb ground = Mix({176, 146, 110}, {196, 166, 126}, cobble);
    return Mix(ground, Mix(ground, {70, 66, 64}, 0.55), Storm(t));
}

// The well in the middle: stone, a wooden roof on two posts, and its water
// rising once the rain has fallen a while. Nothing outside the well.
std::optional<sRgb> Well(double t, int x, int y) {
    const int across = std::abs(x - 125);
    if (y >= 66 && y <= 88 && across <= (y - 66) * 41 / 22) return sRgb{120, 76, 46};  // the roof
    if ((std::abs(x - 96) < 3 || std::abs(x - 154) < 3) && y > 88 && y < 138) return sRgb{96, 66, 44};
    const double dx = (x - 125) / 34.0, rim = (y - 138) / 9.0;
    if (dx * dx + rim * rim < 1.0) {
        if (rim < -0.4) return sRgb{186, 174, 156};
        const double water = Reached(kWellFills, t);
        if (water > 0.5 && std::sin(std::hypot(dx, rim) * 14.0 - t * 8.0) > 0.8) return sRgb{200, 216, 220};
        return Mix({46, 36, 30}, {92, 130, 150}, water);
    }
    if (across < 34 && y > 138 && y < 176) {
        const bool joint = (y - 138) % 12 == 0 || (x + ((y - 138) / 12) * 9) % 18 == 0;
        return joint ? sRgb{120, 110, 100} : sRgb{168, 156, 140};
    }
    return std::nullopt;
}

// The traveller's coin, thrown from the left into the well.
std::optional<sRgb> Coin(double t, int x, int y) {
    if (t < kCoinFlight.from || t > kCoinFlight.to) return std::nullopt;
    const double s = (t - kCoinFlight.from) / (kCoinFlight.to - kCoinFlight.from);
    const double cx = 30 + 95 * s, cy = 120 - 70 * std::sin(kPi * s * 0.9) + 20 * s;
    if (std::hypot(x - cx, y - cy) > 6.0) return std::nullopt;
    return std::hypot(x - cx + 2.0, y - cy + 2.0) < 2.0 ? sRgb{255, 250, 220} : sRgb{236, 186, 64};
}

// Rain streaks falling slantwise while the clouds are in. They move on
// every other frame: each new pattern costs the file as much as a picture of
// its own, and at 7.5 steps a second the rain still falls.
double Rain(double t, int x, int y) {
    const double strength = Reached(kRainStarts, t) * (1.0 - Reached(kRainStops, t));
    if (strength <= 0.0) return 0.0;
    const long frame = std::lround(t * kVideoFps);
    const double stepped = static_cast<double>(frame - frame % 2) / kVideoFps;
    const int column = (x + y / 3) % 17;
    const int fall = static_cast<int>(stepped * 260.0 + (x * 37) % 200);
    const bool streak = column == 0 && (y + fall) % 23 < 7;
    return streak ? 0.6 * strength : 0.0;
}

oggwriter::YCbCr BookVideoPixel(int frame, int x, int row) {
    const double t = static_cast<double>(frame) / kVideoFps;
    const int y = row * kBookSceneHeight / kBookVideoHeight;
    sRgb colour = y < 128 ? SkyAndHouses(t, x, y) : Ground(t, x, y);
    std::optional<sRgb> thing = Coin(t, x, y);
    if (!thing) thing = Well(t, x, y);
    if (thing) colour = Mix(*thing, {80, 76, 74}, Storm(t) * 0.3);
    colour = Mix(colour, {30, 26, 28}, 0.45 * Night(t));
    // Over the night's dark, so the first rain shows before morning.
    colour = Mix(colour, {214, 220, 226}, Rain(t, x, y));
    // The edge darkens like an old print.
    const double edge = std::hypot((x - 125) / 125.0, (y - 100) / 100.0);
    return ToYCbCr(Mix(colour, {40, 30, 24}, 0.5 * Smooth(0.75, 1.4, edge)));
}

// The story's music plays once with the video and fades out with it.
float StoryMusic(int64_t frame, int channel) {
    return Arpeggio(frame, channel, kBookVideoSeconds, kBookVideoSeconds - kStoryEndSeconds);
}

bool WriteBookMedia(const std::filesystem::path& home) {
    const std::filesystem::path sounds = home / "data" / "sounds";
    oggwriter::VideoSpec video = SilentVideo(kBookVideoWidth, kBookVideoHeight, kBookVideoFrames, BookVideoPixel);
    video.quality = kBookVideoQuality;
    bool ok = Write(home / "data" / "videos" / "book_story_01.ogv", oggwriter::WriteOgg(&video, nullptr));
    ok = Write(sounds / "story_01.ogg", OggFrames(int64_t{kBookVideoFrames} * kRate / kVideoFps, StoryMusic)) && ok;
    const int64_t toneFrames = kRate * 3 / 4;
    ok = Write(sounds / "book_story_01_video_vo_01.wav", Wav(kRate, toneFrames, Chime<523, 659>)) && ok;
    ok = Write(sounds / "book_story_01_video_vo_02.wav", Wav(kRate, toneFrames, Chime<587, 740>)) && ok;
    ok = Write(sounds / "book_story_01_video_vo_03.wav", Wav(kRate, toneFrames, Chime<659, 831>)) && ok;
    ok = Write(sounds / "book_story_01_video_vo_04.wav", Wav(kRate, toneFrames, Chime<698, 880>)) && ok;
    ok = Write(sounds / "book_story_01_video_vo_05.wav", Wav(kRate, toneFrames, Chime<784, 988>)) && ok;
    ok = Write(sounds / "book_story_01_video_vo_06.wav", Wav(kRate, toneFrames, Chime<880, 1109>)) && ok;
    ok = Write(sounds / "close_book.wav", Wav(kRate, kRate / 8, Blip<260>)) && ok;
    return ok;
}

// The intro cut-scene: a slow minor arpeggio for its music, the surf for its
// ambience, and four voice-overs that sound like speech: syllables of a
// voiced buzz whose pitch rises and falls, with short pauses between words.
float IntroMusic(int64_t frame, int channel) {
    static const double kNotes[] = {196.0, 233.08, 293.66, 349.23, 293.66, 233.08, 174.61, 220.0};
    const double t = static_cast<double>(frame) / kRate;
    const int step = static_cast<int>(t / 0.75);
    const double inNote = t - step * 0.75;
    const double note = kNotes[step % 8] * (channel ? 1.0 : 0.5);
    const double drone = 0.07 * std::sin(2.0 * kPi * LoopFrequency(98.0, 20.0) * t);
    return static_cast<float>(0.28 * std::exp(-inNote * 2.5) * std::sin(2.0 * kPi * note * t) + drone);
}

float Surf(int64_t frame, int channel) {
    const double t = static_cast<double>(frame) / kRate;
    const double swell = 0.55 + 0.45 * std::sin(2.0 * kPi * 0.25 * t);
    double noise = 0.0;
    for (int i = 0; i < 24; ++i) noise += Noise(frame - i + channel * 7);
    return static_cast<float>(0.35 * swell * noise / 24.0 * 4.0);
}

constexpr double kSyllableSeconds = 0.22;

template <int BaseHz, int Seed>
float Voice(int64_t frame, int channel) {
    const double t = static_cast<double>(frame) / kRate;
    const int syllable = static_cast<int>(t / kSyllableSeconds);
    const double inSyllable = t - syllable * kSyllableSeconds;
    if ((syllable * 7 + Seed) % 5 == 0) return 0.0f;  // a pause between words
    const double pitch = BaseHz * (1.0 + 0.12 * std::sin(syllable * 1.7 + Seed) + 0.05 * std::sin(2.0 * kPi * 3.0 * t));
    const double envelope = std::sin(kPi * inSyllable / kSyllableSeconds);
    // A buzz rich in harmonics, its vowel colour moving with the syllable.
    double buzz = 0.0;
    for (int h = 1; h <= 6; ++h)
        buzz += std::sin(2.0 * kPi * pitch * h * t) / h * (1.0 + std::sin(syllable + h * 0.9 + Seed)) * 0.5;
    return static_cast<float>((channel ? 0.3 : 0.28) * envelope * buzz);
}

bool WriteIntroSounds(const std::filesystem::path& sounds) {
    const int64_t voiceFrames = static_cast<int64_t>(3.0 * kRate);
    bool ok = Write(sounds / "music_intro.ogg", Ogg(20, IntroMusic));
    ok = Write(sounds / "ambient_intro.ogg", Ogg(4, Surf)) && ok;
    ok = Write(sounds / "voice_intro_1.ogg", OggFrames(voiceFrames, Voice<140, 1>)) && ok;
    ok = Write(sounds / "voice_intro_2.ogg", OggFrames(voiceFrames, Voice<150, 2>)) && ok;
    ok = Write(sounds / "voice_intro_3.ogg", OggFrames(voiceFrames, Voice<130, 3>)) && ok;
    ok = Write(sounds / "voice_intro_4.ogg", OggFrames(voiceFrames, Voice<145, 4>)) && ok;
    return ok;
}

// --- The extras' soundtrack player: the extra chapter's music, a loop in D
// major, and seven short tones that stand for the full game's pieces, each
// a chord on its own root, so every row of the player sounds different.
constexpr sChord kExtraChords[] = {
    {0.0, {146.83, 185.00, 220.00}},
    {2.0, {123.47, 146.83, 185.00}},
    {4.0, {98.00, 123.47, 146.83}},
    {6.0, {110.00, 138.59, 164.81}},
};
constexpr sNote kExtraNotes[] = {
    {0.0, 587.33}, {0.5, 739.99}, {1.0, 880.00}, {2.0, 739.99}, {2.5, 659.26}, {3.0, 587.33},
    {4.0, 493.88}, {4.5, 587.33}, {5.0, 659.26}, {6.0, 554.37}, {6.5, 659.26}, {7.0, 880.00},
};
constexpr sMelodicLoop kExtraLoop = {8.0,         kExtraChords, std::size(kExtraChords), kExtraNotes,
                                     std::size(kExtraNotes), 0.12, 0.22};

float ExtraMusic(int64_t frame, int channel) { return static_cast<float>(LoopSample(kExtraLoop, frame, channel)); }

constexpr double kExtraToneSeconds = 2.5;

// A major chord on RootHz that swells in and dies away.
template <int RootHz>
float ExtraTone(int64_t frame, int channel) {
    const double t = static_cast<double>(frame) / kRate;
    const double envelope = std::min(1.0, t / 0.2) * std::exp(-t * 1.2);
    double chord = 0.0;
    for (double ratio : {1.0, 1.25, 1.5}) chord += std::sin(2.0 * kPi * RootHz * ratio * (channel ? 1.002 : 1.0) * t);
    return static_cast<float>(0.22 * envelope * chord);
}

bool WriteExtrasMusic(const std::filesystem::path& sounds) {
    const auto toneFrames = static_cast<int64_t>(kExtraToneSeconds * kRate);
    bool ok = Write(sounds / "ce_extra_music_01.ogg", Ogg(8, ExtraMusic));
    ok = Write(sounds / "ce_extra_music_02.ogg", OggFrames(toneFrames, ExtraTone<262>)) && ok;
    ok = Write(sounds / "ce_extra_music_03.ogg", OggFrames(toneFrames, ExtraTone<294>)) && ok;
    ok = Write(sounds / "ce_extra_music_04.ogg", OggFrames(toneFrames, ExtraTone<330>)) && ok;
    ok = Write(sounds / "ce_extra_music_05.ogg", OggFrames(toneFrames, ExtraTone<349>)) && ok;
    ok = Write(sounds / "ce_extra_music_06.ogg", OggFrames(toneFrames, ExtraTone<392>)) && ok;
    ok = Write(sounds / "ce_extra_music_07.ogg", OggFrames(toneFrames, ExtraTone<440>)) && ok;
    ok = Write(sounds / "ce_extra_music_08.ogg", OggFrames(toneFrames, ExtraTone<494>)) && ok;
    return ok;
}

}  // namespace

// The slide-in notices (a page for the journal, a trophy won) and the
// ability coming to its charge.
bool WriteNoticeSounds(const std::filesystem::path& sounds) {
    const int64_t frames = kRate / 2;
    bool ok = Write(sounds / "slipper_book.wav", Wav(kRate, frames, Chime<659, 988>));
    ok = Write(sounds / "slipper_trophy.wav", Wav(kRate, frames, Chime<784, 1319>)) && ok;
    ok = Write(sounds / "ability_charged.wav", Wav(kRate, kRate * 3 / 4, Chime<523, 1047>)) && ok;
    return ok;
}

int main(int argc, char** argv) {
    std::filesystem::path home = argc > 1 ? argv[1] : "demo";
    std::filesystem::path sounds = home / "data" / "sounds";
    bool ok = Write(sounds / "click.wav", Wav(kRate, kRate / 10, Click));
    ok = Write(sounds / "ambient_loop.ogg", Ogg(4, Ambient)) && ok;
    ok = Write(sounds / "theme.ogg", Ogg(kThemeSeconds, Theme)) && ok;
    ok = Write(home / "data" / "videos" / "demo_loop.ogv", Video()) && ok;
    ok = WriteShoreSounds(sounds) && ok;
    ok = WriteStepSounds(sounds) && ok;
    ok = WriteInterfaceSounds(sounds) && ok;
    ok = WriteThunderSounds(sounds) && ok;
    ok = WriteHudSounds(sounds) && ok;
    ok = WriteMapSounds(sounds) && ok;
    ok = WriteBookMedia(home) && ok;
    ok = WriteIntroSounds(sounds) && ok;
    ok = WriteNoticeSounds(sounds) && ok;
    ok = WriteExtrasMusic(sounds) && ok;
    return ok ? 0 : 1;
}

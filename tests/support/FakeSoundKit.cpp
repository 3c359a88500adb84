/*
 * Stands in for the sound kit's engine, sources and sounds, turning each kit call into a text line
 * of `calls` so a test can compare what the sound system asked for. The constructor installs
 * Create as the sound system's kit factory and points gKit at this kit. Create builds the Engine,
 * the Engine makes Sources and Sounds that the kit owns, and each object writes back through its
 * reference to the kit. Removed sources and dropped sounds are only flagged, not deleted, so
 * pointers handed out stay valid until reset or the kit's end.
 */
#include "tests/support/FakeSoundKit.h"

#include <cstdio>

#include "engine/sound/OSoundSystem.h"

namespace testsupport {
namespace {

// The kit that Create reports to, since a kit factory is a plain function; the kit's constructor
// sets it and its destructor clears it.
FakeSoundKit* gKit = nullptr;

// Six significant digits with %g, so 0.4f prints as "0.4" rather than its exact float value.
std::string Text(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Takes the part after the last '/', or the whole path when there is none because npos + 1 wraps
// to 0: "sfx/a.ogg" gives "a.ogg".
std::string FileName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

}  // namespace

class FakeSoundKit::Source : public sndkit::ISoundSource {
public:
    Source(FakeSoundKit& kit, std::string path) : Kit(kit), Path(std::move(path)), Name(FileName(Path)) {}
    void setForcedStreamingThreshold(int32_t bytes) override {
        Kit.calls.push_back("threshold " + Name + " " + std::to_string(bytes));
    }
    void setDefaultVolume(float volume) override {
        DefaultVolume = volume;
        Kit.calls.push_back("defaultVolume " + Name + " " + Text(volume));
    }
    float getDefaultVolume() const override { return DefaultVolume; }
    uint32_t getPlayLength() const override {
        auto found = Kit.lengths.find(Name);
        // A file with no entry in `lengths` has length 0.
        return found == Kit.lengths.end() ? 0 : found->second;
    }
    const char* getName() const override { return Path.c_str(); }

    FakeSoundKit& Kit;
    std::string Path;
    std::string Name;
    float DefaultVolume = 1.0f;
    bool removed = false;
};

class FakeSoundKit::Engine : public sndkit::ISoundEngine {
public:
    explicit Engine(FakeSoundKit& kit) : Kit(kit) {}
    sndkit::ISoundSource* addSoundSourceFromFile(const char* path, int mode, bool preload) override {
        std::string name = FileName(path);
        // Recorded before any check, so a rejected add still shows as a line.
        Kit.calls.push_back("add " + std::string(path) + " " + std::to_string(mode) + " " +
                            std::to_string(preload));
        // Adding a path again while its source is live gives null; a removed source no longer
        // blocks it, so the path can be added anew.
        for (const auto& source : Kit.Sources) {
            if (!source->removed && source->Path == path) return nullptr;
        }
        if (Kit.failAdd.count(name)) return nullptr;
        Kit.Sources.push_back(std::make_unique<Source>(Kit, path));
        return Kit.Sources.back().get();
    }
    sndkit::ISound* play2D(sndkit::ISoundSource* source, bool looped, bool paused, bool track, bool fx) override {
        Kit.calls.push_back("play " + static_cast<Source*>(source)->Name + " looped=" + std::to_string(looped) +
                            " paused=" + std::to_string(paused) + " track=" + std::to_string(track) +
                            " fx=" + std::to_string(fx));
        if (Kit.failPlay) return nullptr;
        // Numbered from the count so far, so the first sound is #1; a failed play returns before
        // this and takes no number.
        Kit.Sounds.push_back(std::make_unique<Sound>(Kit, static_cast<int>(Kit.Sounds.size()) + 1));
        return Kit.Sounds.back().get();
    }
    void removeSoundSource(sndkit::ISoundSource* source) override {
        auto* ours = static_cast<Source*>(source);
        // Only flagged: the source stays owned by the kit and drops out of liveSources.
        ours->removed = true;
        Kit.calls.push_back("remove " + ours->Name);
    }
    void setAllSoundsPaused(bool paused) override { Kit.calls.push_back("allPaused " + std::to_string(paused)); }
    void drop() override { Kit.calls.push_back("dropEngine"); }

    FakeSoundKit& Kit;
};

void FakeSoundKit::Sound::Record(const std::string& what, const std::string& value) {
    // An empty value adds nothing, so stop reads "stop #2".
    Kit.calls.push_back(what + " #" + std::to_string(Number) + (value.empty() ? "" : " " + value));
}
void FakeSoundKit::Sound::setVolume(float volume) { Record("volume", Text(volume)); }
void FakeSoundKit::Sound::setPan(float pan) { Record("pan", Text(pan)); }
void FakeSoundKit::Sound::setPaused(bool paused) { Record("paused", std::to_string(paused)); }
void FakeSoundKit::Sound::stop() { Record("stop"); }
void FakeSoundKit::Sound::drop() {
    // Flag only; the sound stays alive in the kit for the test to inspect.
    dropped = true;
    Record("drop");
}

FakeSoundKit::FakeSoundKit() {
    gKit = this;
    OSoundSystem::SetKitFactory(Create);
}

FakeSoundKit::~FakeSoundKit() {
    OSoundSystem::SetKitFactory(nullptr);
    gKit = nullptr;
}

sndkit::ISoundEngine* FakeSoundKit::Create(int driver, int options, const char* device, const char* version) {
    // A null device shows as "default".
    gKit->calls.push_back("create " + std::to_string(driver) + " " + std::to_string(options) + " " +
                          (device ? device : "default") + " " + version);
    if (gKit->failCreate) return nullptr;
    // A second create replaces, and so destroys, the engine made before.
    gKit->TheEngine = std::make_unique<Engine>(*gKit);
    return gKit->TheEngine.get();
}

void FakeSoundKit::reset() {
    // Failure settings, lengths and the engine are kept.
    calls.clear();
    Sounds.clear();
    Sources.clear();
}

std::vector<std::string> FakeSoundKit::liveSources() const {
    std::vector<std::string> names;
    for (const auto& source : Sources) {
        if (!source->removed) names.push_back(source->Name);
    }
    return names;
}

int FakeSoundKit::plays(const std::string& file) const {
    // Counts lines such as "play a.ogg looped=0 paused=0 track=1 fx=0", as play2D writes them.
    const std::string start = "play " + file;
    int count = 0;
    for (const std::string& call : calls)
        if (call.starts_with(start)) ++count;
    return count;
}

}  // namespace testsupport

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "_sdk/soundkit/ISoundEngine.h"

namespace testsupport {

// A recording sound kit installed as the sound system's kit factory while
// the object lives. Every kit call becomes a line of `calls`, naming sources
// by file name and sounds by number ("play a.ogg looped=1 paused=1",
// "volume #1 0.4"). Queries are not recorded.
class FakeSoundKit {
public:
    class Sound : public sndkit::ISound {
    public:
        Sound(FakeSoundKit& kit, int number) : Kit(kit), Number(number) {}
        void setVolume(float volume) override;
        void setPan(float pan) override;
        void setPaused(bool paused) override;
        void stop() override;
        bool isFinished() override { return finished; }
        void drop() override;

        bool finished = false;  // what isFinished answers
        bool dropped = false;

    private:
        void Record(const std::string& what, const std::string& value = "");
        FakeSoundKit& Kit;
        int Number;
    };

    FakeSoundKit();
    ~FakeSoundKit();
    FakeSoundKit(const FakeSoundKit&) = delete;
    FakeSoundKit& operator=(const FakeSoundKit&) = delete;

    // The sound numbered `number` (from 1, in play order).
    Sound& sound(int number) { return *Sounds.at(static_cast<size_t>(number - 1)); }
    int soundCount() const { return static_cast<int>(Sounds.size()); }
    // Forgets every call, source and sound (numbers start at 1 again); only
    // while no engine uses them.
    void reset();
    // Sources currently added (not removed), by file name.
    std::vector<std::string> liveSources() const;
    // How often a file was played: the calls starting "play <file>".
    int plays(const std::string& file) const;

    std::vector<std::string> calls;
    bool failCreate = false;          // the factory gives null
    std::set<std::string> failAdd;    // file names whose add gives null
    bool failPlay = false;            // play2D gives null
    std::map<std::string, uint32_t> lengths;  // play length in ms by file name

private:
    class Source;
    class Engine;
    static sndkit::ISoundEngine* Create(int driver, int options, const char* device, const char* version);

    std::vector<std::unique_ptr<Source>> Sources;
    std::vector<std::unique_ptr<Sound>> Sounds;
    std::unique_ptr<Engine> TheEngine;
};

}  // namespace testsupport

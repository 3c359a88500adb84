#pragma once

// What the resource manager asks of the game's sound manager: the sound
// groups named in resource blocks. The sound manager registers itself while
// it exists; without it, "sound_group" entries keep their name and call
// nothing.
class ISoundGroupHook {
public:
    // Loads the group from both sound documents.
    virtual void LoadGroup(const char* groupName) = 0;
    // Unloads the group from both sound documents.
    virtual void UnloadGroup(const char* groupName) = 0;

    // Null clears the registration.
    static void Register(ISoundGroupHook* hook) { Registered = hook; }
    static ISoundGroupHook* Get() { return Registered; }

protected:
    ~ISoundGroupHook() = default;

private:
    static inline ISoundGroupHook* Registered = nullptr;
};

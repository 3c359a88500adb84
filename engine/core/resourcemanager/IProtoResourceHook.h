#pragma once

// What the resource manager asks of the game's prototype catalogue: the
// resources of an entity prototype named in a resource block. The catalogue
// registers itself while it exists; without it, "proto" entries keep their
// name and call nothing. The engine layers know no game headers, hence the
// interface.
class IProtoResourceHook {
public:
    // Adds one reference to the prototype's resources, loading them on the
    // first; an unknown name is fatal.
    virtual void LoadResource(const char* protoName) = 0;
    // Drops one reference; an unknown name does nothing.
    virtual void ReleaseResource(const char* protoName) = 0;

    // Null clears the registration.
    static void Register(IProtoResourceHook* hook) { Registered = hook; }
    static IProtoResourceHook* Get() { return Registered; }

protected:
    ~IProtoResourceHook() = default;

private:
    static inline IProtoResourceHook* Registered = nullptr;
};

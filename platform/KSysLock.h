#pragma once

#include <mutex>

#include "platform/resource/KObjectBase.h"

// The platform layer's lock: one mutex, taken with enter and released with
// leave. It also meets the standard BasicLockable requirements so that a
// condition variable can wait on it.
class KSysLock : public KObjectBase {
public:
    KSysLock() = default;
    KSysLock(const KSysLock&) = delete;
    KSysLock& operator=(const KSysLock&) = delete;

    void enter() { Mutex.lock(); }
    void leave() { Mutex.unlock(); }

    void lock() { enter(); }
    void unlock() { leave(); }

private:
    std::mutex Mutex;
};

#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "platform/resource/KObjectBase.h"

// The platform layer's thread: runs one function with a user pointer and an
// argument. The destructor waits, without a time limit, for the function to
// return.
class KSysThread : public KObjectBase {
public:
    using ThreadFunction = void (*)(void* user, int32_t argument);

    KSysThread(ThreadFunction function, void* user, int32_t argument);
    ~KSysThread() override;
    KSysThread(const KSysThread&) = delete;
    KSysThread& operator=(const KSysThread&) = delete;

    // Starts the thread once; raisePriority asks for the highest normal
    // priority, which unprivileged processes may be refused (then the thread
    // runs at normal priority).
    bool start(bool raisePriority = false);
    // Blocks until the thread has returned; nothing when it never started.
    void wait();
    bool isStarted() const { return thread != nullptr; }
    bool isFinished() const { return finished.load(); }

private:
    std::unique_ptr<std::thread> thread;
    ThreadFunction function;
    void* user;
    int32_t argument;
    std::atomic<bool> finished{false};
};

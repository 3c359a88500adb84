#include "platform/KSysThread.h"

#include <cerrno>
#include <system_error>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Two steps above normal, like the highest normal thread priority on
// Windows. On Linux each thread has its own nice value; lowering it needs a
// privilege most players lack, so a refusal is simply ignored.
void RaiseCallingThreadPriority() {
    pid_t tid = static_cast<pid_t>(syscall(SYS_gettid));
    errno = 0;
    int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
    if (errno != 0) return;
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice - 2);
}

}  // namespace

KSysThread::KSysThread(ThreadFunction function, void* user, int32_t argument)
    : function(function), user(user), argument(argument) {}

KSysThread::~KSysThread() { wait(); }

bool KSysThread::start(bool raisePriority) {
    if (thread || !function) return false;
    finished = false;
    try {
        thread = std::make_unique<std::thread>([this, raisePriority] {
            if (raisePriority) RaiseCallingThreadPriority();
            function(user, argument);
            finished = true;
        });
    } catch (const std::system_error&) {
        return false;  // the system refused another thread
    }
    return true;
}

void KSysThread::wait() {
    if (thread && thread->joinable()) thread->join();
}

#include "platform/os/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace os {

namespace {
std::string RuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime != 0) return runtime;
    return "/tmp";
}
}  // namespace

SingleInstance::SingleInstance(const std::string& name) {
    std::string path = RuntimeFolder() + "/" + name;
    // The name is predictable and /tmp is shared: never follow a planted
    // link, and keep the file private.
    File = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (File == -1) return;
    int result;
    do {
        result = ::flock(File, LOCK_EX | LOCK_NB);
    } while (result == -1 && errno == EINTR);
    if (result == -1) AlreadyExisted = errno == EWOULDBLOCK;
}

SingleInstance::~SingleInstance() {
    // Closing the file releases the lock; the file stays for the next run.
    if (File != -1) ::close(File);
}

std::string BuildInstanceName() { return std::string(GAME_BUILD_DATE) + GAME_BUILD_TIME; }

}  // namespace os

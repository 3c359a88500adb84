#include "engine/core/resourcemanager/OImageDecodeAhead.h"

#include <sched.h>
#include <strings.h>

#include <algorithm>
#include <climits>
#include <mutex>

#include "platform/KSysThread.h"
#include "platform/image/KImage.h"
#include "platform/resource/KPlatformLog.h"
#include "platform/resource/KResource.h"

struct OImageDecodeAhead::sJob {
    enum class eState { Waiting, Decoding, Done };

    std::string File;
    std::unique_ptr<unsigned char[]> Bytes;
    size_t Size = 0;
    eState State = eState::Waiting;
    bool Decoded = false;
    KImage Image;
    // The platform lines of reading and decoding the file, not yet written.
    std::vector<std::string> Messages;

    // Decodes the bytes read at queuing and lets them go.
    void Decode() {
        KPlatformLogCapture capture(&Messages);
        Decoded = Bytes && Size <= INT_MAX &&
                  KImage::decodeNamedFromMemory(File.c_str(), Bytes.get(), static_cast<int>(Size), &Image);
        Bytes.reset();
    }
};

namespace {

int32_t DefaultWorkerCount() {
    // The processors this process may run on, not those of the machine: the
    // game may be pinned to a few, and a worker per processor would take the
    // renderer's and the main thread's turns.
    cpu_set_t set;
    const int allowed = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 2;
    return std::clamp(allowed - 1, 1, OImageDecodeAhead::kMaxWorkers);
}

}  // namespace

OImageDecodeAhead::OImageDecodeAhead(int32_t workers)
    : WorkerCount(workers > 0 ? std::min(workers, kMaxWorkers) : DefaultWorkerCount()) {}

OImageDecodeAhead::~OImageDecodeAhead() {
    {
        std::lock_guard<KSysLock> guard(Lock);
        Stopping = true;
    }
    Changed.notify_all();
    Workers.clear();  // each waits for its thread
}

void OImageDecodeAhead::StartWorkers() {
    // Threads only once something is queued: most users never queue.
    while (static_cast<int32_t>(Workers.size()) < WorkerCount) {
        auto worker = std::make_unique<KSysThread>(&OImageDecodeAhead::WorkerMain, this, 0);
        if (!worker->start()) break;
        Workers.push_back(std::move(worker));
    }
}

void OImageDecodeAhead::WorkerMain(void* self, int32_t) { static_cast<OImageDecodeAhead*>(self)->RunWorker(); }

void OImageDecodeAhead::RunWorker() {
    std::unique_lock<KSysLock> guard(Lock);
    for (;;) {
        auto next = Jobs.end();
        Changed.wait(guard, [this, &next] {
            next = std::find_if(Jobs.begin(), Jobs.end(),
                                [](const auto& job) { return job->State == sJob::eState::Waiting; });
            return Stopping || next != Jobs.end();
        });
        if (Stopping) return;
        sJob* job = next->get();
        job->State = sJob::eState::Decoding;
        guard.unlock();
        job->Decode();
        guard.lock();
        job->State = sJob::eState::Done;
        Changed.notify_all();
    }
}

std::vector<std::unique_ptr<OImageDecodeAhead::sJob>>::iterator OImageDecodeAhead::Find(const char* file) {
    return std::find_if(Jobs.begin(), Jobs.end(),
                        [file](const auto& job) { return strcasecmp(job->File.c_str(), file) == 0; });
}

void OImageDecodeAhead::Queue(const char* file) {
    if (!file || IsQueued(file)) return;
    auto job = std::make_unique<sJob>();
    job->File = file;
    unsigned char* bytes = nullptr;
    {
        KPlatformLogCapture capture(&job->Messages);
        if (KResource::loadResource(file, &bytes, &job->Size)) job->Bytes.reset(bytes);
    }
    {
        std::lock_guard<KSysLock> guard(Lock);
        Jobs.push_back(std::move(job));
        StartWorkers();
    }
    Changed.notify_all();
}

bool OImageDecodeAhead::IsQueued(const char* file) {
    std::lock_guard<KSysLock> guard(Lock);
    return Find(file) != Jobs.end();
}

int32_t OImageDecodeAhead::GetQueuedCount() {
    std::lock_guard<KSysLock> guard(Lock);
    return static_cast<int32_t>(Jobs.size());
}

OImageDecodeAhead::eTaken OImageDecodeAhead::Take(const char* file, KImage* image) {
    std::unique_ptr<sJob> job;
    {
        std::unique_lock<KSysLock> guard(Lock);
        auto found = Find(file);
        if (found == Jobs.end()) return eTaken::NotQueued;
        sJob* waited = found->get();
        Changed.wait(guard, [waited] { return waited->State != sJob::eState::Decoding; });
        // The wait may have let other jobs in or out: find it again.
        found = std::find_if(Jobs.begin(), Jobs.end(), [waited](const auto& j) { return j.get() == waited; });
        job = std::move(*found);
        Jobs.erase(found);
    }
    // No worker has begun it: waiting would only idle this thread.
    if (job->State == sJob::eState::Waiting) job->Decode();
    if (!job->Decoded) return eTaken::Failed;
    for (const std::string& message : job->Messages) platformLog("%s", message.c_str());
    KImage::takePixels(image, &job->Image);
    return eTaken::Decoded;
}

void OImageDecodeAhead::Clear() {
    std::unique_lock<KSysLock> guard(Lock);
    Changed.wait(guard, [this] {
        return std::none_of(Jobs.begin(), Jobs.end(),
                            [](const auto& job) { return job->State == sJob::eState::Decoding; });
    });
    Jobs.clear();
}

#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/KSysLock.h"

class KImage;
class KSysThread;

// Decodes picture files on worker threads ahead of their load, so that the
// main thread only makes the pictures (the renderer's part) when their turn
// comes. Files are read on the queuing thread: the resource layer's archives
// and paths are not shared between threads. Each decoding is independent.
// Workers write no log: the lines of a file's reading and decoding (a damaged
// file, a library's warning) stay with it until it is taken.
class OImageDecodeAhead {
public:
    enum class eTaken { NotQueued, Decoded, Failed };

    // workers <= 0: one fewer than the processors this process may run on,
    // at least one and at most kMaxWorkers.
    explicit OImageDecodeAhead(int32_t workers = 0);
    // Waits for the decodings under way; the others are dropped.
    ~OImageDecodeAhead();
    OImageDecodeAhead(const OImageDecodeAhead&) = delete;
    OImageDecodeAhead& operator=(const OImageDecodeAhead&) = delete;

    // Reads the file and queues its decoding; nothing when it is queued
    // already (names compare ignoring case). A file that cannot be read is
    // queued as failed.
    void Queue(const char* file);
    bool IsQueued(const char* file);
    int32_t GetQueuedCount();
    // Hands over the file's pixels and forgets it: waits for a decoding
    // under way and decodes here one that no worker has begun. `image` is
    // left untouched unless the answer is Decoded. A decoded file's lines are
    // written here, on the calling thread, as its load would write them; a
    // failed one's are dropped, for the caller loads that file again and the
    // load reports the failure as any load does.
    eTaken Take(const char* file, KImage* image);
    // Forgets every file, waiting for the decodings under way.
    void Clear();

    static constexpr int32_t kMaxWorkers = 3;

private:
    struct sJob;

    static void WorkerMain(void* self, int32_t argument);
    void RunWorker();
    // The queued job of that file, or null; called with the lock held.
    std::vector<std::unique_ptr<sJob>>::iterator Find(const char* file);
    void StartWorkers();

    int32_t WorkerCount;
    KSysLock Lock;
    std::condition_variable_any Changed;
    std::vector<std::unique_ptr<sJob>> Jobs;
    std::vector<std::unique_ptr<KSysThread>> Workers;
    bool Stopping = false;
};

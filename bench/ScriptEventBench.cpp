// Event calls into Lua: 100 script functions that read `event` and write a
// table, called N times a tick (half the names have no function) for T
// ticks. Prints calls, seconds and microseconds per call for each kind.
//
//   script_event_bench [calls per tick = 1000] [ticks = 600]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "_sdk/luakit/State.h"
#include "engine/core/OFileSystem.h"
#include "game/script/OScriptSystem.h"

namespace {

constexpr int kFunctions = 100;
// Script defines only the OnBench_ names, so calls through these names find no function.
constexpr char kFunctionFormat[] = "OnBench_%d";
constexpr char kMissingFormat[] = "OnMissing_%d";

// Supplies the values the script system asks its module for. main's loop advances Ticks, so
// GetTickCount reports the current tick during each batch.
class BenchModule : public OScriptSystem::IModule {
public:
    uint64_t GetTickCount() const override { return Ticks; }
    std::string GetMapID() const override { return "bench"; }
    int32_t GetActiveProfileDirNum() const override { return 0; }
    uint64_t Ticks = 0;
};

std::vector<std::string> Names(const char* format) {
    std::vector<std::string> names;
    // 32 bytes hold the longest name, "OnMissing_99".
    char name[32];
    for (int i = 0; i < kFunctions; ++i) {
        std::snprintf(name, sizeof(name), format, i);
        names.push_back(name);
    }
    return names;
}

// Builds a single Lua chunk: a global table `out`, then 100 functions, each storing event's Time +
// IntValue + FloatValue in its own slot of `out`.
std::string Script() {
    std::string text = "out = {}\n";
    char line[160];
    for (int i = 0; i < kFunctions; ++i) {
        std::snprintf(line, sizeof(line),
                      "function OnBench_%d() local e = event out[%d] = e.Time + e.IntValue + "
                      "e.FloatValue end\n",
                      i, i);
        text += line;
    }
    return text;
}

struct Totals {
    long long calls = 0;
    double seconds = 0;
};

// Calls the names in turn, IntValue set as a caller would; adds to totals.
void CallBatch(OScriptSystem* system, const std::vector<std::string>& names, int count,
               Totals* totals) {
    // The clock spans the whole batch, including the EventData writes, rather than each call.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        system->EventData.IntValue = i;
        // The names cycle through the list, so a batch of 500 calls each of the 100 names 5 times.
        system->CallEventFunction(names[static_cast<size_t>(i % kFunctions)].c_str());
    }
    totals->seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    totals->calls += count;
}

void Print(const char* kind, const Totals& totals) {
    std::printf("%-18s %10lld calls %9.4f s %8.3f us/call\n", kind, totals.calls, totals.seconds,
                totals.calls ? totals.seconds * 1e6 / static_cast<double>(totals.calls) : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    const int callsPerTick = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int ticks = argc > 2 ? std::atoi(argv[2]) : 600;
    if (callsPerTick <= 0 || ticks <= 0) {
        std::fprintf(stderr, "usage: script_event_bench [calls per tick] [ticks]\n");
        return 2;
    }

    // No script files: the state gets its functions from the text above.
    OFileSystem::SetHomePath(OFileSystem::GetCurrentPath());
    BenchModule module;
    // The module is installed before the system is created and stays set until after the system is
    // deleted.
    OScriptSystem::SetModule(&module);
    OScriptSystem* system = OScriptSystem::New();
    system->Create();
    // A nonzero result means the chunk failed, and the program stops before any timing.
    if (system->GetLuaState()->runString(Script().c_str()) != 0) {
        std::fprintf(stderr, "bench script: %s\n", system->GetLuaState()->errorMessage());
        return 1;
    }

    const std::vector<std::string> functions = Names(kFunctionFormat);
    const std::vector<std::string> missing = Names(kMissingFormat);
    // The odd call of an odd count goes to the names with a function: 1001 splits into 501 and
    // 500, while 1000 splits 500 / 500.
    const int withFunction = callsPerTick - callsPerTick / 2;
    Totals found;
    Totals notFound;
    // Ticks serves as the loop counter and as the value the module reports, so each tick's batches
    // see that tick's number.
    for (module.Ticks = 0; module.Ticks < static_cast<uint64_t>(ticks); ++module.Ticks) {
        CallBatch(system, functions, withFunction, &found);
        CallBatch(system, missing, callsPerTick / 2, &notFound);
    }

    std::printf("%d calls per tick, %d ticks\n", callsPerTick, ticks);
    Print("with a function", found);
    Print("without function", notFound);
    // Sums both kinds, so its microseconds per call is the mean weighted by call count.
    Totals all{found.calls + notFound.calls, found.seconds + notFound.seconds};
    Print("all", all);

    OScriptSystem::Delete();
    OScriptSystem::SetModule(nullptr);
    return 0;
}

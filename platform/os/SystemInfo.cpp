/*
 * Gathers the start-up report's machine facts from Linux sources: processor fields from the first
 * block of /proc/cpuinfo, memory from sysinfo(2), the distribution's name from os-release together
 * with uname(2), and displays from SDL. ProcessorTextFromCpuInfo and OsTextFrom build their text
 * from strings passed in, so they can be run on given text, while GetProcessorText and GetOsText
 * only read the files and uname and hand the results on. GetDisplayInfo answers from a source
 * installed with SetDisplayInfoSource when one is set; otherwise it asks SDL's video subsystem,
 * which it starts and leaves running.
 */
#include "platform/os/SystemInfo.h"

#include <SDL.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "platform/os/GLWindow.h"

namespace os {

namespace {

// Set through SetDisplayInfoSource; while it is non-null, GetDisplayInfo returns its answer and
// never touches SDL.
DisplayInfoSource gDisplayInfoSource = nullptr;

// Reads the whole file in binary mode. ok is false and the text empty when the file cannot be
// opened. A file that opens but holds nothing gives ok true with an empty string.
std::string ReadWholeFile(const char* path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    std::ostringstream text;
    if (ok) text << in.rdbuf();
    return text.str();
}

// Strips spaces, tabs, CR and LF from both ends, so " 158\n" gives "158". A string made only of
// these characters gives an empty string.
std::string Trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return "";
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// The value of "key : value" in the first processor's block of
// /proc/cpuinfo; empty when missing.
std::string CpuField(const std::string& cpuInfo, const char* key) {
    std::istringstream lines(cpuInfo);
    std::string line;
    while (std::getline(lines, line)) {
        if (Trim(line).empty()) break;  // end of the first block
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        // Both sides are trimmed and compared exactly, so "model name\t: Foo" gives "Foo" for the
        // key "model name". The key "model" does not match that line and needs its own "model"
        // line.
        if (Trim(line.substr(0, colon)) == key) return Trim(line.substr(colon + 1));
    }
    return "";
}

// True only for four-letter names of the form i?86, such as i386 or i686; callers test x86_64 on
// its own.
bool IsX86(const std::string& machine) {
    return machine.size() == 4 && machine[0] == 'i' && machine.compare(2, 2, "86") == 0;
}

// Uses the first line that starts exactly with key=, so a line with leading space is skipped. A
// pair of matching outer quotes is removed, then each backslash is dropped and the character after
// it kept: NAME="Foo \"X\"" gives Foo "X". A lone backslash at the end stays.
std::string OsReleaseValue(const std::string& osRelease, const char* key) {
    std::istringstream lines(osRelease);
    std::string line;
    const std::string prefix = std::string(key) + "=";
    while (std::getline(lines, line)) {
        if (line.compare(0, prefix.size(), prefix) != 0) continue;
        std::string value = Trim(line.substr(prefix.size()));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        std::string plain;
        for (size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '\\' && i + 1 < value.size()) ++i;
            plain += value[i];
        }
        return plain;
    }
    return "";
}

}  // namespace

ProcessorInfo GetProcessorInfo() {
    ProcessorInfo info;
    // A failure (-1) or a zero answer still counts as one processor.
    long count = sysconf(_SC_NPROCESSORS_ONLN);
    info.count = count > 0 ? static_cast<uint32_t>(count) : 1;
#if defined(__x86_64__)
    info.type = 8664;
#elif defined(__i386__)
    info.type = 586;
#endif
    return info;
}

std::string ProcessorTextFromCpuInfo(const std::string& cpuInfo, const std::string& machine) {
    std::string name = CpuField(cpuInfo, "model name");
    std::string vendor = CpuField(cpuInfo, "vendor_id");
    std::string family = CpuField(cpuInfo, "cpu family");
    std::string model = CpuField(cpuInfo, "model");
    std::string stepping = CpuField(cpuInfo, "stepping");
    std::string megahertz = CpuField(cpuInfo, "cpu MHz");

    // The identifier needs all of family, model and stepping. On x86_64, a GenuineIntel vendor
    // reads Intel64 and any other vendor, even an empty one, reads AMD64. i?86 reads x86, and any
    // other machine name is used as it stands.
    std::string identifier = "UnknownIdentifier";
    if (!family.empty() && !model.empty() && !stepping.empty()) {
        std::string architecture = machine;
        if (machine == "x86_64")
            architecture = vendor == "GenuineIntel" ? "Intel64" : "AMD64";
        else if (IsX86(machine))
            architecture = "x86";
        identifier = architecture + " Family " + family + " Model " + model + " Stepping " +
                     stepping;
    }
    std::string frequency = "UnknownFreq";
    if (!megahertz.empty()) {
        char* end = nullptr;
        // strtod reads the leading number, so "3600.000" gives 3600MHz and "2899.5" rounds to
        // 2900MHz. Text with no number, or a value of 0 or less, keeps UnknownFreq.
        double value = std::strtod(megahertz.c_str(), &end);
        if (end != megahertz.c_str() && value > 0)
            frequency = std::to_string(std::lround(value)) + "MHz";
    }
    return (name.empty() ? "UnknownProc" : name) + " / " + identifier + " / " +
           (vendor.empty() ? "UnknownVendor" : vendor) + " / " + frequency;
}

std::string GetProcessorText() {
    bool ok = false;
    std::string cpuInfo = ReadWholeFile("/proc/cpuinfo", ok);
    // Only an unopenable /proc/cpuinfo gives the plain "Unknown"; a readable but empty one gives
    // the four Unknown fields.
    if (!ok) return "Unknown";
    utsname names = {};
    // When uname fails, machine is empty, so the architecture word is empty too and the identifier
    // starts " Family ...".
    std::string machine = uname(&names) == 0 ? names.machine : "";
    return ProcessorTextFromCpuInfo(cpuInfo, machine);
}

MemoryInfo GetMemoryInfo() {
    MemoryInfo memory;
    struct sysinfo info = {};
    if (sysinfo(&info) != 0) return memory;
    // sysinfo counts memory in units of mem_unit bytes, and a zero unit is read as 1. The product
    // is taken in 64 bits, so 4,000,000 units of 4096 bytes gives 16,384,000,000 without overflow.
    // When sysinfo fails, both fields stay 0.
    const uint64_t unit = info.mem_unit ? info.mem_unit : 1;
    memory.availablePhysical = static_cast<uint64_t>(info.freeram) * unit;
    memory.totalPhysical = static_cast<uint64_t>(info.totalram) * unit;
    return memory;
}

std::string OsTextFrom(const std::string& osRelease, const std::string& systemName,
                       const std::string& release, const std::string& machine) {
    // The name falls back from PRETTY_NAME to NAME to uname's system name. Only when all of them
    // are empty is the text "Unknown OS", and the kernel and word size are then left out.
    std::string name = OsReleaseValue(osRelease, "PRETTY_NAME");
    if (name.empty()) name = OsReleaseValue(osRelease, "NAME");
    if (name.empty()) name = systemName;
    if (name.empty()) return "Unknown OS";
    std::string text = name;
    if (!release.empty()) text += " (kernel " + release + ")";
    // x86_64 and aarch64 read 64-bit and i?86 reads 32-bit; any other machine name, or an empty
    // one, adds nothing.
    if (machine == "x86_64" || machine == "aarch64")
        text += ", 64-bit";
    else if (IsX86(machine))
        text += ", 32-bit";
    return text;
}

std::string GetOsText() {
    bool ok = false;
    std::string osRelease = ReadWholeFile("/etc/os-release", ok);
    // The second path is tried only when the first cannot be opened. When neither opens, osRelease
    // is empty and the name comes from uname.
    if (!ok) osRelease = ReadWholeFile("/usr/lib/os-release", ok);
    utsname names = {};
    // With uname failing there is no fallback name, so an unreadable os-release then gives
    // "Unknown OS".
    if (uname(&names) != 0) return OsTextFrom(osRelease, "", "", "");
    return OsTextFrom(osRelease, names.sysname, names.release, names.machine);
}

LocalDate GetLocalDate() {
    std::time_t now = std::time(nullptr);
    std::tm parts = {};
    // localtime_r fills a local struct rather than a shared static one. tm counts years from 1900
    // and months from 0, hence the two offsets.
    localtime_r(&now, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
}

void SetDisplayInfoSource(DisplayInfoSource source) { gDisplayInfoSource = source; }

DisplayInfo GetDisplayInfo() {
    if (gDisplayInfoSource) return gDisplayInfoSource();
    DisplayInfo info;
    // The video subsystem stays up for the window: a display that does not
    // answer is tried once, and SDL's start comes before any other thread.
    if (!InitVideo()) return info;  // no display
    // SDL falls back to drivers that only pretend to have a screen.
    if (IsStandInVideoDriver(SDL_GetCurrentVideoDriver())) return info;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode = {};
        // Displays whose mode SDL cannot report are skipped, so devices may hold fewer entries
        // than count. When display 0 is skipped, no entry is marked primary.
        if (SDL_GetCurrentDisplayMode(i, &mode) != 0) continue;
        DisplayDevice device;
        device.primary = i == 0;  // SDL lists the primary display first
        device.width = mode.w;
        device.height = mode.h;
        device.bitsPerPixel = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
        device.refreshRate = mode.refresh_rate;
        info.devices.push_back(device);
    }
    SDL_Rect bounds = {};
    // The desktop size is the bounds of display 0 only; both values stay 0 when the query fails.
    if (count > 0 && SDL_GetDisplayBounds(0, &bounds) == 0) {
        info.desktopWidth = bounds.w;
        info.desktopHeight = bounds.h;
    }
    float horizontal = 0, vertical = 0;
    // DPI is read from display 0 only. A failed query or a zero value keeps the 96 defaults, and
    // values are rounded, so 95.6 reads 96.
    if (count > 0 && SDL_GetDisplayDPI(0, nullptr, &horizontal, &vertical) == 0 &&
        horizontal > 0 && vertical > 0) {
        info.dpiX = static_cast<int>(std::lround(horizontal));
        info.dpiY = static_cast<int>(std::lround(vertical));
    }
    return info;
}

}  // namespace os

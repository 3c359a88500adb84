#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the start-up report tells about the machine, read from Linux sources:
// /proc/cpuinfo, sysinfo(2), /etc/os-release with uname(2), and SDL for the
// displays.
namespace os {

struct ProcessorInfo {
    uint32_t count = 0;
    // The processor type as Windows numbered it: 8664 for x86-64, 586 for
    // x86, 0 otherwise.
    uint32_t type = 0;
};
ProcessorInfo GetProcessorInfo();

// "name / identifier / vendor / frequency", for example
// "Intel(R) Core(TM) i5 / Intel64 Family 6 Model 158 Stepping 10 /
// GenuineIntel / 3600MHz"; a missing field reads "UnknownProc",
// "UnknownIdentifier", "UnknownVendor" or "UnknownFreq", an unreadable
// /proc/cpuinfo "Unknown".
std::string GetProcessorText();
std::string ProcessorTextFromCpuInfo(const std::string& cpuInfo, const std::string& machine);

struct MemoryInfo {
    uint64_t availablePhysical = 0;  // bytes
    uint64_t totalPhysical = 0;
};
MemoryInfo GetMemoryInfo();

// The distribution's name with the kernel and word size, for example
// "Debian GNU/Linux 12 (bookworm) (kernel 6.1.0-18-amd64), 64-bit";
// "Unknown OS" when nothing can be read.
std::string GetOsText();
std::string OsTextFrom(const std::string& osRelease, const std::string& systemName,
                       const std::string& release, const std::string& machine);

struct LocalDate {
    int year = 0, month = 0, day = 0;
};
LocalDate GetLocalDate();

struct DisplayDevice {
    bool primary = false;
    int width = 0, height = 0, bitsPerPixel = 0, refreshRate = 0;
};

struct DisplayInfo {
    std::vector<DisplayDevice> devices;  // empty without a display
    int desktopWidth = 0, desktopHeight = 0;
    int dpiX = 96, dpiY = 96;  // logical pixels per inch, 96 when unknown
};
// Asks SDL's video subsystem, started through InitVideo and left running,
// when a real display can be opened (SDL's offscreen and dummy drivers count
// as none), or the source set below.
DisplayInfo GetDisplayInfo();
using DisplayInfoSource = DisplayInfo (*)();
void SetDisplayInfoSource(DisplayInfoSource source);  // null restores SDL's answer

}  // namespace os

/*
 * Gathers processor, memory, operating-system, date and display facts from the os layer and writes
 * them as level-0 log lines, ending with an empty line. The processor and operating-system texts
 * are fetched on the first report and cached. The other values are read fresh on each call.
 * Nothing is written while no logger is set.
 */
#include "startup/SystemReport.h"

#include <cmath>
#include <string>

#include "engine/main/Logger/ILogger.h"
#include "platform/os/SystemInfo.h"

namespace {

// Windows' MulDiv: the product divided, rounded to the nearest integer.
int MulDiv(int value, int numerator, int denominator) {
    // A zero DPI would divide by zero; the scaled desktop line then shows -1.
    if (denominator == 0) return -1;
    // Example: a 1920-wide desktop at 144 DPI gives 1920 * 96 / 144 = 1280.
    return static_cast<int>(
        std::lround(static_cast<double>(value) * numerator / static_cast<double>(denominator)));
}

// Built once: the texts do not change while the game runs.
const std::string& ProcessorText() {
    static const std::string text = os::GetProcessorText();
    return text;
}

const std::string& OsText() {
    static const std::string text = os::GetOsText();
    return text;
}

}  // namespace

void LogSystemInformation() {
    if (gLogger == nullptr) return;

    const os::ProcessorInfo processor = os::GetProcessorInfo();
    O_LOG(0, "Number of processors: %u, Processor type: %u", processor.count, processor.type);
    O_LOG(0, "Processor: %s", ProcessorText().c_str());

    // Shifting by 20 divides by 1,048,576 and drops the remainder, so 3,221,225,471 prints as
    // 3071.
    const os::MemoryInfo memory = os::GetMemoryInfo();
    O_LOG(0, "Available Physical Memory: %u MB, Total Physical Memory: %u MB",
          static_cast<unsigned>(memory.availablePhysical >> 20),
          static_cast<unsigned>(memory.totalPhysical >> 20));
    O_LOG(0, "Operating System: %s", OsText().c_str());

    const os::LocalDate date = os::GetLocalDate();
    O_LOG(0, "Date: Year:%d, Month:%d, Day:%d", date.year, date.month, date.day);

    const os::DisplayInfo displays = os::GetDisplayInfo();
    O_LOG(0, "Number of Display Devices: %d", static_cast<int>(displays.devices.size()));
    for (const os::DisplayDevice& device : displays.devices) {
        O_LOG(0, "%s: %d x %d , %d bit / %d Hz",
              device.primary ? "Primary Device" : "Not Primary Device", device.width,
              device.height, device.bitsPerPixel, device.refreshRate);
    }
    O_LOG(0, "Primary Desktop: %d x %d", displays.desktopWidth, displays.desktopHeight);
    // Each desktop size is brought back to 96 DPI, the unscaled Windows setting.
    O_LOG(0, "Scaled Primary Desktop: %d x %d", MulDiv(displays.desktopWidth, 96, displays.dpiX),
          MulDiv(displays.desktopHeight, 96, displays.dpiY));
    O_LOG(0, "DPI: x: %d, y: %d", displays.dpiX, displays.dpiY);
    O_LOG(0, "");
}

/*
 * Feeds fixed cpuinfo and os-release text, together with machine and kernel strings, to the two
 * text builders in os and compares whole result strings, so every field, separator and fallback
 * placeholder is checked at once. Each table row runs under SCOPED_TRACE with its name, so a
 * failure names its case.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/os/SystemInfo.h"

namespace {

const char kIntelCpuInfo[] =
    "processor\t: 0\n"
    "vendor_id\t: GenuineIntel\n"
    "cpu family\t: 6\n"
    "model\t\t: 158\n"
    "model name\t: Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz\n"
    "stepping\t: 10\n"
    "cpu MHz\t\t: 3191.9996\n"
    "\n"
    "processor\t: 1\n"
    "vendor_id\t: SecondBlockIsIgnored\n";

struct CpuCase {
    const char* name;
    const char* cpuInfo;
    const char* machine;
    const char* expected;
};

TEST(SystemInfo, ProcessorTextFromCpuInfo) {
    // The identifier depends on both vendor and machine: GenuineIntel on x86_64 gives Intel64,
    // AuthenticAMD on x86_64 gives AMD64, and AuthenticAMD on i686 gives x86. Any field that is
    // missing shows as its own Unknown placeholder.
    const CpuCase cases[] = {
        {"intel", kIntelCpuInfo, "x86_64",
         "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz / Intel64 Family 6 Model 158 Stepping 10 / "
         "GenuineIntel / 3192MHz"},
        {"amd on x86",
         "vendor_id : AuthenticAMD\ncpu family : 23\nmodel : 113\nstepping : 0\n", "i686",
         "UnknownProc / x86 Family 23 Model 113 Stepping 0 / AuthenticAMD / UnknownFreq"},
        {"amd 64-bit", "vendor_id : AuthenticAMD\ncpu family : 25\nmodel : 33\nstepping : 2\n",
         "x86_64", "UnknownProc / AMD64 Family 25 Model 33 Stepping 2 / AuthenticAMD / UnknownFreq"},
        {"nothing known", "processor : 0\nBogoMIPS : 50.00\n", "aarch64",
         "UnknownProc / UnknownIdentifier / UnknownVendor / UnknownFreq"},
    };
    for (const CpuCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(os::ProcessorTextFromCpuInfo(c.cpuInfo, c.machine), c.expected);
    }
}

struct OsCase {
    const char* name;
    const char* osRelease;
    const char* systemName;
    const char* release;
    const char* machine;
    const char* expected;
};

TEST(SystemInfo, OsTextFromReleaseAndKernel) {
    // PRETTY_NAME wins over NAME, and quoted values lose their quotes and backslash escapes.
    // x86_64 adds 64-bit, i686 adds 32-bit and riscv64 adds nothing. Without os-release the system
    // name stands in.
    const OsCase cases[] = {
        {"debian", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
         "Linux", "6.1.0-18-amd64", "x86_64",
         "Debian GNU/Linux 12 (bookworm) (kernel 6.1.0-18-amd64), 64-bit"},
        {"name only, single quotes", "NAME='Some \\\"OS\\\"'\n", "Linux", "5.10", "i686",
         "Some \"OS\" (kernel 5.10), 32-bit"},
        {"no os-release", "", "Linux", "6.1", "riscv64", "Linux (kernel 6.1)"},
        {"nothing readable", "", "", "", "", "Unknown OS"},
    };
    for (const OsCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(os::OsTextFrom(c.osRelease, c.systemName, c.release, c.machine), c.expected);
    }
}

}  // namespace

#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/OIdx.h"
#include "platform/os/MessageBox.h"
#include "tests/support/EngineTestSetup.h"
#include "tests/support/TempDir.h"

// A panic of the statement, its box text on stderr rather than recorded.
#define EXPECT_FONT_PANIC(statement, pattern) \
    EXPECT_PANIC(                             \
        {                                     \
            os::SetMessageBoxSink(nullptr);   \
            statement;                        \
        },                                    \
        pattern)

namespace font_test {

// An engine over recording pictures that load only the files present below
// the home folder's "data" folder (a dummy picture is there), the XML cache
// and the resource manager. The class-wide text settings that the glyph-table
// fonts switch are restored afterwards.
class FontFixture : public ::testing::Test {
protected:
    FontFixture();
    ~FontFixture() override;

    // Writes a file below "data".
    void Write(const std::string& relative, const std::string& bytes) const;
    // Links the system's DejaVu Sans in as data/<relative>.
    void LinkTrueType(const std::string& relative) const;
    // Calls recorded by the shared text batch and by the picture of an image
    // of the resource manager, both cleared.
    static std::vector<std::string> TakeTextBatchCalls();
    static std::vector<std::string> TakePictureCalls(OIdx imageIdx);

    testsupport::EngineTestSetup setup;
    testsupport::TempDir Home;

private:
    int SavedEncoding;
    bool SavedExtendedGlyphs;
};

}  // namespace font_test

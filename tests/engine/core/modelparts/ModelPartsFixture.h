#pragma once

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/OIdx.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "platform/os/MessageBox.h"
#include "tests/support/EngineTestSetup.h"
#include "tests/support/TempDir.h"

class OSpriteProto;

// A panic of the statement, its box text on stderr rather than recorded.
#define EXPECT_PART_PANIC(statement, pattern) \
    EXPECT_PANIC(                             \
        {                                     \
            os::SetMessageBoxSink(nullptr);   \
            statement;                        \
        },                                    \
        pattern)

namespace modelparts_test {

// An engine over recording pictures (every file loads), the resource
// manager and a few transformations:
//   "move":  position x from +0 to +100 over one second;
//   "place": position x placed by direct values (anchor x 10);
//   "grow":  scale 100 to 200 %, anchor (10, 20);
//   "fade50": opacity 50 %.
class ModelPartsFixture : public ::testing::Test {
protected:
    ModelPartsFixture();
    ~ModelPartsFixture() override;

    // A parsed element of "models/test.model"; lives as long as the fixture.
    OXmlDataElement Element(const std::string& xml);
    // The recording picture behind an image, its calls cleared.
    static testsupport::FakeGraphic& Graphic(OIdx imageIdx);
    static std::vector<std::string> TakeCalls(OIdx imageIdx);
    static int32_t RefCount(OIdx imageIdx);

    testsupport::EngineTestSetup setup;
    testsupport::TempDir Home;

private:
    std::vector<std::unique_ptr<TiXmlDocument>> Documents;
};

}  // namespace modelparts_test

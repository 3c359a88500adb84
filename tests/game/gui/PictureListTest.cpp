// A list file's pictures decoded ahead of their making, on recording
// pictures.
#include "game/gui/PictureList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/_include/IImage.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/widget/OPicture.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ModelDataFolder.h"
#include "tests/support/WidgetTestWindow.h"

namespace {

using testsupport::ModelDataFolder;

// How the picture of that file was made: its recorded load.
std::string MadeBy(const char* file) {
    OResourceManager* resources = OResourceManager::G();
    IImage* image = resources->GetImage(resources->GetImageIdx(file));
    for (const std::string& call : static_cast<testsupport::FakeGraphic*>(image->GetKGraphic())->calls)
        if (call.starts_with("loadPicture")) return call;
    return "not loaded";
}

// The first element's id names a picture file too: only the files named as
// "image" are decoded ahead, and each picture of the list is made from its
// own decoded pixels, not from its file once more.
TEST(PictureList, TheFilesNamedAsImageAreDecodedAheadAndItsPicturesAreMadeFromThem) {
    testsupport::LogCapture log;
    ModelDataFolder data;
    testsupport::WidgetTestWindow window;
    data.Write("images/one.png", ModelDataFolder::MaskPng(1, 2, {true, true}));
    data.Write("images/two.png", ModelDataFolder::MaskPng(3, 1, {false, false, false}));
    data.Write("images/decoy.png", ModelDataFolder::MaskPng(2, 2, {true, true, true, true}));
    data.Write("list.xml",
               "<pictures><sprite id=\"images/decoy.png\" image=\"images/one.png\" w=\"1\" h=\"2\"/>"
               "<sprite id=\"two\" image=\"images/two.png\" w=\"3\" h=\"1\"/></pictures>");

    DecodeListPicturesAhead("list.xml", "pictures");
    for (OPicture* picture : CreatePictureList(window.Root, "list.xml", "pictures")) window.Adopt(picture);
    EXPECT_EQ(MadeBy("images/one.png"), "loadPictureFromImage images/one.png 1x2 ffffffff");
    EXPECT_EQ(MadeBy("images/two.png"), "loadPictureFromImage images/two.png 3x1 ff000000");
    EXPECT_EQ(MadeBy("images/decoy.png"), "loadPicture images/decoy.png 1 1 0 0 null");
}

}  // namespace

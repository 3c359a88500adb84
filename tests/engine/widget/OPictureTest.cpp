/*
 * Checks that an OPicture widget takes its place and size from the sprite, animation or indicator
 * sprite its layout description names, and that descriptions it cannot use are fatal. The fixture
 * writes the descriptions and a rotating transformation before each test. Picture() adopts each
 * widget into the fixture's window under Panel, so the tests only read back positions, sizes,
 * frames and cache reference counts.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/modelparts/OSprite.h"
#include "engine/core/modelparts/OSpriteAnimation.h"
#include "engine/core/modelparts/OSpriteEx.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/core/resourcemanager/OTransformationResources.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/widget/OMessageWindow.h"
#include "engine/widget/OPicture.h"
#include "tests/engine/widget/WidgetLayoutFixture.h"

namespace {

// Two sprites share the id "s", and only the first, images/p.png, is expected to be used; the
// "label" text exists for the fatal cases.
const char* const kPictures =
    "<sprite id=\"s\" image=\"images/p.png\" x=\"0\" y=\"0\" w=\"60\" h=\"30\" offset_x=\"10\" offset_y=\"20\" "
    "blit_x=\"100\" blit_y=\"100\"/>"
    "<sprite id=\"s\" image=\"images/second.png\" w=\"1\" h=\"1\"/>"
    "<sprite_ex id=\"bar\" image=\"images/bar.png\" w=\"200\" h=\"20\" indicator_style=\"horizontal\"/>"
    "<animation id=\"spinner\"><parameters fps=\"10\" frames_data_style=\"grid_sprite\" grid_num_frames=\"8\" "
    "grid_num_columns=\"4\"/><frames_data><sprite image=\"images/spin.png\" w=\"128\" h=\"64\" offset_x=\"-16\" "
    "offset_y=\"-16\" blit_x=\"50\" blit_y=\"60\"/></frames_data></animation>"
    "<text id=\"label\" type=\"non_localized_text\" message_id=\"Hi\"/>";

class OPictureTest : public widget_test::WidgetLayoutFixture {
protected:
    OPictureTest() {
        WriteGui(kPictures);
        // The "spin" transformation rotates from 0 to 360 degrees as its curve runs from 0 to 1,
        // anchored at the sprite's origin; it is loaded here because the first test attaches it to
        // a sprite by id.
        Data.Write("transformations.xml",
                   "<transformations><t id=\"spin\" transformation_anchor_point_x=\"0\" "
                   "transformation_anchor_point_y=\"0\"><c id=\"rotation\" interpolation_type=\"linear\">"
                   "<p x=\"0\" y=\"0\"/><p x=\"1\" y=\"360\"/></c></t></transformations>");
        OTransformationResources::New();
        OTransformationResources::G()->Load("transformations.xml", true);
    }

    OPicture* Picture(const char* id, const char* modifiedImageFile = nullptr, OXmlData* guiData = nullptr,
                      const char* fileName = nullptr) {
        auto* picture = Window.Adopt(new OPicture());
        // An explicit guiData wins. With only a file name, nullptr is passed so the widget opens
        // that file itself. With neither, the fixture's loaded layout is used.
        picture->Create(Panel, guiData ? guiData : (fileName ? nullptr : Gui()), fileName, id, modifiedImageFile);
        return picture;
    }
};

TEST_F(OPictureTest, ThePictureCoversTheVisibleAreaAndMovesItsSpriteWithIt) {
    OPicture* picture = Picture("s");
    // The place is blit plus offset, (100 + 10, 100 + 20) = (110, 120), and the size is the
    // sprite's w by h.
    EXPECT_EQ(picture->Pos, OVector2(110, 120));
    EXPECT_EQ(picture->Width, 60);
    EXPECT_EQ(picture->Height, 30);
    EXPECT_FALSE(picture->IsEnabled());

    picture->SetPos(300, 400);
    picture->Render();
    // Rendering sets the sprite back by the offset: (300 − 10, 400 − 20) = (290, 380).
    EXPECT_EQ(picture->PicturePart->Sprite->Pos, OVector2(290, 380));

    // A running transformation keeps the sprite's place.
    picture->PicturePart->Sprite->SetTransformation(nullptr);
    // The marker (1, 2) differs from (−10, −20), where SetPos(0, 0) with offset (10, 20) would put
    // the sprite, so the check below tells the two apart.
    picture->PicturePart->Sprite->Pos = OVector2(1, 2);
    picture->PicturePart->Sprite->AddTransformation("spin");
    picture->SetPos(0, 0);
    picture->Render();
    EXPECT_EQ(picture->PicturePart->Sprite->Pos, OVector2(1, 2));
}

TEST_F(OPictureTest, APictureIsNeverHovered) {
    Picture("s");
    // (120, 130) lies inside the picture's rectangle from (110, 120) to (170, 150), yet both the
    // hover and the press go to the panel behind it.
    Window.Move(120, 130);
    EXPECT_EQ(Window.Window.MouseOverWidget, Panel);
    Window.Down();
    EXPECT_EQ(Window.TakeLog().back(), "panel.OnMouseDown(0,120,130)");
}

TEST_F(OPictureTest, AnimationsAndIndicatorsSizeThePicture) {
    OPicture* spinner = Picture("spinner");
    // Blit (50, 60) plus offset (−16, −16) gives (34, 44). Each frame is 128 / 4 columns = 32
    // wide, and the 8 frames fill two rows of four, so 64 / 2 = 32 high.
    EXPECT_EQ(spinner->Pos, OVector2(34, 44));
    EXPECT_EQ(spinner->Width, 32);
    EXPECT_EQ(spinner->Height, 32);
    EXPECT_EQ(spinner->GetOffsetPos(), OVector2(-16, -16));
    // 50 percent of 8 frames selects frame 4.
    spinner->SetIndicatorPercent(50);
    EXPECT_EQ(spinner->PicturePart->SpriteAnimation->ActualFrame, 4);

    OPicture* bar = Picture("bar");
    bar->SetIndicatorPercent(25);
    // 25 percent of the 200-pixel bar clips its right edge near x 50.
    EXPECT_NEAR(bar->PicturePart->SpriteEx->ClipRect.BottomRight.x, 50, 1);

    OPicture* plain = Picture("s");
    // A plain sprite is neither indicator kind; the call only logs the failed check and the test
    // carries on.
    plain->SetIndicatorPercent(10);
    EXPECT_TRUE(Log.Contains("SpriteEx || SpriteAnimation"));
}

TEST_F(OPictureTest, TheFirstDescriptionWinsAndTheFileCanBeOpenedByName) {
    // Given kFile by name, the widget loads the layout through the cache and gives it back itself.
    OPicture* byName = Picture("s", nullptr, nullptr, kFile);
    EXPECT_STREQ(OResourceManager::G()->GetImage(byName->PictureProtos.SpriteProto->ImageIdx)->GetFileName(),
                 "images/p.png");
    // The widget gave the file back: the cache has nothing more of it.
    OXmlData* again = OXmlDataCache::G()->Load(kFile, true, "gui", true);
    // A count of 1 is only the reference taken on the line above, so the widget kept none.
    EXPECT_EQ(again->GetRefCount(), 1);
    OXmlDataCache::G()->Release(again);

    OXmlData* given = Gui();
    // The count is taken before the lookup so the check below can see that the reference was
    // returned.
    const int32_t references = given->GetRefCount();
    // The second argument replaces the sprite's image file; the rest of the description still
    // applies.
    OPicture* replaced = Picture("s", "images/other.png");
    EXPECT_STREQ(OResourceManager::G()->GetImage(replaced->PictureProtos.SpriteProto->ImageIdx)->GetFileName(),
                 "images/other.png");
    EXPECT_EQ(given->GetRefCount(), references) << "the lookup's reference went back";
}

using OPictureDeathTest = OPictureTest;

TEST_F(OPictureDeathTest, BrokenDescriptionsAreFatal) {
    // A text element is not a picture. An unknown id and an unreadable file leave no picture part,
    // and an animation refuses a replacement image.
    EXPECT_PANIC(Picture("label"), "Invalid xmlDataElement: text");
    EXPECT_PANIC(Picture("missing"), "PicturePart");
    EXPECT_PANIC(Picture("spinner", "images/other.png"), "!modifiedImageFile");
    EXPECT_PANIC(Picture("s", nullptr, nullptr, "gui/none.gui"), "PicturePart");
}

}  // namespace

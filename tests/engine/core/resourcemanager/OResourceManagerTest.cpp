/*
 * Tests OResourceManager over a temporary home with recording pictures. The manager reads resource
 * blocks from XML files; a caller queues blocks, calls StartLoading for the element total, then
 * calls LoadOneResource until it returns false. Images are shared by file name, with letter case
 * ignored, and counted by references; a missing picture falls back to a shared dummy image. The
 * tests follow the proto and sound-group hooks, the decode-ahead of block pictures and its log
 * lines, the count of file loads, the global resources and the fatal paths. Manager() creates the
 * manager on first use, so a test can change the home before it exists.
 */
#include "engine/core/resourcemanager/OResourceManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/_include/IImage.h"
#include "engine/core/OFileSystem.h"
#include "engine/core/resourcemanager/IProtoResourceHook.h"
#include "engine/core/resourcemanager/ISoundGroupHook.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/resourcemanager/OTransformationResources.h"
#include "engine/core/xmldata/OXmlData.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "platform/image/KImage.h"
#include "platform/resource/KResource.h"
#include "tests/engine/core/resourcemanager/LoggedPictures.h"
#include "tests/support/EngineTestSetup.h"
#include "tests/support/TempDir.h"

using testsupport::EngineTestSetup;
using testsupport::FakeGraphic;
using testsupport::TempDir;
using testpictures::Encoded;
using Strings = std::vector<std::string>;

namespace {

// A resource file of blocks given as {id, entries}, entries as raw XML.
std::string Resources(const std::vector<std::pair<std::string, std::string>>& blocks) {
    // Builds a <resources> root with one resource_block per pair; the entries are pasted in as raw
    // XML.
    std::string xml = "<?xml version=\"1.0\"?>\n<resources>";
    for (const auto& [id, entries] : blocks)
        xml += "<resource_block id=\"" + id + "\">" + entries + "</resource_block>";
    return xml + "</resources>";
}

// Entry("image", "images/a.png") gives <image id="images/a.png"/>: the id attribute holds the file
// or name.
std::string Entry(const std::string& kind, const std::string& id) { return "<" + kind + " id=\"" + id + "\"/>"; }

// Records what the manager asks of the game's prototype catalogue and sound
// manager, registered while it lives.
class RecordingHooks : public IProtoResourceHook, public ISoundGroupHook {
public:
    // Registered for both hooks while alive. The destructor registers nullptr, so later tests run
    // without hooks.
    RecordingHooks() {
        IProtoResourceHook::Register(this);
        ISoundGroupHook::Register(this);
    }
    ~RecordingHooks() {
        IProtoResourceHook::Register(nullptr);
        ISoundGroupHook::Register(nullptr);
    }
    void LoadResource(const char* name) override { calls.push_back(std::string("load proto ") + name); }
    void ReleaseResource(const char* name) override { calls.push_back(std::string("release proto ") + name); }
    void LoadGroup(const char* name) override { calls.push_back(std::string("load group ") + name); }
    void UnloadGroup(const char* name) override { calls.push_back(std::string("unload group ") + name); }

    Strings calls;
};

// An engine over recording pictures that load only the files present in the
// home folder's "data" folder; the XML cache and the manager live for the test.
class OResourceManagerTest : public ::testing::Test {
protected:
    OResourceManagerTest() {
        OFileSystem::Reset();
        OFileSystem::SetHomePath(Home.Path().string());
        OFileSystem::AddDataDirectory("data");
        // A picture whose file is absent fails to load, which drives the fallback to the dummy
        // image.
        FakeGraphic::missingFilesFail = true;
        OXmlDataCache::New();
        CreateEngine(EngineTestSetup::Params());
        // dummy.jpg is what the fallback loads; the other three are listed by the block tests.
        for (const char* picture : {"images/dummy.jpg", "images/a.png", "images/b.png", "images/shared.png"})
            Write(picture, "picture");
        Write("g.gui", "<gui/>");
        Write("x.xml", "<xml/>");
    }
    ~OResourceManagerTest() override {
        // The manager goes first because it holds XML data from the cache. The static picture
        // flags are reset, and KResource::cleanup drops the mounted archives.
        OResourceManager::Delete();
        OXmlDataCache::Delete();
        FakeGraphic::missingFilesFail = false;
        FakeGraphic::decodeFiles = false;
        KResource::cleanup();
        OFileSystem::Reset();
    }

    void Write(const std::string& name, const std::string& text) { Home.Write("data/" + name, text); }
    static OResourceManager& Manager() {
        // After a test's Delete, the next call makes a fresh manager.
        if (!OResourceManager::Exists()) OResourceManager::New();
        return *OResourceManager::G();
    }
    // Both helpers read the collection directly and add no reference.
    static int32_t RefCount(OIdx idx) { return Manager().ImageCollection[idx]->GetRefCount(); }
    static std::string FileName(OIdx idx) { return Manager().ImageCollection[idx]->GetFileName(); }
    // Queues the blocks of one file, starts and loads them all; the answers
    // of StartLoading and of each LoadOneResource.
    static std::vector<int32_t> LoadAll(const std::string& file, const Strings& blocks) {
        OResourceManager& manager = Manager();
        manager.ClearResourceBlocksToLoad();
        for (const std::string& block : blocks) manager.AddResourceBlockToLoad(file.c_str(), block.c_str());
        // answers[0] is StartLoading's element total, then 1 for each call that left more work and
        // 0 for the last. Two blocks of three give {6, 1, 1, 1, 1, 1, 0}. The guard of 100 calls
        // ends a loop that never returns false.
        std::vector<int32_t> answers{manager.StartLoading()};
        for (int guard = 0; guard < 100; ++guard) {
            const bool more = manager.LoadOneResource();
            answers.push_back(more);
            if (!more) break;
        }
        return answers;
    }

    EngineTestSetup setup;
    TempDir Home;
};

TEST_F(OResourceManagerTest, BlocksLoadOneElementPerCallAndShareTheirImages) {
    Write("resources.xml",
          Resources({{"one", Entry("image", "images/a.png") + Entry("gui", "g.gui") + Entry("image", "images/shared.png")},
                     {"two", Entry("image", "IMAGES/Shared.PNG") + Entry("xml", "x.xml") + Entry("image", "images/b.png")}}));
    // Six elements take six calls, and only the last returns false.
    EXPECT_EQ(LoadAll("resources.xml", {"one", "two"}), (std::vector<int32_t>{6, 1, 1, 1, 1, 1, 0}));

    OResourceManager& manager = Manager();
    // Once all is loaded, the queue is empty and both block cursors are back at -1.
    EXPECT_EQ(manager.ResourceBlocksToLoad.size(), 0u);
    EXPECT_EQ(manager.CurrentBlockToLoad, -1);
    EXPECT_EQ(manager.CurrentBlockLoaded, -1);
    ASSERT_EQ(manager.LoadedResources.size(), 6u);
    const int32_t one = manager.FindLoadedResourceBlock("resources.xml", "one");
    const int32_t two = manager.FindLoadedResourceBlock("resources.xml", "two");
    ASSERT_GE(one, 0);
    ASSERT_GE(two, 0);
    // Block ids are matched exactly, while image files are matched without regard to case, as
    // "IMAGES/Shared.PNG" shows.
    EXPECT_EQ(manager.FindLoadedResourceBlock("resources.xml", "ONE"), -1);  // block names are exact
    // LoadedResources is in load order: index 2 is shared.png from "one" and index 3 is the same
    // file from "two".
    const OIdx shared = manager.LoadedResources[2].ImageIdx;
    EXPECT_EQ(manager.LoadedResources[3].ImageIdx, shared);
    EXPECT_EQ(RefCount(shared), 2);
    // Three distinct pictures fill three slots, and none fell back to the dummy.
    EXPECT_EQ(manager.ImageCollection.GetOccupied(), 3);  // a, shared, b: no dummy needed
    EXPECT_EQ(manager.DummyImageIdx, -1);
    ASSERT_NE(manager.LoadedResources[1].XmlData, nullptr);
    EXPECT_EQ(manager.LoadedResources[1].XmlData->GetFileName(), "g.gui");
    // Index 5 is b.png, the last entry of block "two".
    EXPECT_EQ(manager.LoadedResources[5].LoadedBlockIdx, two);

    // Queued again while loaded: dropped, nothing to do.
    EXPECT_EQ(LoadAll("resources.xml", {"two"}), (std::vector<int32_t>{0, 0}));
    // A queued block that is already loaded is dropped: StartLoading gives 0, the first call gives
    // false and nothing is added.
    EXPECT_EQ(manager.LoadedResources.size(), 6u);

    const OIdx a = manager.LoadedResources[0].ImageIdx;
    // The block id comes first and the file second. Dropping a's only reference frees its slot;
    // shared.png falls to 1 and keeps the file name of its first load.
    manager.UnloadResourceBlock("one", "resources.xml");
    EXPECT_EQ(manager.FindLoadedResourceBlock("resources.xml", "one"), -1);
    EXPECT_FALSE(manager.ImageCollection.IsValid(a));
    EXPECT_EQ(RefCount(shared), 1);
    EXPECT_EQ(FileName(shared), "images/shared.png");
    // The three entries left all belong to "two".
    ASSERT_EQ(manager.LoadedResources.size(), 3u);
    for (const auto& entry : manager.LoadedResources) EXPECT_EQ(entry.LoadedBlockIdx, two);

    manager.UnloadResourceBlock("resources.xml", "two");  // arguments the wrong way round: nothing
    EXPECT_EQ(manager.LoadedResources.size(), 3u);
    manager.UnloadResourceBlock("two", "resources.xml");
    // With the last block gone, the image and block collections are empty as well.
    EXPECT_TRUE(manager.LoadedResources.empty());
    EXPECT_EQ(manager.ImageCollection.GetOccupied(), 0);
    EXPECT_EQ(manager.ResourceBlocksLoaded.GetOccupied(), 0);
}

TEST_F(OResourceManagerTest, EmptyBlocksLoadWithoutACall) {
    const std::string image = Entry("image", "images/a.png");
    Write("resources.xml", Resources({{"first", image}, {"empty", ""}, {"last", image + image}, {"tail", ""}}));
    OResourceManager& manager = Manager();
    // Empty between two others and last in the queue: 0 to the total, true until the last call.
    EXPECT_EQ(LoadAll("resources.xml", {"first", "empty", "last", "tail"}), (std::vector<int32_t>{3, 1, 1, 0}));
    // Empty blocks add 0 to the total ({3, 1, 1, 0}: one entry from "first" and two from "last"),
    // yet each is recorded as loaded.
    for (const char* block : {"first", "empty", "last", "tail"})
        EXPECT_GE(manager.FindLoadedResourceBlock("resources.xml", block), 0) << block;
    // "first" and both entries of "last" share images/a.png, giving three references.
    EXPECT_EQ(RefCount(manager.LoadedResources[0].ImageIdx), 3);

    // Unloading the empty block removes only its record; the three entries stay.
    manager.UnloadResourceBlock("empty", "resources.xml");
    EXPECT_EQ(manager.FindLoadedResourceBlock("resources.xml", "empty"), -1);
    EXPECT_EQ(manager.LoadedResources.size(), 3u);

    // A queue of empty blocks only: nothing to load, yet the block counts as loaded.
    EXPECT_EQ(LoadAll("resources.xml", {"empty"}), (std::vector<int32_t>{0, 0}));
    // Loading it alone gives 0 and false, yet the block is recorded as loaded.
    EXPECT_GE(manager.FindLoadedResourceBlock("resources.xml", "empty"), 0);
    // Queued again while loaded, it is dropped like any loaded block, with the same answers.
    EXPECT_EQ(LoadAll("resources.xml", {"empty"}), (std::vector<int32_t>{0, 0}));
}

TEST_F(OResourceManagerTest, HooksSeeNamesInEntryOrderOnLoadUnloadAndDestruction) {
    Write("resources.xml",
          Resources({{"game", Entry("proto", "door") + Entry("sound_group", "ambience") + Entry("proto", "key")},
                     {"kept", Entry("sound_group", "music") + Entry("proto", "lamp")}}));
    RecordingHooks hooks;
    LoadAll("resources.xml", {"game", "kept"});
    // The hooks are called in entry order, block after block.
    EXPECT_EQ(hooks.calls, (Strings{"load proto door", "load group ambience", "load proto key", "load group music",
                                    "load proto lamp"}));
    hooks.calls.clear();
    Manager().UnloadResourceBlock("game", "resources.xml");
    // An unload calls the release hooks for that block's entries only, in entry order.
    EXPECT_EQ(hooks.calls, (Strings{"release proto door", "unload group ambience", "release proto key"}));
    hooks.calls.clear();
    OResourceManager::Delete();
    // Deleting the manager releases what is still loaded, in entry order.
    EXPECT_EQ(hooks.calls, (Strings{"unload group music", "release proto lamp"}));
}

TEST_F(OResourceManagerTest, WithoutHooksEntriesKeepTheirNames) {
    Write("resources.xml", Resources({{"game", Entry("proto", "door") + Entry("sound_group", "ambience")}}));
    EXPECT_EQ(LoadAll("resources.xml", {"game"}), (std::vector<int32_t>{2, 1, 0}));
    OResourceManager& manager = Manager();
    ASSERT_EQ(manager.LoadedResources.size(), 2u);
    // With no hook registered, each entry still records its name.
    EXPECT_EQ(manager.LoadedResources[0].ProtoID, "door");
    EXPECT_EQ(manager.LoadedResources[1].SoundGroupID, "ambience");
    manager.UnloadResourceBlock("game", "resources.xml");
    EXPECT_TRUE(manager.LoadedResources.empty());
}

TEST_F(OResourceManagerTest, MissingPicturesShareTheDummyImage) {
    OResourceManager& manager = Manager();
    // A missing picture gives the dummy's index, loaded from images/dummy.jpg.
    const OIdx dummy = manager.GetImageIdx("images/missing.png");
    ASSERT_GE(dummy, 0);
    EXPECT_EQ(manager.DummyImageIdx, dummy);
    EXPECT_EQ(FileName(dummy), "images/dummy.jpg");
    EXPECT_EQ(RefCount(dummy), 1);  // the manager's own
    // Asking for the dummy's own file, in any case, gives the same slot.
    EXPECT_EQ(manager.GetImageIdx("IMAGES/DUMMY.JPG"), dummy);
    EXPECT_EQ(manager.GetImageIdx("images/other_missing.png"), dummy);
    EXPECT_EQ(manager.GetDummyImageIdx(), dummy);
    EXPECT_EQ(RefCount(dummy), 1);  // lookups add nothing
    EXPECT_EQ(manager.GetImage(dummy), manager.ImageCollection[dummy]);

    // Its last reference gone, the next fallback loads it again.
    EXPECT_EQ(manager.ReleaseImage(dummy), dummy);
    // ReleaseImage returns the index it released. With the count at 0 the slot is freed and
    // DummyImageIdx goes back to -1.
    EXPECT_EQ(manager.DummyImageIdx, -1);
    EXPECT_EQ(manager.ImageCollection.GetOccupied(), 0);
    const OIdx again = manager.GetImageIdx("images/missing.png");
    EXPECT_GE(again, 0);
    EXPECT_EQ(manager.DummyImageIdx, again);
    EXPECT_EQ(RefCount(again), 1);
}

TEST_F(OResourceManagerTest, InvalidIndicesWarnAndGiveNothing) {
    OResourceManager& manager = Manager();
    const OIdx a = manager.GetImageIdx("images/a.png");
    // GetImageIdx gives the index without a reference, so this AddRef is the only reference and
    // the release below frees the slot.
    manager.AddRefImage(a);
    EXPECT_EQ(manager.ReleaseImage(a), a);
    EXPECT_FALSE(setup.log.Contains("Invalid"));

    // -1 means no image, so its release gives -1 without a warning.
    EXPECT_EQ(manager.ReleaseImage(-1), -1);
    EXPECT_FALSE(setup.log.Contains("Invalid"));
    // The slot was freed by the first release, so a second release warns with the index and gives
    // -1.
    EXPECT_EQ(manager.ReleaseImage(a), -1);
    EXPECT_TRUE(setup.log.Contains("OResourceManager::ReleaseImage() - Invalid Image idx: " + std::to_string(a)));
    EXPECT_EQ(manager.GetImage(-1), nullptr);
    EXPECT_TRUE(setup.log.Contains("OResourceManager::GetImage() - Invalid Image idx: -1"));
    // Font releases of indices that were never handed out warn the same way; -1 passes without a
    // warning.
    EXPECT_EQ(manager.ReleaseVectorFont(4), -1);
    EXPECT_TRUE(setup.log.Contains("OResourceManager::ReleaseVectorFont() - Invalid VectorFont idx: 4"));
    EXPECT_EQ(manager.ReleaseImageFont(7), -1);
    EXPECT_TRUE(setup.log.Contains("OResourceManager::ReleaseImageFont() - Invalid ImageFont idx: 7"));
    EXPECT_EQ(manager.ReleaseVectorFont(-1), -1);
    EXPECT_EQ(manager.ReleaseImageFont(-1), -1);
}

TEST_F(OResourceManagerTest, FontsThatCannotLoadGiveNoIndexAndNoFallback) {
    Write("fonts/f.ttf", "font");
    OResourceManager& manager = Manager();
    // A vector font that fails to load takes no slot and does not fall back to the dummy image.
    EXPECT_EQ(manager.GetVectorFontIdx("fonts/f.ttf", 20), -1);
    EXPECT_EQ(manager.VectorFontCollection.GetOccupied(), 0);
    EXPECT_EQ(manager.DummyImageIdx, -1);
    // An image font either loads or ends the program.
    EXPECT_PANIC(
        {
            os::SetMessageBoxSink(nullptr);
            manager.GetImageFontIdx("fonts/f.ttf");
        },
        "Invalid extension in font filename: fonts/f.ttf");
}

// Each file read counts, a failed one and the dummy image too; a picture or
// font found shared does not, nor does a drawing image.
TEST_F(OResourceManagerTest, EveryFileReadCountsAsALoadAndSharedOnesDoNot) {
    Write("fonts/f.ttf", "font");
    OResourceManager& manager = Manager();
    const uint64_t start = OResourceManager::GetLoadCount();
    const OIdx a = manager.GetImageIdx("images/a.png");
    manager.AddRefImage(a);
    // The first read of a.png counts once and becomes the last loaded file.
    EXPECT_EQ(OResourceManager::GetLoadCount(), start + 1);
    EXPECT_EQ(OResourceManager::GetLastLoadedFile(), "images/a.png");
    // Found by name, with case ignored: shared and not counted.
    EXPECT_EQ(manager.GetImageIdx("IMAGES/A.PNG"), a);
    manager.CreateDrawingImage();
    EXPECT_EQ(OResourceManager::GetLoadCount(), start + 1);
    manager.GetImageIdx("images/missing.png");  // the file, then the dummy image
    // The failed read of the missing file counts, and so does the dummy's load that follows it.
    EXPECT_EQ(OResourceManager::GetLoadCount(), start + 3);
    EXPECT_EQ(OResourceManager::GetLastLoadedFile(), "images/dummy.jpg");
    manager.GetVectorFontIdx("fonts/f.ttf", 20);
    // The font's read counts even though the font fails to load.
    EXPECT_EQ(OResourceManager::GetLoadCount(), start + 4);
    // Released to 0 and asked again: read again.
    manager.ReleaseImage(a);
    manager.GetImageIdx("images/a.png");
    // The release dropped the only reference, so the next request reads the file again.
    EXPECT_EQ(OResourceManager::GetLoadCount(), start + 5);
}

// The pictures of a block are decoded on workers ahead of their turn, yet
// each is made from its own pixels at its own call, in the block's order:
// the count of loads moves by one per picture made, at that call. A file
// that does not decode loads as before (the dummy when it cannot be read).
TEST_F(OResourceManagerTest, BlockPicturesDecodedAheadAreMadeInTheirTurnFromTheirOwnPixels) {
    // There are more pictures than the decode-ahead window, so later pictures are only decoded
    // once earlier ones are made. Picture i is (i + 1) x 2 and filled with 0xFF000000 + i, so each
    // size and pixel value tells the pictures apart.
    const int kPictures = OResourceManager::kDecodeAheadElements + 3;
    Strings entries;
    for (int i = 0; i < kPictures; ++i) {
        const std::string file = "images/p" + std::to_string(i) + ".png";
        Write(file, Encoded(K_IMAGE_FORMAT_PNG, i + 1, 2, 0xFF000000u + static_cast<uint32_t>(i)));
        entries.push_back(Entry("image", file));
        if (i == 2) {
            entries.push_back(Entry("image", "images/missing.png"));
            entries.push_back(Entry("image", "images/a.png"));
        }
    }
    // Two blocks: the look-ahead runs on from one into the next.
    std::string one, two;
    // The first half of the entries goes to "one" and the rest to "two", so the look-ahead has to
    // cross from one block into the next.
    for (size_t i = 0; i < entries.size(); ++i) (i < entries.size() / 2 ? one : two) += entries[i];
    Write("resources.xml", Resources({{"one", one}, {"two", two}}));

    OResourceManager& manager = Manager();
    manager.ClearResourceBlocksToLoad();
    manager.AddResourceBlockToLoad("resources.xml", "one");
    manager.AddResourceBlockToLoad("resources.xml", "two");
    const int32_t total = manager.StartLoading();
    ASSERT_EQ(total, kPictures + 2);
    Strings made;
    for (int32_t call = 1; call <= total; ++call) {
        const uint64_t loads = OResourceManager::GetLoadCount();
        // Every call but the last returns true, and each adds exactly one entry.
        EXPECT_EQ(manager.LoadOneResource(), call < total);
        ASSERT_EQ(manager.LoadedResources.size(), static_cast<size_t>(call));
        const OIdx idx = manager.LoadedResources.back().ImageIdx;
        // The fake graphic records each call made of it; the last call shows how the latest
        // picture was made.
        auto* graphic = static_cast<FakeGraphic*>(manager.GetImage(idx)->GetKGraphic());
        made.push_back(graphic->calls.back());
        // The missing file is counted, then the dummy picture made for it.
        EXPECT_EQ(OResourceManager::GetLoadCount() - loads, call == 4 ? 2u : 1u);
    }
    Strings expected;
    for (int i = 0; i < kPictures; ++i) {
        char line[96];
        // A picture made from decoded pixels is recorded with its size and its pixel as eight hex
        // digits, e.g. "images/p2.png 3x2 ff000002".
        std::snprintf(line, sizeof line, "loadPictureFromImage images/p%d.png %dx2 %08x", i, i + 1,
                      0xFF000000u + static_cast<uint32_t>(i));
        expected.push_back(line);
        if (i == 2) {
            // The missing file (call 4) and a.png, whose bytes are plain text, are loaded from
            // file rather than from pixels decoded ahead.
            expected.push_back("loadPicture images/dummy.jpg 1 1 0 0 null");
            expected.push_back("loadPicture images/a.png 1 1 0 0 null");
        }
    }
    EXPECT_EQ(made, expected);
    // The fourth entry holds the dummy's slot.
    EXPECT_EQ(manager.LoadedResources[3].ImageIdx, manager.DummyImageIdx);
}

// The pictures of a block that write log lines, damaged ones decoded ahead
// at once among them, write them once each at their own load, the lines a
// load from the file without the workers writes: a damaged archive entry's
// warning too, which its read ahead of the load keeps.
TEST_F(OResourceManagerTest, BlockPicturesWriteTheLinesOfTheirLoadOnceAtTheirOwnLoad) {
    FakeGraphic::decodeFiles = true;
    // The dummy and a.png are replaced by real encoded pictures, so the quiet loads between the
    // noisy ones write nothing.
    Write("images/dummy.jpg", Encoded(K_IMAGE_FORMAT_JPEG, 2, 2, 0xFF808080u));
    Write("images/a.png", Encoded(K_IMAGE_FORMAT_PNG, 2, 2, 0xFF808080u));
    const std::vector<testpictures::sLoggedPicture> pictures = testpictures::LoggedPictures(Home.Path().string());
    testpictures::WriteLoggedPictures(Home.Path().string(), pictures);
    std::string entries;
    // Each logged picture is followed by a.png, so every second call is a load that writes no
    // line.
    for (const auto& picture : pictures) entries += Entry("image", picture.file) + Entry("image", "images/a.png");
    Write("resources.xml", Resources({{"noisy", entries}}));
    OResourceManager& manager = Manager();
    // The lines each call of the load writes.
    auto linesOf = [this](const auto& load) {
        const size_t before = setup.log.Lines().size();
        load();
        const Strings lines = setup.log.Lines();
        return Strings(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end());
    };
    manager.AddResourceBlockToLoad("resources.xml", "noisy");
    // Starting the load writes nothing, although the decoding ahead has begun.
    EXPECT_EQ(linesOf([&] { manager.StartLoading(); }), Strings{});
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.file);
        EXPECT_EQ(linesOf([&] { manager.LoadOneResource(); }), picture.lines);
        EXPECT_EQ(linesOf([&] { manager.LoadOneResource(); }), Strings{});
    }
    manager.UnloadResourceBlock("noisy", "resources.xml");
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.file);
        // After the unload, each file is loaded directly, without workers, and writes the same
        // lines. So the block load wrote exactly the lines of a plain load, the archive warning
        // among them.
        EXPECT_EQ(linesOf([&] { manager.GetImageIdx(picture.file.c_str()); }), picture.lines);
    }
}

TEST_F(OResourceManagerTest, DrawingImagesTakeASlotWithoutAReference) {
    OResourceManager& manager = Manager();
    const OIdx canvas = manager.CreateDrawingImage();
    ASSERT_GE(canvas, 0);
    // A drawing image takes a slot with a count of 0 and no file name.
    EXPECT_EQ(RefCount(canvas), 0);
    EXPECT_EQ(FileName(canvas), "");
    // Left to the destructor, which deletes it whatever its count.
}

TEST_F(OResourceManagerTest, GlobalResourcesComeAndGoWithTheManager) {
    Write("message_texts.xml", "<messages><text id=\"hello\" t=\"Hello\"/></messages>");
    Write("message_images.xml", "<messages/>");
    Write("transformations.xml",
          "<transformations><t id=\"fade\" transformation_anchor_point_x=\"0\" "
          "transformation_anchor_point_y=\"0\"/></transformations>");
    // The set-up's own texts are deleted, so the texts checked are those loaded by
    // LoadGlobalResources.
    OMessageResources::Delete();  // the engine set-up's own texts
    Manager();
    OResourceManager::LoadGlobalResources();
    EXPECT_STREQ(OMessageResources::G()->GetMessageText("hello"), "Hello");
    ASSERT_NE(OMessageResources::G()->MessageImages, nullptr);
    EXPECT_EQ(OMessageResources::G()->MessageImages->GetFileName(), "message_images.xml");
    // The transformations file's "fade" entry is stored under its id.
    EXPECT_EQ(OTransformationResources::G()->Transformations.count("fade"), 1u);
    OResourceManager::Delete();
    // Deleting the manager also deletes the message and transformation resources.
    EXPECT_FALSE(OMessageResources::Exists());
    EXPECT_FALSE(OTransformationResources::Exists());
}

TEST_F(OResourceManagerTest, TheDemoResourceFilesLoad) {
    OFileSystem::Reset();
    // The home is changed before Manager() first runs, so the manager's first reads come from the
    // demo folder.
    OFileSystem::SetHomePath(std::string(PROJECT_SOURCE_DIR) + "/demo/");
    OFileSystem::AddDataDirectory("data");
    OResourceManager& manager = Manager();
    const std::vector<int32_t> common = LoadAll("resources.xml", {"menu", "game_common"});
    ASSERT_GT(common.size(), 2u);
    // The total equals the number of LoadOneResource calls, so every element of the two blocks
    // took one call.
    EXPECT_EQ(common[0], static_cast<int32_t>(common.size()) - 1);
    const std::vector<int32_t> extras = LoadAll("resources_ce.xml", {"game_ce"});
    EXPECT_GT(extras[0], 0);
    // Every listed picture is there: none fell back to the dummy.
    EXPECT_EQ(manager.DummyImageIdx, -1);
    // GetDummyImageIdx loads the dummy when it is asked for, even though no load fell back to it.
    EXPECT_GE(manager.GetDummyImageIdx(), 0);
}

// ---------------------------------------------------------------- fatal paths

using OResourceManagerDeathTest = OResourceManagerTest;

// The engine set-up records message boxes; the panic's box text has to reach
// stderr for the pattern.
#define EXPECT_FATAL(statement, pattern)          \
    EXPECT_PANIC(                                 \
        {                                         \
            os::SetMessageBoxSink(nullptr);       \
            statement;                            \
        },                                        \
        pattern)

TEST_F(OResourceManagerDeathTest, BrokenBlocksAndMissingFilesEndTheProgram) {
    Write("resources.xml", Resources({{"sprites", Entry("sprite", "s")},
                                      {"fonts", Entry("image_font", "fonts/menu.png")}}));
    Write("odd.xml", "<resources><block id=\"b\"/></resources>");
    // An element type the manager does not know ends the program. The patterns are regular
    // expressions, hence the escaped dots.
    EXPECT_FATAL(LoadAll("resources.xml", {"sprites"}), "Invalid resource type: sprite");
    EXPECT_FATAL(LoadAll("missing.xml", {"menu"}), "missing\\.xml");
    // A block id that is not in the file ends the program, naming both the block and the file.
    EXPECT_FATAL(LoadAll("resources.xml", {"menu"}), "'menu'.*resources\\.xml");
    // A file whose blocks are not resource_block elements ends the program.
    EXPECT_FATAL(LoadAll("odd.xml", {"b"}), "resource_block");
    EXPECT_FATAL(LoadAll("resources.xml", {"fonts"}), "Missing file: fonts/menu\\.png");
    // AddRefImage asserts on an invalid index, whereas ReleaseImage only warns.
    EXPECT_FATAL(Manager().AddRefImage(-1), "idx\\.IsValid\\(\\)");
}

TEST_F(OResourceManagerDeathTest, AMissingDummyImageEndsTheProgram) {
    std::filesystem::remove(Home.Path() / "data/images/dummy.jpg");
    // Without the dummy file, the fallback for a missing picture fails its assertion.
    EXPECT_FATAL(Manager().GetImageIdx("images/missing.png"), "DummyImageIdx\\.IsValid\\(\\)");
}

}  // namespace

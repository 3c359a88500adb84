/*
 * Builds and tears down the font tests' engine. The constructor saves KText's class-wide encoding
 * and extended-glyph settings, roots the file system at a temporary home, writes the dummy
 * picture, and makes picture loads of missing files fail. It then creates the XML cache, the
 * engine and the resource manager, in that order. The destructor deletes the manager before the
 * cache, then restores every setting it saved.
 */
#include "tests/engine/graphics/FontFixture.h"

#include <filesystem>

#include "engine/_include/CreateEngine.h"
#include "engine/_include/IImage.h"
#include "engine/core/OFileSystem.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "platform/text/KText.h"

namespace font_test {

namespace {
const char* const kSystemTrueType = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}  // namespace

// The KText settings are saved in the initializer list, before any setup code runs, so the
// destructor restores the values from before the test.
FontFixture::FontFixture() : SavedEncoding(KText::defaultEncoding), SavedExtendedGlyphs(KText::extendedGlyphs) {
    OFileSystem::Reset();
    OFileSystem::SetHomePath(Home.Path().string());
    OFileSystem::AddDataDirectory("data");
    Write("images/dummy.jpg", "dummy");
    // Stays on for the whole test and is switched back off in the destructor.
    testsupport::FakeGraphic::missingFilesFail = true;
    OXmlDataCache::New();
    CreateEngine(testsupport::EngineTestSetup::Params());
    OResourceManager::New();
}

FontFixture::~FontFixture() {
    OResourceManager::Delete();
    OXmlDataCache::Delete();
    OFileSystem::Reset();
    testsupport::FakeGraphic::missingFilesFail = false;
    KText::defaultEncoding = SavedEncoding;
    KText::extendedGlyphs = SavedExtendedGlyphs;
}

void FontFixture::Write(const std::string& relative, const std::string& bytes) const {
    Home.Write("data/" + relative, bytes);
}

void FontFixture::LinkTrueType(const std::string& relative) const {
    const std::filesystem::path target = Home.Path() / "data" / relative;
    std::filesystem::create_directories(target.parent_path());
    // std::filesystem::create_symlink throws if the target path already exists, so link each path
    // once per test.
    std::filesystem::create_symlink(kSystemTrueType, target);
}

std::vector<std::string> FontFixture::TakeTextBatchCalls() {
    std::vector<std::string> calls;
    // If the shared batch is null or not a FakeBatch, an empty list comes back. The swap hands
    // over the recorded calls and leaves the batch's list empty.
    if (auto* batch = dynamic_cast<testsupport::FakeBatch*>(KTextFace::sharedBatch)) calls.swap(batch->calls);
    return calls;
}

std::vector<std::string> FontFixture::TakePictureCalls(OIdx imageIdx) {
    std::vector<std::string> calls;
    IImage* image = OResourceManager::G()->GetImage(imageIdx);
    // A null image gives an empty list. Otherwise the picture is cast without a check, so it must
    // be one of this fixture's fake pictures.
    if (image) calls.swap(static_cast<testsupport::FakeGraphic*>(image->GetKGraphic())->calls);
    return calls;
}

}  // namespace font_test

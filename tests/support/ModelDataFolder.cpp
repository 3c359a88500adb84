/*
 * Sets up a temporary home and, after a file system reset, makes its "data" folder the data
 * directory, then creates the XML cache and the resource manager. The destructor takes these down
 * in reverse order. Write and WriteModel place files under that folder, and MaskPng builds PNG
 * bytes for tests to write there.
 */
#include "tests/support/ModelDataFolder.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/OFileSystem.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "platform/image/KImage.h"
#include "platform/resource/KResource.h"

namespace testsupport {

ModelDataFolder::ModelDataFolder(bool fakeEngine) {
    if (fakeEngine) Engine = std::make_unique<FakeEngine>();
    OFileSystem::Reset();
    OFileSystem::SetHomePath(Home.Path().string());
    OFileSystem::AddDataDirectory("data");
    KResource::cleanup();
    OXmlDataCache::New();
    OResourceManager::New();
}

ModelDataFolder::~ModelDataFolder() {
    OResourceManager::Delete();
    OXmlDataCache::Delete();
    KResource::cleanup();
    OFileSystem::Reset();
}

void ModelDataFolder::Write(const std::string& relative, const std::string& bytes) const {
    Home.Write("data/" + relative, bytes);
}

void ModelDataFolder::WriteModel(const std::string& name, const std::string& body) const {
    // WriteModel("tree", "<part/>") writes data/models/tree.model: an XML declaration, then a
    // model element around "<part/>", with newlines between.
    Write("models/" + name + ".model", "<?xml version=\"1.0\"?>\n<model>\n" + body + "\n</model>\n");
}

std::string ModelDataFolder::MaskPng(int32_t width, int32_t height, const std::vector<bool>& visible) {
    KImage image;
    image.width = width;
    image.height = height;
    image.alpha = true;
    image.pixels = KImage::allocatePixels(width, height);
    // Every pixel is opaque: visible ones are white, the others black. So `visible` must hold
    // width * height entries, read row by row.
    for (int32_t i = 0; i < width * height; ++i) image.pixels[i] = visible[i] ? 0xFFFFFFFFu : 0xFF000000u;
    uint8_t* bytes = nullptr;
    int32_t size = 0;
    EXPECT_TRUE(KImage::encodeToMemory(K_IMAGE_FORMAT_PNG, &bytes, &size, &image));
    std::string file(reinterpret_cast<char*>(bytes), size);
    delete[] bytes;
    return file;
}

}  // namespace testsupport

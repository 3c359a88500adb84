/*
 * Builds, for each model-part test, an engine over a temporary home directory that holds a small
 * transformations file. The XML cache, resource manager and transformation resources are loaded
 * from that file and torn down in roughly reverse order. Helpers parse XML snippets into elements
 * that outlive the call. They also reach the recording graphic behind an image, to read or drain
 * its calls and to read its reference count.
 */
#include "tests/engine/core/modelparts/ModelPartsFixture.h"

#include "engine/_include/CreateEngine.h"
#include "engine/_include/IImage.h"
#include "engine/core/OFileSystem.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/core/resourcemanager/OTransformationResources.h"
#include "engine/core/xmldata/OXmlDataCache.h"

namespace modelparts_test {

namespace {

const char* const kTransformations =
    "<transformations>"
    "<t id=\"move\" transformation_anchor_point_x=\"0\" transformation_anchor_point_y=\"0\">"
    "<c id=\"position_x\" interpolation_type=\"linear\"><p x=\"0\" y=\"0\"/><p x=\"1\" y=\"100\"/></c></t>"
    "<t id=\"place\" transformation_anchor_point_x=\"10\" transformation_anchor_point_y=\"0\">"
    "<c id=\"position_x\" interpolation_type=\"linear\" direct_values=\"true\">"
    "<p x=\"0\" y=\"0\"/><p x=\"1\" y=\"100\"/></c></t>"
    "<t id=\"grow\" transformation_anchor_point_x=\"10\" transformation_anchor_point_y=\"20\">"
    "<c id=\"scale\" interpolation_type=\"linear\"><p x=\"0\" y=\"100\"/><p x=\"1\" y=\"200\"/></c></t>"
    "<t id=\"fade50\" transformation_anchor_point_x=\"0\" transformation_anchor_point_y=\"0\">"
    "<c id=\"opacity\" interpolation_type=\"point\"><p x=\"0\" y=\"50\"/></c></t>"
    "</transformations>";

}  // namespace

ModelPartsFixture::ModelPartsFixture() {
    OFileSystem::Reset();
    OFileSystem::SetHomePath(Home.Path().string());
    OFileSystem::AddDataDirectory("data");
    // The file has to exist before the cache and the transformation resources are created and
    // asked to load it.
    Home.Write("data/transformations.xml", kTransformations);
    OXmlDataCache::New();
    CreateEngine(testsupport::EngineTestSetup::Params());
    OResourceManager::New();
    OTransformationResources::New();
    OTransformationResources::G()->Load("transformations.xml", true);
}

ModelPartsFixture::~ModelPartsFixture() {
    // The resource manager gives back the transformation resources.
    OResourceManager::Delete();
    OXmlDataCache::Delete();
    OFileSystem::Reset();
}

OXmlDataElement ModelPartsFixture::Element(const std::string& xml) {
    // Each document is held by the fixture, and the returned element points into it, so the
    // element stays valid until the fixture is destroyed. Because the vector holds unique_ptrs,
    // each document keeps its address as the vector grows.
    Documents.push_back(std::make_unique<TiXmlDocument>());
    Documents.back()->Parse(xml.c_str());
    EXPECT_FALSE(Documents.back()->Error()) << xml;
    return OXmlDataElement("models/test.model", Documents.back()->RootElement());
}

testsupport::FakeGraphic& ModelPartsFixture::Graphic(OIdx imageIdx) {
    IImage* image = OResourceManager::G()->GetImage(imageIdx);
    // The cast relies on the test setup's engine giving every image a FakeGraphic.
    return *static_cast<testsupport::FakeGraphic*>(image->GetKGraphic());
}

std::vector<std::string> ModelPartsFixture::TakeCalls(OIdx imageIdx) {
    std::vector<std::string> calls;
    // Swapping leaves the recorder empty, so the next TakeCalls sees only calls made after this
    // one.
    calls.swap(Graphic(imageIdx).calls);
    return calls;
}

int32_t ModelPartsFixture::RefCount(OIdx imageIdx) { return OResourceManager::G()->GetImage(imageIdx)->GetRefCount(); }

}  // namespace modelparts_test

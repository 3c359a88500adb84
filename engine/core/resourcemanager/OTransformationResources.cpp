/*
 * Keeps loaded transformation descriptions by id. Load and Unload both walk a file's top-level
 * elements through ForEachTransformation: Load builds one OTransformationData per element, and
 * Unload erases each id it meets. GetTransformationData looks an id up afterwards.
 */
#include "engine/core/resourcemanager/OTransformationResources.h"

#include "engine/core/xmldata/OXmlData.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/main/Logger/ILogger.h"

namespace {

const char kTransformationsRoot[] = "transformations";

}  // namespace

template <typename Action>
void OTransformationResources::ForEachTransformation(const char* fileName, bool reportErrors,
                                                     Action action) {
    OXmlData* data = OXmlDataCache::G()->Load(fileName, true, kTransformationsRoot, reportErrors);
    if (!data) return;
    // A file with nothing below its root is valid: a world without
    // transformations of its own.
    const bool previousReporting = data->GetReportErrors();
    // Only the warning about a root with no children is silenced; the earlier setting is restored
    // before the walk.
    data->SetReportErrors(false);
    OXmlDataElement element = data->CaptureFirstElement();
    data->SetReportErrors(previousReporting);
    for (; element.GetElement(); element = element.GetNextSiblingElement()) action(element);
    // CaptureFirstElement added a reference, which is given back first. The cache release then
    // returns the one from Load and may delete the document, so no element may be used after this.
    data->Release();
    OXmlDataCache::G()->Release(data);
}

void OTransformationResources::Load(const char* fileName, bool reportErrors) {
    ForEachTransformation(fileName, reportErrors, [this](const OXmlDataElement& element) {
        auto data = std::make_unique<OTransformationData>();
        data->Create(element);
        const std::string id = element.GetString("id", "");
        O_ASSERT_DATA(Transformations[id] == NULL, element.GetFileName().c_str(), id.c_str());
        // Without a logger the assertion is silent; the first data then stays.
        std::unique_ptr<OTransformationData>& slot = Transformations[id];
        // With a repeated id the first data stays, and the new one is destroyed when this lambda
        // returns.
        if (!slot) slot = std::move(data);
    });
}

void OTransformationResources::Unload(const char* fileName, bool reportErrors) {
    ForEachTransformation(fileName, reportErrors, [this](const OXmlDataElement& element) {
        Transformations.erase(element.GetString("id", ""));
    });
}

OTransformationData* OTransformationResources::GetTransformationData(const char* id) {
    // A null id is looked up as the empty string.
    auto found = Transformations.find(id ? id : "");
    if (found == Transformations.end()) {
        O_PANIC("Missing transformation ID: %s", id ? id : "");
        return nullptr;
    }
    return found->second.get();
}

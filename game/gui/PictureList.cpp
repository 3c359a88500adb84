#include "game/gui/PictureList.h"

#include "engine/core/OFileSystem.h"
#include "engine/core/xmldata/OXmlData.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/widget/OPicture.h"

namespace {

// Calls `each` with the list file's document and each of its child
// elements, the element's own errors quiet; nothing when the file is
// missing (warned about only when reportErrors is set).
template <typename Each>
void ForEachListElement(const char* file, const char* rootName, bool reportErrors, Each each) {
    OXmlData* data = OXmlDataCache::G()->Load(OFileSystem::MakeDataPath(file), true, rootName, reportErrors);
    if (!data) return;
    OXmlDataElement root = data->CaptureRootElement();
    for (OXmlDataElement child = root.GetFirstChildElement(); child.GetElement();
         child = child.GetNextSiblingElement()) {
        OXmlDataElement quiet = child;
        quiet.SetReportErrors(false);
        each(data, quiet);
    }
    data->Release();
    OXmlDataCache::G()->Release(data);
}

}  // namespace

std::vector<OPicture*> CreatePictureList(OWidget* parent, const char* file, const char* rootName,
                                         bool reportErrors) {
    std::vector<OPicture*> pictures;
    ForEachListElement(file, rootName, reportErrors, [&](OXmlData* data, OXmlDataElement& element) {
        auto* picture = new OPicture;
        picture->Create(parent, data, nullptr, element.GetString("id", ""), nullptr);
        // The list is given back once all are made; the picture has what it
        // needs.
        picture->GuiData = nullptr;
        pictures.push_back(picture);
    });
    return pictures;
}

void DecodeListPicturesAhead(const char* file, const char* rootName) {
    // Quiet: the pictures' own creation reports what is wrong.
    ForEachListElement(file, rootName, false, [](OXmlData*, OXmlDataElement& element) {
        const char* image = element.GetString("image", "");
        if (*image) OResourceManager::G()->DecodeImageAhead(image);
    });
}

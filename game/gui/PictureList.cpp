#include "game/gui/PictureList.h"

#include "engine/core/OFileSystem.h"
#include "engine/core/xmldata/OXmlData.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/widget/OPicture.h"

std::vector<OPicture*> CreatePictureList(OWidget* parent, const char* file, const char* rootName,
                                         bool reportErrors) {
    std::vector<OPicture*> pictures;
    OXmlData* data = OXmlDataCache::G()->Load(OFileSystem::MakeDataPath(file), true, rootName, reportErrors);
    if (!data) return pictures;
    OXmlDataElement root = data->CaptureRootElement();
    for (OXmlDataElement child = root.GetFirstChildElement(); child.GetElement();
         child = child.GetNextSiblingElement()) {
        OXmlDataElement quiet = child;
        quiet.SetReportErrors(false);
        auto* picture = new OPicture;
        picture->Create(parent, data, nullptr, quiet.GetString("id", ""), nullptr);
        // The list is given back below; the picture has what it needs.
        picture->GuiData = nullptr;
        pictures.push_back(picture);
    }
    data->Release();
    OXmlDataCache::G()->Release(data);
    return pictures;
}

void DecodeListPicturesAhead(const char* file, const char* rootName) {
    // Quiet: the pictures' own creation reports what is wrong.
    OXmlData* data = OXmlDataCache::G()->Load(file, true, rootName, false);
    if (!data) return;
    OXmlDataElement root = data->CaptureRootElement();
    for (OXmlDataElement child = root.GetFirstChildElement(); child.GetElement();
         child = child.GetNextSiblingElement()) {
        OXmlDataElement quiet = child;
        quiet.SetReportErrors(false);
        const char* image = quiet.GetString("image", "");
        if (*image) OResourceManager::G()->DecodeImageAhead(image);
    }
    data->Release();
    OXmlDataCache::G()->Release(data);
}

#include "game/main/OProfileProgressData.h"

#include "engine/core/xmldata/OXmlData.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/main/Logger/ILogger.h"

namespace {
const char kProgressRoot[] = "progress";
// The state the first map starts in, ready to be played.
constexpr int32_t kFirstMapState = 1;
}  // namespace

void OProfileProgressData::Create(const char* fileName) {
    FileName = fileName;
    OXmlData* data = OXmlDataCache::G()->Load(fileName, true, kProgressRoot, true);
    if (!data) {
        O_PANIC("Unable to load progress data from file: %s", fileName);
        return;
    }
    MapsData.clear();
    const OXmlDataElement maps = data->CaptureFirstElementByName("maps");
    for (OXmlDataElement map = maps.GetFirstChildElement(); map.GetElement(); map = map.GetNextSiblingElement())
        MapsData.push_back(map.GetString("id", ""));
    data->Release();
    OXmlDataCache::G()->Release(data);

    MapsProgress.assign(MapsData.size(), sMapProgress{});
    SelectedMapIdx = 0;
    CutsceneNumber = 0;
    if (!MapsProgress.empty()) MapsProgress.front().State = kFirstMapState;
    O_ASSERT((MapsData.size() > 0) && (MapsData.size() == MapsProgress.size()));
}

std::string OProfileProgressData::GetSelectedMapID() const {
    if (SelectedMapIdx < 0 || static_cast<size_t>(SelectedMapIdx) >= MapsData.size()) return {};
    return MapsData[static_cast<size_t>(SelectedMapIdx)];
}

/*
 * Keeps one chapter set's progress. Create reads the map ids and starts every map inactive except
 * the first. Reset disposes of the maps' save files in a profile folder before calling Create
 * again. Save and Load write and read the block through OGameSaver in one fixed order, and Load
 * passes what it read through Repair before taking it over. The game-play hooks change the marker
 * count or the selected map's state, then ask OProfile to save the active profile's progress.
 */
#include "game/main/OProfileProgressData.h"

#include <filesystem>
#include <system_error>

#include "engine/core/OFileSystem.h"
#include "engine/core/OGameSaver.h"
#include "engine/core/StringTools.h"
#include "engine/core/xmldata/OXmlData.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/main/Logger/ILogger.h"
#include "game/main/OProfile.h"

namespace {
const char kProgressRoot[] = "progress";
// The state the first map starts in, ready to be played.
constexpr int32_t kFirstMapState = 1;
constexpr int32_t kFirstGuidePage = 1;
}  // namespace

void OProfileProgressData::Create(const char* fileName) {
    FileName = fileName;
    OXmlData* data = OXmlDataCache::G()->Load(fileName, true, kProgressRoot, true);
    if (!data) {
        O_PANIC("Unable to load progress data from file: %s", fileName);
        return;
    }
    // MapsData is cleared so that a second Create, as Reset makes, does not append to the old
    // list. Each child of "maps" adds its "id", with "" as the default.
    MapsData.clear();
    const OXmlDataElement maps = data->CaptureFirstElementByName("maps");
    for (OXmlDataElement map = maps.GetFirstChildElement(); map.GetElement(); map = map.GetNextSiblingElement())
        MapsData.push_back(map.GetString("id", ""));
    data->Release();
    OXmlDataCache::G()->Release(data);

    // Every state starts at STATE_INACTIVE (0), so MapsProgress holds one entry per map id; Load
    // and Repair index it by the selected map on that basis.
    MapsProgress.assign(MapsData.size(), sMapProgress{});
    SelectedMapIdx = 0;
    CutsceneNumber = 0;
    ReservedNumber = 0;
    if (!MapsProgress.empty()) MapsProgress.front().State = kFirstMapState;
    O_ASSERT((MapsData.size() > 0) && (MapsData.size() == MapsProgress.size()));
}

void OProfileProgressData::Reset(int32_t folder, eSaves saves) {
    const auto number = static_cast<uint32_t>(folder);
    for (const std::string& map : MapsData) {
        // Example: folder 7 and map id "m1" give "data/07/m1.save" and "data/07/m1_script.save".
        // %02u only pads to two digits, so folder 123 gives "data/123".
        for (const char* format : {"data/%02u/%s.save", "data/%02u/%s_script.save"}) {
            const std::string path = OFileSystem::MakeUserPath(String_Format(format, number, map.c_str()).c_str());
            std::error_code error;
            if (saves == SAVES_REMOVED)
                std::filesystem::remove(path, error);
            else
                OFileSystem::KeepAside(path.c_str(), "Game-play save of a progress that could not be read");
        }
    }
    // StoryFinished is not touched, so a finished story stays finished after a new game.
    ChapterStarted = false;
    Difficulty = 0;
    NumMarkers = 0;
    GuidePage = kFirstGuidePage;
    TrophyTab = 0;
    // A copy is passed because Create assigns FileName from the pointer it receives, which would
    // otherwise point into FileName itself.
    const std::string fileName = FileName;
    Create(fileName.c_str());
}

std::string OProfileProgressData::GetSelectedMapID() const {
    O_ASSERT(SelectedMapIdx.IsValid() && SelectedMapIdx < int32_t(MapsData.size()));
    // The assertion stops debug builds; otherwise an out-of-range index gives an empty id instead
    // of reading past MapsData.
    if (SelectedMapIdx < 0 || static_cast<size_t>(SelectedMapIdx) >= MapsData.size()) return {};
    return MapsData[static_cast<size_t>(SelectedMapIdx)];
}

void OProfileProgressData::OnSaveGamePlay(int32_t numMarkers) {
    RecordSavedMarkers(numMarkers);
    OProfile::G()->SaveProgress(OProfile::G()->GetActiveProfileDirNum());
}

void OProfileProgressData::OnSaveGamePlay(int32_t numMarkers, OFileCommit& commit) {
    RecordSavedMarkers(numMarkers);
    OProfile::G()->SaveProgress(OProfile::G()->GetActiveProfileDirNum(), commit);
}

void OProfileProgressData::RecordSavedMarkers(int32_t numMarkers) {
    O_ASSERT(SelectedMapIdx.IsValid() && SelectedMapIdx < int32_t(MapsData.size()));
    O_ASSERT(MapsProgress[static_cast<size_t>(SelectedMapIdx)].State != sMapProgress::STATE_INACTIVE);
    NumMarkers = numMarkers;
}

void OProfileProgressData::OnLoadGamePlayError() {
    O_ASSERT(SelectedMapIdx.IsValid() && SelectedMapIdx < int32_t(MapsData.size()));
    // The map goes back to state 1 and NumMarkers to 0, the value the header gives for no
    // game-play save.
    MapsProgress[static_cast<size_t>(SelectedMapIdx)].State = kFirstMapState;
    NumMarkers = 0;
    OProfile::G()->SaveProgress(OProfile::G()->GetActiveProfileDirNum());
}

// The layout Load reads back: a marker, eight fields, the map count, a marker, each state followed
// by a marker, and a closing marker. CutsceneNumber, FileName and the map ids are not written. Any
// change of order here needs the same change in Load.
void OProfileProgressData::Save(OGameSaver& saver) const {
    saver.WriteMarker();
    saver.Write(ChapterStarted);
    saver.Write(StoryFinished);
    saver.Write(Difficulty);
    saver.Write(GuidePage);
    saver.Write(TrophyTab);
    saver.Write(NumMarkers);
    saver.Write(SelectedMapIdx);
    saver.Write(ReservedNumber);
    saver.Write(static_cast<uint32_t>(MapsProgress.size()));
    saver.WriteMarker();
    for (const sMapProgress& map : MapsProgress) {
        saver.Write(map.State);
        saver.WriteMarker();
    }
    saver.WriteMarker();
}

bool OProfileProgressData::Load(OGameSaver& saver, const char* source) {
    // Everything is read first and taken over only when the block is whole.
    OProfileProgressData read = *this;
    uint32_t numMaps = 0;
    saver.ReadMarker();
    saver.Read(read.ChapterStarted);
    saver.Read(read.StoryFinished);
    saver.Read(read.Difficulty);
    saver.Read(read.GuidePage);
    saver.Read(read.TrophyTab);
    saver.Read(read.NumMarkers);
    saver.Read(read.SelectedMapIdx);
    saver.Read(read.ReservedNumber);
    saver.Read(numMaps);
    saver.ReadMarker();
    // One state at a time: the count comes from the file, which may lie.
    read.MapsProgress.assign(MapsData.size(), sMapProgress{});
    for (uint32_t i = 0; i < numMaps; ++i) {
        int32_t state = sMapProgress::STATE_INACTIVE;
        saver.Read(state);
        saver.ReadMarker();
        if (i < read.MapsProgress.size()) read.MapsProgress[i].State = state;
    }
    saver.ReadMarker();
    const bool otherMaps = numMaps != MapsData.size();
    if (otherMaps)
        O_WARNING("Assertion -> %s <- failed in %s: %u map states for %u maps",
                  "(MapsData.size() > 0) && (MapsData.size() == MapsProgress.size())", source, numMaps,
                  static_cast<uint32_t>(MapsData.size()));
    // Repair runs on the copy, so *this changes only once, with values already in range.
    const bool repaired = read.Repair(source);
    *this = std::move(read);
    return otherMaps || repaired;
}

bool OProfileProgressData::Repair(const char* source) {
    const auto numMaps = static_cast<int32_t>(MapsData.size());
    // With no map ids there is no state to index, so nothing is checked.
    if (numMaps == 0) return false;
    bool repaired = false;
    // The index is repaired first because the next check reads MapsProgress at it. After Load's
    // assign the list has numMaps entries, so the index is then valid.
    if (SelectedMapIdx < 0 || SelectedMapIdx >= numMaps) {
        repaired = true;
        O_WARNING("Selected map %d outside the %d maps in %s, 0 taken", int32_t(SelectedMapIdx), numMaps, source);
        SelectedMapIdx = 0;
    }
    sMapProgress& selected = MapsProgress[static_cast<size_t>(SelectedMapIdx)];
    if (selected.State == sMapProgress::STATE_INACTIVE) {
        repaired = true;
        O_WARNING("Selected map %d inactive in %s, made ready to play", int32_t(SelectedMapIdx), source);
        selected.State = kFirstMapState;
    }
    // Example: -1 becomes 0 and 5 becomes kMaxDifficulty (2).
    if (Difficulty < 0 || Difficulty > kMaxDifficulty) {
        repaired = true;
        O_WARNING("Difficulty %d in %s outside 0..%d", Difficulty, source, kMaxDifficulty);
        Difficulty = Difficulty < 0 ? 0 : kMaxDifficulty;
    }
    // Only negatives are reset; 0 and any later page pass unchanged.
    if (GuidePage < 0) {
        repaired = true;
        O_WARNING("Strategy guide state %d in %s reset", GuidePage, source);
        GuidePage = kFirstGuidePage;
    }
    if (TrophyTab < 0) {
        repaired = true;
        O_WARNING("Trophy page %d in %s reset", TrophyTab, source);
        TrophyTab = 0;
    }
    return repaired;
}

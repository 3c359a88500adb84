// The game-play logic's save records from untrusted bytes: loaded into a
// continued game's logic over the save fixtures' map, they load or throw a
// load error; a panic, a crash or an allocation past the bounds is a finding.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/OGameSaver.h"
#include "engine/core/Random.h"
#include "engine/core/resourcemanager/OTransformationResources.h"
#include "game/entity/OProtoCatalog.h"
#include "game/main/OProfile.h"
#include "game/play/OVariables.h"
#include "tests/game/world/SaveMap.h"
#include "tests/support/EngineTestSetup.h"
#include "tests/support/ModelDataFolder.h"
#include "tests/support/TempDir.h"

namespace {

// The engine on fake windows, the catalogue and the map's files, made once
// for the whole run.
struct Environment {
    Environment() {
        CreateEngine(testsupport::EngineTestSetup::Params());
        OVariables::New();
        OProtoCatalog::New();
        OTransformationResources::New();
        OProfile::New();
        OProfile::G()->StoryProgress.MapsData = {"t"};
        OProfile::G()->StoryProgress.SelectedMapIdx = 0;
        Random::Seed(1);
        testsupport::WriteSaveMap(Data);
        testsupport::LoadSaveMapCatalogue();
    }

    testsupport::EngineTestSetup Setup;
    testsupport::ModelDataFolder Data{false};
    testsupport::TempDir Saves;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Environment* environment = new Environment();
    const std::string file = (environment->Saves.Path() / "fuzz.save").string();
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::unique_ptr<OGameLogic> logic = testsupport::LoadSaveMapLogic(true);
    OGameSaver saver;
    try {
        saver.CreateToRead(file.c_str());
        logic->LoadGamePlay(saver);
    } catch (const char*) {
        // A load error: the corrupt-save notice.
    }
    return 0;
}

/*
 * Runs one cut-scene. Create names it from the progress's cut-scene number and loads its resource
 * block and properties. It then builds the logic, the lightning over that logic, the script, the
 * module's routers and, last, the view on the first router. Tick drives the logic, the lightning,
 * the script timers and a once-a-second script event. The destructor takes things down roughly in
 * reverse, unloading the current stage's transformations while the stage world id is still set,
 * and clears both ids last.
 */
#include "game/cutscene/OCutsceneModule.h"

#include "engine/_include/IEngine.h"
#include "engine/core/StringTools.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/core/resourcemanager/OTransformationResources.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/main/Logger/ILogger.h"
#include "game/cutscene/OCutsceneLogic.h"
#include "game/cutscene/OCutsceneView.h"
#include "game/cutscene/OCutsceneWorld.h"
#include "game/main/OModuleEventRouter.h"
#include "game/main/OProfile.h"
#include "game/play/lightning/OLightningManager.h"
#include "game/script/ScriptEventNames.h"

namespace {
constexpr char kCutsceneIDFormat[] = "cutscene_%02u";
constexpr char kPropertiesRoot[] = "cutscene_properties";
}  // namespace

OCutsceneModule::~OCutsceneModule() {
    OLightningManager::Delete();
    delete CutsceneView;
    CutsceneView = nullptr;
    delete CutsceneLogic;
    CutsceneLogic = nullptr;
    // This must run before StageWorldID is cleared below, since an empty id skips the unload.
    UnloadStageTransformations();
    if (PropertiesData) OXmlDataCache::G()->Release(PropertiesData);
    if (OResourceManager::Exists())
        OResourceManager::G()->UnloadResourceBlock(CutsceneID.c_str(), CutsceneFile("_resources.xml").c_str());
    OScriptSystemCutscene::Delete();
    OScriptSystemCutscene::SetModule(nullptr);
    CutsceneID.clear();
    StageWorldID.clear();
}

// Left loaded, a stage's transformations would still be there when the same
// cut-scene plays again and loads them anew. The entities that used them
// went with the world.
void OCutsceneModule::UnloadStageTransformations() {
    if (StageWorldID.empty() || !OTransformationResources::Exists()) return;
    OTransformationResources::G()->Unload(OCutsceneWorld::StageTransformationsFile(StageWorldID).c_str(), true);
}

std::string OCutsceneModule::CutsceneFile(const char* suffix) const {
    return "cutscenes_" + GetMapID() + "/" + CutsceneID + suffix;
}

bool OCutsceneModule::Create() {
    const auto number = static_cast<unsigned>(OProfile::G()->GetProgressData()->CutsceneNumber);
    // Cut-scene number 3 gives "cutscene_03", whose block file is then "cutscenes_<map
    // id>/cutscene_03_resources.xml".
    CutsceneID = String_Format(kCutsceneIDFormat, number);
    LoadResourceBlock();
    PropertiesData = OXmlDataCache::G()->Load(CutsceneFile("_properties.xml").c_str(), true, kPropertiesRoot, true);
    CutsceneLogic = new OCutsceneLogic();
    CutsceneLogic->Create();
    OLightningManager::New()->Create(CutsceneLogic);
    // The script system is given this module before it is created.
    OScriptSystemCutscene::SetModule(this);
    OScriptSystemCutscene::New()->Create();
    // The routers come from here; the view below is put under the first of them.
    OModule::Create();
    UsePreciseClock = true;
    CutsceneView = new OCutsceneView();
    CutsceneView->Create(CutsceneLogic, Routers[0], gEngine->GetMainRenderTarget());
    return true;
}

// The block is small: it loads within this call, without a loading screen.
void OCutsceneModule::LoadResourceBlock() {
    OResourceManager* resources = OResourceManager::G();
    resources->ClearResourceBlocksToLoad();
    resources->AddResourceBlockToLoad(CutsceneFile("_resources.xml").c_str(), CutsceneID.c_str());
    resources->StartLoading();
    // The loop spins until LoadOneResource returns false.
    while (resources->LoadOneResource()) {
    }
    resources->ClearResourceBlocksToLoad();
}

void OCutsceneModule::Tick(uint64_t tick, int32_t tickFps) {
    CutsceneLogic->RunModuleTick(tickFps);
    if (OLightningManager::G()->FrequencyInSec != 0) OLightningManager::G()->Tick(tickFps);
    OScriptSystemCutscene* scripts = OScriptSystemCutscene::G();
    scripts->GetScriptTimer().RefreshScriptTimers();
    // At 60 ticks a second, ticks 0, 60, 120 and so on raise the event.
    if (tick % static_cast<uint64_t>(tickFps) == 0) scripts->CallEventFunction(script_event::kOnEverySecond);
}

void OCutsceneModule::SetPauseDescendant(bool pause) {
    // The assert reports a missing logic; the check below still skips the call.
    O_ASSERT_NAMED(CutsceneLogic, "CutsceneLogic", __FILE__, __LINE__, "OCutsceneModule::SetPauseDescendant");
    if (CutsceneLogic) CutsceneLogic->SetPause(pause);
}

std::string OCutsceneModule::GetMapID() const { return OProfile::G()->GetProgressData()->GetSelectedMapID(); }

ILogic* OCutsceneModule::GetLogic() const { return CutsceneLogic; }

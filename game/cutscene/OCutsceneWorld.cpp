/*
 * Loads one cut-scene stage at a time and reads the timing table for all stages. Create makes an
 * empty scene and reads the timings from the module's properties. LoadStage then replaces the
 * scene and builds the stage world id from the cut-scene id and the stage number. It loads the
 * stage's transformations and entities from files under the map's cut-scene folder and calls the
 * stage-start script event. UnloadStage undoes this and clears the module's StageWorldID, the
 * shared value that says whether a stage is loaded. GetStageTimings serves the table by stage
 * number, counting from 1.
 */
#include "game/cutscene/OCutsceneWorld.h"

#include <cstdlib>

#include "engine/_include/IEngine.h"
#include "engine/core/StringTools.h"
#include "engine/core/resourcemanager/OTransformationResources.h"
#include "engine/core/xmldata/OXmlData.h"
#include "engine/main/Logger/ILogger.h"
#include "game/cutscene/OCutsceneModule.h"
#include "game/entity/OEntity.h"
#include "game/script/OScriptSystemCutscene.h"
#include "game/script/ScriptEventNames.h"

namespace {
// Stage numbers are padded to two digits, so cut-scene "intro" at stage 3 gives "intro_stage_03".
constexpr char kStageWorldIDFormat[] = "%s_stage_%02u";
// The ids that the children of the timings element must carry, in order; the first child must be
// "stage_01".
constexpr char kStageIDFormat[] = "stage_%02u";

// "cutscenes_<map id>/<stage world id><suffix>".
std::string StageFile(const std::string& stageWorldID, const char* suffix) {
    // The map id comes from the module singleton, so the folder follows whichever map the module
    // reports when the name is built.
    return "cutscenes_" + OCutsceneModule::G()->GetMapID() + "/" + stageWorldID + suffix;
}

// The format gets the stage world id as its only argument; without a cut-scene script system, no
// event is called.
void CallStageEvent(const char* format, const std::string& stageWorldID) {
    if (OScriptSystemCutscene::Exists())
        OScriptSystemCutscene::G()->CallEventFunction(String_Format(format, stageWorldID.c_str()).c_str());
}

// The line attributes are optional and quiet; the closing fade is expected.
OCutsceneWorld::sStageTimings ReadStage(OXmlDataElement stage) {
    OCutsceneWorld::sStageTimings timings;
    // Error reports are off while probing the line attributes, because the loop always reads one
    // attribute past the last line and a stage may have no lines.
    stage.SetReportErrors(false);
    // Lines are read in sequence from 01 up to the first missing or empty start, so a gap ends the
    // list: a stage with line_01 and line_03 keeps only line_01.
    for (unsigned n = 1;; ++n) {
        const std::string start = stage.GetString(String_Format("line_%02u_start", n).c_str(), "");
        if (start.empty()) break;
        // atof gives 0 for text it cannot parse, so such a line starts at the stage start.
        timings.LinesStart.push_back(static_cast<float>(std::atof(start.c_str())));
        timings.LinesFontID.emplace_back(stage.GetString(String_Format("line_%02u_font_id", n).c_str(), ""));
    }
    const auto lines = static_cast<unsigned>(timings.LinesStart.size());
    // Only the last line's end is kept; with no lines the count is 0, so "line_00_end" is looked
    // up and 0 comes back when it is absent.
    timings.LastLineEnd = stage.GetFloat(String_Format("line_%02u_end", lines).c_str(), 0.0f);
    // Reporting is back on before the fade-out start is read, so a missing stage_fade_out_start is
    // reported.
    stage.SetReportErrors(true);
    timings.StageFadeOutStart = stage.GetFloat("stage_fade_out_start", 0.0f);
    return timings;
}
}  // namespace

std::string OCutsceneWorld::StageTransformationsFile(const std::string& stageWorldID) {
    return StageFile(stageWorldID, "_transformations.xml");
}

void OCutsceneWorld::Create(ILogic* logic) {
    Logic = logic;
    Scene = gEngine->CreateScene();
    Width = kWidth;
    Height = kHeight;
    LoadStagesTimings();
}

void OCutsceneWorld::AddTransformationToAllEntities(const char* transformationID) {
    for (int32_t i = 0; i < EntityCollection.GetSize(); ++i)
        if (EntityCollection.IsValid(i)) EntityCollection[i]->AddTransformation(transformationID);
}

void OCutsceneWorld::LoadStage(int32_t stageNum) {
    // The previous stage's entities must already be gone through UnloadStage; a load never removes
    // them itself.
    O_ASSERT_NAMED(EntityCollection.GetOccupied() == 0, "EntityCollection.GetOccupied() == 0", __FILE__, __LINE__,
                   "OCutsceneWorld::LoadStage");
    // The whole scene is replaced, so nothing of the previous stage's scene is carried into the
    // new one.
    gEngine->DeleteScene(Scene);
    Scene = gEngine->CreateScene();
    OCutsceneModule* module = OCutsceneModule::G();
    // StageWorldID is set before any file is read; UnloadStage uses it to find what to unload.
    module->StageWorldID = String_Format(kStageWorldIDFormat, module->CutsceneID.c_str(), static_cast<unsigned>(stageNum));
    const std::string stage = module->StageWorldID;
    OTransformationResources::G()->Load(StageTransformationsFile(stage).c_str(), true);
    CreateEntities(StageFile(stage, ".world").c_str());
    CallStageEvent(script_event::kOnStageStart, stage);
}

// A skip can end its fade after one stage went and before the next came:
// then no stage is loaded, and nothing may be unloaded a second time.
void OCutsceneWorld::UnloadStage() {
    OCutsceneModule* module = OCutsceneModule::G();
    O_ASSERT_NAMED(!module->CutsceneID.empty(), "strlen(OCutsceneModule::G()->GetCutsceneID()) > 0", __FILE__,
                   __LINE__, "OCutsceneWorld::UnloadStage");
    const std::string stage = module->StageWorldID;
    if (stage.empty()) return;
    CallStageEvent(script_event::kOnStageStop, stage);
    OTransformationResources::G()->Unload(StageTransformationsFile(stage).c_str(), true);
    DeleteAllEntities();
    // An empty id marks that no stage is loaded, so a second call returns early.
    module->StageWorldID.clear();
}

void OCutsceneWorld::LoadStagesTimings() {
    OCutsceneModule* module = OCutsceneModule::G();
    if (!module->PropertiesData) {
        // If the panic returns, StagesTimings stays empty and every GetStageTimings call falls
        // into the out-of-range branch.
        O_PANIC("Unable to load timings data. CutsceneID: %s", module->CutsceneID.c_str());
        return;
    }
    StagesTimings = ReadStagesTimings(module->PropertiesData, module->CutsceneID);
}

std::vector<OCutsceneWorld::sStageTimings> OCutsceneWorld::ReadStagesTimings(OXmlData* properties,
                                                                             const std::string& cutsceneID) {
    std::vector<sStageTimings> result;
    const OXmlDataElement timings = properties->CaptureFirstElementByName("timings");
    properties->Release();
    O_ASSERT_NAMED(cutsceneID == timings.GetId(), "strcmp(timings.GetId(), CutsceneID) == 0", __FILE__, __LINE__,
                   "OCutsceneWorld::LoadStagesTimings");
    // Children are walked in document order, so the vector index is the stage number minus 1.
    for (OXmlDataElement stage = timings.GetFirstChildElement(); stage.GetElement();
         stage = stage.GetNextSiblingElement()) {
        // The n-th child, with n counting from 1, must be named by kStageIDFormat: the second
        // child must be "stage_02".
        const std::string expected = String_Format(kStageIDFormat, static_cast<unsigned>(result.size() + 1));
        O_ASSERT_NAMED(expected == stage.GetId(), "strcmp(stage.GetId(), stageID) == 0", __FILE__, __LINE__,
                       "OCutsceneWorld::LoadStagesTimings");
        result.push_back(ReadStage(stage));
    }
    return result;
}

const OCutsceneWorld::sStageTimings& OCutsceneWorld::GetStageTimings(int32_t stageNum) const {
    const bool inRange = stageNum > 0 && stageNum <= static_cast<int32_t>(StagesTimings.size());
    O_ASSERT_NAMED(inRange, "stageNum > 0 && stageNum <= (int32)StagesTimings.size()", __FILE__, __LINE__,
                   "OCutsceneWorld::GetStageTimings");
    if (!inRange) {
        // If the assert does not stop the program, a shared empty entry is returned, with no lines
        // and zero times, instead of indexing past the vector.
        static const sStageTimings kNone;
        return kNone;
    }
    return StagesTimings[static_cast<size_t>(stageNum - 1)];
}

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/world/OSimpleWorld.h"

class OXmlData;

// The world of a cut-scene: the entities of one stage at a time, each stage
// with its own ".world" and transformation files, and the timing table of
// every stage read once from the cut-scene's properties.
class OCutsceneWorld final : public OSimpleWorld {
public:
    struct sStageTimings {
        std::vector<std::string> LinesFontID;
        std::vector<float> LinesStart;  // seconds after the stage start
        float LastLineEnd = 0.0f;
        float StageFadeOutStart = 0.0f;
    };

    OCutsceneWorld() = default;
    ~OCutsceneWorld() override = default;

    void AddTransformationToAllEntities(const char* transformationID) override;
    // A stage's transformations come and go with the stage.
    void LoadTransformations() override {}
    void UnloadTransformations() override {}

    // An empty scene and the timing table; no stage yet.
    void Create(ILogic* logic);
    // Needs no stage loaded: a fresh scene, the stage's transformations and
    // entities, then "OnStageStart_<stage world id>".
    void LoadStage(int32_t stageNum);
    // "OnStageStop_<stage world id>", its transformations and entities go.
    // Without a loaded stage there is nothing to unload.
    void UnloadStage();
    // From the "timings" element of the module's properties; fatal when the
    // properties are missing or the ids are out of sequence.
    void LoadStagesTimings();
    // stageNum counts from 1; out of range is fatal.
    const sStageTimings& GetStageTimings(int32_t stageNum) const;
    // "cutscenes_<map id>/<stage world id>_transformations.xml".
    static std::string StageTransformationsFile(const std::string& stageWorldID);
    // Reads the table from a properties document for the cut-scene id.
    static std::vector<sStageTimings> ReadStagesTimings(OXmlData* properties, const std::string& cutsceneID);

    std::vector<sStageTimings> StagesTimings;
};

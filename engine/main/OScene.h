#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/_include/IScene.h"
#include "engine/core/OCollection.h"
#include "engine/core/OVector2.h"
#include "engine/core/sColor.h"

class IImage;

// The models one view draws, in ten collections drawn in increasing id, each
// in its own depth order (layer, then y, then x, then slot), and groups of
// coloured debug lines drawn over them. A collection is sorted only when one
// of its models moved or changed layer since it was last drawn.
class OScene : public IScene {
public:
    struct sLine {
        float X1, Y1, X2, Y2;  // scene coordinates
        sColor Color;
    };
    struct sLineGroupData {
        std::vector<sLine> Lines;
        bool Visible = true;
    };

    OScene();
    // The creator deletes every model first; a model left ends the program.
    ~OScene() override;
    OScene(const OScene&) = delete;
    OScene& operator=(const OScene&) = delete;

    IModel* CreateModel(OIdx modelProtoIdx, int32_t modelCollectionID) override;
    void DeleteModel(IModel*& model) override;
    void OnModelRenderParametersChanged(int32_t modelCollectionID) override;
    // The first call, whatever its value, makes the picture lines draw on.
    void EnableLineGroupsRender(bool enable) override;
    void EnableModelCollectionRender(int32_t modelCollectionID, bool enable) override;
    OIdx CreateLineGroup() override;
    void DeleteLineGroup(OIdx idx) override;
    void ClearLineGroup(OIdx idx) override;
    void SetLineGroupVisible(OIdx idx, bool visible) override;
    bool IsLineGroupVisible(OIdx idx) override;
    // A cross of two lines of length 10.
    void AddPoint(OIdx idx, float x, float y, float r, float g, float b, float a) override;
    void AddLine(OIdx idx, float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    // An octagon from the circle's leftmost point, sides of an eighth of the
    // circumference.
    void AddCircle(OIdx idx, float x, float y, float radius, float r, float g, float b, float a) override;
    void AddRect(OIdx idx, float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    // An arrow of length 10 with a head of two lines of length 5.
    void AddDir(OIdx idx, float x, float y, float angle, float r, float g, float b, float a) override;

    // Draws every shown collection, then the line groups, each at its scene
    // position plus drawPos.
    void Render(const OVector2& drawPos);

    // An id outside 1 to 10 warns and gives collection 1.
    OCollection<IModel*>& GetModelCollection(int32_t modelCollectionID);
    std::vector<IModel*>& GetOrderedModels(int32_t modelCollectionID);

    // Drawing order: layer, then y, then x (positions within 0.000001 count
    // as equal), then the collection slot.
    static bool CompareModels(const IModel* a, const IModel* b);

    static constexpr int32_t kModelCollectionCount = MODEL_COLLECTION_INVALID_MAX - 1;

    // Indexed by collection id; entry 0 is never read.
    bool ModelCollectionRenderEnabled[MODEL_COLLECTION_INVALID_MAX];
    // Indexed by collection id - 1. The collections own the models; the
    // ordered lists hold the same models in drawing order.
    OCollection<IModel*> ModelCollections[kModelCollectionCount];
    std::vector<IModel*> OrderedModels[kModelCollectionCount];
    bool NeedsSort[kModelCollectionCount] = {};
    IImage* DrawingImage = nullptr;
    OCollection<std::unique_ptr<sLineGroupData>> LineGroupCollection;
    bool LineGroupsRenderEnabled = false;

private:
    void RenderLineGroups(const OVector2& drawPos);
    // The group of an occupied slot; null (after the warning naming the
    // operation) when the slot is not occupied.
    sLineGroupData* FindLineGroup(OIdx idx, const char* operation);
    void AppendLine(sLineGroupData& group, float x1, float y1, float x2, float y2, float r, float g, float b,
                    float a);
    void SortModels(std::vector<IModel*>& models);

    // Merge space of the sort, kept so that drawing allocates nothing once
    // it has grown to the largest collection.
    std::vector<IModel*> SortScratch;
};

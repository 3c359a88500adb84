/*
 * Declares the model instance and its element records. The base record sModelElement gives every
 * operation a neutral answer. Each kind derives from it, owns one part through a unique_ptr and
 * overrides only the operations its part supports, so OModel can forward any call to any slot.
 * OModel keeps the records in a collection indexed like the prototype's elements, together with
 * the pivot and the root index used by the subtree operations. A model's save is its records'
 * saves in slot order, so each record's SaveGamePlay and LoadGamePlay must mirror each other.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/_include/IModel.h"
#include "engine/core/OCollection.h"
#include "engine/core/modelparts/sPartEffect.h"
#include "engine/main/OModelProto.h"

class IScene;
class OEffect;
class OMap;
class ONode;
class OPixelMap;
class OSprite;
class OSpriteAnimation;
class OSpriteEx;

// One placed instance of a model prototype: an element record per prototype
// element, at the same index, each owning the part instance of its kind.
// Parts keep their own positions (the model hands its position to all of
// them); drawing hands them the scene offset minus the pivot, so the pivot
// lands on the model position.
class OModel : public IModel {
public:
    using sPartEffect = ::sPartEffect;

    // The base record, used as it is for the root and dummies: every
    // operation does nothing or answers its neutral value, so an operation
    // that does not fit an element's kind is harmless.
    struct sModelElement {
        // Records are held only by pointer in the model's collection; copying is deleted so two
        // records can never share one part.
        sModelElement() = default;
        virtual ~sModelElement() = default;
        sModelElement(const sModelElement&) = delete;
        sModelElement& operator=(const sModelElement&) = delete;

        virtual void Tick(uint64_t tickCount, int32_t ticksPerSecond) {}
        virtual void Render(const OVector2& offset) {}
        virtual void SetPos(float x, float y) {}
        virtual void SetPivot(float x, float y) {}
        // Neutral answers: "finished" is true, so a wait on a part with no animation or effect
        // ends at once, and sizes are zero.
        virtual bool IsAnimationFinished() { return true; }
        virtual void PlayAnimation(float startFrame) {}
        virtual void PauseAnimation() {}
        virtual float GetAnimationActualFrame() { return 0.0f; }
        virtual void SetPlaybackSpeedMultiplier(float multiplier) {}
        virtual void StepAnimation(float frames) {}
        virtual void ResetAnimation(float frame) {}
        virtual OVector2 GetNodePos() { return OVector2(); }
        virtual void CalculateGridIndices(OVector2 position, bool useCorners, int32_t columns, int32_t rows,
                                          int32_t cellWidth, int32_t cellHeight) {}
        // Returns a reference, so each override must return storage that outlives the call.
        virtual const std::vector<int32_t>& GetGridIndices();
        virtual void SetIndicatorPercent(float percent) {}
        virtual void SetEffect(const sPartEffect& effect) {}
        virtual void TickTransformations(uint64_t tickCount) {}
        virtual void SetTransformation(const char* transformationID, uint64_t tickCount) {}
        virtual void AddTransformation(const char* transformationID, uint64_t tickCount) {}
        virtual void RemoveTransformation(const char* transformationID) {}
        virtual void SetBlitExParameters(const IImage::sBlitExParameters& parameters) {}
        virtual void ClearBlitExParameters() {}
        virtual void PlayEffect() {}
        virtual void StopEffect() {}
        virtual void RestartEffect() {}
        virtual bool IsEffectFinished() { return true; }
        virtual bool IsPosInside(const OVector2& position) { return false; }
        virtual OVector2 GetRandomPosInside() { return OVector2(); }
        virtual float GetWidth() { return 0.0f; }
        virtual float GetHeight() { return 0.0f; }
        virtual void PlayVideo() {}
        virtual void StopVideo() {}
        virtual void PauseVideo() {}
        virtual void ContinueVideo() {}
        virtual bool IsVideoFinished() { return true; }
        virtual void SetImageLoaded(bool loaded) {}
        // The kinds write their part's state first; Active is always last.
        virtual void SaveGamePlay(OGameSaver& saver);
        virtual void LoadGamePlay(OGameSaver& saver);

        bool Active = false;  // only active elements draw
    };

    // A plain sprite: it draws, moves, and takes effects, transformations and blit parameters. It
    // has no animation control and no hit test.
    struct sSpriteData : sModelElement {
        explicit sSpriteData(OSprite* sprite);
        ~sSpriteData() override;

        void Tick(uint64_t tickCount, int32_t ticksPerSecond) override;
        void Render(const OVector2& offset) override;
        void SetPos(float x, float y) override;
        void SetPivot(float x, float y) override;
        void SetEffect(const sPartEffect& effect) override;
        void TickTransformations(uint64_t tickCount) override;
        void SetTransformation(const char* transformationID, uint64_t tickCount) override;
        void AddTransformation(const char* transformationID, uint64_t tickCount) override;
        void RemoveTransformation(const char* transformationID) override;
        void SetBlitExParameters(const IImage::sBlitExParameters& parameters) override;
        void ClearBlitExParameters() override;
        float GetWidth() override;
        float GetHeight() override;
        void SetImageLoaded(bool loaded) override;
        void SaveGamePlay(OGameSaver& saver) override;
        void LoadGamePlay(OGameSaver& saver) override;

        // The record owns the sprite and deletes it with itself.
        std::unique_ptr<OSprite> Sprite;
    };

    // Its sprite is an OSpriteEx; the indicator state is saved before it.
    struct sSpriteExData : sSpriteData {
        // Adds the indicator percent to the sprite record.
        explicit sSpriteExData(OSpriteEx* sprite);

        void SetIndicatorPercent(float percent) override;
        void SaveGamePlay(OGameSaver& saver) override;
        void LoadGamePlay(OGameSaver& saver) override;

        OSpriteEx* GetSpriteEx() const;
    };

    // The fullest kind: besides drawing and moving, it answers every animation control and the
    // indicator percent.
    struct sAnimationData : sModelElement {
        explicit sAnimationData(OSpriteAnimation* animation);
        ~sAnimationData() override;

        void Tick(uint64_t tickCount, int32_t ticksPerSecond) override;
        void Render(const OVector2& offset) override;
        void SetPos(float x, float y) override;
        void SetPivot(float x, float y) override;
        bool IsAnimationFinished() override;
        void PlayAnimation(float startFrame) override;
        void PauseAnimation() override;
        float GetAnimationActualFrame() override;
        void SetPlaybackSpeedMultiplier(float multiplier) override;
        void StepAnimation(float frames) override;
        void ResetAnimation(float frame) override;
        void SetIndicatorPercent(float percent) override;
        void SetEffect(const sPartEffect& effect) override;
        void TickTransformations(uint64_t tickCount) override;
        void SetTransformation(const char* transformationID, uint64_t tickCount) override;
        void AddTransformation(const char* transformationID, uint64_t tickCount) override;
        void RemoveTransformation(const char* transformationID) override;
        void SetBlitExParameters(const IImage::sBlitExParameters& parameters) override;
        void ClearBlitExParameters() override;
        float GetWidth() override;
        float GetHeight() override;
        void SetImageLoaded(bool loaded) override;
        void SaveGamePlay(OGameSaver& saver) override;
        void LoadGamePlay(OGameSaver& saver) override;

        std::unique_ptr<OSpriteAnimation> Animation;
    };

    // A position marker that moves with the model and reports its position. The constructor reads
    // it for the pivot, and GetNodePosRelative reads it for callers; it never draws.
    struct sNodeData : sModelElement {
        explicit sNodeData(ONode* node);
        ~sNodeData() override;

        void SetPos(float x, float y) override;
        OVector2 GetNodePos() override;
        void SaveGamePlay(OGameSaver& saver) override;
        void LoadGamePlay(OGameSaver& saver) override;

        std::unique_ptr<ONode> Node;
    };

    // Grid lookups only. Render and SetPos are the base ones, so a map neither draws nor follows
    // model moves.
    struct sMapData : sModelElement {
        explicit sMapData(OMap* map);
        ~sMapData() override;

        void CalculateGridIndices(OVector2 position, bool useCorners, int32_t columns, int32_t rows, int32_t cellWidth,
                                  int32_t cellHeight) override;
        const std::vector<int32_t>& GetGridIndices() override;

        std::unique_ptr<OMap> Map;
    };

    // Answers the hit tests IsPosInside and GetRandomPosInside, as well as size and grid queries,
    // from its pixel map.
    struct sPixelMapData : sModelElement {
        explicit sPixelMapData(OPixelMap* pixelMap);
        ~sPixelMapData() override;

        void SetPos(float x, float y) override;
        void CalculateGridIndices(OVector2 position, bool useCorners, int32_t columns, int32_t rows, int32_t cellWidth,
                                  int32_t cellHeight) override;
        const std::vector<int32_t>& GetGridIndices() override;
        bool IsPosInside(const OVector2& position) override;
        OVector2 GetRandomPosInside() override;
        float GetWidth() override;
        float GetHeight() override;
        void SetImageLoaded(bool loaded) override;
        void SaveGamePlay(OGameSaver& saver) override;
        void LoadGamePlay(OGameSaver& saver) override;

        std::unique_ptr<OPixelMap> PixelMap;
    };

    // The only kind that answers the effect controls and IsEffectFinished.
    struct sEffectData : sModelElement {
        explicit sEffectData(OEffect* effect);
        ~sEffectData() override;

        void Tick(uint64_t tickCount, int32_t ticksPerSecond) override;
        // Draws the running effect, if any.
        void Render(const OVector2& offset) override;
        void SetPos(float x, float y) override;
        void SetPlaybackSpeedMultiplier(float multiplier) override;
        void TickTransformations(uint64_t tickCount) override;
        void SetTransformation(const char* transformationID, uint64_t tickCount) override;
        void AddTransformation(const char* transformationID, uint64_t tickCount) override;
        void RemoveTransformation(const char* transformationID) override;
        void PlayEffect() override;
        void StopEffect() override;
        void RestartEffect() override;
        bool IsEffectFinished() override;
        void SaveGamePlay(OGameSaver& saver) override;
        void LoadGamePlay(OGameSaver& saver) override;

        std::unique_ptr<OEffect> Effect;
    };

    // The record of a prototype element's kind with its part; null (after
    // the warning) for a kind models do not know.
    static sModelElement* CreateElement(const OModelProto::sModelProtoElement& protoElement);

    // proto and scene must be non-null; the two index values are passed on to IModel.
    OModel(OModelProto* proto, IScene* scene, int32_t modelCollectionID, int32_t index);
    // Drops the prototype reference and deletes each record together with its part.
    ~OModel() override;

    void SetPos(float x, float y) override;
    void SetLayer(int32_t layer) override;
    void Tick(uint64_t tickCount, int32_t ticksPerSecond) override;
    // Some idx operations act on a single element and need a real slot: IsActive, animation,
    // effect and video control, hit tests and sizes. The subtree operations (SetActive, speed,
    // indicator, effect, transformations, blit parameters) also accept -2 for the root.
    void SetActive(int32_t idx, bool active) override;
    bool IsActive(int32_t idx) override;
    OIdx GetFirstActiveIdx() override;
    void PlayAnimation(int32_t idx, float startFrame) override;
    void PauseAnimation(int32_t idx) override;
    float GetAnimationActualFrame(int32_t idx) override;
    bool IsAnimationFinished(int32_t idx) override;
    void SetPlaybackSpeedMultiplier(int32_t idx, float multiplier) override;
    void StepAnimation(int32_t idx, float frames) override;
    void ResetAnimation(int32_t idx, float frame) override;
    OVector2 GetNodePosRelative(int32_t idx) override;
    OVector2 GetPivot() override { return Pivot; }
    void CalculateGridIndices(int32_t idx, OVector2 position, bool useCorners, int32_t columns, int32_t rows,
                              int32_t cellWidth, int32_t cellHeight) override;
    const std::vector<int32_t>& GetGridIndices(int32_t idx) override;
    void SetIndicatorPercent(int32_t idx, float percent) override;
    void SetEffect(int32_t idx, const sPartEffect& effect) override;
    void TickTransformations(uint64_t tickCount) override;
    void SetTransformation(int32_t idx, const char* transformationID, uint64_t tickCount) override;
    void AddTransformation(int32_t idx, const char* transformationID, uint64_t tickCount) override;
    void RemoveTransformation(int32_t idx, const char* transformationID) override;
    void SetBlitExParameters(int32_t idx, const IImage::sBlitExParameters& parameters) override;
    void ClearBlitExParameters(int32_t idx) override;
    void PlayEffect(int32_t idx) override;
    void StopEffect(int32_t idx) override;
    void RestartEffect(int32_t idx) override;
    bool IsEffectFinished(int32_t idx) override;
    void PlayVideo(int32_t idx) override;
    void StopVideo(int32_t idx) override;
    void PauseVideo(int32_t idx) override;
    void ContinueVideo(int32_t idx) override;
    bool IsVideoFinished(int32_t idx) override;
    bool IsPosInside(int32_t idx, const OVector2& position) override;
    OVector2 GetRandomPosInside(int32_t idx) override;
    float GetWidth(int32_t idx) override;
    float GetHeight(int32_t idx) override;
    void SetImagesLoaded(bool loaded) override;
    void SaveGamePlay(OGameSaver& saver) override;
    // Throws a const char* message when the saved element counts differ from this model's.
    void LoadGamePlay(OGameSaver& saver) override;
    // Only active records draw.
    void Render(OVector2 offset) override;

    // The prototype lives at least as long as the model, since the model holds a reference to it.
    OModelProto* GetProto() const { return Proto; }
    const OCollection<sModelElement*>& GetModelElementCollection() const { return ModelElementCollection; }

private:
    // The element at idx; the program ends when idx is none of them.
    sModelElement& Element(int32_t idx);
    // -2 names the root for the operations on a subtree.
    int32_t SubtreeIdx(int32_t idx) const { return idx == kRootAlias ? RootIdx : idx; }
    // The element, then its children oldest first, depth first.
    template <typename Action>
    void ForSubtree(int32_t idx, const Action& action);
    template <typename Action>
    void ForEachElement(const Action& action);

    // The value callers pass to mean the root; SubtreeIdx maps it to RootIdx.
    static constexpr int32_t kRootAlias = -2;

    // Told of every position or layer change, identified by ModelCollectionID.
    IScene* Scene;
    // Reference counted: the reference is taken in the constructor and released in the destructor.
    OModelProto* Proto;
    OCollection<sModelElement*> ModelElementCollection;  // owns the records
    // Index of the prototype's "root" element, where SetImagesLoaded and every -2 subtree
    // operation start.
    int32_t RootIdx;
    // Node position of the prototype's "pivot" element, or the default vector when there is none.
    // It is subtracted when drawing and in the relative position queries.
    OVector2 Pivot;
};

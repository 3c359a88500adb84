#pragma once

#include <cstdint>
#include <memory>

#include "engine/_include/IImage.h"
#include "engine/core/OTransformationManager.h"
#include "engine/core/OVector2.h"
#include "engine/core/modelparts/OSpriteProto.h"
#include "engine/core/modelparts/sPartEffect.h"

class OGameSaver;

// One drawn instance of a sprite proto inside a model: its own position,
// fade effect, optional extended blit parameters and optional running
// transformations. Models, animations and texts draw it through Render and
// RenderGrid.
class OSprite {
public:
    using sGridCoord = OSpriteProto::sGridCoord;

    explicit OSprite(OSpriteProto* proto);
    virtual ~OSprite();
    OSprite(const OSprite&) = delete;
    OSprite& operator=(const OSprite&) = delete;

    virtual void RenderBlit(const OVector2& position);
    // Nothing when the parameters' Alpha is 0.
    virtual void RenderBlitEx(const OVector2& position, const IImage::sBlitExParameters& parameters);
    virtual void RenderBlitGrid(const OVector2& position, const sGridCoord& coord, const int32_t& numFrames,
                                const int32_t& numColumns, const int32_t& columnGap, const int32_t& rowGap);
    virtual void RenderBlitExGrid(const OVector2& position, const sGridCoord& coord, const int32_t& numFrames,
                                  const int32_t& numColumns, const int32_t& columnGap, const int32_t& rowGap,
                                  const IImage::sBlitExParameters& parameters);

    // Advances the fade and the transformations.
    void Tick(uint64_t tickCount);
    void Render(const OVector2& position);
    void RenderGrid(const OVector2& position, const sGridCoord& coord, int32_t numFrames, int32_t numColumns,
                    int32_t columnGap, int32_t rowGap);

    // A null id leaves the sprite without transformations.
    void SetTransformation(const char* transformationID);
    void AddTransformation(const char* transformationID);
    void RemoveTransformation(const char* transformationID);
    void SetBlitExParameters(const IImage::sBlitExParameters& parameters);
    void ClearBlitExParameters() { BlitExParameters.reset(); }
    // Ignored while a transformation places the sprite by direct values.
    void SetPos(const OVector2& pos);
    void SetPivot(const OVector2& pivot) { Pivot = pivot; }
    void SetEffect(const sPartEffect& effect) { Effect = effect; }

    // No section marker: the owner writes its own.
    void SaveGamePlay(OGameSaver& saver) const;
    void LoadGamePlay(OGameSaver& saver);

    OSpriteProto* GetProto() const { return Proto; }
    OTransformationManager* GetTransformations() const { return Transformations.get(); }
    const IImage::sBlitExParameters* GetBlitExParameters() const { return BlitExParameters.get(); }

    OVector2 Pos;    // relative to the model; transformations move it
    OVector2 Pivot;  // the model's pivot
    sPartEffect Effect;

protected:
    OSpriteProto* Proto;

private:
    struct sGrid;  // the grid values of RenderGrid

    // Through the transformations and the own parameters, without the fade.
    void DrawPlainly(const OVector2& position, const sGrid* grid);
    void DrawFading(const OVector2& position, const sGrid* grid);
    void DrawBlit(const OVector2& position, const sGrid* grid);
    void DrawBlitEx(const OVector2& position, const IImage::sBlitExParameters& parameters, const sGrid* grid);
    void Draw(const OVector2& position, const sGrid* grid);
    void UpdateTransformationRect();

    std::unique_ptr<IImage::sBlitExParameters> BlitExParameters;
    std::unique_ptr<OTransformationManager> Transformations;
};

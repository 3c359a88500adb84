#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/_include/IImage.h"
#include "engine/core/OVector2.h"
#include "engine/core/sColor.h"

class OGameSaver;
class OSprite;
class OSpriteAnimation;
class OTextProto;

// One drawn text inside a model: its own position, text, colour and opacity,
// or, for a localized image, its own sprite or animation. Holds a reference
// on its proto for its whole life.
class OText {
public:
    explicit OText(OTextProto* proto);
    virtual ~OText();
    OText(const OText&) = delete;
    OText& operator=(const OText&) = delete;

    void Tick(uint64_t tickCount, uint32_t ticksPerSecond);
    void Render(const OVector2& modelPos);
    // The point is where the alignment puts the text: a centred text is
    // moved left by half its width, and so on.
    void SetPos(float x, float y);
    // Type 0 the literal, type 1 a message id; a localized image only warns.
    void SetText(const char* text);
    void SetAlpha(float alpha);

    // No section marker at the start: the model writes its own.
    void SaveGamePlay(OGameSaver& saver) const;
    // Throws when the save holds a sprite or animation that the proto lacks.
    void LoadGamePlay(OGameSaver& saver);

    OTextProto* GetProto() const { return Proto; }

    std::unique_ptr<OSprite> Sprite;
    std::unique_ptr<OSpriteAnimation> SpriteAnimation;
    std::unique_ptr<IImage::sBlitExParameters> BlitExParameters;
    int32_t Align = 0;
    OVector2 Pos;  // relative to the model
    OVector2 SecondVector;  // kept only for the save layout
    std::string Text;
    std::string MessageID;
    sColor Color{1.0f, 1.0f, 1.0f, 1.0f};
    float Alpha = 1.0f;
    int32_t Width = 0;
    int32_t Height = 0;

private:
    void UpdateSize();
    void LoadImageParts(OGameSaver& saver);

    OTextProto* Proto;
};

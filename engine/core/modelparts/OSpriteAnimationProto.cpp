/*
 * Reads one "animation" element into this shared description. Create reads the "parameters" child
 * first, then the grid layout when the frames come from a grid image, and then each child of
 * "frames_data" into the owned sprite and sprite_ex proto lists. It panics when no usable frame is
 * left. NumFrames comes from the frame lists for independent sprites, or from the grid keys for a
 * grid image. CreateAnimation builds playing instances that point back to this proto.
 */
#include "engine/core/modelparts/OSpriteAnimationProto.h"

#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/modelparts/OSpriteAnimation.h"
#include "engine/core/modelparts/OSpriteExProto.h"
#include "engine/core/modelparts/OSpriteProto.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/main/Logger/ILogger.h"

namespace {

// A word's index in each list is the value of the matching constant in the header, so
// "forward_then_backward" at index 2 gives FRAME_ORDER_FORWARD_THEN_BACKWARD; the lists must keep
// that order.
constexpr const char* kFrameOrderWords[] = {"forward", "backward", "forward_then_backward", "backward_then_forward"};
constexpr const char* kFrameBlendWords[] = {"no_blend", "out_then_in", "out_while_in"};
constexpr const char* kFramesDataWords[] = {"independent_sprites", "grid_sprite"};

// The index of the key's word in the list; 0 and the warning (formatted
// with the file and the animation id) for any other word.
template <size_t N>
int32_t LoadWord(const OXmlDataElement& parameters, const OXmlDataElement& animationElement, const char* key,
                 const char* const (&words)[N], const char* warning) {
    // The match is exact and case-sensitive, so "Forward" takes the warning path and gives 0.
    const char* value = parameters.GetString(key, "");
    for (size_t i = 0; i < N; ++i)
        if (std::strcmp(value, words[i]) == 0) return static_cast<int32_t>(i);
    // The id is read from a copy with error reporting turned off, so an element without an id only
    // prints the empty default in the warning.
    OXmlDataElement quiet = animationElement;
    quiet.SetReportErrors(false);
    O_WARNING(warning, animationElement.GetFileName().c_str(), quiet.GetString("id", ""));
    return 0;
}

}  // namespace

// Each pointer in both lists was allocated in LoadFrames and is deleted only here.
OSpriteAnimationProto::~OSpriteAnimationProto() {
    for (OSpriteProto* proto : SpriteProtos) delete proto;
    for (OSpriteExProto* proto : SpriteExProtos) delete proto;
}

int32_t OSpriteAnimationProto::LoadFrameOrder(const OXmlDataElement& parameters,
                                              const OXmlDataElement& animationElement) const {
    return LoadWord(parameters, animationElement, "frame_order", kFrameOrderWords,
                    "Unknown 'frame_order' string in file: %s, Animation ID: %s");
}

int32_t OSpriteAnimationProto::LoadFrameBlendStyle(const OXmlDataElement& parameters,
                                                   const OXmlDataElement& animationElement) const {
    return LoadWord(parameters, animationElement, "frame_blend_style", kFrameBlendWords,
                    "Unknown 'frame_blend_style' string in file: %s, Animation ID: %s");
}

int32_t OSpriteAnimationProto::LoadFramesDataStyle(const OXmlDataElement& parameters,
                                                   const OXmlDataElement& animationElement) const {
    return LoadWord(parameters, animationElement, "frames_data_style", kFramesDataWords,
                    "Unknown 'frames_data_style' string in file: %s, Animation ID: %s");
}

void OSpriteAnimationProto::Create(const OXmlDataElement& animationElement) {
    OXmlDataElement quiet = animationElement;
    quiet.SetReportErrors(false);
    const std::string id = quiet.GetString("id", "");
    const char* file = animationElement.GetFileName().c_str();
    O_LOG(3, "Loading Animation, ID: %s, File: %s", id.c_str(), file);

    // The parameters must be read before anything else, because FramesDataStyle decides whether
    // LoadGrid runs, and LoadGrid is what sets NumFrames for a grid.
    const OXmlDataElement parameters = animationElement.GetFirstChildElement("parameters");
    LoadParameters(parameters, animationElement);
    if (FramesDataStyle == FRAMES_DATA_GRID_SPRITE) LoadGrid(parameters, animationElement);
    LoadFrames(animationElement);

    // The data always give frames; without any, nothing could be drawn.
    if (SpriteProtos.empty() && SpriteExProtos.empty())
        O_PANIC("No frames - Animation, ID: %s, File: %s", id.c_str(), file);
    // With independent sprites there is one frame per kept element, and the sprite_ex list wins
    // when both kinds are present: 3 sprites and 2 sprite_ex give NumFrames 2.
    if (FramesDataStyle == FRAMES_DATA_INDEPENDENT_SPRITES) {
        NumFrames = static_cast<int32_t>(SpriteExProtos.empty() ? SpriteProtos.size() : SpriteExProtos.size());
    } else if (FramesDataStyle == FRAMES_DATA_GRID_SPRITE) {
        // A grid takes all its frames from one image; NumFrames was already set in LoadGrid.
        if (!SpriteExProtos.empty())
            O_ASSERT(SpriteExProtos.size() == 1);
        else
            O_ASSERT(SpriteProtos.size() == 1);
    }
}

void OSpriteAnimationProto::LoadParameters(const OXmlDataElement& parameters, const OXmlDataElement& animationElement) {
    // A non-finite value such as NaN also fails the check and is stored as 0.
    Fps = parameters.GetFloat("fps", 0.0f);
    // A rate of 0 or less, or none at all, leaves the animation standing.
    if (!std::isfinite(Fps) || Fps <= 0.0f) {
        OXmlDataElement quiet = animationElement;
        quiet.SetReportErrors(false);
        O_WARNING("Invalid 'fps' value in file: %s, Animation ID: %s", animationElement.GetFileName().c_str(),
                  quiet.GetString("id", ""));
        Fps = 0.0f;
    }
    FrameOrder = LoadFrameOrder(parameters, animationElement);
    AutoPlay = parameters.GetBool("autoplay", false);
    AutoPlayRandomStartFrame = parameters.GetBool("autoplay_random_start_frame", false);
    Loop = parameters.GetBool("loop", false);
    FrameBlendStyle = LoadFrameBlendStyle(parameters, animationElement);
    // FrameBlendStyle and FrameBlendSpeed are only stored here; nothing in these files reads them.
    FrameBlendSpeed = parameters.GetFloat("frame_blend_speed", 0.0f);
    FramesDataStyle = LoadFramesDataStyle(parameters, animationElement);
}

void OSpriteAnimationProto::LoadGrid(const OXmlDataElement& parameters, const OXmlDataElement& animationElement) {
    OXmlDataElement quietAnimation = animationElement;
    quietAnimation.SetReportErrors(false);
    const char* id = quietAnimation.GetString("id", "");
    const char* file = animationElement.GetFileName().c_str();
    OXmlDataElement optional = parameters;
    optional.SetReportErrors(false);

    // grid_num_frames is read with error reporting on, because a grid needs it; the other grid
    // keys are read from the quiet copy and may be absent.
    GridNumFrames = parameters.GetInt32("grid_num_frames", 0);
    const int32_t animNumFrames = optional.GetInt32("grid_anim_num_frames", 0);
    GridFirstFrameOffset = optional.GetInt32("grid_first_frame_offset", 0);
    // The animated run must fit inside the grid: with 10 cells, 6 animated frames and an offset of
    // 5 make 11 and panic, while an offset of 4 passes.
    if (GridNumFrames < animNumFrames + GridFirstFrameOffset)
        O_PANIC("GridAnimNumFrames + GridFirstFrameOffset > GridNumFrames, Animation, ID: %s, File: %s", id, file);
    // If grid_anim_num_frames is 0 or absent, every cell of the grid is a frame.
    NumFrames = animNumFrames != 0 ? animNumFrames : GridNumFrames;
    GridNumColumns = parameters.GetInt32("grid_num_columns", 0);
    // Every cell position is divided by the column count.
    if (GridNumColumns < 1) O_PANIC("GridNumColumns < 1, Animation, ID: %s, File: %s", id, file);

    // The data spell these keys this way.
    const int32_t cellsGap = optional.GetInt32("grid_gap_beetween_cells_in_pixel", 0);
    const int32_t columnGap = optional.GetInt32("grid_gap_beetween_columns_in_pixel", 0);
    const int32_t rowGap = optional.GetInt32("grid_gap_beetween_rows_in_pixel", 0);
    // A positive shared gap overrides both separate gaps: a cells gap of 2 with a column gap of 5
    // gives 2 for both. A gap of 0 or less falls back to the separate values.
    GridGapBetweenColumns = cellsGap >= 1 ? cellsGap : columnGap;
    GridGapBetweenRows = cellsGap >= 1 ? cellsGap : rowGap;
}

void OSpriteAnimationProto::LoadFrames(const OXmlDataElement& animationElement) {
    OXmlDataElement quietAnimation = animationElement;
    quietAnimation.SetReportErrors(false);
    const OXmlDataElement framesData = animationElement.GetFirstChildElement("frames_data");
    // The loop walks every child element in document order and stops when GetElement reports none.
    for (OXmlDataElement frame = framesData.GetFirstChildElement(); frame.GetElement();
         frame = frame.GetNextSiblingElement()) {
        const std::string name = frame.GetElementName();
        if (name == "sprite") {
            auto* proto = new OSpriteProto();
            proto->Create(frame, nullptr);
            // A frame whose image index is not valid is dropped without a warning, so it is not
            // counted in NumFrames.
            if (proto->ImageIdx.IsValid())
                SpriteProtos.push_back(proto);
            else
                delete proto;
        } else if (name == "sprite_ex") {
            auto* proto = new OSpriteExProto();
            proto->Create(frame, nullptr);
            if (proto->ImageIdx.IsValid())
                SpriteExProtos.push_back(proto);
            else
                delete proto;
        } else {
            // Only "sprite" and "sprite_ex" may appear under frames_data; any other child stops
            // loading.
            O_PANIC("Invalid Sprite Element Name - Animation, ID: %s, File: %s", quietAnimation.GetString("id", ""),
                    animationElement.GetFileName().c_str());
        }
    }
}

// The instance is allocated with new and returned to the caller, and it keeps a raw pointer to
// this proto.
OSpriteAnimation* OSpriteAnimationProto::CreateAnimation() { return new OSpriteAnimation(this); }

/*
 * Plays a frame animation made either of one sprite per frame or of one sheet cut into grid cells.
 * ActualFrame is a fractional position that each Tick advances by fps over ticks per second.
 * StepAnimation moves at most one frame and handles each order's ends, turns and loops. Larger
 * steps go first through AdvanceWholeFrames, which jumps between events so that a tick's cost does
 * not grow with the rate. Render shows the sprite or cell for the current frame, and the setters
 * forward to every frame sprite.
 */
#include "engine/core/modelparts/OSpriteAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/OGameSaver.h"
#include "engine/core/Random.h"
#include "engine/core/modelparts/OSprite.h"
#include "engine/core/modelparts/OSpriteAnimationProto.h"
#include "engine/core/modelparts/OSpriteEx.h"
#include "engine/core/modelparts/OSpriteExProto.h"
#include "engine/core/modelparts/OSpriteProto.h"
#include "engine/main/Logger/ILogger.h"

namespace {

using int32 = int32_t;
using Proto = OSpriteAnimationProto;

// Keeps a downward run inside the last whole frame.
constexpr float kLastFrameFraction = 0.999f;
// Any rate above this many frames per tick lands on an arbitrary frame of a
// looping animation and on the end of the others; the bound keeps the
// arithmetic finite.
constexpr double kMaxFramesPerTick = 1e15;

// Thrown as a plain C string when a save holds a different number of frame sprites than this proto
// builds.
constexpr const char* kFrameSizeMismatch =
    "OSpriteAnimation::LoadGamePlay - OSpriteAnimation: sizeSprites != Sprites.size()";

void PanicBackwardThenForward() { O_PANIC("FRAME_ORDER_BACKWARD_THEN_FORWARD - not implemented yet!"); }

void PanicIllegalFrameOrder() { O_PANIC("Illegal FrameOrder"); }

}  // namespace

OSpriteAnimation::OSpriteAnimation(OSpriteAnimationProto* proto) : Proto(proto) {
    Proto->AddRef();
    if (!Proto->SpriteExProtos.empty()) {
        // Extended frame sprites take precedence; the plain list is used only when there are none.
        for (OSpriteExProto* frame : Proto->SpriteExProtos) Sprites.push_back(frame->CreateSpriteEx());
    } else {
        for (OSpriteProto* frame : Proto->SpriteProtos) Sprites.push_back(frame->CreateSprite());
    }

    // Independent frames must match the sprite count exactly; a grid needs only one frame or more.
    MaxFrameIdx = Proto->NumFrames - 1;
    if (Proto->FramesDataStyle == Proto::FRAMES_DATA_INDEPENDENT_SPRITES)
        O_ASSERT(MaxFrameIdx >= 0 && MaxFrameIdx == int32(Sprites.size() - 1));
    else if (Proto->FramesDataStyle == Proto::FRAMES_DATA_GRID_SPRITE)
        O_ASSERT(MaxFrameIdx >= 0);
    else
        O_PANIC("Unknown Proto->FramesDataStyle");

    // The first reset sets a valid position and phase; autoplay then resets again to its start and
    // plays.
    ResetAnimation(0.0f);
    Speed = Proto->Fps;
    if (Proto->AutoPlay) {
        ResetAnimation(AutoPlayStart());
        Playing = true;
    }
}

OSpriteAnimation::~OSpriteAnimation() {
    for (OSprite* sprite : Sprites) delete sprite;
    Proto->Release();
}

// Draws a random autoplay start from one cycle's positions; e.g. forward-then-backward with
// MaxFrameIdx 3 draws from 0 to 5, and ResetAnimation folds 4 and 5 onto the way back.
float OSpriteAnimation::AutoPlayStart() {
    if (!Proto->AutoPlayRandomStartFrame) return 0.0f;
    int32_t n = 0;
    switch (Proto->FrameOrder) {
        case Proto::FRAME_ORDER_FORWARD:
        case Proto::FRAME_ORDER_BACKWARD:
            n = MaxFrameIdx;
            break;
        case Proto::FRAME_ORDER_FORWARD_THEN_BACKWARD:
            // One frame has a cycle of no positions: it starts at 0.
            n = std::max(2 * MaxFrameIdx - 1, 0);
            break;
        case Proto::FRAME_ORDER_BACKWARD_THEN_FORWARD:
            PanicBackwardThenForward();
            break;
        default:
            PanicIllegalFrameOrder();
            break;
    }
    return static_cast<float>(Random::Next() % (n + 1));
}

void OSpriteAnimation::Tick(uint64_t tickCount, uint32_t ticksPerSecond) {
    for (OSprite* sprite : Sprites) sprite->Tick(tickCount);
    if (!Playing || Finished) return;
    // Frames per tick; e.g. 30 fps at 60 ticks per second gives 0.5. A NaN result stands still.
    float step = Speed / static_cast<float>(ticksPerSecond);
    if (std::isnan(step)) step = 0.0f;
    if (step <= 1.0f) {
        StepAnimation(step, true);
        return;
    }
    // Whole frames first, then the rest (up to one frame) as a last step.
    const double frames = std::min(static_cast<double>(step), kMaxFramesPerTick);
    // Leaves a remainder in (0, 1]: 3.4 frames give 3 whole frames and a last step of 0.4, while
    // exactly 3 give 2 whole frames and a last step of 1.
    const double whole = std::ceil(frames) - 1.0;
    AdvanceWholeFrames(whole);
    // A non-looping animation that ended during the whole frames takes no last step.
    if (Finished && !Proto->Loop) return;
    StepAnimation(static_cast<float>(frames - whole), true);
}

// Whole frames until the next end or turn, never below 1; e.g. going forward from frame 2 with
// MaxFrameIdx 4 gives 4 - 2 + 1 = 3, so the third step crosses the end.
double OSpriteAnimation::FramesToNextEvent() const {
    const double frame = std::floor(static_cast<double>(ActualFrame));
    double frames = 1.0;
    if (Proto->FrameOrder == Proto::FRAME_ORDER_BACKWARD)
        frames = frame + 1.0;
    else if (Proto->FrameOrder == Proto::FRAME_ORDER_FORWARD_THEN_BACKWARD && !ForwardPhase)
        frames = frame;
    else
        frames = MaxFrameIdx - frame + 1.0;
    return std::max(frames, 1.0);
}

// Frames in one full loop; forward-then-backward adds the way back, e.g. MaxFrameIdx 4 gives 5 + 3
// = 8.
double OSpriteAnimation::FramesPerCycle() const {
    const double frames = MaxFrameIdx + 1.0;
    if (Proto->FrameOrder != Proto::FRAME_ORDER_FORWARD_THEN_BACKWARD) return frames;
    // Up to the turn, then back from just below the last frame but one.
    return frames + std::max(MaxFrameIdx - 1.0, 1.0);
}

// One whole frame at a time, every turn, end and restart as StepAnimation
// makes them, but the frames between two of those events in one move and the
// whole cycles of a looping animation skipped: a tick costs the same at any
// rate.
void OSpriteAnimation::AdvanceWholeFrames(double frames) {
    while (frames > 0.0) {
        const double toEvent = FramesToNextEvent();
        if (frames < toEvent) {
            MoveWithinPhase(frames);
            return;
        }
        // Stops one frame short of the event so that StepAnimation makes the crossing itself, with
        // its resets and flags.
        MoveWithinPhase(toEvent - 1.0);
        // Only the turn of forward-then-backward's forward phase is not an end; this is read
        // before the step flips ForwardPhase.
        const bool end = Proto->FrameOrder != Proto::FRAME_ORDER_FORWARD_THEN_BACKWARD || !ForwardPhase;
        StepAnimation(1.0f, true);
        frames -= toEvent;
        if (!end) continue;
        if (!Proto->Loop) return;
        // After a looping end, whole cycles would come back to the same state, so only the
        // remainder is run.
        frames = std::fmod(frames, FramesPerCycle());
    }
}

void OSpriteAnimation::MoveWithinPhase(double frames) {
    const bool backward = Proto->FrameOrder == Proto::FRAME_ORDER_BACKWARD ||
                          (Proto->FrameOrder == Proto::FRAME_ORDER_FORWARD_THEN_BACKWARD && !ForwardPhase);
    // Backward positions count down, so a backward phase subtracts.
    ActualFrame += static_cast<float>(backward ? -frames : frames);
}

void OSpriteAnimation::Render(const OVector2& position) {
    if (Proto->FramesDataStyle == Proto::FRAMES_DATA_INDEPENDENT_SPRITES) {
        O_ASSERT(ActualFrame >= 0 && ActualFrame < Sprites.size());
        // The fractional position truncates to the frame shown, e.g. 2.7 draws sprite 2.
        Sprites[static_cast<size_t>(ActualFrame)]->Render(position);
    } else if (Proto->FramesDataStyle == Proto::FRAMES_DATA_GRID_SPRITE) {
        // Cells are counted from GridFirstFrameOffset and turned into a 1-based column and row;
        // e.g. cell 7 with 3 columns is column 2, row 3.
        const auto cell = static_cast<int32_t>(static_cast<float>(Proto->GridFirstFrameOffset) + ActualFrame);
        OSprite::sGridCoord coord;
        coord.Column = cell % Proto->GridNumColumns + 1;
        coord.Row = cell / Proto->GridNumColumns + 1;
        O_ASSERT(Sprites.size() > 0);
        Sprites[0]->RenderGrid(position, coord, Proto->GridNumFrames, Proto->GridNumColumns,
                               Proto->GridGapBetweenColumns, Proto->GridGapBetweenRows);
    }
}

void OSpriteAnimation::PlayAnimation(float startPosition) {
    ResetAnimation(startPosition);
    Playing = true;
}

void OSpriteAnimation::SetPlaybackSpeedMultiplier(float multiplier) { Speed = Proto->Fps * multiplier; }

void OSpriteAnimation::StepAnimation(float step, bool restart) {
    // Clamps to [0, 1] with a warning; larger steps must go through AdvanceWholeFrames.
    if (step > 1.0f) {
        O_WARNING("StepFrame > 1 is not allowed");
        step = 1.0f;
    } else if (step < 0.0f) {
        O_WARNING("StepFrame < 0 is not allowed");
        step = 0.0f;
    }
    const auto maxFrame = static_cast<float>(MaxFrameIdx);
    switch (Proto->FrameOrder) {
        case Proto::FRAME_ORDER_FORWARD:
            ActualFrame += step;
            // Past the last frame the position pins there and the animation finishes. With
            // restart, a loop starts again from 0 and plays on; without it, a loop only rewinds
            // and clears Finished, leaving Playing false.
            if (static_cast<int32_t>(ActualFrame) > MaxFrameIdx) {
                ActualFrame = maxFrame;
                Finished = true;
                Playing = false;
                if (!Proto->Loop) break;
                if (restart) {
                    ResetAnimation(0.0f);
                    Playing = true;
                } else {
                    ActualFrame = 0.0f;
                    Finished = false;
                }
            }
            break;
        case Proto::FRAME_ORDER_BACKWARD:
            ActualFrame -= step;
            if (ActualFrame < 0.0f) {
                ActualFrame = 0.0f;
                Finished = true;
                Playing = false;
                if (!Proto->Loop) break;
                if (restart) {
                    PlayAnimation(0.0f);
                } else {
                    // Rewinds to the top of the last frame, just below the next whole number.
                    ActualFrame = maxFrame + kLastFrameFraction;
                    Finished = false;
                }
            }
            break;
        case Proto::FRAME_ORDER_FORWARD_THEN_BACKWARD:
            if (ForwardPhase) {
                ActualFrame += step;
                if (static_cast<int32_t>(ActualFrame) > MaxFrameIdx) {
                    // The turn is not an end.
                    ForwardPhase = false;
                    // The turn jumps to the top of the last frame but one, so the last frame shows
                    // once; e.g. MaxFrameIdx 4 gives 3.999.
                    ActualFrame = MaxFrameIdx > 0 ? static_cast<float>(MaxFrameIdx - 1) + kLastFrameFraction : 0.0f;
                }
                break;
            }
            ActualFrame -= step;
            // The way back ends once the position drops below 1, then sits at 0 in the forward
            // phase.
            if (static_cast<int32_t>(ActualFrame) < 1) {
                ActualFrame = 0.0f;
                ForwardPhase = true;
                Finished = true;
                Playing = false;
                if (!Proto->Loop) break;
                if (restart) {
                    PlayAnimation(0.0f);
                } else {
                    ActualFrame = 0.0f;
                    Finished = false;
                }
            }
            break;
        case Proto::FRAME_ORDER_BACKWARD_THEN_FORWARD:
            PanicBackwardThenForward();
            break;
        default:
            break;
    }
}

void OSpriteAnimation::ResetAnimation(float position) {
    const auto maxFrame = static_cast<float>(MaxFrameIdx);
    switch (Proto->FrameOrder) {
        case Proto::FRAME_ORDER_FORWARD:
            ForwardPhase = true;
            ActualFrame = position;
            if (position < 0.0f) {
                O_WARNING("FRAME_ORDER_FORWARD: ActualFrame < 0");
                ActualFrame = 0.0f;
            }
            if (static_cast<int32_t>(ActualFrame) > MaxFrameIdx) {
                O_WARNING("FRAME_ORDER_FORWARD: ActualFrame > MaxFrameIdx");
                ActualFrame = 0.0f;
            }
            break;
        case Proto::FRAME_ORDER_BACKWARD:
            ForwardPhase = false;
            // Backward orders store a countdown, with position 0 at the top of the last frame;
            // e.g. MaxFrameIdx 4 and position 1.5 give 3.499.
            ActualFrame = maxFrame + kLastFrameFraction - position;
            if (ActualFrame < 0.0f) {
                O_WARNING("FRAME_ORDER_BACKWARD: ActualFrame < 0");
                ActualFrame = maxFrame + kLastFrameFraction;
            }
            if (static_cast<int32_t>(ActualFrame) > MaxFrameIdx) {
                O_WARNING("FRAME_ORDER_BACKWARD: ActualFrame > MaxFrameIdx");
                ActualFrame = maxFrame + kLastFrameFraction;
            }
            break;
        case Proto::FRAME_ORDER_FORWARD_THEN_BACKWARD:
            ForwardPhase = true;
            ActualFrame = position;
            if (position < 0.0f) {
                O_WARNING("FRAME_ORDER_FORWARD_THEN_BACKWARD: ActualFrame < 0");
                ActualFrame = 0.0f;
            }
            if (static_cast<int32_t>(ActualFrame) > MaxFrameIdx) {
                // Positions past the last frame fold onto the way back; e.g. MaxFrameIdx 4 and
                // position 6.5 give 8.999 - 6.5 = 2.499. From twice MaxFrameIdx on, the position
                // is rejected and rewinds to 0.
                if (ActualFrame < 2.0f * maxFrame) {
                    ForwardPhase = false;
                    ActualFrame = 2.0f * maxFrame + kLastFrameFraction - ActualFrame;
                } else {
                    O_WARNING("FRAME_ORDER_FORWARD_THEN_BACKWARD: ActualFrame >= 2*MaxFrameIdx");
                    ActualFrame = 0.0f;
                }
            }
            break;
        case Proto::FRAME_ORDER_BACKWARD_THEN_FORWARD:
            PanicBackwardThenForward();
            break;
        default:
            PanicIllegalFrameOrder();
            break;
    }
    // Every reset leaves the animation stopped; callers that play set Playing afterwards.
    Finished = false;
    Playing = false;
}

// Undoes the backward countdown, giving the position along the cycle; this is the inverse of
// ResetAnimation's mapping.
float OSpriteAnimation::GetAnimationActualFrame() {
    const auto maxFrame = static_cast<float>(MaxFrameIdx);
    switch (Proto->FrameOrder) {
        case Proto::FRAME_ORDER_FORWARD:
            return ActualFrame;
        case Proto::FRAME_ORDER_BACKWARD:
            return maxFrame + kLastFrameFraction - ActualFrame;
        case Proto::FRAME_ORDER_FORWARD_THEN_BACKWARD:
            return ForwardPhase ? ActualFrame : 2.0f * maxFrame + kLastFrameFraction - ActualFrame;
        case Proto::FRAME_ORDER_BACKWARD_THEN_FORWARD:
            PanicBackwardThenForward();
            return ActualFrame;
        default:
            PanicIllegalFrameOrder();
            return ActualFrame;
    }
}

void OSpriteAnimation::SetIndicatorPercent(float percent) {
    const float clamped = std::min(std::max(percent, 0.0f), 100.0f);
    // Maps 0 to 100 percent onto the frames; e.g. 10 frames and 55 percent give frame 5, and 100
    // percent is capped at the last frame.
    const auto frame = std::max(static_cast<int32_t>(clamped / (100.0f / static_cast<float>(Proto->NumFrames))), 0);
    ResetAnimation(static_cast<float>(std::min(frame, MaxFrameIdx)));
}

void OSpriteAnimation::SetPos(float x, float y) {
    for (OSprite* sprite : Sprites) sprite->SetPos(OVector2(x, y));
}

void OSpriteAnimation::SetPivot(float x, float y) {
    for (OSprite* sprite : Sprites) sprite->SetPivot(OVector2(x, y));
}

void OSpriteAnimation::SetEffect(const sPartEffect& effect) {
    for (OSprite* sprite : Sprites) sprite->SetEffect(effect);
}

void OSpriteAnimation::SetGridTransformationRects() {
    // Only grid animations need this: the sheet sprite's transformations must cover one cell, not
    // the whole sheet, and each sprite must have transformations.
    if (Proto->FramesDataStyle != Proto::FRAMES_DATA_GRID_SPRITE) return;
    const float width = GetWidth();
    const float height = GetHeight();
    const OVector2 offset = GetOffsetPos();
    for (OSprite* sprite : Sprites) {
        OTransformationManager* t = sprite->GetTransformations();
        O_ASSERT(t);
        t->SetBlitRect(width, height, offset);
    }
}

void OSpriteAnimation::SetTransformation(const char* transformationID) {
    for (OSprite* sprite : Sprites) sprite->SetTransformation(transformationID);
    // A null id clears the frames' transformations: no cell to hand on.
    if (transformationID) SetGridTransformationRects();
}

void OSpriteAnimation::AddTransformation(const char* transformationID) {
    for (OSprite* sprite : Sprites) sprite->AddTransformation(transformationID);
    SetGridTransformationRects();
}

void OSpriteAnimation::RemoveTransformation(const char* transformationID) {
    for (OSprite* sprite : Sprites) sprite->RemoveTransformation(transformationID);
}

void OSpriteAnimation::SetBlitExParameters(const IImage::sBlitExParameters& parameters) {
    for (OSprite* sprite : Sprites) sprite->SetBlitExParameters(parameters);
}

void OSpriteAnimation::ClearBlitExParameters() {
    for (OSprite* sprite : Sprites) sprite->ClearBlitExParameters();
}

void OSpriteAnimation::TickTransformations(uint64_t tickCount) {
    for (OSprite* sprite : Sprites)
        if (OTransformationManager* transformations = sprite->GetTransformations())
            transformations->Tick(sprite->Pos, tickCount);
}

OVector2 OSpriteAnimation::GetBlitPos() const {
    O_ASSERT(Sprites.size() > 0);
    return Sprites[0]->Pos;
}

OVector2 OSpriteAnimation::GetOffsetPos() const {
    O_ASSERT(Sprites.size() > 0);
    return Sprites[0]->GetProto()->Properties.Offset;
}

float OSpriteAnimation::GetWidth() const {
    O_ASSERT(Sprites.size() > 0);
    const OSpriteProto* frame = Sprites[0]->GetProto();
    if (Proto->FramesDataStyle == Proto::FRAMES_DATA_INDEPENDENT_SPRITES) return frame->GetWidth();
    if (Proto->FramesDataStyle != Proto::FRAMES_DATA_GRID_SPRITE) return 0.0f;
    const auto columns = static_cast<float>(Proto->GridNumColumns);
    // One cell's width is the sheet width less the column gaps, divided by the column count; e.g.
    // 100 pixels, 4 columns and 4-pixel gaps give (100 - 12) / 4 = 22.
    return (frame->GetWidth() - (columns - 1.0f) * static_cast<float>(Proto->GridGapBetweenColumns)) / columns;
}

float OSpriteAnimation::GetHeight() const {
    O_ASSERT(Sprites.size() > 0);
    const OSpriteProto* frame = Sprites[0]->GetProto();
    if (Proto->FramesDataStyle == Proto::FRAMES_DATA_INDEPENDENT_SPRITES) return frame->GetHeight();
    if (Proto->FramesDataStyle != Proto::FRAMES_DATA_GRID_SPRITE) return 0.0f;
    const int32_t columns = Proto->GridNumColumns;
    // Rows round up for a partly filled last row: 10 frames in 4 columns take 3 rows.
    const int32_t rows = Proto->GridNumFrames / columns + (Proto->GridNumFrames % columns != 0 ? 1 : 0);
    return (frame->GetHeight() - static_cast<float>(rows - 1) * static_cast<float>(Proto->GridGapBetweenRows)) /
           static_cast<float>(rows);
}

void OSpriteAnimation::SetImageLoaded(bool loaded) {
    for (OSpriteProto* frame : Proto->SpriteProtos) frame->LoadImageFile(!loaded);
    for (OSpriteExProto* frame : Proto->SpriteExProtos) frame->LoadImageFile(!loaded);
}

void OSpriteAnimation::SaveGamePlay(OGameSaver& saver) const {
    // The sprite count and a marker come before the frames so that LoadGamePlay can check the save
    // against this proto.
    saver.Write(static_cast<uint32_t>(Sprites.size()));
    saver.WriteMarker();
    for (const OSprite* sprite : Sprites) sprite->SaveGamePlay(saver);
    saver.Write(Speed);
    saver.Write(ActualFrame);
    saver.Write(MaxFrameIdx);
    saver.Write(Finished);
    saver.Write(Playing);
    saver.Write(ForwardPhase);
}

void OSpriteAnimation::LoadGamePlay(OGameSaver& saver) {
    uint32_t sizeSprites = 0;
    saver.Read(sizeSprites);
    saver.ReadMarker();
    // A mismatch throws before any sprite is read, leaving the animation's state as it was.
    if (sizeSprites != Sprites.size()) throw kFrameSizeMismatch;
    for (OSprite* sprite : Sprites) sprite->LoadGamePlay(saver);
    saver.Read(Speed);
    saver.Read(ActualFrame);
    saver.Read(MaxFrameIdx);
    saver.Read(Finished);
    saver.Read(Playing);
    saver.Read(ForwardPhase);
}

/*
 * Keeps a window's smoothed frame time and owns its viewports. Update reads the millisecond clock
 * once per frame, writes the capped frame time into a ring of 60 slots and averages the non-zero
 * ones. CreateViewPort puts each new viewport in the collection, which holds it until
 * DeleteViewPort finds and deletes it.
 */
#include "engine/main/ORenderTarget.h"

#include "engine/main/Logger/ILogger.h"
#include "engine/main/OViewPort.h"
#include "platform/resource/KMiscTools.h"

namespace {
constexpr int32_t kMaxFrameMs = 50;
}  // namespace

ORenderTarget::sUpdateTimeCalculator::sUpdateTimeCalculator() {
    for (int32_t& time : UpdateTimes) time = static_cast<int32_t>(UpdateTime);
}

float ORenderTarget::sUpdateTimeCalculator::Update() {
    const uint32_t now = KMiscTools::getMilliseconds();
    if (LastTime != 0) {
        O_ASSERT(Idx >= 0 && Idx < NUM_UPDATE_TIMES);
        // The clock wraps at 32 bits, so the difference is taken in 32 bits.
        int32_t frameMs = static_cast<int32_t>(now - static_cast<uint32_t>(LastTime));
        // A stall cannot swing the mean far: with every slot at 16, one 80 ms frame is stored as
        // 50 and the mean becomes (59 × 16 + 50) / 60 ≈ 16.57.
        if (frameMs > kMaxFrameMs) frameMs = kMaxFrameMs;
        UpdateTimes[Idx] = frameMs;
        Idx = (Idx + 1) % NUM_UPDATE_TIMES;

        float sum = 0.0f;
        int32_t count = 0;
        for (int32_t time : UpdateTimes) {
            if (time == 0) continue;
            sum += static_cast<float>(time);
            ++count;
        }
        // A run of frames within one millisecond leaves nothing to average:
        // the previous mean stays, so the frame time never becomes NaN.
        if (count > 0) UpdateTime = sum / static_cast<float>(count);
    }
    LastTime = now;
    return UpdateTime;
}

ORenderTarget::~ORenderTarget() { O_ASSERT(ViewPortCollection.GetOccupied() == 0); }

IViewPort* ORenderTarget::CreateViewPort(float x, float y, int32_t width, int32_t height) {
    auto* viewPort = new OViewPort(x, y, width, height);
    ViewPortCollection.Add(viewPort);
    return viewPort;
}

void ORenderTarget::DeleteViewPort(IViewPort*& viewPort) {
    for (int32_t i = 0; i < ViewPortCollection.GetSize(); ++i) {
        if (!ViewPortCollection.IsValid(i) || ViewPortCollection[i] != viewPort) continue;
        delete ViewPortCollection[i];
        ViewPortCollection[i] = nullptr;
        ViewPortCollection.Remove(i);
        viewPort = nullptr;
        return;
    }
    // Reached only when no occupied slot holds the pointer, which includes a viewport that was
    // already deleted.
    O_PANIC("Invalid IViewPort pointer");
}

#pragma once

#include "_sdk/d3d/D3DTypes.h"
#include "_sdk/d3d/Resources.h"

template <typename Traits>
class KWindowD3DT;

// What the pictures and batches of one Direct3D version last sent to the
// device, so that a state equal to the device's is not sent again.
template <typename Traits>
struct KD3DStateCache {
    KWindowD3DT<Traits>* window = nullptr;
    typename Traits::Device* device = nullptr;
    d3d::Texture* boundTexture = nullptr;
    float boundWidth = 1, boundHeight = 1;
    int filter = -1;
    int addressMode = -1;
    int sourceBlend = -1, destinationBlend = -1;
    bool blending = false;
    bool worldChanged = false;
    const d3d::Matrix identity{};
    // Where pre-transformed batch vertices land on the back buffer: the
    // window's letterbox, off while a render target is drawn into.
    struct Letterbox {
        bool on = false;
        float scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
    } letterbox;

    // The device's states are unknown again (a new device, a reset).
    void forget() {
        boundTexture = nullptr;
        boundWidth = boundHeight = 1;
        filter = addressMode = sourceBlend = destinationBlend = -1;
        blending = false;
        worldChanged = false;
    }
};

#pragma once

#include <cstdint>

class KGraphic;
class KBatch;

// Renderer kinds of KDuvo::rendererKind (2 is not used).
constexpr int32_t K_RENDERER_DIRECT3D8 = 0;
constexpr int32_t K_RENDERER_OPENGL = 1;
constexpr int32_t K_RENDERER_DIRECT3D9 = 3;

// Makes pictures and batches of the current renderer. The graphics engine
// sets the renderer kind before it constructs the window of that kind.
class KDuvo {
public:
    static int32_t rendererKind;

    // A new empty picture or batch of the current renderer, already in its
    // class list; null for a kind that has no classes.
    static KGraphic* createKGraphic();
    static KBatch* createKBatch();

    // Replaces the classes made for one renderer kind (tests install
    // recording fakes); null restores the renderer's own class.
    using GraphicMaker = KGraphic* (*)();
    using BatchMaker = KBatch* (*)();
    static void setMakers(int32_t kind, GraphicMaker graphicMaker, BatchMaker batchMaker);
};

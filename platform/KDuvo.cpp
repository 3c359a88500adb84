/*
 * Makes pictures and batches for the renderer kind held in rendererKind by calling a maker
 * function looked up by that kind. Each kind indexes two tables: makers installed through
 * setMakers, and the renderer's own makers. A non-null installed maker wins; otherwise the own one
 * is used. Kinds other than 0, 1 and 3 give null, and the Direct3D makers also give null while
 * their window has no device, so every caller must handle null.
 */
#include "platform/KDuvo.h"

#include "platform/d3d/KBatchD3D.h"
#include "platform/d3d/KBatchD3D9.h"
#include "platform/d3d/KGraphicD3D.h"
#include "platform/d3d/KGraphicD3D9.h"
#include "platform/gl/KBatchGL.h"
#include "platform/gl/KGraphicGL.h"

// The kind used until the engine sets one before it constructs its window.
int32_t KDuvo::rendererKind = K_RENDERER_OPENGL;

namespace {
constexpr int kKinds = 4;

KGraphic* MakeGraphicGL() { return new KGraphicGL; }
// Direct3D pictures need their device: only a Direct3D window has one.
KGraphic* MakeGraphicD3D() { return KWindowD3D::deviceWindow != nullptr ? new KGraphicD3D : nullptr; }
KGraphic* MakeGraphicD3D9() { return KWindowD3D9::deviceWindow != nullptr ? new KGraphicD3D9 : nullptr; }
KBatch* MakeBatchGL() { return new KBatchGL; }
KBatch* MakeBatchD3D() { return KWindowD3D::deviceWindow != nullptr ? new KBatchD3D : nullptr; }
KBatch* MakeBatchD3D9() { return KWindowD3D9::deviceWindow != nullptr ? new KBatchD3D9 : nullptr; }

// The renderers' own classes, by kind.
constexpr KDuvo::GraphicMaker kOwnGraphicMakers[kKinds] = {MakeGraphicD3D, MakeGraphicGL, nullptr, MakeGraphicD3D9};
constexpr KDuvo::BatchMaker kOwnBatchMakers[kKinds] = {MakeBatchD3D, MakeBatchGL, nullptr, MakeBatchD3D9};

// Makers installed in place of the own ones.
KDuvo::GraphicMaker gGraphicMakers[kKinds] = {};
KDuvo::BatchMaker gBatchMakers[kKinds] = {};

// Also keeps the table index inside 0..3, since the tables are indexed by the raw kind.
bool KnownKind(int32_t kind) {
    return kind == K_RENDERER_DIRECT3D8 || kind == K_RENDERER_OPENGL || kind == K_RENDERER_DIRECT3D9;
}
}  // namespace

KGraphic* KDuvo::createKGraphic() {
    if (!KnownKind(rendererKind)) return nullptr;
    // For example, after setMakers(K_RENDERER_OPENGL, fake, nullptr), pictures come from fake
    // while batches still come from MakeBatchGL.
    GraphicMaker maker = gGraphicMakers[rendererKind] ? gGraphicMakers[rendererKind] : kOwnGraphicMakers[rendererKind];
    return maker ? maker() : nullptr;
}

KBatch* KDuvo::createKBatch() {
    if (!KnownKind(rendererKind)) return nullptr;
    BatchMaker maker = gBatchMakers[rendererKind] ? gBatchMakers[rendererKind] : kOwnBatchMakers[rendererKind];
    return maker ? maker() : nullptr;
}

void KDuvo::setMakers(int32_t kind, GraphicMaker graphicMaker, BatchMaker batchMaker) {
    if (!KnownKind(kind)) return;
    gGraphicMakers[kind] = graphicMaker;
    gBatchMakers[kind] = batchMaker;
}

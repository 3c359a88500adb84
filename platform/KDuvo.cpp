#include "platform/KDuvo.h"

#include "platform/gl/KBatchGL.h"
#include "platform/gl/KGraphicGL.h"

int32_t KDuvo::rendererKind = K_RENDERER_OPENGL;

namespace {
constexpr int kKinds = 4;

KGraphic* MakeGraphicGL() { return new KGraphicGL; }
KBatch* MakeBatchGL() { return new KBatchGL; }

// The renderers' own classes, by kind. The Direct3D kinds have none on this
// platform, so their factories answer null.
constexpr KDuvo::GraphicMaker kOwnGraphicMakers[kKinds] = {nullptr, MakeGraphicGL, nullptr, nullptr};
constexpr KDuvo::BatchMaker kOwnBatchMakers[kKinds] = {nullptr, MakeBatchGL, nullptr, nullptr};

// Makers installed in place of the own ones.
KDuvo::GraphicMaker gGraphicMakers[kKinds] = {};
KDuvo::BatchMaker gBatchMakers[kKinds] = {};

bool KnownKind(int32_t kind) {
    return kind == K_RENDERER_DIRECT3D8 || kind == K_RENDERER_OPENGL || kind == K_RENDERER_DIRECT3D9;
}
}  // namespace

KGraphic* KDuvo::createKGraphic() {
    if (!KnownKind(rendererKind)) return nullptr;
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

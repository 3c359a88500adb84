#include "engine/graphics/OGraphicsEngine.h"

#include "platform/KBatch.h"
#include "platform/KWindow.h"

OGraphicsEngine::~OGraphicsEngine() {
    delete Batch;
    Batch = nullptr;
    // Last: deleting the window closes it.
    delete Window;
    Window = nullptr;
}

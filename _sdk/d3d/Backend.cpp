/*
 * Chooses each runtime's backend: the registered factory when set, otherwise OpenGL's.
 */
#include "_sdk/d3d/Backend.h"

#include "_sdk/d3d/gl/GLBackend.h"

namespace d3d {

namespace {
BackendFactory gFactory = nullptr;
}

void SetBackendFactory(BackendFactory factory) { gFactory = factory; }

std::unique_ptr<Backend> MakeBackend() { return gFactory ? gFactory() : GLBackend::Make(); }

}  // namespace d3d

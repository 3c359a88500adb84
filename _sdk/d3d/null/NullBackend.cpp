/*
 * Creates the backend that draws nothing, as a caller-owned Backend.
 */
#include "_sdk/d3d/null/NullBackend.h"

namespace d3d {

std::unique_ptr<Backend> NullBackend::Make() { return std::make_unique<NullBackend>(); }

}  // namespace d3d

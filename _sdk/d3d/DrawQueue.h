#pragma once

#include <cstdint>

#include "_sdk/d3d/Backend.h"

// How the device's queue takes a draw's primitives: the vertices as they
// come, indices for the list of points, lines or triangles they form.
namespace d3d {

// Vertices used by `count` primitives of a type; 0 for an unknown type.
uint32_t VerticesFor(DWORD type, uint32_t count);
// PT_POINTLIST, PT_LINELIST or PT_TRIANGLELIST: the list a type is queued as.
DWORD ListOf(DWORD type);
// Appends `count` primitives of `type` read `stride` bytes apart. A quad of
// a triangle list (two triangles a b c, b d c, as the batches write them)
// keeps its two shared vertices once: the same triangles with fewer
// vertices to transform.
void AppendPrimitives(DrawBatch& queue, DWORD type, uint32_t count, const uint8_t* data, uint32_t stride);
// Row vectors times the row-major matrix, as Direct3D transforms them; the
// w of a position is 1 and the result is taken as is (world matrices are
// affine).
void MoveIntoWorld(const Matrix& world, uint8_t* vertices, size_t count, uint32_t stride);

}  // namespace d3d

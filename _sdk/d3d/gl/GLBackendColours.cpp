// How a draw's diffuse colours reach GL. A colour array costs the software
// renderer more per pixel than one current colour, and an interpolated
// colour more than a flat one: where the vertices allow, the draw goes out
// without the array or flat-shaded, which fills the same pixels.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

#include "_sdk/d3d/gl/GLBackend.h"
#include "_sdk/d3d/gl/GLBackendProcs.h"

namespace d3d {

namespace {

// Runs at least this long on average (the layers of a text, say) draw one
// by one in their colour.
constexpr size_t kMinPrimitivesPerRun = 16;

// Where the diffuse colour sits in a vertex of the layout.
size_t DiffuseOffset(DWORD fvf) { return ((fvf & FVF_XYZRHW) ? 16 : 12) + ((fvf & FVF_NORMAL) ? 12 : 0); }

DWORD ColourOf(const DrawBatch& batch, size_t offset, uint32_t vertex) {
    DWORD colour;
    std::memcpy(&colour, batch.vertices.data() + static_cast<size_t>(vertex) * batch.stride + offset, sizeof colour);
    return colour;
}

uint32_t VerticesPerPrimitive(DWORD primitive) {
    return primitive == PT_POINTLIST ? 1 : primitive == PT_LINELIST ? 2 : 3;
}

GLenum ModeOf(DWORD primitive) {
    return primitive == PT_POINTLIST ? GL_POINTS : primitive == PT_LINELIST ? GL_LINES : GL_TRIANGLES;
}

// Direct3D colours are 0xAARRGGBB words.
void SetColour(DWORD argb) {
    glColor4ub(static_cast<GLubyte>(argb >> 16), static_cast<GLubyte>(argb >> 8), static_cast<GLubyte>(argb),
               static_cast<GLubyte>(argb >> 24));
}

void DrawElements(const DrawBatch& batch, size_t first, size_t count) {
    glDrawElements(ModeOf(batch.primitive), static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   batch.indices.data() + first);
}

}  // namespace

GLBackend::ColourScan GLBackend::scanColours(const DrawBatch& batch, bool lit) {
    ColourScan scan;
    if (!(batch.fvf & FVF_DIFFUSE)) return scan;
    const size_t offset = DiffuseOffset(batch.fvf);
    const auto count = static_cast<uint32_t>(batch.vertices.size() / batch.stride);
    const DWORD first = ColourOf(batch, offset, 0);
    DWORD alphas = first;
    bool uniform = true;
    for (uint32_t v = 1; v < count; ++v) {
        const DWORD colour = ColourOf(batch, offset, v);
        alphas &= colour;
        uniform = uniform && colour == first;
    }
    scan.opaque = (alphas >> 24) == 0xFF;
    // Lit vertices feed their colour to the material: left as they are.
    if (lit) {
        scan.colouring = Colouring::Smooth;
        return scan;
    }
    if (uniform) {
        scan.colouring = Colouring::One;
        return scan;
    }
    const uint32_t per = VerticesPerPrimitive(batch.primitive);
    const std::vector<uint32_t>& indices = batch.indices;
    size_t runs = 0;
    DWORD previous = 0;
    for (size_t at = 0; at + per <= indices.size(); at += per) {
        const DWORD colour = ColourOf(batch, offset, indices[at]);
        for (uint32_t k = 1; k < per; ++k) {
            if (ColourOf(batch, offset, indices[at + k]) != colour) {
                scan.colouring = Colouring::Smooth;
                return scan;
            }
        }
        if (runs == 0 || colour != previous) ++runs;
        previous = colour;
    }
    const size_t primitives = indices.size() / per;
    scan.colouring = runs * kMinPrimitivesPerRun <= primitives ? Colouring::Runs : Colouring::Flat;
    return scan;
}

void GLBackend::drawColoured(const DrawBatch& batch, Colouring colouring) {
    const bool colourArray = colouring == Colouring::Flat || colouring == Colouring::Smooth;
    const uint8_t* vertices = batch.vertices.data();
    if (colourArray && !Gl->bgraColours) {
        // Without BGRA arrays the colour bytes are turned round in a copy.
        SwappedColours.assign(batch.vertices.begin(), batch.vertices.end());
        for (size_t at = DiffuseOffset(batch.fvf); at + 4 <= SwappedColours.size(); at += batch.stride)
            std::swap(SwappedColours[at], SwappedColours[at + 2]);
        vertices = SwappedColours.data();
    }
    bindArrays(vertices, batch.fvf, batch.stride, colourArray);
    switch (colouring) {
        case Colouring::White: glColor4f(1, 1, 1, 1); break;
        case Colouring::One: SetColour(ColourOf(batch, DiffuseOffset(batch.fvf), 0)); break;
        case Colouring::Runs: drawRuns(batch); return;
        default: break;
    }
    DrawElements(batch, 0, batch.indices.size());
}

void GLBackend::drawRuns(const DrawBatch& batch) {
    const size_t offset = DiffuseOffset(batch.fvf);
    const uint32_t per = VerticesPerPrimitive(batch.primitive);
    const std::vector<uint32_t>& indices = batch.indices;
    size_t first = 0;
    DWORD colour = ColourOf(batch, offset, indices[0]);
    for (size_t at = per; at <= indices.size(); at += per) {
        const bool last = at == indices.size();
        const DWORD next = last ? colour : ColourOf(batch, offset, indices[at]);
        if (!last && next == colour) continue;
        SetColour(colour);
        DrawElements(batch, first, at - first);
        first = at;
        colour = next;
    }
}

}  // namespace d3d

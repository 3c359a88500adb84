/*
 * Turns a draw's primitives into indexed point, line or triangle lists in a DrawBatch.
 * AppendPrimitives records the stride, and an Appender reserves room for the worst case. The
 * primitives are then copied in as raw vertex bytes, with indices that count from the first new
 * vertex. Strips and fans are expanded into lists. In a triangle list, each quad written as two
 * triangles keeps its two shared vertices once. MoveIntoWorld separately rewrites the positions of
 * already copied vertices in place.
 */
#include "_sdk/d3d/DrawQueue.h"

#include <cstring>

namespace d3d {

namespace {

// Appends vertices and indices to the queue, room for all of them made at
// once.
class Appender {
public:
    // The reservation is an upper bound: a triangle list whose quads share vertices ends up using
    // fewer vertices than VerticesFor gives.
    Appender(DrawBatch& queue, size_t vertices, size_t indices) : Queue(queue), Stride(queue.stride) {
        Queue.vertices.reserve(Queue.vertices.size() + vertices * Stride);
        Queue.indices.reserve(Queue.indices.size() + indices);
    }
    // Counts whole vertices in the current stride, so the bytes already queued are read as
    // vertices of that stride; indices appended after this call are offset from this number.
    uint32_t nextVertex() const { return static_cast<uint32_t>(Queue.vertices.size() / Stride); }
    void vertices(const uint8_t* from, uint32_t count) {
        // Copies count * Stride raw bytes; the count is widened first so the product is not taken
        // in 32 bits.
        Queue.vertices.insert(Queue.vertices.end(), from, from + static_cast<size_t>(count) * Stride);
    }
    void index(uint32_t value) { Queue.indices.push_back(value); }

private:
    DrawBatch& Queue;
    uint32_t Stride;
};

void AppendTriangleList(Appender& out, uint32_t count, const uint8_t* data, uint32_t stride) {
    // Compares whole vertices byte for byte over the full stride, so two vertices are the same
    // only if every attribute byte matches.
    const auto same = [stride](const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, stride) == 0; };
    uint32_t triangle = 0;
    while (triangle < count) {
        const uint8_t* v = data + static_cast<size_t>(triangle) * 3 * stride;
        const uint32_t base = out.nextVertex();
        // A pair is a quad when the second triangle's first vertex equals the first's second and
        // its third equals the first's third: (a,b,c),(b,d,c) becomes vertices a b c d with
        // indices 0 1 2 1 3 2, so four vertices instead of six. A last unpaired triangle takes the
        // plain branch.
        if (triangle + 1 < count && same(v + 3 * stride, v + stride) && same(v + 5 * stride, v + 2 * stride)) {
            out.vertices(v, 3);
            // The second triangle's middle vertex, d, is the only new one.
            out.vertices(v + 4 * stride, 1);
            for (uint32_t i : {0u, 1u, 2u, 1u, 3u, 2u}) out.index(base + i);
            triangle += 2;
        } else {
            out.vertices(v, 3);
            for (uint32_t i : {0u, 1u, 2u}) out.index(base + i);
            ++triangle;
        }
    }
}

void AppendOther(Appender& out, DWORD type, uint32_t count, const uint8_t* data) {
    // Taken before the copy, so every index below is relative to the first vertex this call adds.
    const uint32_t base = out.nextVertex();
    out.vertices(data, VerticesFor(type, count));
    for (uint32_t i = 0; i < count; ++i) {
        switch (type) {
            case PT_POINTLIST: out.index(base + i); break;
            case PT_LINELIST: out.index(base + 2 * i), out.index(base + 2 * i + 1); break;
            // Neighbouring lines share a vertex: a strip of 2 lines has vertices 0 1 2 and indices
            // 0 1, 1 2.
            case PT_LINESTRIP: out.index(base + i), out.index(base + i + 1); break;
            // Every other triangle of a strip turns the other way round.
            case PT_TRIANGLESTRIP:
                // For i = 0 this gives 0 1 2; for i = 1 it gives 2 1 3; for i = 2 it gives 2 3 4.
                out.index(base + i + i % 2), out.index(base + i + 1 - i % 2), out.index(base + i + 2);
                break;
            // Every triangle starts at the fan's first vertex: with count 2 the indices are 0 1 2,
            // then 0 2 3.
            case PT_TRIANGLEFAN: out.index(base), out.index(base + i + 1), out.index(base + i + 2); break;
            // An unknown type copies no vertices, since VerticesFor gives 0, and adds no indices.
            default: break;
        }
    }
}

// Indices each primitive of the list it is queued as takes.
uint32_t IndicesPer(DWORD type) {
    const DWORD list = ListOf(type);
    // Strips and fans count as the list they expand to: a line strip takes 2 indices per line, a
    // triangle strip or fan 3 per triangle.
    return list == PT_POINTLIST ? 1 : list == PT_LINELIST ? 2 : 3;
}

}  // namespace

// Strips and fans share vertices between primitives: 4 strip triangles use 4 + 2 = 6 vertices, and
// 3 strip lines use 4.
uint32_t VerticesFor(DWORD type, uint32_t count) {
    switch (type) {
        case PT_POINTLIST: return count;
        case PT_LINELIST: return count * 2;
        case PT_LINESTRIP: return count + 1;
        case PT_TRIANGLELIST: return count * 3;
        case PT_TRIANGLESTRIP:
        case PT_TRIANGLEFAN: return count + 2;
        default: return 0;
    }
}

DWORD ListOf(DWORD type) {
    if (type == PT_POINTLIST) return PT_POINTLIST;
    // Every other type, unknown ones included, falls through to the triangle list.
    if (type == PT_LINELIST || type == PT_LINESTRIP) return PT_LINELIST;
    return PT_TRIANGLELIST;
}

void AppendPrimitives(DrawBatch& queue, DWORD type, uint32_t count, const uint8_t* data, uint32_t stride) {
    // Set on every call before the Appender is built, because nextVertex and the copies measure
    // vertices in this stride.
    queue.stride = stride;
    Appender out(queue, VerticesFor(type, count), static_cast<size_t>(count) * IndicesPer(type));
    if (type == PT_TRIANGLELIST) AppendTriangleList(out, count, data, stride);
    else AppendOther(out, type, count, data);
}

void MoveIntoWorld(const Matrix& world, uint8_t* vertices, size_t count, uint32_t stride) {
    // m[row][column]; row 3 holds the translation.
    const float(*m)[4] = world.m;
    for (size_t i = 0; i < count; ++i) {
        float p[3];
        uint8_t* at = vertices + i * stride;
        // The position is the first three floats of each vertex, so the stride must be at least 12
        // bytes. memcpy reads them without relying on alignment, and the rest of the vertex is
        // left untouched.
        std::memcpy(p, at, sizeof p);
        // Each coordinate is the position dotted with a column, plus that column's row-3 entry;
        // for an identity matrix with m[3] = {5, 0, 0} the point (1, 2, 3) becomes (6, 2, 3).
        const float moved[3] = {p[0] * m[0][0] + p[1] * m[1][0] + p[2] * m[2][0] + m[3][0],
                                p[0] * m[0][1] + p[1] * m[1][1] + p[2] * m[2][1] + m[3][1],
                                p[0] * m[0][2] + p[1] * m[1][2] + p[2] * m[2][2] + m[3][2]};
        std::memcpy(at, moved, sizeof moved);
    }
}

}  // namespace d3d

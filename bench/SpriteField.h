#pragma once

// What the sprite benchmark's baseline and the plain OpenGL program draw
// alike: the same generated picture, the same sprites on the same paths,
// and the same client arrays filled and drawn the same way each frame, in
// the same kind of plain window.

#include <SDL2/SDL.h>
#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace bench {

constexpr int kSpriteAreaWidth = 1366, kSpriteAreaHeight = 854;
constexpr float kSpritePi = 3.14159265358979f;

struct Sprite {
    float centreX, centreY, angle, spin, opacity;
    float angleAt(int frame) const { return angle + spin * static_cast<float>(frame); }
};

inline std::vector<Sprite> MakeSprites(int count, float size) {
    std::vector<Sprite> sprites(static_cast<size_t>(count));
    uint32_t seed = 12345;
    auto next = [&seed](float range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * range;
    };
    for (Sprite& s : sprites) {
        s.centreX = size / 2 + next(kSpriteAreaWidth - size);
        s.centreY = size / 2 + next(kSpriteAreaHeight - size);
        s.angle = next(360);
        s.spin = next(4) - 2;
        s.opacity = 0.5f + next(0.5f);
    }
    return sprites;
}

// 128 x 128 RGBA (red, green, blue, alpha bytes): a disc fading to its rim.
inline std::vector<uint32_t> MakeDefaultPixels() {
    const int size = 128;
    std::vector<uint32_t> pixels(size * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = x - 63.5f, dy = y - 63.5f;
            const float d = std::sqrt(dx * dx + dy * dy) / 64.0f;
            const uint32_t alpha = d >= 1 ? 0 : static_cast<uint32_t>((1 - d) * 255);
            pixels[y * size + x] = uint32_t(x * 2) | uint32_t(y * 2) << 8 | 0xC0u << 16 | alpha << 24;
        }
    return pixels;
}

// A plain program's window of the sprite area's size: an OpenGL 2.1
// context with no depth, stencil or alpha bits asked for, double-buffered,
// swap interval 0, current once open. SDL's video must be started.
struct PlainWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    bool Open(const char* title) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
        window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kSpriteAreaWidth,
                                  kSpriteAreaHeight, SDL_WINDOW_OPENGL);
        context = window ? SDL_GL_CreateContext(window) : nullptr;
        if (context == nullptr) return false;
        SDL_GL_SetSwapInterval(0);
        return true;
    }
    void Close() {
        if (context != nullptr) SDL_GL_DeleteContext(context);
        if (window != nullptr) SDL_DestroyWindow(window);
        context = nullptr;
        window = nullptr;
    }
};

// A texture of the pixels (red, green, blue, alpha bytes), sampled linearly
// and clamped at its edges, as a plain program makes one.
inline GLuint MakePlainTexture(const std::vector<uint32_t>& pixels, int width, int height, GLint format) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return texture;
}

// Plain OpenGL 1.x: one texture, client arrays filled on the CPU, one
// indexed draw per frame.
struct PlainSprites {
    GLuint texture = 0;
    std::vector<float> positions, texCoords, colors;
    std::vector<GLuint> indices;

    void Prepare(const std::vector<uint32_t>& pixels, int width, int height, size_t count) {
        texture = MakePlainTexture(pixels, width, height, GL_RGBA8);
        positions.resize(count * 8);
        colors.resize(count * 16);
        const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
        for (size_t i = 0; i < count; ++i) {
            const GLuint first = static_cast<GLuint>(i * 4);
            for (GLuint corner : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(first + corner);
            texCoords.insert(texCoords.end(), uv, uv + 8);
        }
    }
    // The state a plain program sets once: y-down projection over the game
    // area, the texture, alpha blending and the three arrays.
    void SetState() {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kSpriteAreaWidth, kSpriteAreaHeight, 0, -1, 1);  // y down, like the game
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glViewport(0, 0, kSpriteAreaWidth, kSpriteAreaHeight);
        glDisable(GL_SCISSOR_TEST);
        glShadeModel(GL_SMOOTH);
        glBindTexture(GL_TEXTURE_2D, texture);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glClearColor(0.1f, 0.1f, 0.1f, 1);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, positions.data());
        glTexCoordPointer(2, GL_FLOAT, 0, texCoords.data());
        glColorPointer(4, GL_FLOAT, 0, colors.data());
    }
    // One frame: clear, every sprite's corners turned about its centre, one draw.
    void Frame(const std::vector<Sprite>& field, float halfW, float halfH, int frame) {
        static constexpr float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        glClear(GL_COLOR_BUFFER_BIT);
        for (size_t i = 0; i < field.size(); ++i) {
            const Sprite& s = field[i];
            float sine = 0, cosine = 1;
            sincosf(s.angleAt(frame) * kSpritePi / 180, &sine, &cosine);
            float* p = &positions[i * 8];
            float* c = &colors[i * 16];
            for (int k = 0; k < 4; ++k) {
                const float x = kCorners[k][0] * halfW, y = kCorners[k][1] * halfH;
                p[k * 2] = s.centreX + x * cosine + y * sine;  // counter-clockwise on screen
                p[k * 2 + 1] = s.centreY - x * sine + y * cosine;
                c[k * 4] = c[k * 4 + 1] = c[k * 4 + 2] = 1;
                c[k * 4 + 3] = s.opacity;
            }
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, indices.data());
    }
};

}  // namespace bench

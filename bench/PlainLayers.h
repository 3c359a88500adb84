#pragma once

// The floor of a game screen: what a plain OpenGL program pays to draw the
// same area, without the engine. Per frame it clears, draws one opaque
// full-screen textured quad unblended and then the blended share as
// full-screen textured quads (the last one cut to what is left), each kind
// as one draw from client arrays, as raw_gl_bench draws its sprites.

#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include "bench/SpriteField.h"

namespace bench {

struct PlainLayers {
    GLuint opaqueTexture = 0, blendedTexture = 0;
    std::vector<float> positions, texCoords;

    // Two pictures of the screen's size: one without alpha, one whose alpha
    // varies across it.
    void Prepare() {
        const int w = kSpriteAreaWidth, h = kSpriteAreaHeight;
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels[static_cast<size_t>(y) * w + x] =
                    uint32_t(x & 0xFF) | uint32_t(y & 0xFF) << 8 | uint32_t((x ^ y) & 0xFF) << 16 | 0xFFu << 24;
        opaqueTexture = MakePlainTexture(pixels, w, h, GL_RGB8);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t& p = pixels[static_cast<size_t>(y) * w + x];
                p = (p & 0xFFFFFFu) | uint32_t((x + y) & 0xFF) << 24;
            }
        blendedTexture = MakePlainTexture(pixels, w, h, GL_RGBA8);
    }
    void Release() {
        glDeleteTextures(1, &opaqueTexture);
        glDeleteTextures(1, &blendedTexture);
    }

    // The state a plain program sets once: y-down projection over the game
    // area, textures on, the two arrays.
    void SetState() {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kSpriteAreaWidth, kSpriteAreaHeight, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glViewport(0, 0, kSpriteAreaWidth, kSpriteAreaHeight);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_TEXTURE_2D);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(1, 1, 1, 1);
        glClearColor(0, 0, 0, 1);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }

    // One frame: the opaque screen, then `blendedScreens` of blended layers.
    void Frame(double blendedScreens) {
        glClear(GL_COLOR_BUFFER_BIT);
        positions.clear();
        texCoords.clear();
        AddLayer(1.0);
        glDisable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, opaqueTexture);
        Draw(0, 1);
        for (double left = blendedScreens; left > 0; left -= 1) AddLayer(left < 1 ? left : 1.0);
        const int layers = static_cast<int>(positions.size() / 8) - 1;
        if (layers == 0) return;
        glEnable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, blendedTexture);
        Draw(1, layers);
    }

private:
    // A full-width layer over the top `share` of the screen.
    void AddLayer(double share) {
        const float w = kSpriteAreaWidth, h = static_cast<float>(kSpriteAreaHeight * share);
        const float v = static_cast<float>(share);
        const float corners[8] = {0, 0, w, 0, w, h, 0, h};
        const float uv[8] = {0, 0, 1, 0, 1, v, 0, v};
        positions.insert(positions.end(), corners, corners + 8);
        texCoords.insert(texCoords.end(), uv, uv + 8);
    }
    void Draw(int first, int count) {
        glVertexPointer(2, GL_FLOAT, 0, positions.data());
        glTexCoordPointer(2, GL_FLOAT, 0, texCoords.data());
        glDrawArrays(GL_QUADS, first * 4, count * 4);
    }
};

}  // namespace bench

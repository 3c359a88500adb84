#pragma once

#include <cstdint>

// What the driver offers, probed once per context from the version and
// extension strings. Functions are looked up through `resolve`; a feature
// counts only when every function it needs resolves.
struct KGLCaps {
    using Resolver = void* (*)(const char* name);

    double version = 1;
    bool rectangleTextures = false;
    bool swapControl = false;
    bool multitexture = false;
    int32_t edgeClamp = 0;  // 0 none, 1 GL_SGIS_texture_edge_clamp, 2 version 1.2 or EXT
    bool renderTargets = false;
    bool vertexBufferObjects = false;
    bool pixelShaders = false;

    // `platformExtensions` is the window system's own list (swap control).
    static KGLCaps probe(const char* versionString, const char* extensions,
                         const char* platformExtensions, Resolver resolve);
};

// True when the space-separated list names the extension as a whole word.
bool KGLHasExtension(const char* list, const char* name);

// The extension entry points of the backend, filled by a successful probe
// and null where the feature is missing.
struct KGLProcs {
    // GL_ARB_multitexture
    void (*multiTexCoord2f)(unsigned target, float s, float t) = nullptr;
    void (*activeTexture)(unsigned texture) = nullptr;
    void (*clientActiveTexture)(unsigned texture) = nullptr;
    // GL_ARB_vertex_buffer_object
    void (*genBuffers)(int n, unsigned* buffers) = nullptr;
    void (*bindBuffer)(unsigned target, unsigned buffer) = nullptr;
    void (*bufferData)(unsigned target, intptr_t size, const void* data, unsigned usage) = nullptr;
    void (*deleteBuffers)(int n, const unsigned* buffers) = nullptr;
    // ARB fragment programs
    void (*programString)(unsigned target, unsigned format, int len, const void* string) = nullptr;
    void (*bindProgram)(unsigned target, unsigned program) = nullptr;
    void (*genPrograms)(int n, unsigned* programs) = nullptr;
    void (*deletePrograms)(int n, const unsigned* programs) = nullptr;
    void (*programLocalParameter4f)(unsigned target, unsigned index, float x, float y, float z, float w) = nullptr;
    // Framebuffer objects: the render targets
    void (*genFramebuffers)(int n, unsigned* framebuffers) = nullptr;
    void (*bindFramebuffer)(unsigned target, unsigned framebuffer) = nullptr;
    void (*framebufferTexture2D)(unsigned target, unsigned attachment, unsigned textarget, unsigned texture,
                                 int level) = nullptr;
    unsigned (*checkFramebufferStatus)(unsigned target) = nullptr;
    void (*deleteFramebuffers)(int n, const unsigned* framebuffers) = nullptr;
    void (*genRenderbuffers)(int n, unsigned* renderbuffers) = nullptr;
    void (*bindRenderbuffer)(unsigned target, unsigned renderbuffer) = nullptr;
    void (*renderbufferStorage)(unsigned target, unsigned internalformat, int width, int height) = nullptr;
    void (*framebufferRenderbuffer)(unsigned target, unsigned attachment, unsigned renderbuffertarget,
                                    unsigned renderbuffer) = nullptr;
    void (*deleteRenderbuffers)(int n, const unsigned* renderbuffers) = nullptr;
};

extern KGLProcs gKGLProcs;

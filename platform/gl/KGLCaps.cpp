/*
 * Probes the driver's version and extension strings into a KGLCaps record, and fills the
 * process-wide gKGLProcs table with the entry points each feature needs. probe first clears the
 * table. It then checks each feature's extension name and, where functions are needed, resolves
 * all of them before writing any slot, so a feature is either fully usable or leaves its slots
 * null. Render targets try the EXT names first and fall back to the ARB names, both writing into
 * the same slots. Because probe overwrites gKGLProcs, it must run for a context before any of
 * those pointers are called.
 */
#include "platform/gl/KGLCaps.h"

#include <cstdlib>

#include "platform/os/GLExtensions.h"

KGLProcs gKGLProcs;

bool KGLHasExtension(const char* list, const char* name) { return os::HasExtensionName(list, name); }

namespace {

// Resolves every name into the matching slot; all or nothing.
template <size_t N>
bool ResolveAll(KGLCaps::Resolver resolve, const char* const (&names)[N], void** const (&slots)[N]) {
    // Results are gathered here first, so a failure at a later name leaves the slots untouched: a
    // resolver that finds two of the three multitexture names writes none of them.
    void* found[N];
    for (size_t i = 0; i < N; ++i) {
        found[i] = resolve(names[i]);
        if (found[i] == nullptr) return false;
    }
    for (size_t i = 0; i < N; ++i) *slots[i] = found[i];
    return true;
}

// Views a typed function-pointer field as a void* slot, so ResolveAll can store the resolver's
// result without knowing its signature.
template <typename F>
void** Slot(F*& f) {
    return reinterpret_cast<void**>(&f);
}

}  // namespace

KGLCaps KGLCaps::probe(const char* versionString, const char* ext, const char* platformExt,
                       Resolver resolve) {
    KGLCaps caps;
    KGLProcs& p = gKGLProcs;
    // Clears every entry point first, so a probe that finds less than an earlier one leaves the
    // missing features' pointers null.
    p = KGLProcs{};

    if (versionString != nullptr) {
        char* end = nullptr;
        // strtod reads the leading number, so "2.1" followed by vendor text gives 2.1; when no
        // number is read, end stays at the start and the default version 1 is kept.
        const double v = std::strtod(versionString, &end);
        if (end != versionString) caps.version = v;
    }

    caps.rectangleTextures =
        KGLHasExtension(ext, "GL_NV_texture_rectangle") || KGLHasExtension(ext, "GL_EXT_texture_rectangle");

    // The window system, not GL, carries the swap interval; the context
    // layer sets it, so naming the extension is enough.
    caps.swapControl = KGLHasExtension(platformExt, "GLX_EXT_swap_control") ||
                       KGLHasExtension(platformExt, "GLX_MESA_swap_control") ||
                       KGLHasExtension(platformExt, "GLX_SGI_swap_control");

    // && short-circuits: without the extension name nothing is resolved and the three slots stay
    // null.
    caps.multitexture =
        KGLHasExtension(ext, "GL_ARB_multitexture") &&
        ResolveAll(resolve, {"glMultiTexCoord2fARB", "glActiveTextureARB", "glClientActiveTextureARB"},
                   {Slot(p.multiTexCoord2f), Slot(p.activeTexture), Slot(p.clientActiveTexture)});

    // Version 1.2 or the EXT name gives 2, the SGIS name alone gives 1, and none of them leaves 0.
    if (caps.version >= 1.2 || KGLHasExtension(ext, "GL_EXT_texture_edge_clamp"))
        caps.edgeClamp = 2;
    else if (KGLHasExtension(ext, "GL_SGIS_texture_edge_clamp"))
        caps.edgeClamp = 1;

    caps.vertexBufferObjects =
        KGLHasExtension(ext, "GL_ARB_vertex_buffer_object") &&
        ResolveAll(resolve, {"glGenBuffersARB", "glBindBufferARB", "glBufferDataARB", "glDeleteBuffersARB"},
                   {Slot(p.genBuffers), Slot(p.bindBuffer), Slot(p.bufferData), Slot(p.deleteBuffers)});

    // Needs both extension names and all five program entry points; any missing one keeps
    // pixelShaders false and its slots null.
    caps.pixelShaders =
        KGLHasExtension(ext, "GL_ARB_shading_language_100") && KGLHasExtension(ext, "GL_ARB_shader_objects") &&
        ResolveAll(resolve,
                   {"glProgramStringARB", "glBindProgramARB", "glGenProgramsARB", "glDeleteProgramsARB",
                    "glProgramLocalParameter4fARB"},
                   {Slot(p.programString), Slot(p.bindProgram), Slot(p.genPrograms), Slot(p.deletePrograms),
                    Slot(p.programLocalParameter4f)});

    // Render targets are framebuffer objects: the EXT entry points when the
    // driver names that extension, else the ARB (core) ones.
    void** const fboSlots[] = {Slot(p.genFramebuffers),       Slot(p.bindFramebuffer),
                               Slot(p.framebufferTexture2D),  Slot(p.checkFramebufferStatus),
                               Slot(p.deleteFramebuffers),    Slot(p.genRenderbuffers),
                               Slot(p.bindRenderbuffer),      Slot(p.renderbufferStorage),
                               Slot(p.framebufferRenderbuffer), Slot(p.deleteRenderbuffers)};
    // Both attempts share fboSlots, so whichever succeeds fills the same ten pointers.
    if (KGLHasExtension(ext, "GL_EXT_framebuffer_object"))
        caps.renderTargets = ResolveAll(
            resolve,
            {"glGenFramebuffersEXT", "glBindFramebufferEXT", "glFramebufferTexture2DEXT",
             "glCheckFramebufferStatusEXT", "glDeleteFramebuffersEXT", "glGenRenderbuffersEXT",
             "glBindRenderbufferEXT", "glRenderbufferStorageEXT", "glFramebufferRenderbufferEXT",
             "glDeleteRenderbuffersEXT"},
            fboSlots);
    // Reached when the EXT name is absent or one of its ten names failed; a failed attempt wrote
    // nothing, so the ARB names start from empty slots.
    if (!caps.renderTargets && KGLHasExtension(ext, "GL_ARB_framebuffer_object"))
        caps.renderTargets = ResolveAll(
            resolve,
            {"glGenFramebuffers", "glBindFramebuffer", "glFramebufferTexture2D", "glCheckFramebufferStatus",
             "glDeleteFramebuffers", "glGenRenderbuffers", "glBindRenderbuffer", "glRenderbufferStorage",
             "glFramebufferRenderbuffer", "glDeleteRenderbuffers"},
            fboSlots);
    return caps;
}

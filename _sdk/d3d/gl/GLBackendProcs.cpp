/*
 * Looks up, through SDL's GL loader, the framebuffer and fragment-program entry points the GL
 * backend calls, and stores them in the function pointers of GLBackend::Procs. Each name is tried
 * as given, then again with a suffix appended. Only the framebuffer functions decide the result.
 * Missing program functions just clear genPrograms, so callers can test that one pointer. It also
 * records whether BGRA vertex colour arrays are offered.
 */
#include "_sdk/d3d/gl/GLBackendProcs.h"

#include <SDL.h>

#include <string>

namespace d3d {

namespace {

// The core name, else the EXT or ARB one.
template <typename F>
bool Resolve(F& slot, const char* name, const char* suffix) {
    void* found = SDL_GL_GetProcAddress(name);
    // Second try with the suffix, e.g. "glGenFramebuffers" then "glGenFramebuffersEXT"; with an
    // empty suffix the same name is simply asked twice.
    if (found == nullptr) found = SDL_GL_GetProcAddress((std::string(name) + suffix).c_str());
    slot = reinterpret_cast<F>(found);
    return found != nullptr;
}

}  // namespace

bool GLBackend::Procs::resolve() {
    bool framebuffers = Resolve(genFramebuffers, "glGenFramebuffers", "EXT");
    // Resolve comes before && so that every slot is still filled after an earlier failure, rather
    // than being skipped by short-circuiting.
    framebuffers = Resolve(bindFramebuffer, "glBindFramebuffer", "EXT") && framebuffers;
    framebuffers = Resolve(framebufferTexture2D, "glFramebufferTexture2D", "EXT") && framebuffers;
    framebuffers = Resolve(checkFramebufferStatus, "glCheckFramebufferStatus", "EXT") && framebuffers;
    framebuffers = Resolve(deleteFramebuffers, "glDeleteFramebuffers", "EXT") && framebuffers;
    bool programs = Resolve(genPrograms, "glGenProgramsARB", "");
    programs = Resolve(bindProgram, "glBindProgramARB", "") && programs;
    programs = Resolve(programString, "glProgramStringARB", "") && programs;
    programs = Resolve(deletePrograms, "glDeleteProgramsARB", "") && programs;
    programs = Resolve(programLocalParameter4fv, "glProgramLocalParameter4fvARB", "") && programs;
    // A null genPrograms marks the whole program set as unusable, even when some of the other four
    // did resolve.
    if (!programs) genPrograms = nullptr;
    bgraColours = SDL_GL_ExtensionSupported("GL_ARB_vertex_array_bgra") ||
                  SDL_GL_ExtensionSupported("GL_EXT_vertex_array_bgra");
    // Success depends on framebuffers alone; missing programs or missing BGRA support do not fail
    // the backend.
    return framebuffers;
}

}  // namespace d3d

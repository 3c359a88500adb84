#pragma once

#include <GL/gl.h>

#include "_sdk/d3d/gl/GLBackend.h"

namespace d3d {

// The entry points beyond GL 1.3 that the backend calls: framebuffer
// objects (required) and fragment programs (pixel shaders; may be missing).
struct GLBackend::Procs {
    void (*genFramebuffers)(GLsizei, GLuint*) = nullptr;
    void (*bindFramebuffer)(GLenum, GLuint) = nullptr;
    void (*framebufferTexture2D)(GLenum, GLenum, GLenum, GLuint, GLint) = nullptr;
    GLenum (*checkFramebufferStatus)(GLenum) = nullptr;
    void (*deleteFramebuffers)(GLsizei, const GLuint*) = nullptr;
    void (*genPrograms)(GLsizei, GLuint*) = nullptr;
    void (*bindProgram)(GLenum, GLuint) = nullptr;
    void (*programString)(GLenum, GLenum, GLsizei, const void*) = nullptr;
    void (*deletePrograms)(GLsizei, const GLuint*) = nullptr;
    void (*programLocalParameter4fv)(GLenum, GLuint, const GLfloat*) = nullptr;
    // Colour arrays read as blue, green, red, alpha bytes: Direct3D's colour
    // words as they lie in memory.
    bool bgraColours = false;

    bool resolve();
};

}  // namespace d3d

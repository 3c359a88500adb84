/*
 * Asks the driver of the current OpenGL context for its video memory through one of two vendor
 * extensions named in the extension string, and converts the kilobyte answer to capped bytes.
 */
#include "platform/os/VideoMemory.h"

#include <GL/gl.h>

#include <cstdint>

#include "platform/os/GLExtensions.h"

namespace os {

namespace {

constexpr GLenum kTotalAvailableMemoryNvx = 0x9048;  // GL_NVX_gpu_memory_info, KB
constexpr GLenum kTextureFreeMemoryAti = 0x87FC;     // GL_ATI_meminfo, KB first

// Answers of zero or less give 0; larger ones are capped, so 2,097,152 KB gives 2,147,483,647
// rather than 2,147,483,648.
int32_t KilobytesToBytes(GLint kb) {
    if (kb <= 0) return 0;
    const int64_t bytes = int64_t(kb) * 1024;
    return bytes > INT32_MAX ? INT32_MAX : static_cast<int32_t>(bytes);
}

}  // namespace

int32_t QueryAvailableVram() {
    const GLubyte* text = glGetString(GL_EXTENSIONS);
    // A null extension string gives 0 without asking either extension.
    if (text == nullptr) return 0;
    const char* extensions = reinterpret_cast<const char*>(text);
    GLint values[4] = {};
    // Clears up to 16 pending errors first, so that the glGetError after the query reports only
    // the query's own failure.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    // NVX is asked first when both extensions are listed. The ATI query fills four values, and
    // only the first is used.
    if (HasExtensionName(extensions, "GL_NVX_gpu_memory_info")) {
        glGetIntegerv(kTotalAvailableMemoryNvx, values);
        return glGetError() == GL_NO_ERROR ? KilobytesToBytes(values[0]) : 0;
    }
    if (HasExtensionName(extensions, "GL_ATI_meminfo")) {
        glGetIntegerv(kTextureFreeMemoryAti, values);
        return glGetError() == GL_NO_ERROR ? KilobytesToBytes(values[0]) : 0;
    }
    return 0;
}

}  // namespace os

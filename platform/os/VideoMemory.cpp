#include "platform/os/VideoMemory.h"

#include <GL/gl.h>

#include <cstdint>
#include <cstring>

namespace os {

namespace {

constexpr GLenum kTotalAvailableMemoryNvx = 0x9048;  // GL_NVX_gpu_memory_info, KB
constexpr GLenum kTextureFreeMemoryAti = 0x87FC;     // GL_ATI_meminfo, KB first

bool Named(const char* list, const char* name) {
    const size_t length = std::strlen(name);
    for (const char* at = list; (at = std::strstr(at, name)) != nullptr; at += length) {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == 0;
        if (starts && ends) return true;
    }
    return false;
}

int32_t KilobytesToBytes(GLint kb) {
    if (kb <= 0) return 0;
    const int64_t bytes = int64_t(kb) * 1024;
    return bytes > INT32_MAX ? INT32_MAX : static_cast<int32_t>(bytes);
}

}  // namespace

int32_t QueryAvailableVram() {
    const GLubyte* text = glGetString(GL_EXTENSIONS);
    if (text == nullptr) return 0;
    const char* extensions = reinterpret_cast<const char*>(text);
    GLint values[4] = {};
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    if (Named(extensions, "GL_NVX_gpu_memory_info")) {
        glGetIntegerv(kTotalAvailableMemoryNvx, values);
        return glGetError() == GL_NO_ERROR ? KilobytesToBytes(values[0]) : 0;
    }
    if (Named(extensions, "GL_ATI_meminfo")) {
        glGetIntegerv(kTextureFreeMemoryAti, values);
        return glGetError() == GL_NO_ERROR ? KilobytesToBytes(values[0]) : 0;
    }
    return 0;
}

}  // namespace os

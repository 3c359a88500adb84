/*
 * Carries the device's resources and frame operations onto a GL context that SDL creates on the
 * window. attach creates the context, makes it current and loads extension entry points. reset
 * then sizes the back buffer and the swap interval. The remaining calls make, fill, read and
 * delete textures and fragment programs, clear, and present. Each texture made is recorded in
 * TexturesMade with its format, its size and, for a render target, its framebuffer; Target names
 * the texture drawn into, or 0 for the back buffer. A call that binds a texture, program or
 * framebuffer outside a draw marks the matching state groups forgotten, so the next draw sends
 * them again.
 */
#include "_sdk/d3d/gl/GLBackend.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "_sdk/d3d/gl/GLBackendProcs.h"

namespace d3d {

namespace {

// GL's view of a Direct3D format: internal format, data format and type.
struct GlFormat {
    GLint internal;
    GLenum format, type;
};

// False for a format with no GL triple here, which createTexture, uploadTexture and canRenderTo
// take as failure. The packed types read each texel as one word laid out as the Direct3D format
// lays it out.
bool GlFormatOf(DWORD format, GlFormat* out) {
    switch (format) {
        case FMT_R8G8B8: *out = {GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE}; return true;
        case FMT_A8R8G8B8: *out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV}; return true;
        // X formats get internal formats without alpha, so their unused bits never reach the blend
        // as alpha.
        case FMT_X8R8G8B8: *out = {GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV}; return true;
        case FMT_R5G6B5: *out = {GL_RGB5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5}; return true;
        case FMT_X1R5G5B5: *out = {GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV}; return true;
        case FMT_A1R5G5B5: *out = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV}; return true;
        case FMT_A4R4G4B4: *out = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV}; return true;
        default: return false;
    }
}

// One pixel read as bytes b, g, r, a into the format's own layout.
void PackPixel(DWORD format, const uint8_t* bgra, uint8_t* out) {
    // Each channel is cut to its top bits: for R5G6B5, r 255, g 128 and b 0 give 31<<11 | 32<<5 |
    // 0 = 0xFC00.
    const uint32_t b = bgra[0], g = bgra[1], r = bgra[2], a = bgra[3];
    uint16_t word = 0;
    switch (format) {
        case FMT_A8R8G8B8: std::memcpy(out, bgra, 4); return;
        case FMT_X8R8G8B8: std::memcpy(out, bgra, 3); out[3] = 0xFF; return;
        case FMT_R8G8B8: std::memcpy(out, bgra, 3); return;
        case FMT_R5G6B5: word = static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3); break;
        case FMT_X1R5G5B5:
        case FMT_A1R5G5B5:
            // Both five-bit layouts take their top bit from the source alpha, set at 128 or above.
            word = static_cast<uint16_t>((a >= 128 ? 0x8000 : 0) | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
            break;
        case FMT_A4R4G4B4: word = static_cast<uint16_t>((a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4); break;
        // An unknown format leaves out untouched.
        default: return;
    }
    std::memcpy(out, &word, 2);
}

// Reported when no context is attached or GL gives no positive size.
constexpr uint32_t kFallbackTextureSize = 2048;
// Side of the render target canRenderTo makes and deletes to test a format.
constexpr uint32_t kProbeSize = 16;

}  // namespace

std::unique_ptr<Backend> GLBackend::Make() { return std::make_unique<GLBackend>(); }

GLBackend::~GLBackend() { detach(); }

bool GLBackend::attach(void* window, const PresentParameters& parameters) {
    // Any earlier context is released first, so attach may be called again on a live backend.
    detach();
    Window = window;
    Context = SDL_GL_CreateContext(static_cast<SDL_Window*>(window));
    if (Context == nullptr) return false;
    // A failed make-current or entry-point lookup releases the new context and leaves the backend
    // detached.
    if (SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window), Context) != 0 || !resolveProcs()) {
        detach();
        return false;
    }
    // Alignment 1 lets rows of any byte width move without padding, which the tight copies in
    // uploadTexture assume.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    return reset(parameters);
}

void GLBackend::detach() {
    if (Context == nullptr) return;
    if (SDL_GL_GetCurrentContext() == Context) SDL_GL_MakeCurrent(static_cast<SDL_Window*>(Window), nullptr);
    SDL_GL_DeleteContext(Context);
    Context = nullptr;
    Window = nullptr;
    // GL names and probe results belong to the deleted context, so a later attach starts with
    // empty maps.
    TexturesMade.clear();
    RenderableFormats.clear();
    Target = 0;
}

bool GLBackend::reset(const PresentParameters& parameters) {
    if (Context == nullptr) return false;
    BackWidth = parameters.backBufferWidth;
    BackHeight = parameters.backBufferHeight;
    // Every group is sent again at the next draw, whatever GL holds now.
    forget(kAll);
    // In a window the default interval waits for one vertical blank; otherwise the interval passes
    // as given.
    setSwapInterval(parameters.windowed && parameters.presentationInterval == PRESENT_INTERVAL_DEFAULT
                        ? PRESENT_INTERVAL_ONE
                        : parameters.presentationInterval);
    setRenderTarget(0);
    return true;
}

void GLBackend::setSwapInterval(DWORD interval) {
    const bool waits = interval != PRESENT_INTERVAL_IMMEDIATE;
    // A driver may refuse the interval.
    VerticalSync = SDL_GL_SetSwapInterval(waits ? 1 : 0) == 0 && waits;
}

std::string GLBackend::adapterName() {
    const GLubyte* renderer = Context != nullptr ? glGetString(GL_RENDERER) : nullptr;
    return renderer != nullptr ? reinterpret_cast<const char*>(renderer) : "OpenGL device";
}

uint32_t GLBackend::maxTextureSize() {
    if (Context == nullptr) return kFallbackTextureSize;
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size > 0 ? static_cast<uint32_t>(size) : kFallbackTextureSize;
}

bool GLBackend::canRenderTo(DWORD format) {
    GlFormat gl;
    if (!GlFormatOf(format, &gl)) return false;
    // With no context to probe, any format that has a GL triple is reported renderable.
    if (Context == nullptr) return true;
    const auto known = RenderableFormats.find(format);
    // Each format is probed once per context; detach empties the cache.
    if (known != RenderableFormats.end()) return known->second;
    const uint32_t texture = createTexture(format, kProbeSize, kProbeSize, 1, true);
    const bool renderable = texture != 0;
    if (renderable) deleteTexture(texture);
    RenderableFormats[format] = renderable;
    return renderable;
}

uint32_t GLBackend::createTexture(DWORD format, uint32_t width, uint32_t height, uint32_t levels, bool renderTarget) {
    GlFormat gl;
    if (Context == nullptr || !GlFormatOf(format, &gl)) return 0;
    // The texture units' bindings change here.
    forget(kStages);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Each level is allocated with its sides halved down to at least 1: 256x64 with 9 levels has
    // 4x1 at level 6 and 1x1 at level 8.
    for (uint32_t i = 0; i < levels; ++i)
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), gl.internal, std::max(1u, width >> i),
                     std::max(1u, height >> i), 0, gl.format, gl.type, nullptr);
    // Capping the top level lets a texture with fewer than a full chain of levels be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels - 1));
    TargetTexture made{format, width, height, 0};
    if (renderTarget) {
        GLuint framebuffer = 0;
        Gl->genFramebuffers(1, &framebuffer);
        Gl->bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        Gl->framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        const bool complete = Gl->checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        made.framebuffer = framebuffer;
        const auto current = TexturesMade.find(Target);
        // The current target's framebuffer is bound again, so making a target never changes where
        // drawing goes.
        Gl->bindFramebuffer(GL_FRAMEBUFFER, current != TexturesMade.end() ? current->second.framebuffer : 0);
        if (!complete) {
            Gl->deleteFramebuffers(1, &framebuffer);
            glDeleteTextures(1, &texture);
            return 0;
        }
    }
    TexturesMade[texture] = made;
    // Unit 0 gets back stage 0's texture.
    glBindTexture(GL_TEXTURE_2D, Textures[0]);
    return texture;
}

void GLBackend::uploadTexture(uint32_t texture, uint32_t level, const TextureImage& image) {
    GlFormat gl;
    if (Context == nullptr || !GlFormatOf(image.format, &gl)) return;
    const int32_t bytes = BytesPerPixel(image.format);
    const size_t row = static_cast<size_t>(image.width) * bytes;
    // GL reads the rows straight from the level when the pitch is a whole
    // number of pixels; else from a copy without the pitch's padding.
    const bool inPlace = image.pitch % bytes == 0;
    std::vector<uint8_t> tight;
    if (!inPlace) {
        tight.resize(row * image.height);
        for (uint32_t y = 0; y < image.height; ++y)
            std::memcpy(tight.data() + y * row, image.bits + static_cast<size_t>(y) * image.pitch, row);
    }
    forget(kStages);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Row length counts pixels: A8R8G8B8 with pitch 48 reads rows of 12 pixels in place, while
    // R8G8B8 with pitch 32 is copied, since 32 is not a multiple of 3.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, inPlace ? image.pitch / bytes : 0);
    glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, image.width, image.height, gl.format, gl.type,
                    inPlace ? image.bits : tight.data());
    // Reset so that later unpacks read tight rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glBindTexture(GL_TEXTURE_2D, Textures[0]);
}

void GLBackend::deleteTexture(uint32_t texture) {
    const auto found = TexturesMade.find(texture);
    if (Context == nullptr || found == TexturesMade.end()) return;
    // Leaving the target first keeps Target from ever naming a deleted texture.
    if (Target == texture) setRenderTarget(0);
    // Its name may come back for a texture made later.
    forget(kStages);
    if (found->second.framebuffer != 0) Gl->deleteFramebuffers(1, &found->second.framebuffer);
    const GLuint name = texture;
    glDeleteTextures(1, &name);
    TexturesMade.erase(found);
    // Stages still holding the texture fall back to none, which stageOn treats as off.
    for (uint32_t& bound : Textures)
        if (bound == texture) bound = 0;
}

void GLBackend::setRenderTarget(uint32_t texture) {
    const auto found = TexturesMade.find(texture);
    // Only a texture made with a framebuffer can be a target; 0 or any other name selects the back
    // buffer.
    const uint32_t target = found != TexturesMade.end() && found->second.framebuffer != 0 ? texture : 0;
    // Rows and windings turn over in a texture target.
    if (target != Target) forget(kViewport | kMatrices | kRenderStates);
    Target = target;
    // The bind happens even when the target is unchanged, which readPixels relies on to restore
    // the drawing framebuffer.
    if (Context != nullptr) Gl->bindFramebuffer(GL_FRAMEBUFFER, Target != 0 ? found->second.framebuffer : 0);
}

// at cannot throw here: deleteTexture and detach clear Target before its entry goes.
uint32_t GLBackend::targetWidth() const { return Target != 0 ? TexturesMade.at(Target).width : BackWidth; }
uint32_t GLBackend::targetHeight() const { return Target != 0 ? TexturesMade.at(Target).height : BackHeight; }

bool GLBackend::readPixels(uint32_t texture, uint32_t left, uint32_t top, const TextureImage& out) {
    if (Context == nullptr || BytesPerPixel(out.format) == 0) return false;
    const auto found = TexturesMade.find(texture);
    const bool fromTexture = texture != 0;
    // Name 0 reads the back buffer; any other name must be a render target made here.
    if (fromTexture && (found == TexturesMade.end() || found->second.framebuffer == 0)) return false;
    Gl->bindFramebuffer(GL_FRAMEBUFFER, fromTexture ? found->second.framebuffer : 0);
    if (!fromTexture) glReadBuffer(GL_BACK);
    std::vector<uint8_t> bgra(static_cast<size_t>(out.width) * out.height * 4);
    // Textures are drawn with their first row at the bottom of GL's space;
    // the back buffer has it at the top.
    const auto glTop = static_cast<GLint>(fromTexture ? top : BackHeight - top - out.height);
    glReadPixels(static_cast<GLint>(left), glTop, out.width, out.height, GL_BGRA, GL_UNSIGNED_BYTE, bgra.data());
    // Rebinds the drawing framebuffer that the read replaced.
    setRenderTarget(Target);
    // out.bits is written through, although TextureImage holds it as const.
    auto* bits = const_cast<uint8_t*>(out.bits);
    const int bytes = BytesPerPixel(out.format);
    for (uint32_t y = 0; y < out.height; ++y) {
        // GL returns the lowest row first: with BackHeight 600, top 100 and 50 rows, the read
        // starts at GL row 450, and out's row 0 comes from bgra row 49.
        const uint32_t glRow = fromTexture ? y : out.height - 1 - y;
        for (uint32_t x = 0; x < out.width; ++x)
            PackPixel(out.format, &bgra[(static_cast<size_t>(glRow) * out.width + x) * 4],
                      bits + static_cast<size_t>(y) * out.pitch + x * bytes);
    }
    return true;
}

bool GLBackend::readTexture(uint32_t texture, uint32_t level, const TextureImage& out) {
    if (Context == nullptr || BytesPerPixel(out.format) == 0 || TexturesMade.count(texture) == 0) return false;
    // The buffer is sized from out, while glGetTexImage writes the level whole, so out must have
    // the level's width and height.
    std::vector<uint8_t> bgra(static_cast<size_t>(out.width) * out.height * 4);
    forget(kStages);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, static_cast<GLint>(level), GL_BGRA, GL_UNSIGNED_BYTE, bgra.data());
    glBindTexture(GL_TEXTURE_2D, Textures[0]);
    // A texture's rows are stored as uploaded, the first one first.
    auto* bits = const_cast<uint8_t*>(out.bits);
    const int bytes = BytesPerPixel(out.format);
    for (uint32_t y = 0; y < out.height; ++y)
        for (uint32_t x = 0; x < out.width; ++x)
            PackPixel(out.format, &bgra[(static_cast<size_t>(y) * out.width + x) * 4],
                      bits + static_cast<size_t>(y) * out.pitch + x * bytes);
    return true;
}

uint32_t GLBackend::createProgram(const std::string& text) {
    if (Context == nullptr || Gl->genPrograms == nullptr) return 0;
    // Binding the new program leaves GL's binding apart from Program, so the next draw binds
    // again.
    forget(kProgram);
    GLuint program = 0;
    Gl->genPrograms(1, &program);
    Gl->bindProgram(GL_FRAGMENT_PROGRAM_ARB, program);
    Gl->programString(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB, static_cast<GLsizei>(text.size()),
                      text.data());
    GLint errorAt = -1;
    // Error position -1 means the text compiled.
    glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &errorAt);
    // Errors raised by the compile are drained, so later glGetError calls do not see them.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (errorAt != -1) {
        Gl->deletePrograms(1, &program);
        return 0;
    }
    return program;
}

void GLBackend::deleteProgram(uint32_t program) {
    if (Context == nullptr || Gl->deletePrograms == nullptr || program == 0) return;
    forget(kProgram);
    const GLuint name = program;
    Gl->deletePrograms(1, &name);
    // With the current program gone, the next draw turns fragment programs off.
    if (Program == program) Program = 0;
}

void GLBackend::clear(DWORD flags, DWORD color, float z) {
    if (Context == nullptr) return;
    // The scissor set up for the viewport confines the clear to the viewport rectangle.
    applyViewport(false);
    // The colour is 0xAARRGGBB: 0x80FF0000 clears to red 1, green 0, blue 0 and alpha 128/255.
    glClearColor(static_cast<float>(color >> 16 & 0xFF) / 255.0f, static_cast<float>(color >> 8 & 0xFF) / 255.0f,
                 static_cast<float>(color & 0xFF) / 255.0f, static_cast<float>(color >> 24) / 255.0f);
    glClearDepth(z);
    // Depth clears obey the depth mask, so writes are opened here. Forgetting the render states
    // lets the next draw restore ZWRITEENABLE.
    glDepthMask(GL_TRUE);
    forget(kRenderStates);
    GLbitfield mask = 0;
    if (flags & CLEAR_TARGET) mask |= GL_COLOR_BUFFER_BIT;
    if (flags & CLEAR_ZBUFFER) mask |= GL_DEPTH_BUFFER_BIT;
    glClear(mask);
}

void GLBackend::present() {
    if (Context != nullptr) SDL_GL_SwapWindow(static_cast<SDL_Window*>(Window));
}

bool GLBackend::resolveProcs() {
    // Entry points are looked up anew for each context.
    Gl = std::make_unique<Procs>();
    return Gl->resolve();
}

}  // namespace d3d

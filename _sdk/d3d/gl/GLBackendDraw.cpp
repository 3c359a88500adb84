#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "_sdk/d3d/gl/GLBackend.h"
#include "_sdk/d3d/gl/GLBackendProcs.h"

namespace d3d {

namespace {

Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] = 0;
            for (int k = 0; k < 4; ++k) r.m[i][j] += a.m[i][k] * b.m[k][j];
        }
    return r;
}

// Row-major matrices for row vectors are GL's column-major ones for column
// vectors: they load unchanged.
void Load(GLenum mode, const Matrix& m) {
    glMatrixMode(mode);
    glLoadMatrixf(&m.m[0][0]);
}

GLenum BlendFactor(DWORD blend) {
    switch (blend) {
        case BLEND_ZERO: return GL_ZERO;
        case BLEND_SRCCOLOR: return GL_SRC_COLOR;
        case BLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
        case BLEND_SRCALPHA: return GL_SRC_ALPHA;
        case BLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
        case BLEND_DESTALPHA: return GL_DST_ALPHA;
        case BLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
        case BLEND_DESTCOLOR: return GL_DST_COLOR;
        case BLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
        case BLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
        default: return GL_ONE;
    }
}

GLenum Source(DWORD arg, DWORD stage) {
    switch (arg & 0xF) {
        case TA_TEXTURE: return GL_TEXTURE;
        case TA_TFACTOR: return GL_CONSTANT;
        case TA_CURRENT: return stage == 0 ? GL_PRIMARY_COLOR : GL_PREVIOUS;
        default: return GL_PRIMARY_COLOR;
    }
}

// One channel group (colour or alpha) of a texture stage as a combiner.
void Combine(GLenum combine, GLenum source0, GLenum source1, DWORD op, DWORD arg1, DWORD arg2, DWORD stage) {
    GLenum mode = GL_REPLACE;
    GLenum first = Source(arg1, stage);
    if (op == TOP_MODULATE) mode = GL_MODULATE;
    else if (op == TOP_SELECTARG2) first = Source(arg2, stage);
    else if (op == TOP_DISABLE) first = GL_PREVIOUS;
    glTexEnvi(GL_TEXTURE_ENV, combine, static_cast<GLint>(mode));
    glTexEnvi(GL_TEXTURE_ENV, source0, static_cast<GLint>(first));
    glTexEnvi(GL_TEXTURE_ENV, source1, static_cast<GLint>(Source(arg2, stage)));
}

GLint Address(DWORD mode) {
    if (mode == TADDRESS_CLAMP) return GL_CLAMP_TO_EDGE;
    if (mode == TADDRESS_MIRROR) return GL_MIRRORED_REPEAT;
    return GL_REPEAT;
}

GLint Filter(DWORD filter) { return filter == TEXF_LINEAR ? GL_LINEAR : GL_NEAREST; }

// Formats whose texels all read with alpha one.
bool FormatIsOpaque(DWORD format) {
    return format == FMT_X8R8G8B8 || format == FMT_R8G8B8 || format == FMT_R5G6B5 || format == FMT_X1R5G5B5;
}

void ColorOf(DWORD argb, float out[4]) {
    out[0] = static_cast<float>(argb >> 16 & 0xFF) / 255.0f;
    out[1] = static_cast<float>(argb >> 8 & 0xFF) / 255.0f;
    out[2] = static_cast<float>(argb & 0xFF) / 255.0f;
    out[3] = static_cast<float>(argb >> 24) / 255.0f;
}

}  // namespace

// --- what changed -------------------------------------------------------------

void GLBackend::setRenderState(DWORD state, DWORD value) {
    RenderStates[state] = value;
    // The texture factor is a constant of the stages' combiners.
    forget(state == RS_TEXTUREFACTOR ? kRenderStates | kStages : kRenderStates);
}

void GLBackend::setStageState(DWORD stage, DWORD type, DWORD value) {
    StageStates[stage][type] = value;
    // The second stage is on only while the first is.
    forget(stage == 0 ? kStages : kStage1);
    if (type == TSS_TEXCOORDINDEX) forget(kArrays);
}

void GLBackend::setTexture(DWORD stage, uint32_t texture) {
    Textures[stage] = texture;
    forget(stage == 0 ? kStage0 : kStage1);
}

void GLBackend::setTransform(DWORD type, const Matrix& matrix) {
    if (type == TS_WORLD) World = matrix;
    else if (type == TS_VIEW) View = matrix;
    else if (type == TS_PROJECTION) Projection = matrix;
    forget(kMatrices);
}

// The projection's half-pixel shift is counted in viewport pixels.
void GLBackend::setViewport(const Viewport& viewport) {
    CurrentViewport = viewport;
    forget(kViewport | kMatrices);
}

void GLBackend::setProgram(uint32_t program) {
    Program = program;
    forget(kProgram);
}

void GLBackend::setProgramConstant(uint32_t index, const float value[4]) {
    if (index >= Constants.size()) return;
    std::memcpy(Constants[index].data(), value, 4 * sizeof(float));
    ConstantsSet |= 1u << index;
    forget(kProgram);
}

// --- applying ------------------------------------------------------------------

void GLBackend::applyViewport(bool wholeTarget) {
    if (!mustSend(kViewport, AppliedWholeTarget, wholeTarget)) return;
    const Viewport& v = CurrentViewport;
    // Direct3D counts rows from the top of the back buffer; a texture target
    // keeps its first row at GL's row 0.
    const GLint y = drawingIntoTexture() ? static_cast<GLint>(v.y)
                                         : static_cast<GLint>(targetHeight()) - static_cast<GLint>(v.y + v.height);
    glScissor(static_cast<GLint>(v.x), y, v.width, v.height);
    glEnable(GL_SCISSOR_TEST);
    if (wholeTarget) glViewport(0, 0, targetWidth(), targetHeight());
    else glViewport(static_cast<GLint>(v.x), y, v.width, v.height);
    glDepthRange(v.minZ, v.maxZ);
}

namespace {
// 2 / size is one pixel in device coordinates: this is half a pixel less
// 1/256, the rasteriser's finest step. Less would land edges on OpenGL's
// centres; more would sample textures visibly off their texel centres.
constexpr float kCentreShift = 127.0f / 128.0f;
}  // namespace

void GLBackend::applyMatrices(DWORD fvf, bool inWorld, bool lit) {
    const bool screen = (fvf & FVF_XYZRHW) != 0;
    // A lit draw sets its lights under the view each time.
    if (!mustSend(kMatrices, AppliedMatrices, MatricesKey{screen, inWorld, lit}) && !lit) return;
    const float flip = drawingIntoTexture() ? -1.0f : 1.0f;
    if (screen) {
        // Screen positions in pixels of the target, centres on integers.
        const auto w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
        Matrix screen;
        screen.m[0][0] = 2 / w;
        screen.m[3][0] = 1 / w - 1;
        screen.m[1][1] = -2 * flip / h;
        screen.m[3][1] = flip * (1 - 1 / h);
        screen.m[2][2] = 2;
        screen.m[3][2] = -1;
        Load(GL_PROJECTION, screen);
        Load(GL_MODELVIEW, Matrix{});
        return;
    }
    // Just short of half a pixel towards the lower right, depth 0..1 onto
    // -1..1, and the rows of a texture target turned over. An edge on a
    // pixel centre then lands just before OpenGL's centre, so the left and
    // top edges take their pixels and the right and bottom ones do not, as
    // Direct3D fills.
    Matrix fix;
    fix.m[1][1] = flip;
    fix.m[2][2] = 2;
    fix.m[3][0] = kCentreShift / static_cast<float>(CurrentViewport.width);
    fix.m[3][1] = -flip * kCentreShift / static_cast<float>(CurrentViewport.height);
    fix.m[3][2] = -1;
    Load(GL_PROJECTION, Multiply(Projection, fix));
    // Lights and materials count only while lighting is on; setting them
    // for every unlit sprite would make the driver check them each time.
    if (lit) {
        Load(GL_MODELVIEW, View);
        applyLights();
    }
    Load(GL_MODELVIEW, inWorld ? View : Multiply(World, View));
}

bool GLBackend::stageOn(DWORD stage) const {
    const auto& s = StageStates[stage];
    return Textures[stage] != 0 && s[TSS_COLOROP] != TOP_DISABLE &&
           (stage == 0 || StageStates[0][TSS_COLOROP] != TOP_DISABLE);
}

// Whether every fragment of the batch leaves the texture stages with alpha
// exactly one, read the way applyStage sets the stages up.
bool GLBackend::fragmentsOpaque(bool diffuse, bool lit) const {
    // Lighting and programs make their own alpha; a second stage may mask.
    if (lit || Program != 0 || stageOn(1)) return false;
    if (!stageOn(0)) return diffuse;
    const auto found = TexturesMade.find(Textures[0]);
    const bool texture = found != TexturesMade.end() && FormatIsOpaque(found->second.format);
    const auto argument = [&](DWORD arg) {
        switch (arg & 0xF) {
            case TA_TEXTURE: return texture;
            case TA_TFACTOR: return (RenderStates[RS_TEXTUREFACTOR] >> 24) == 0xFF;
            default: return diffuse;  // the primary colour at the first stage
        }
    };
    const auto& s = StageStates[0];
    switch (s[TSS_ALPHAOP]) {
        case TOP_MODULATE: return argument(s[TSS_ALPHAARG1]) && argument(s[TSS_ALPHAARG2]);
        case TOP_SELECTARG2: return argument(s[TSS_ALPHAARG2]);
        case TOP_DISABLE: return diffuse;
        default: return argument(s[TSS_ALPHAARG1]);
    }
}

// A blend of an opaque source that takes the source whole and nothing of
// the target writes the source as it stands: it is drawn unblended, which
// spares the software renderer reading the target for every pixel.
bool GLBackend::blendNeeded(bool diffuseOpaque, bool lit) const {
    if (!RenderStates[RS_ALPHABLENDENABLE]) return false;
    const DWORD source = RenderStates[RS_SRCBLEND], destination = RenderStates[RS_DESTBLEND];
    const bool takesSourceWhole = source == BLEND_ONE || source == BLEND_SRCALPHA;
    const bool dropsTarget = destination == BLEND_ZERO || destination == BLEND_INVSRCALPHA;
    return !(takesSourceWhole && dropsTarget && fragmentsOpaque(diffuseOpaque, lit));
}

void GLBackend::applyRenderStates(const SwitchesKey& switches) {
    if (!mustSend(kRenderStates, AppliedSwitches, switches)) return;
    glShadeModel(switches.shadeModel);
    if (switches.lighting) glEnable(GL_LIGHTING);
    else glDisable(GL_LIGHTING);
    if (switches.colourMaterial) {
        glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
    } else {
        glDisable(GL_COLOR_MATERIAL);
    }
    if (switches.blend) glEnable(GL_BLEND);
    else glDisable(GL_BLEND);
    glBlendFunc(BlendFactor(RenderStates[RS_SRCBLEND]), BlendFactor(RenderStates[RS_DESTBLEND]));
    if (RenderStates[RS_ZENABLE]) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(RenderStates[RS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    const DWORD cull = RenderStates[RS_CULLMODE];
    if (cull == CULL_CW || cull == CULL_CCW) {
        // Clockwise on a screen whose y runs down is counter-clockwise in
        // GL's window space; a texture target turns it once more.
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glCullFace((cull == CULL_CW) != drawingIntoTexture() ? GL_FRONT : GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
    if (RenderStates[RS_DITHERENABLE]) glEnable(GL_DITHER);
    else glDisable(GL_DITHER);
}

void GLBackend::applyLights() {
    float ambient[4];
    ColorOf(RenderStates[RS_AMBIENT], ambient);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    for (GLenum i = 0; i < Lights.size(); ++i) {
        const GLenum light = GL_LIGHT0 + i;
        if (!LightsOn[i]) {
            glDisable(light);
            continue;
        }
        const Light& l = Lights[i];
        const bool directional = l.type == LIGHT_DIRECTIONAL;
        // GL points a directional light from the scene towards the light.
        const float position[4] = {directional ? -l.direction.x : l.position.x,
                                   directional ? -l.direction.y : l.position.y,
                                   directional ? -l.direction.z : l.position.z, directional ? 0.0f : 1.0f};
        glLightfv(light, GL_POSITION, position);
        glLightfv(light, GL_DIFFUSE, &l.diffuse.r);
        glLightfv(light, GL_SPECULAR, &l.specular.r);
        glLightfv(light, GL_AMBIENT, &l.ambient.r);
        glLightf(light, GL_CONSTANT_ATTENUATION, directional ? 1.0f : l.attenuation0);
        glLightf(light, GL_LINEAR_ATTENUATION, directional ? 0.0f : l.attenuation1);
        glLightf(light, GL_QUADRATIC_ATTENUATION, directional ? 0.0f : l.attenuation2);
        glEnable(light);
    }
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &CurrentMaterial.diffuse.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &CurrentMaterial.ambient.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, &CurrentMaterial.specular.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &CurrentMaterial.emissive.r);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::fmin(CurrentMaterial.power, 128.0f));
}

void GLBackend::applyStage(DWORD stage) {
    const uint32_t group = stage == 0 ? kStage0 : kStage1;
    if (!(DirtyBits & group)) return;
    DirtyBits &= ~group;
    const auto& s = StageStates[stage];
    glActiveTexture(GL_TEXTURE0 + stage);
    if (!stageOn(stage)) {
        glDisable(GL_TEXTURE_2D);
        glActiveTexture(GL_TEXTURE0);
        return;
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, Textures[stage]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, Address(s[TSS_ADDRESSU]));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, Address(s[TSS_ADDRESSV]));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, Filter(s[TSS_MAGFILTER]));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, Filter(s[TSS_MINFILTER]));
    float factor[4];
    ColorOf(RenderStates[RS_TEXTUREFACTOR], factor);
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    Combine(GL_COMBINE_RGB, GL_SOURCE0_RGB, GL_SOURCE1_RGB, s[TSS_COLOROP], s[TSS_COLORARG1], s[TSS_COLORARG2], stage);
    Combine(GL_COMBINE_ALPHA, GL_SOURCE0_ALPHA, GL_SOURCE1_ALPHA, s[TSS_ALPHAOP], s[TSS_ALPHAARG1], s[TSS_ALPHAARG2],
            stage);
    glActiveTexture(GL_TEXTURE0);
}

void GLBackend::applyProgram() {
    if (Gl->genPrograms == nullptr || !(DirtyBits & kProgram)) return;
    DirtyBits &= ~kProgram;
    if (Program == 0) {
        glDisable(GL_FRAGMENT_PROGRAM_ARB);
        return;
    }
    glEnable(GL_FRAGMENT_PROGRAM_ARB);
    Gl->bindProgram(GL_FRAGMENT_PROGRAM_ARB, Program);
    // Direct3D's constants belong to the device, GL's to each program.
    for (GLuint i = 0; i < Constants.size(); ++i)
        if (ConstantsSet & (1u << i)) Gl->programLocalParameter4fv(GL_FRAGMENT_PROGRAM_ARB, i, Constants[i].data());
}

// Client arrays are read at the draw: the same memory in the same layout
// needs no new pointers.
void GLBackend::bindArrays(const uint8_t* vertices, DWORD fvf, uint32_t stride, bool colourArray) {
    if (!mustSend(kArrays, AppliedArrays, ArraysKey{vertices, fvf, stride, colourArray})) return;
    const auto glStride = static_cast<GLsizei>(stride);
    const uint8_t* at = vertices;
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, glStride, at);
    at += (fvf & FVF_XYZRHW) ? 16 : 12;
    if (fvf & FVF_NORMAL) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, glStride, at);
        at += 12;
    } else {
        glDisableClientState(GL_NORMAL_ARRAY);
    }
    if (colourArray) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(Gl->bgraColours ? GL_BGRA : 4, GL_UNSIGNED_BYTE, glStride, at);
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
    }
    if (fvf & FVF_DIFFUSE) at += 4;
    const int sets = (fvf & FVF_TEX2) ? 2 : (fvf & FVF_TEX1) ? 1 : 0;
    for (DWORD stage = 0; stage < 2; ++stage) {
        glClientActiveTexture(GL_TEXTURE0 + stage);
        const DWORD set = StageStates[stage][TSS_TEXCOORDINDEX] & 0xFFFF;
        if (static_cast<int>(set) < sets) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, glStride, at + 8 * set);
        } else {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
    }
    glClientActiveTexture(GL_TEXTURE0);
}

void GLBackend::draw(const DrawBatch& batch) {
    if (Context == nullptr || batch.indices.empty()) return;
    const bool screen = (batch.fvf & FVF_XYZRHW) != 0;
    applyViewport(screen);
    const bool lit = RenderStates[RS_LIGHTING] && (batch.fvf & FVF_NORMAL) && !screen;
    applyMatrices(batch.fvf, batch.inWorld, lit);
    const ColourScan colours = scanColours(batch, lit);
    const bool colourMaterial = lit && RenderStates[RS_COLORVERTEX] && (batch.fvf & FVF_DIFFUSE);
    // Each primitive of one colour shades alike flat or smooth; flat spares
    // the software renderer interpolating the colour.
    const bool flat = colours.colouring == Colouring::Flat;
    applyRenderStates(SwitchesKey{blendNeeded(colours.opaque, lit), lit, colourMaterial,
                                  static_cast<uint32_t>(flat ? GL_FLAT : GL_SMOOTH)});
    applyStage(0);
    applyStage(1);
    applyProgram();
    drawColoured(batch, colours.colouring);
}

}  // namespace d3d

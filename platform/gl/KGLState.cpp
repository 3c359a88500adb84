#include "platform/gl/KGLState.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "platform/gl/KGLCaps.h"
#include "platform/KGraphic.h"
#include "platform/gl/KWindowGL.h"
#include "platform/resource/KPlatformLog.h"

KWindowGL* KGLState::window = nullptr;
int32_t KGLState::boundTexture = -1;
int32_t KGLState::enabledTarget = -1;
float KGLState::divisorU = 1;
float KGLState::divisorV = 1;
int32_t KGLState::blendSource = -1;
int32_t KGLState::blendDestination = -1;
bool KGLState::colorSet = false;
KBatch* KGLState::currentBatch = nullptr;
float KGLState::scratchPositions[8] = {};
float KGLState::scratchTexCoords[8] = {};
float KGLState::flipHeight = 0;
KGraphic* KGLState::targetStack[4] = {};

int32_t KGLState::targetDepth() {
    int32_t depth = 0;
    while (depth < 4 && targetStack[depth] != nullptr) ++depth;
    return depth;
}

void KGLState::unbindTexture() {
    glDisable(GL_TEXTURE_2D);
    if (window == nullptr || window->caps().rectangleTextures) glDisable(GL_TEXTURE_RECTANGLE_ARB);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    boundTexture = -1;
    enabledTarget = -1;
    divisorU = divisorV = 1;
}

void KGLState::useScratchQuad() {
    if (currentBatch == nullptr) return;
    // The batch's colour array would otherwise colour the scratch quad.
    glDisableClientState(GL_COLOR_ARRAY);
    if (gKGLProcs.bindBuffer) gKGLProcs.bindBuffer(GL_ARRAY_BUFFER_ARB, 0);
    glVertexPointer(2, GL_FLOAT, 0, scratchPositions);
    glTexCoordPointer(2, GL_FLOAT, 0, scratchTexCoords);
    currentBatch = nullptr;
}

void KGLState::reset(KWindowGL* w) {
    window = w;
    flipHeight = w ? static_cast<float>(w->getGameHeight()) : 0;
    for (KGraphic*& target : targetStack) target = nullptr;
    colorSet = false;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    unbindTexture();
    glShadeModel(GL_SMOOTH);
    glEnableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    if (gKGLProcs.bindBuffer) gKGLProcs.bindBuffer(GL_ARRAY_BUFFER_ARB, 0);
    glVertexPointer(2, GL_FLOAT, 0, scratchPositions);
    glTexCoordPointer(2, GL_FLOAT, 0, scratchTexCoords);
    currentBatch = nullptr;
    // The cache keeps showing the factors as not set, so the first picture
    // drawn sets its own.
    blendSource = blendDestination = -1;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, 1);
}

void KGLState::endFrame() {
    for (int32_t depth = targetDepth(); depth > 0; depth = targetDepth()) {
        platformLog("OpenGL: missing endRenderToTarget");
        KGraphic* top = targetStack[0];
        top->endRenderToTarget();
        // A target that failed to leave the stack would hold the flip here
        // for ever; drop it.
        if (targetDepth() == depth && targetStack[0] == top) {
            for (int32_t i = 0; i < 3; ++i) targetStack[i] = targetStack[i + 1];
            targetStack[3] = nullptr;
        }
    }
    unbindTexture();
    blendSource = blendDestination = -1;
    colorSet = false;
    glColor4f(1, 1, 1, 1);
}

void KGLState::fillRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    if (a <= 0) return;
    unbindTexture();
    glEnable(GL_BLEND);
    if (blendSource != GL_SRC_ALPHA || blendDestination != GL_ONE_MINUS_SRC_ALPHA) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        blendSource = GL_SRC_ALPHA;
        blendDestination = GL_ONE_MINUS_SRC_ALPHA;
    }
    glColor4f(r, g, b, a);
    colorSet = true;
    useScratchQuad();
    const float top = flipHeight - y1, bottom = flipHeight - y2;
    const float quad[8] = {x1, top, x2, top, x1, bottom, x2, bottom};
    for (int i = 0; i < 8; ++i) scratchPositions[i] = quad[i];
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

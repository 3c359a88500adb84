// Drawing of OpenGL pictures. Not written yet: every operation draws
// nothing, so the picture class is complete for loading and render targets.
#include "platform/KGraphicGL.h"

void KGraphicGL::drawPoint(float, float, float, float, float, float) {}
void KGraphicGL::drawLineSegment(float, float, float, float, float, float, float, float) {}
void KGraphicGL::fillRectangle(float, float, float, float, float, float, float, float) {}
void KGraphicGL::fillQuad(float, float, float, float, float, float, float, float, float, float, float, float) {}
void KGraphicGL::blitRegion(float, float, float, float, int, int, bool, bool) {}
void KGraphicGL::blitRegionTransformed(float, float, float, float, int, int, float, float, bool, bool, float, float) {}
void KGraphicGL::blitRegionBlended(float, float, float, float, int, int, bool, bool) {}
void KGraphicGL::blitRegionBlendedTransformed(float, float, float, float, int, int, float, float, float, bool, bool,
                                              float, float) {}
void KGraphicGL::blitQuad(float, float, float, float, float, float, float, float, float, float, float, float, float,
                          float, float, float) {}
void KGraphicGL::blitRegionStretched(float, float, float, float, float, float, float, float, float, float, bool, bool,
                                     float, float) {}
void KGraphicGL::blitRegionF(float, float, float, float, float, float, bool, bool) {}
void KGraphicGL::blitRegionTransformedF(float, float, float, float, float, float, float, float, bool, bool, float,
                                        float) {}
void KGraphicGL::blitRegionBlendedF(float, float, float, float, float, float, bool, bool) {}
void KGraphicGL::blitRegionBlendedTransformedF(float, float, float, float, float, float, float, float, float, bool,
                                               bool, float, float) {}
void KGraphicGL::blitRegionScaledXY(float, float, float, float, float, float, float, float, float, float, bool, bool,
                                    float, float) {}
void KGraphicGL::blitRegionMasked(float, float, float, float, KGraphic*, float, float, float, float, float, float,
                                  float, float, bool, bool) {}
void KGraphicGL::blitSplicedTransformedInt(float, float, float, float, int, int, float, float, bool, bool, float,
                                           float) {}
void KGraphicGL::blitSplicedBlendedTransformedInt(float, float, float, float, int, int, float, float, float, bool,
                                                  bool, float, float) {}
void KGraphicGL::blitSplicedTransformed(float, float, float, float, float, float, float, float, bool, bool, float,
                                        float) {}
void KGraphicGL::blitSplicedBlendedTransformed(float, float, float, float, float, float, float, float, float, bool,
                                               bool, float, float) {}

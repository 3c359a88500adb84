/*
 * Checks the extension-name matcher and KGLCaps::probe, which takes a version string, a GL and a
 * GLX extension list and a resolver, sets feature flags and fills the shared gKGLProcs slots.
 * FakeResolve lets each test choose which function names fail to resolve, so the global set is
 * cleared or reassigned before every probe.
 */
#include "platform/gl/KGLCaps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// Names listed here resolve to null; every other name resolves to the address of gDummy, which is
// non-null and never called.
std::set<std::string> gMissing;
int gDummy;
void* FakeResolve(const char* name) { return gMissing.count(name) ? nullptr : &gDummy; }

TEST(KGLCaps, ExtensionNamesMatchWholeWords) {
    const char* list = "GL_ARB_multitexture GL_EXT_texture_rectangle_x GL_SGIS_texture_edge_clamp";
    EXPECT_TRUE(KGLHasExtension(list, "GL_ARB_multitexture"));
    EXPECT_TRUE(KGLHasExtension(list, "GL_SGIS_texture_edge_clamp"));
    // A listed word that only starts with the wanted name does not count.
    EXPECT_FALSE(KGLHasExtension(list, "GL_EXT_texture_rectangle"));
    EXPECT_FALSE(KGLHasExtension(list, "GL_ARB_multi"));
    EXPECT_FALSE(KGLHasExtension(list, "multitexture"));
    EXPECT_FALSE(KGLHasExtension(nullptr, "GL_ARB_multitexture"));
    EXPECT_FALSE(KGLHasExtension(list, ""));
}

TEST(KGLCaps, ProbeByNameAndResolvedFunctions) {
    gMissing.clear();
    const char* all =
        "GL_EXT_texture_rectangle GL_ARB_multitexture GL_ARB_vertex_buffer_object GL_ARB_shading_language_100 "
        "GL_ARB_shader_objects GL_EXT_framebuffer_object";
    KGLCaps caps = KGLCaps::probe("2.1 Mesa 22.3.6", all, "GLX_ARB_create_context GLX_MESA_swap_control",
                                  FakeResolve);
    EXPECT_DOUBLE_EQ(caps.version, 2.1);
    EXPECT_TRUE(caps.rectangleTextures);
    EXPECT_TRUE(caps.swapControl);
    EXPECT_TRUE(caps.multitexture);
    // Version 2.1 gives 2 here with no edge-clamp extension named, while 1.1 without one gives 0
    // below.
    EXPECT_EQ(caps.edgeClamp, 2);
    EXPECT_TRUE(caps.vertexBufferObjects);
    EXPECT_TRUE(caps.pixelShaders);
    EXPECT_TRUE(caps.renderTargets);
    EXPECT_NE(gKGLProcs.genFramebuffers, nullptr);

    // One unresolved function drops its whole feature and leaves its slots empty.
    gMissing = {"glBufferDataARB", "glClientActiveTextureARB", "glCheckFramebufferStatusEXT"};
    // An empty GLX list turns swapControl off, whatever the GL list names.
    caps = KGLCaps::probe("1.1", all, "", FakeResolve);
    EXPECT_FALSE(caps.vertexBufferObjects);
    EXPECT_EQ(gKGLProcs.genBuffers, nullptr);
    EXPECT_FALSE(caps.multitexture);
    EXPECT_FALSE(caps.renderTargets);
    EXPECT_FALSE(caps.swapControl);
    EXPECT_EQ(caps.edgeClamp, 0);
    EXPECT_TRUE(caps.pixelShaders);

    // The core names serve when only the ARB framebuffer extension is named.
    gMissing = {"glGenFramebuffersEXT"};
    caps = KGLCaps::probe("3.0", "GL_ARB_framebuffer_object GL_SGIS_texture_edge_clamp", "", FakeResolve);
    EXPECT_TRUE(caps.renderTargets);
    EXPECT_EQ(caps.edgeClamp, 2);
}

TEST(KGLCaps, VersionAndEdgeClampFallbacks) {
    gMissing.clear();
    // A missing version string, or one with no leading number, falls back to 1.
    EXPECT_DOUBLE_EQ(KGLCaps::probe(nullptr, "", "", FakeResolve).version, 1);
    EXPECT_DOUBLE_EQ(KGLCaps::probe("OpenGL ES", "", "", FakeResolve).version, 1);
    EXPECT_EQ(KGLCaps::probe("1.1", "GL_SGIS_texture_edge_clamp", "", FakeResolve).edgeClamp, 1);
    EXPECT_EQ(KGLCaps::probe("1.1", "GL_EXT_texture_edge_clamp", "", FakeResolve).edgeClamp, 2);
}

}  // namespace

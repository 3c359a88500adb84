#include "tests/support/FakePlatform.h"

#include <cstdarg>
#include <cstdio>

namespace testsupport {

namespace {
std::string Text(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Text(const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    return buffer;
}
}  // namespace

int FakeGraphic::liveCount = 0;

FakeGraphic::FakeGraphic() { ++liveCount; }
FakeGraphic::~FakeGraphic() { --liveCount; }

bool FakeGraphic::loadPictureFromPtr(const char* name, const void*, int size, bool trueColor, bool alpha, bool split,
                                     int stage, const KSplice* splices) {
    calls.push_back(Text("loadPictureFromPtr %s %d %d %d %d %d %s", name, size, trueColor, alpha, split, stage,
                         splices ? "splices" : "null"));
    return true;
}

void FakeGraphic::setLinearFiltering(bool linear) { calls.push_back(Text("setLinearFiltering %d", linear)); }

void FakeGraphic::blitRegionBlended(float sx1, float sy1, float sx2, float sy2, int dx, int dy, bool flipX,
                                    bool flipY) {
    calls.push_back(Text("blitRegionBlended %g %g %g %g %d %d %d %d", sx1, sy1, sx2, sy2, dx, dy, flipX, flipY));
}

void FakeBatch::allocateQuads(int quads) { calls.push_back(Text("allocateQuads %d", quads)); }

bool FakeBatch::allocateVertices(int count, int kind) {
    calls.push_back(Text("allocateVertices %d %d", count, kind));
    return kind >= DYNTL && kind <= STAT3D;
}

FakeWindowSystem::FakeWindowSystem() { os::SetWindowSystem(this); }
FakeWindowSystem::~FakeWindowSystem() { os::SetWindowSystem(nullptr); }

}  // namespace testsupport

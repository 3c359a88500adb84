/*
 * Implements the recording particle kit. Install creates the OEffectSystem singleton and gives it
 * a Device and a Library, each holding a reference back to this kit. Every fake member appends one
 * text line to the kit's calls. The kit's fields decide what LoadFile, CreateEmitter,
 * GetEmitterProtoName and IsAlive answer. Count and Take let a test inspect or drain that log.
 */
#include "tests/support/FakeParticleKit.h"

#include <cstdio>

#include "engine/effect/OEffectSystem.h"

namespace testsupport {

namespace {
// %g drops trailing zeros, so 0.5 prints as "0.5" and 10.0 as "10".
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return text;
}
}  // namespace

// The destructor body runs before the kit's members are destroyed. Any Device, Library, File or
// Emitter deleted along with the system therefore still has calls to write into.
FakeParticleKit::~FakeParticleKit() { OEffectSystem::Delete(); }

void FakeParticleKit::Install() {
    OEffectSystem* system = OEffectSystem::New();
    auto* device = new Device(*this);
    system->SetDevice(device);
    auto* library = new Library(*this);
    system->SetLibrary(library);
    // The last step of Install, logged as "AttachDevice".
    library->AttachDevice(device);
}

int FakeParticleKit::Count(const std::string& prefix) const {
    int count = 0;
    // rfind from position 0 matches only at the start. The prefix "Move" counts "Move 0.5 0.1 10
    // 20 0 1" but not "RenderAllLayers". An empty prefix counts every call.
    for (const std::string& call : calls)
        if (call.rfind(prefix, 0) == 0) ++count;
    return count;
}

std::vector<std::string> FakeParticleKit::Take() {
    std::vector<std::string> taken;
    // Swapping leaves calls empty, so the next Take returns only what was logged after this one.
    taken.swap(calls);
    return taken;
}

FakeParticleKit::Emitter::~Emitter() { Kit.calls.push_back("emitter deleted"); }

void FakeParticleKit::Emitter::SetScale(float scale) { Kit.calls.push_back("SetScale " + Number(scale)); }

void FakeParticleKit::Emitter::Prepare(float time, float step) {
    Kit.calls.push_back("Prepare " + Number(time) + " " + Number(step));
}

void FakeParticleKit::Emitter::Move(float time, float step, float x, float y, float z, bool emitting) {
    Kit.calls.push_back("Move " + Number(time) + " " + Number(step) + " " + Number(x) + " " + Number(y) + " " +
                        Number(z) + " " + (emitting ? "1" : "0"));
}

void FakeParticleKit::Emitter::SetRenderOffset(float x, float y, float z) {
    Kit.calls.push_back("SetRenderOffset " + Number(x) + " " + Number(y) + " " + Number(z));
}

void FakeParticleKit::Emitter::RenderAllLayers() { Kit.calls.push_back("RenderAllLayers"); }

FakeParticleKit::File::~File() { Kit.calls.push_back("file deleted " + Name); }

void FakeParticleKit::File::CreateDeviceObjects() { Kit.calls.push_back("CreateDeviceObjects " + Name); }

void FakeParticleKit::File::ReleaseDeviceObjects() { Kit.calls.push_back("ReleaseDeviceObjects " + Name); }

const char* FakeParticleKit::File::GetEmitterProtoName(int32_t index) const {
    // Only prototype 0 has a name; every other index, negative ones included, answers null.
    return index == 0 ? Kit.emitterName.c_str() : nullptr;
}

ParticleKit::IParticleEmitter* FakeParticleKit::File::CreateEmitter(const char* name) {
    Kit.calls.push_back(std::string("CreateEmitter ") + (name ? name : "(null)"));
    // The request is logged even when emitterGivesNothing makes the answer null.
    return Kit.emitterGivesNothing ? nullptr : new Emitter(Kit);
}

FakeParticleKit::Library::~Library() { Kit.calls.push_back("library destroyed"); }

void FakeParticleKit::Library::AttachDevice(ParticleKit::KitGraphics::IDevice*) {
    Kit.calls.push_back("AttachDevice");
}

ParticleKit::IParticleFile* FakeParticleKit::Library::LoadFile(ParticleKit::IParticleFileIO* io) {
    const std::string name = io->GetName();
    Kit.calls.push_back("LoadFile " + name);
    // A broken name is logged first, then throws with a message such as "fx.ptk:1: broken".
    // loadGivesNothing is not consulted for it.
    if (Kit.brokenFiles.count(name)) throw ParticleKit::CParticleException(name + ":1: broken");
    if (Kit.loadGivesNothing) return nullptr;
    return new File(Kit, name);
}

void FakeParticleKit::Library::ReleaseDeviceObjects() { Kit.calls.push_back("library ReleaseDeviceObjects"); }

}  // namespace testsupport

#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include "_sdk/particles/PtkEffect.h"

class TiXmlDocument;
class TiXmlElement;

namespace ParticleKit {

// Reads the text of a .ptk file. Any fault throws CParticleException
// "<name>:<line>: <what>", naming the value and what it should have been.
class PtkParser {
public:
    // text is zero-terminated; name only labels the messages.
    static PtkEffect Parse(const char* text, const char* name);

    // Largest particle pool of a layer.
    static constexpr int32_t kMaxParticles = 16384;
    // Largest sum of an emitter's pools: each emitter allocates them whole.
    static constexpr int32_t kMaxEmitterParticles = 65536;

private:
    explicit PtkParser(const char* name) : Name(name) {}

    [[noreturn]] void Fail(int line, const std::string& what) const;
    const TiXmlElement& Root(const TiXmlDocument& document) const;
    PtkEffect::sEmitter ReadEmitter(const TiXmlElement& element) const;
    PtkEffect::sLayer ReadLayer(const TiXmlElement& element) const;
    void ReadLayerAttributes(const TiXmlElement& element, PtkEffect::sLayer& layer) const;
    void ReadKey(const TiXmlElement& element, std::vector<PtkEffect::sKey>& keys) const;
    void CheckAttributes(const TiXmlElement& element, std::initializer_list<const char*> known) const;
    void CheckChildren(const TiXmlElement& element, std::initializer_list<const char*> known) const;
    float Number(const TiXmlElement& element, const char* attribute, std::optional<float> fallback, float min,
                 float max) const;
    int32_t Whole(const TiXmlElement& element, const char* attribute, int32_t fallback, int32_t min,
                  int32_t max) const;

    const char* Name;
};

}  // namespace ParticleKit

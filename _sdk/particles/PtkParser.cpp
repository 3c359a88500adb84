/*
 * Turns the text of a .ptk file into a checked PtkEffect, or throws a CParticleException naming
 * the file and the line of the first fault. Parse checks the XML's shape, parses it with TinyXML
 * and walks root, emitters, layers and keys through Root, ReadEmitter, ReadLayer,
 * ReadLayerAttributes and ReadKey. CheckAttributes and CheckChildren reject any name not listed
 * for an element. Number and Whole read each attribute whole, with a default or as required,
 * inside a fixed range. Nothing is returned until every part passes.
 */
#include "_sdk/particles/PtkParser.h"

#include <tinyxml.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "_sdk/particles/CParticleException.h"
#include "engine/core/xmldata/OXmlShapeGuard.h"
#include "platform/KGraphic.h"

namespace ParticleKit {

namespace {

constexpr float kMaxDuration = 3600, kMaxLife = 3600, kMinLife = 0.001f;
constexpr float kMaxRate = 100000, kMaxSpeed = 100000, kMaxGravity = 100000;
constexpr float kMaxRadius = 10000, kMaxSize = 4096, kMaxAngle = 360;

struct BlendWord {
    const char* word;
    int32_t mode;
};
// Matched exactly and case by case with strcmp; the blend attribute accepts only these words.
constexpr BlendWord kBlendWords[] = {
    {"additive", K_BLENDMODE_ADDITIVE},
    {"normal", K_BLENDMODE_NORMAL},
    {"premultiplied", K_BLENDMODE_PREMULTIPLIED},
    {"multiply", K_BLENDMODE_MULTIPLY},
};

// Shortest text that reads back as the same float, whatever the C locale.
std::string FormatNumber(float value) {
    // Whole values under 1e9 print with no fraction, 256.0f as "256", and the bound keeps the
    // int64 cast in range; others get the shortest round-trip text, 0.1f as "0.1".
    if (value == std::trunc(value) && std::fabs(value) < 1e9f) return std::to_string(static_cast<int64_t>(value));
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

std::string Quoted(const char* text) { return std::string("\"") + text + "\""; }

// Range(0, 1) gives "0 to 1" for messages.
std::string Range(float min, float max) { return FormatNumber(min) + " to " + FormatNumber(max); }

}  // namespace

PtkEffect PtkParser::Parse(const char* text, const char* name) {
    // The name goes at the head of every message, "?" when none was given.
    const PtkParser parser(name ? name : "?");
    sXmlShapeFault shape;
    // A shape fault is reported with its row and text before TinyXML sees the input.
    if (!CheckXmlShape(text, &shape)) parser.Fail(shape.Row, std::string("not readable XML: ") + shape.Desc);
    TiXmlDocument document;
    document.Parse(text, nullptr, TIXML_ENCODING_UTF8);
    if (document.Error()) parser.Fail(document.ErrorRow(), std::string("not readable XML: ") + document.ErrorDesc());
    const TiXmlElement& root = parser.Root(document);

    // Only "version" is allowed on the root.
    parser.CheckAttributes(root, {"version"});
    const char* version = root.Attribute("version");
    if (!version) parser.Fail(root.Row(), "missing \"version\" on \"particle_effect\"");
    // The version text must be exactly "1"; "1.0" fails.
    if (std::strcmp(version, "1") != 0) parser.Fail(root.Row(), "\"version\" is " + Quoted(version) + ", not \"1\"");
    parser.CheckChildren(root, {"emitter"});

    PtkEffect effect;
    // CheckChildren has already made every child element an "emitter", so ReadEmitter need not
    // check the element's name.
    for (const TiXmlElement* e = root.FirstChildElement(); e; e = e->NextSiblingElement()) {
        PtkEffect::sEmitter emitter = parser.ReadEmitter(*e);
        // A repeated name fails at the second emitter's row, which keeps CreateEmitter's lookup by
        // name unambiguous.
        for (const PtkEffect::sEmitter& other : effect.emitters)
            if (other.name == emitter.name)
                parser.Fail(e->Row(), "emitter name " + Quoted(emitter.name.c_str()) + " is used twice");
        effect.emitters.push_back(std::move(emitter));
    }
    // An empty root fails here, at the root's row.
    if (effect.emitters.empty()) parser.Fail(root.Row(), "no \"emitter\" in \"particle_effect\"");
    return effect;
}

void PtkParser::Fail(int line, const std::string& what) const {
    throw CParticleException(std::string(Name) + ":" + std::to_string(std::max(line, 1)) + ": " + what);
}

const TiXmlElement& PtkParser::Root(const TiXmlDocument& document) const {
    const TiXmlElement* root = nullptr;
    // Comments and declarations are skipped; any other node, or a second element, fails at that
    // node's row.
    for (const TiXmlNode* node = document.FirstChild(); node; node = node->NextSibling()) {
        const int type = node->Type();
        if (type == TiXmlNode::TINYXML_COMMENT || type == TiXmlNode::TINYXML_DECLARATION) continue;
        if (type != TiXmlNode::TINYXML_ELEMENT || root) Fail(node->Row(), "more than the one root element");
        root = node->ToElement();
    }
    if (!root) Fail(1, "no root element");
    if (root->ValueStr() != "particle_effect")
        Fail(root->Row(), "root element is " + Quoted(root->Value()) + ", not \"particle_effect\"");
    return *root;
}

PtkEffect::sEmitter PtkParser::ReadEmitter(const TiXmlElement& element) const {
    CheckAttributes(element, {"name", "duration"});
    CheckChildren(element, {"layer"});
    PtkEffect::sEmitter emitter;
    const char* name = element.Attribute("name");
    // An empty name counts as missing.
    if (!name || !*name) Fail(element.Row(), "missing \"name\" on \"emitter\"");
    emitter.name = name;
    // Optional, 0 when absent, and at most kMaxDuration.
    emitter.duration = Number(element, "duration", 0.0f, 0, kMaxDuration);
    for (const TiXmlElement* e = element.FirstChildElement(); e; e = e->NextSiblingElement())
        emitter.layers.push_back(ReadLayer(*e));
    if (emitter.layers.empty()) Fail(element.Row(), "no \"layer\" in emitter " + Quoted(name));
    // Summed in 64 bits so many large layers cannot wrap; three layers of 256 give 768 against
    // kMaxEmitterParticles.
    int64_t pools = 0;
    for (const PtkEffect::sLayer& layer : emitter.layers) pools += layer.maxParticles;
    if (pools > kMaxEmitterParticles)
        Fail(element.Row(), "emitter " + Quoted(name) + " holds " + std::to_string(pools) +
                                " particles in all, over the limit of " + std::to_string(kMaxEmitterParticles));
    return emitter;
}

PtkEffect::sLayer PtkParser::ReadLayer(const TiXmlElement& element) const {
    CheckAttributes(element, {"texture", "blend", "rate", "burst", "max_particles", "life_min", "life_max",
                              "speed_min", "speed_max", "direction", "spread", "gravity_x", "gravity_y", "radius"});
    CheckChildren(element, {"size", "color", "alpha"});
    PtkEffect::sLayer layer;
    // Kept for CParticleFile's texture error, which names this line.
    layer.line = element.Row();
    ReadLayerAttributes(element, layer);
    for (const TiXmlElement* e = element.FirstChildElement(); e; e = e->NextSiblingElement()) {
        const std::string& kind = e->ValueStr();
        // CheckChildren allows only size, color and alpha, so any other kind here is alpha.
        ReadKey(*e, kind == "size" ? layer.size : kind == "color" ? layer.color : layer.alpha);
    }
    return layer;
}

void PtkParser::ReadLayerAttributes(const TiXmlElement& element, PtkEffect::sLayer& layer) const {
    const int line = element.Row();
    const char* texture = element.Attribute("texture");
    if (!texture || !*texture) Fail(line, "missing \"texture\" on \"layer\"");
    layer.texture = texture;
    // The blend attribute is optional; without it the layer keeps PtkEffect's default mode.
    if (const char* blend = element.Attribute("blend")) {
        const auto* found = std::find_if(std::begin(kBlendWords), std::end(kBlendWords),
                                         [blend](const BlendWord& w) { return std::strcmp(w.word, blend) == 0; });
        if (found == std::end(kBlendWords))
            Fail(line, "\"blend\" is " + Quoted(blend) + ", not additive, normal, premultiplied or multiply");
        layer.blendMode = found->mode;
    }
    layer.rate = Number(element, "rate", 0.0f, 0, kMaxRate);
    // A burst may be 0, but a layer holds at least one particle.
    layer.burst = Whole(element, "burst", 0, 0, kMaxParticles);
    layer.maxParticles = Whole(element, "max_particles", 256, 1, kMaxParticles);
    layer.lifeMin = Number(element, "life_min", 1.0f, kMinLife, kMaxLife);
    // life_max defaults to life_min, so life_min="2" alone gives a fixed life of 2; this needs
    // life_min read first.
    layer.lifeMax = Number(element, "life_max", layer.lifeMin, kMinLife, kMaxLife);
    layer.speedMin = Number(element, "speed_min", 0.0f, 0, kMaxSpeed);
    layer.speedMax = Number(element, "speed_max", layer.speedMin, 0, kMaxSpeed);
    // Direction may turn either way up to 360 degrees; spread only up to 360.
    layer.direction = Number(element, "direction", 0.0f, -kMaxAngle, kMaxAngle);
    layer.spread = Number(element, "spread", 0.0f, 0, kMaxAngle);
    layer.gravityX = Number(element, "gravity_x", 0.0f, -kMaxGravity, kMaxGravity);
    layer.gravityY = Number(element, "gravity_y", 0.0f, -kMaxGravity, kMaxGravity);
    layer.radius = Number(element, "radius", 0.0f, 0, kMaxRadius);
    // These order checks run after every range check, so a value out of range is reported first.
    if (layer.lifeMin > layer.lifeMax)
        Fail(line, "\"life_min\" " + FormatNumber(layer.lifeMin) + " is above \"life_max\" " +
                       FormatNumber(layer.lifeMax));
    if (layer.speedMin > layer.speedMax)
        Fail(line, "\"speed_min\" " + FormatNumber(layer.speedMin) + " is above \"speed_max\" " +
                       FormatNumber(layer.speedMax));
}

void PtkParser::ReadKey(const TiXmlElement& element, std::vector<PtkEffect::sKey>& keys) const {
    // Colour keys take t, r, g and b; size and alpha keys take t and value.
    const bool isColor = element.ValueStr() == "color";
    if (isColor)
        CheckAttributes(element, {"t", "r", "g", "b"});
    else
        CheckAttributes(element, {"t", "value"});
    // A key admits no child elements and no text.
    CheckChildren(element, {});
    PtkEffect::sKey key;
    // No fallback makes t required; it must lie in 0 to 1.
    key.t = Number(element, "t", std::nullopt, 0, 1);
    if (isColor) {
        key.value[0] = Number(element, "r", std::nullopt, 0, 1);
        key.value[1] = Number(element, "g", std::nullopt, 0, 1);
        key.value[2] = Number(element, "b", std::nullopt, 0, 1);
    } else {
        // A size value may reach kMaxSize; an alpha value stays within 0 to 1.
        key.value[0] = Number(element, "value", std::nullopt, 0, element.ValueStr() == "size" ? kMaxSize : 1);
    }
    // Times must rise strictly within each list: t 0.5 after 0.5 fails, which keeps KeyValue's
    // division nonzero.
    if (!keys.empty() && key.t <= keys.back().t)
        Fail(element.Row(), "\"t\" is " + FormatNumber(key.t) + ", not above the previous " +
                                Quoted(element.Value()) + " key's " + FormatNumber(keys.back().t));
    keys.push_back(key);
}

void PtkParser::CheckAttributes(const TiXmlElement& element, std::initializer_list<const char*> known) const {
    // Attribute names are compared exactly, so case matters.
    for (const TiXmlAttribute* a = element.FirstAttribute(); a; a = a->Next()) {
        const bool isKnown =
            std::any_of(known.begin(), known.end(), [a](const char* k) { return std::strcmp(k, a->Name()) == 0; });
        if (!isKnown) Fail(element.Row(), "unknown attribute " + Quoted(a->Name()) + " on " + Quoted(element.Value()));
    }
}

void PtkParser::CheckChildren(const TiXmlElement& element, std::initializer_list<const char*> known) const {
    for (const TiXmlNode* node = element.FirstChild(); node; node = node->NextSibling()) {
        const int type = node->Type();
        // Comments may sit anywhere among children; text or other markup fails.
        if (type == TiXmlNode::TINYXML_COMMENT) continue;
        if (type != TiXmlNode::TINYXML_ELEMENT)
            Fail(node->Row(), "unexpected text or markup in " + Quoted(element.Value()));
        const bool isKnown = std::any_of(known.begin(), known.end(),
                                         [node](const char* k) { return std::strcmp(k, node->Value()) == 0; });
        if (!isKnown) Fail(node->Row(), "unknown element " + Quoted(node->Value()) + " in " + Quoted(element.Value()));
    }
}

float PtkParser::Number(const TiXmlElement& element, const char* attribute, std::optional<float> fallback,
                        float min, float max) const {
    const char* text = element.Attribute(attribute);
    // A missing attribute fails when there is no fallback; a fallback is returned without a range
    // check.
    if (!text) {
        if (!fallback) Fail(element.Row(), "missing " + Quoted(attribute) + " on " + Quoted(element.Value()));
        return *fallback;
    }
    const char* end = text + std::strlen(text);
    float value = 0;
    // from_chars skips no spaces and takes no leading "+", so " 1" and "+1" fail as not a number;
    // "inf" and "nan" parse but fail isfinite.
    const auto result = std::from_chars(text, end, value);
    // Text that parses whole but lies past float's range becomes HUGE_VALF, so it fails the range
    // check below rather than reading as not a number.
    if (result.ec == std::errc::result_out_of_range && result.ptr == end) value = HUGE_VALF;
    else if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        Fail(element.Row(), Quoted(attribute) + " is " + Quoted(text) + ", not a number");
    // NaN cannot reach here, so both comparisons are meaningful; the message quotes the text as
    // written.
    if (value < min || value > max)
        Fail(element.Row(), Quoted(attribute) + " is " + text + ", outside " + Range(min, max));
    return value;
}

int32_t PtkParser::Whole(const TiXmlElement& element, const char* attribute, int32_t fallback, int32_t min,
                         int32_t max) const {
    const char* text = element.Attribute(attribute);
    // An absent whole number always takes the fallback; none is required.
    if (!text) return fallback;
    const char* end = text + std::strlen(text);
    int64_t value = 0;
    const auto result = std::from_chars(text, end, value);
    // Out-of-range text of either sign becomes INT64_MAX, which lies above any int32 max and so
    // fails the range check.
    if (result.ec == std::errc::result_out_of_range) value = INT64_MAX;
    else if (result.ec != std::errc() || result.ptr != end)
        Fail(element.Row(), Quoted(attribute) + " is " + Quoted(text) + ", not a whole number");
    // max_particles="0" fails here as outside 1 to kMaxParticles.
    if (value < min || value > max)
        Fail(element.Row(), Quoted(attribute) + " is " + text + ", outside " + Range(float(min), float(max)));
    // The range check has kept the value inside int32, so the cast loses nothing.
    return static_cast<int32_t>(value);
}

}  // namespace ParticleKit

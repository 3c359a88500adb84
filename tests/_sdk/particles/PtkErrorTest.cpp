/*
 * Table-driven checks that LoadFile refuses every malformed particle file with a
 * CParticleException naming the file and the line of the fault. Each case's text is served through
 * MemoryParticleFileIO. LoadFailure returns the exception message, or "(loaded)" if nothing was
 * thrown, and ExpectMessage compares the whole message, or only its start when the expected text
 * ends in "...". A last test covers reads that come up short and seeks that fail.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/_sdk/particles/ParticleTestUtil.h"

namespace {

using namespace ParticleKit;
using particletest::ParticleTest;
using particletest::Ptk;

struct Case {
    const char* label;
    std::string text;
    // The "..." ending is used where the XML parser's own wording follows a fixed prefix.
    std::string message;  // the whole message, or its start when it ends in "..."
};

const std::string kRoot = "<particle_effect version=\"1\">\n";

// Joins times copies of text, giving an empty string for zero or fewer.
std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Every name is distinct, " a0='' a1=''...", so the count is the only fault.
std::string ManyAttributes(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += " a" + std::to_string(i) + "=''";
    return out;
}

const Case kCases[] = {
    {"wrong root", "<effect version=\"1\"/>", "effects/test.ptk:1: root element is \"effect\", not \"particle_effect\""},
    {"version", "<particle_effect version=\"2\"/>", "effects/test.ptk:1: \"version\" is \"2\", not \"1\""},
    {"no version", "<particle_effect/>", "effects/test.ptk:1: missing \"version\" on \"particle_effect\""},
    {"no emitter", kRoot + "</particle_effect>", "effects/test.ptk:1: no \"emitter\" in \"particle_effect\""},
    {"unknown element", kRoot + "<emiter name=\"e\"/>\n</particle_effect>",
     "effects/test.ptk:2: unknown element \"emiter\" in \"particle_effect\""},
    {"no layer", kRoot + "<emitter name=\"e\"/>\n</particle_effect>", "effects/test.ptk:2: no \"layer\" in emitter \"e\""},
    {"no name", kRoot + "<emitter><layer texture=\"p.png\"/></emitter></particle_effect>",
     "effects/test.ptk:2: missing \"name\" on \"emitter\""},
    {"name twice", kRoot + "<emitter name=\"e\"><layer texture=\"p.png\"/></emitter>\n"
                          "<emitter name=\"e\"><layer texture=\"p.png\"/></emitter></particle_effect>",
     "effects/test.ptk:3: emitter name \"e\" is used twice"},
    {"duration", Ptk("", "duration=\"-1\""), "effects/test.ptk:2: \"duration\" is -1, outside 0 to 3600"},
    {"unknown attribute", Ptk("colour=\"1\""), "effects/test.ptk:3: unknown attribute \"colour\" on \"layer\""},
    {"no texture", kRoot + "<emitter name=\"e\">\n\n<layer/></emitter></particle_effect>",
     "effects/test.ptk:4: missing \"texture\" on \"layer\""},
    {"blend", Ptk("blend=\"screen\""),
     "effects/test.ptk:3: \"blend\" is \"screen\", not additive, normal, premultiplied or multiply"},
    {"word for number", Ptk("rate=\"abc\""), "effects/test.ptk:3: \"rate\" is \"abc\", not a number"},
    {"decimal comma", Ptk("rate=\"1,5\""), "effects/test.ptk:3: \"rate\" is \"1,5\", not a number"},
    {"trailing space", Ptk("rate=\"1 \""), "effects/test.ptk:3: \"rate\" is \"1 \", not a number"},
    {"not finite", Ptk("gravity_x=\"inf\""), "effects/test.ptk:3: \"gravity_x\" is \"inf\", not a number"},
    {"nan", Ptk("speed_min=\"nan\""), "effects/test.ptk:3: \"speed_min\" is \"nan\", not a number"},
    {"overflow", Ptk("rate=\"1e99\""), "effects/test.ptk:3: \"rate\" is 1e99, outside 0 to 100000"},
    {"negative rate", Ptk("rate=\"-1\""), "effects/test.ptk:3: \"rate\" is -1, outside 0 to 100000"},
    {"empty pool", Ptk("max_particles=\"0\""), "effects/test.ptk:3: \"max_particles\" is 0, outside 1 to 16384"},
    {"big pool", Ptk("max_particles=\"16385\""), "effects/test.ptk:3: \"max_particles\" is 16385, outside 1 to 16384"},
    {"fraction", Ptk("burst=\"2.5\""), "effects/test.ptk:3: \"burst\" is \"2.5\", not a whole number"},
    {"huge whole", Ptk("burst=\"99999999999999999999\""),
     "effects/test.ptk:3: \"burst\" is 99999999999999999999, outside 0 to 16384"},
    {"life zero", Ptk("life_min=\"0\""), "effects/test.ptk:3: \"life_min\" is 0, outside 0.001 to 3600"},
    {"life order", Ptk("life_min=\"2\" life_max=\"1\""), "effects/test.ptk:3: \"life_min\" 2 is above \"life_max\" 1"},
    {"speed order", Ptk("speed_min=\"5\" speed_max=\"4.5\""),
     "effects/test.ptk:3: \"speed_min\" 5 is above \"speed_max\" 4.5"},
    {"spread", Ptk("spread=\"400\""), "effects/test.ptk:3: \"spread\" is 400, outside 0 to 360"},
    {"all pools", kRoot + "<emitter name=\"big\">" + std::string(5, ' ') +
                      "<layer texture=\"p.png\" max_particles=\"16384\"/><layer texture=\"p.png\" max_particles=\"16384\"/>"
                      "<layer texture=\"p.png\" max_particles=\"16384\"/><layer texture=\"p.png\" max_particles=\"16384\"/>"
                      "<layer texture=\"p.png\" max_particles=\"1\"/></emitter></particle_effect>",
     "effects/test.ptk:2: emitter \"big\" holds 65537 particles in all, over the limit of 65536"},
    {"key not rising", Ptk("", "", "<size t=\"0.5\" value=\"1\"/>\n<size t=\"0.5\" value=\"2\"/>"),
     "effects/test.ptk:5: \"t\" is 0.5, not above the previous \"size\" key's 0.5"},
    {"key t range", Ptk("", "", "<alpha t=\"1.5\" value=\"1\"/>"), "effects/test.ptk:4: \"t\" is 1.5, outside 0 to 1"},
    {"key without t", Ptk("", "", "<size value=\"1\"/>"), "effects/test.ptk:4: missing \"t\" on \"size\""},
    {"colour range", Ptk("", "", "<color t=\"0\" r=\"2\" g=\"0\" b=\"0\"/>"),
     "effects/test.ptk:4: \"r\" is 2, outside 0 to 1"},
    {"colour word", Ptk("", "", "<color t=\"0\" value=\"1\"/>"),
     "effects/test.ptk:4: unknown attribute \"value\" on \"color\""},
    {"key child", Ptk("", "", "<size t=\"0\" value=\"1\"><x/></size>"),
     "effects/test.ptk:4: unknown element \"x\" in \"size\""},
    {"text in layer", Ptk("", "", "hello"), "effects/test.ptk:4: unexpected text or markup in \"layer\""},
    {"second root", Ptk("") + "<particle_effect version=\"1\"/>", "effects/test.ptk:8: more than the one root element"},
    {"missing texture file", Ptk("").replace(Ptk("").find("p.png"), 5, "gone.png"),
     "effects/test.ptk:3: texture \"gone.png\" cannot be read as a picture"},
    {"texture not a picture", Ptk("").replace(Ptk("").find("p.png"), 5, "p.txt"),
     "effects/test.ptk:3: texture \"p.txt\" cannot be read as a picture"},
    {"empty", "", "effects/test.ptk:1: the file is empty or cannot be measured"},
    {"zero byte", kRoot + std::string("\n<emitter\0name=\"e\"/>", 19), "effects/test.ptk:3: zero byte in the text"},
    {"not XML", "particle effect", "effects/test.ptk:1: not readable XML: ..."},
    {"truncated", Ptk("").substr(0, 70), "effects/test.ptk:3: not readable XML: ..."},
    {"nested too deep", Ptk("", "", Repeat("<a>", 100000)),
     "effects/test.ptk:4: not readable XML: Elements are nested too deep."},
    {"too many attributes", Ptk(ManyAttributes(100000)),
     "effects/test.ptk:3: not readable XML: Too many attributes on one element."},
    {"duplicate attribute", Ptk("rate=\"1\" rate=\"2\""), "effects/test.ptk:3: not readable XML: ..."},
    {"too big", Ptk("", "", std::string((1 << 20), ' ')), "effects/test.ptk:1: the file has " + std::to_string(Ptk("", "", std::string(1 << 20, ' ')).size()) +
                   " bytes, over the limit of 1048576"},
};

// Any file that does load is freed at once by the unique_ptr. "(loaded)" can never equal an
// expected message, so a missing refusal fails the check.
std::string LoadFailure(IParticleLibrary& library, testsupport::MemoryParticleFileIO& io) {
    try {
        std::unique_ptr<IParticleFile> file(library.LoadFile(&io));
    } catch (const CParticleException& e) {
        return e.GetExceptionMessage();
    }
    return "(loaded)";
}

void ExpectMessage(const std::string& actual, const std::string& expected) {
    if (expected.size() > 3 && expected.compare(expected.size() - 3, 3, "...") == 0)
        EXPECT_EQ(actual.substr(0, expected.size() - 3), expected.substr(0, expected.size() - 3)) << actual;
    else
        EXPECT_EQ(actual, expected);
}

TEST_F(ParticleTest, EveryFaultIsRefusedNamingFileAndLine) {
    // Only p.png is added here, and the "gone.png" and "p.txt" cases expect their textures to be
    // unreadable.
    testsupport::FakeParticleTextures served;  // only the paths added
    served.Add("p.png", 1, 1, {0xFFFFFFFFu});
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        testsupport::MemoryParticleFileIO io(c.text);
        ExpectMessage(LoadFailure(*library, io), c.message);
    }
    // Across all the refused loads, no texture is ever made on the device.
    EXPECT_EQ(device.texturesMade, 0);
}

TEST_F(ParticleTest, ReaderFaultsAreRefused) {
    testsupport::MemoryParticleFileIO shortRead(Ptk(""));
    // With shortRead set to 1, the reader delivers one byte fewer than the measured size, e.g.
    // size - 1 of size bytes.
    shortRead.shortRead = 1;
    const size_t size = Ptk("").size();
    ExpectMessage(LoadFailure(*library, shortRead),
                  "effects/test.ptk:1: read " + std::to_string(size - 1) + " of " + std::to_string(size) + " bytes");
    // The message takes its name from the IO object, here "x.ptk", not from a fixed path.
    testsupport::MemoryParticleFileIO noSeek(Ptk(""), "x.ptk");
    noSeek.seekFails = true;
    ExpectMessage(LoadFailure(*library, noSeek), "x.ptk:1: cannot seek to the end of the file");
}

}  // namespace

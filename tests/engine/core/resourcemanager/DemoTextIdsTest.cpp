// Every text the program's code asks for by a fixed id must be in the demo's
// texts, or the player reads the raw id marked "***". The ids are found in
// the sources themselves, so code that asks for a new text only needs the
// text added to the demo's data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/OFileSystem.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/xmldata/OXmlDataCache.h"

namespace {

// The folders of the program's own code.
const char* const kCodeFolders[] = {"engine", "platform", "_sdk", "game", "startup"};

// The calls that look a text up by id: the resources' own lookups and the
// sound system's caption lookup. The id is a literal or a named constant of
// the same file.
const std::regex kLookup(R"re((?:GetMessageText|GetMessageLocalizedText|\btext)\(\s*(?:"([^"]+)"|([A-Za-z_]\w*)))re");

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The value of `name[] = "..."` or `name = "..."` in the source; empty when
// the name is no such constant (a parameter, a variable).
std::string ConstantValue(const std::string& source, const std::string& name) {
    const std::regex definition("\\b" + name + R"re((?:\[\])?\s*=\s*"([^"]+)")re");
    std::smatch match;
    return std::regex_search(source, match, definition) ? match[1].str() : std::string();
}

std::set<std::string> TextIdsAskedForByTheCode() {
    std::set<std::string> ids;
    for (const char* folder : kCodeFolders) {
        const std::string root = std::string(PROJECT_SOURCE_DIR) + "/" + folder;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".cpp" && extension != ".h") continue;
            const std::string source = Read(entry.path());
            std::istringstream lines(source);
            for (std::string line; std::getline(lines, line);) {
                if (line.find("ext(") == std::string::npos) continue;  // the regex is slow: lookups only
                for (std::sregex_iterator it(line.begin(), line.end(), kLookup), end; it != end; ++it) {
                    const std::string id = (*it)[1].matched ? (*it)[1].str() : ConstantValue(source, (*it)[2].str());
                    // Ids made at run time ("%d" formats) cannot be checked here.
                    if (!id.empty() && id.find('%') == std::string::npos) ids.insert(id);
                }
            }
        }
    }
    return ids;
}

class DemoTextIdsTest : public ::testing::Test {
protected:
    DemoTextIdsTest() {
        OFileSystem::Reset();
        OFileSystem::SetHomePath(PROJECT_SOURCE_DIR "/demo");
        OFileSystem::AddDataDirectory("data");
        OXmlDataCache::New();
        OMessageResources::New()->LoadMessageTexts();
    }
    ~DemoTextIdsTest() override {
        OMessageResources::Delete();
        OXmlDataCache::Delete();
        OFileSystem::Reset();
    }
};

TEST_F(DemoTextIdsTest, EveryTextIdTheCodeAsksForIsInTheDemo) {
    const std::set<std::string> ids = TextIdsAskedForByTheCode();
    // Each kind of lookup is found: literal, named constant, caption lookup.
    for (const char* known : {"messagebox_force_fullscreen", "window_title_ce", "messagebox_no_sound"})
        EXPECT_EQ(ids.count(known), 1u) << known << " not found in the code: the search misses a kind of lookup";
    for (const std::string& id : ids)
        EXPECT_NE(std::string(OMessageResources::G()->GetMessageText(id.c_str())).rfind("***", 0), 0u)
            << "\"" << id << "\" is asked for by the code but missing from demo/data/message_texts.xml";
}

}  // namespace

/*
 * Helpers shared by the resource tests: a fixed scramble key, a way to run an outside tool such as
 * tar, byte scrambling of a file, and the ResourceTest fixture. The fixture points OFileSystem at
 * a temporary home and reads files back through KResource both by loading and by opening.
 */
#include "tests/platform/resource/ArchiveFixtures.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "engine/core/OFileSystem.h"
#include "platform/resource/KResource.h"

namespace archivetest {

const std::string& TestKey() {
    // Built once, on the first call. The generator has a fixed seed, so the same 2010 characters
    // come back on every call and every run, each picked from the 64-character alphabet by
    // random() % 64.
    static const std::string key = [] {
        static const char alphabet[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::mt19937 random(2010);
        std::string text(2010, ' ');
        for (char& c : text) c = alphabet[random() % 64];
        return text;
    }();
    return key;
}

bool RunProgram(const std::vector<std::string>& argv, const std::string& folder) {
    // The child builds argv with a terminating null, moves into folder and replaces itself with
    // the program found on PATH. A failed chdir or exec ends it with 127, which the parent sees as
    // a failure.
    pid_t child = fork();
    if (child == 0) {
        std::vector<char*> args;
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        if (chdir(folder.c_str()) != 0) _exit(127);
        // Quiet tools: fixtures only report through the exit status.
        freopen("/dev/null", "w", stdout);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    // A failed fork, a failed wait, a kill by a signal or any nonzero exit status all give false.
    if (child < 0 || waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void ScrambleFile(const std::string& path, const std::string& key) {
    std::string bytes = testsupport::ReadFile(path);
    // Key byte i % key.size() is XORed into byte i, so running the same key over the file again
    // restores it. For example, byte 2015 takes key byte 5.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= key[i % key.size()];
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void ResourceTest::SetUp() {
    // The file system is reset before the new home and data folder are set. Resources are then
    // cleared so that no archive from an earlier test stays mounted.
    OFileSystem::Reset();
    OFileSystem::SetHomePath(Home());
    OFileSystem::AddDataDirectory("data");
    KResource::cleanup();
}

void ResourceTest::TearDown() {
    KResource::cleanup();
    OFileSystem::Reset();
}

void ResourceTest::WriteTree(const std::string& folder,
                             const std::vector<std::pair<std::string, std::string>>& files) const {
    for (const auto& [name, bytes] : files) Temp.Write(folder + "/" + name, bytes);
}

std::string ResourceTest::Load(const char* path) {
    unsigned char* buffer = nullptr;
    size_t size = 0;
    // loadResource hands over a new[] buffer, which is freed here once its bytes are copied.
    if (!KResource::loadResource(path, &buffer, &size)) return "<none>";
    std::string text(reinterpret_cast<char*>(buffer), size);
    delete[] buffer;
    return text;
}

std::string ResourceTest::OpenAndRead(const char* path) {
    KResource resource;
    if (resource.open(path) != K_RES_OK) return "<none>";
    int64_t size = 0;
    if (resource.getSize(&size) != K_RES_OK) return "<seek failed>";
    std::string text(static_cast<size_t>(size), '\0');
    if (resource.read(text.data(), text.size()) != K_RES_OK) return "<read failed>";
    return text;
}

}  // namespace archivetest

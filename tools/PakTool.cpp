// paktool: builds the game's .pak archives and reads files back out of them
// the way the game does.
//
//   paktool zip <folder> <archive.pak> [--key-file FILE]
//   paktool tar <folder> <archive.pak> [--key-file FILE]
//   paktool cat <archive.pak> <name> [--key-file FILE]
//   paktool extract <archive.pak> <name> <output> [--key-file FILE]
//
// The key is read from a file so that it never shows on a command line; the
// tool never prints it. Without a key the archives are plain.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/OFileSystem.h"
#include "platform/resource/KResource.h"
#include "tools/PakBuilder.h"
#include "tools/PakKeyCheck.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: paktool zip <folder> <archive.pak> [--key-file FILE]\n"
                 "       paktool tar <folder> <archive.pak> [--key-file FILE]\n"
                 "       paktool cat <archive.pak> <name> [--key-file FILE]\n"
                 "       paktool extract <archive.pak> <name> <output> [--key-file FILE]\n");
    return 2;
}

// The key file's text without a final line end.
bool ReadKey(const char* path, std::string* key) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    key->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    while (!key->empty() && (key->back() == '\n' || key->back() == '\r')) key->pop_back();
    return true;
}

// A protected archive read without its key shows no files at all: say so
// rather than that the file is missing.
void ReportNotLoaded(const std::string& archive, const std::string& name, const std::string& key) {
    switch (pak::CheckKey(archive, name, key)) {
    case pak::KeyProblem::Missing:
        std::fprintf(stderr, "paktool: %s could not be read without a key (give it with --key-file)\n",
                     archive.c_str());
        break;
    case pak::KeyProblem::Wrong:
        std::fprintf(stderr, "paktool: %s could not be read with the key given\n", archive.c_str());
        break;
    case pak::KeyProblem::None:
        std::fprintf(stderr, "paktool: %s not found in %s\n", name.c_str(), archive.c_str());
        break;
    }
}

// Mounts the archive and loads the name: the archive's copy first, then a
// loose file below the current folder, as the game loads pictures.
bool LoadFromArchive(const std::string& archive, const std::string& name, const std::string& key,
                     std::string* bytes) {
    OFileSystem::SetHomePath(OFileSystem::GetCurrentPath());
    if (KResource::addArchive(archive.c_str(), key.c_str()) != K_RES_OK) {
        std::fprintf(stderr, "paktool: cannot open %s\n", archive.c_str());
        return false;
    }
    unsigned char* buffer = nullptr;
    size_t size = 0;
    bool found = KResource::loadResource(name.c_str(), &buffer, &size);
    if (found) bytes->assign(reinterpret_cast<char*>(buffer), size);
    delete[] buffer;
    KResource::cleanup();
    if (!found) ReportNotLoaded(archive, name, key);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    std::string key;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--key-file") == 0) {
            if (++i == argc) return Usage();
            if (!ReadKey(argv[i], &key)) {
                std::fprintf(stderr, "paktool: cannot read the key file %s\n", argv[i]);
                return 1;
            }
        } else {
            args.push_back(argv[i]);
        }
    }
    if (args.empty()) return Usage();
    const std::string& command = args[0];

    if ((command == "zip" || command == "tar") && args.size() == 3) {
        std::string error;
        bool ok = command == "zip" ? pak::BuildZip(args[1], args[2], key, &error)
                                   : pak::BuildTar(args[1], args[2], key, &error);
        if (!ok) std::fprintf(stderr, "paktool: %s\n", error.c_str());
        return ok ? 0 : 1;
    }
    if (command == "cat" && args.size() == 3) {
        std::string bytes;
        if (!LoadFromArchive(args[1], args[2], key, &bytes)) return 1;
        return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() ? 0 : 1;
    }
    if (command == "extract" && args.size() == 4) {
        std::string bytes;
        if (!LoadFromArchive(args[1], args[2], key, &bytes)) return 1;
        std::ofstream out(args[3], std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "paktool: cannot write %s\n", args[3].c_str());
            return 1;
        }
        return 0;
    }
    return Usage();
}

/*
 * Packs a folder into a zip or a tar archive. Both builders start from CollectFiles, which lists
 * the regular files in name order, and then read each file whole. BuildZip deflates each entry
 * itself, encrypts it when there is a password, and hands minizip the finished bytes as raw data
 * along with the plain size and CRC. BuildTar writes GNU tar blocks through one emitter that
 * scrambles every chunk by its running offset in the file. Each builder returns false with a
 * message in *error at the first failure.
 */
#include "tools/PakBuilder.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "platform/resource/KResourceArchiveTar.h"
#include "platform/resource/KResourceArchiveZip.h"
#include "platform/resource/KZipCipher.h"

namespace fs = std::filesystem;

namespace pak {
namespace {

// One file to pack: its name inside the archive, where to read it from, and its modification time
// in seconds, used for the zip entry date and the tar mtime field.
struct SourceFile {
    std::string name;  // relative, '/' separated
    fs::path path;
    time_t modified;
};

// Sorted by name, so the same folder always makes the same archive layout.
bool CollectFiles(const std::string& folder, std::vector<SourceFile>* files, std::string* error) {
    // The error_code forms keep a bad folder or an unreadable subfolder from throwing; the walk
    // stops at the first failure, which is reported below.
    std::error_code failure;
    fs::recursive_directory_iterator walk(folder, failure), end;
    for (; !failure && walk != end; walk.increment(failure)) {
        if (!walk->is_regular_file()) continue;
        SourceFile file;
        file.path = walk->path();
        file.name = fs::relative(file.path, folder).generic_string();
        auto stamp = fs::last_write_time(file.path);
        // file_clock has no fixed epoch, so the stamp goes through system_clock to become a
        // time_t.
        file.modified = std::chrono::system_clock::to_time_t(
            std::chrono::file_clock::to_sys(stamp));
        files->push_back(std::move(file));
    }
    if (failure) {
        *error = "cannot read folder " + folder + ": " + failure.message();
        return false;
    }
    // std::string comparison is bytewise, so "B.png" sorts before "a.png".
    std::sort(files->begin(), files->end(),
              [](const SourceFile& a, const SourceFile& b) { return a.name < b.name; });
    return true;
}

bool ReadWhole(const fs::path& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file is expected; only badbit marks a failed read.
    return !in.bad();
}

bool Deflate(const std::string& input, std::string* output) {
    z_stream stream{};
    // Negative window bits give a raw deflate stream with no zlib header or trailer, which is the
    // form a zip entry stores.
    if (deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    // deflateBound is the worst case for this input, so one Z_FINISH call must finish the stream;
    // only Z_STREAM_END counts as success.
    output->resize(deflateBound(&stream, input.size()));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = reinterpret_cast<Bytef*>(output->data());
    stream.avail_out = static_cast<uInt>(output->size());
    int result = deflate(&stream, Z_FINISH);
    output->resize(stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END;
}

}  // namespace

bool BuildZip(const std::string& folder, const std::string& archive, const std::string& key,
              std::string* error) {
    std::vector<SourceFile> files;
    if (!CollectFiles(folder, &files, error)) return false;
    zipFile zip = zipOpen64(archive.c_str(), APPEND_STATUS_CREATE);
    if (!zip) {
        *error = "cannot create " + archive;
        return false;
    }
    // minizip cannot encrypt here: entries are written raw, deflated and
    // encrypted by us.
    std::string password = key.substr(0, KResourceArchiveZip::kPasswordLength);
    // Supplies fresh random bytes for each entry's encryption header.
    std::random_device entropy;
    bool ok = true;
    for (const SourceFile& file : files) {
        std::string plain, packed;
        // Sizes must fit in 32 bits, because entries are written without zip64 and crc32 takes the
        // length as a uInt.
        if (!ReadWhole(file.path, &plain) || plain.size() >= 0xffffffffu || !Deflate(plain, &packed)) {
            *error = "cannot pack " + file.name;
            ok = false;
            break;
        }
        // The CRC covers the plain bytes, as zip records it; its high bytes also go into the
        // encryption header.
        uLong crc = crc32(0, reinterpret_cast<const Bytef*>(plain.data()),
                          static_cast<uInt>(plain.size()));
        if (!password.empty()) {
            // Ten random bytes, then the CRC's two high bytes; the last checks
            // the password.
            std::string header(KZipCipher::kHeaderSize, '\0');
            for (size_t i = 0; i < 10; ++i) header[i] = static_cast<char>(entropy());
            header[10] = static_cast<char>(crc >> 16);
            header[11] = static_cast<char>(crc >> 24);
            // The header is prepended before encrypting, so it is encrypted together with the
            // deflated data.
            packed = header + packed;
            KZipCipher cipher(password);
            cipher.encrypt(reinterpret_cast<unsigned char*>(packed.data()), packed.size());
        }
        zip_fileinfo info{};
        std::tm local{};
        // Zip dates are in local time; tm_zip takes the full year but keeps tm's month numbering
        // from 0.
        localtime_r(&file.modified, &local);
        info.tmz_date.tm_sec = local.tm_sec;
        info.tmz_date.tm_min = local.tm_min;
        info.tmz_date.tm_hour = local.tm_hour;
        info.tmz_date.tm_mday = local.tm_mday;
        info.tmz_date.tm_mon = local.tm_mon;
        info.tmz_date.tm_year = local.tm_year + 1900;
        // raw=1 makes minizip store packed as already deflated, and a flag base of 1 sets the
        // encrypted bit that readers check. zipCloseFileInZipRaw64 then records the plain size and
        // CRC, which minizip cannot compute from raw data.
        ok = zipOpenNewFileInZip4_64(zip, file.name.c_str(), &info, nullptr, 0, nullptr, 0,
                                     nullptr, Z_DEFLATED, 9, 1, -MAX_WBITS, 8,
                                     Z_DEFAULT_STRATEGY, nullptr, 0, 0,
                                     password.empty() ? 0 : 1, 0) == ZIP_OK &&
             zipWriteInFileInZip(zip, packed.data(), static_cast<unsigned>(packed.size())) ==
                 ZIP_OK &&
             zipCloseFileInZipRaw64(zip, plain.size(), crc) == ZIP_OK;
        if (!ok) {
            *error = "cannot write " + file.name + " into " + archive;
            break;
        }
    }
    // The archive is closed even after a failed entry, and the first error message is kept.
    if (zipClose(zip, nullptr) != ZIP_OK && ok) {
        *error = "cannot finish " + archive;
        ok = false;
    }
    return ok;
}

namespace {

// Tar works in 512-byte blocks: a header is one block, and data is padded to whole blocks.
constexpr size_t kBlock = 512;

// One GNU tar header block.
std::string TarHeader(const std::string& name, char type, uint64_t size, time_t modified) {
    // Fields sit at the ustar offsets: name 0, mode 100, uid 108, gid 116, size 124, mtime 136,
    // checksum 148, type 156, magic 257. Each numeric field is octal, closed by the NUL that
    // snprintf writes; eleven size digits hold up to 8^11-1 bytes.
    std::string block(kBlock, '\0');
    // Names of 100 or more characters are cut here; BuildTar puts a LongLink entry with the whole
    // name in front of this header.
    std::memcpy(&block[0], name.data(), std::min<size_t>(name.size(), 100));
    std::snprintf(&block[100], 8, "%07o", 0644);
    std::snprintf(&block[108], 8, "%07o", 0);
    std::snprintf(&block[116], 8, "%07o", 0);
    std::snprintf(&block[124], 12, "%011llo", static_cast<unsigned long long>(size));
    std::snprintf(&block[136], 12, "%011llo", static_cast<unsigned long long>(modified));
    block[156] = type;
    std::memcpy(&block[257], "ustar  ", 8);  // GNU magic and version
    // The checksum is summed with its own field counted as eight spaces, then written as six octal
    // digits, a NUL and a space. The largest possible sum, 512*255 = 130560, is below 8^6 =
    // 262144, so six digits always fit.
    std::memset(&block[148], ' ', 8);
    unsigned sum = 0;
    for (unsigned char c : block) sum += c;
    std::snprintf(&block[148], 8, "%06o", sum);
    block[155] = ' ';
    return block;
}

std::string Padded(std::string bytes) {
    // Rounds up to whole blocks: 1000 bytes become (1000+511)/512*512 = 1024, and 0 stays 0.
    bytes.resize((bytes.size() + kBlock - 1) / kBlock * kBlock, '\0');
    return bytes;
}

}  // namespace

bool BuildTar(const std::string& folder, const std::string& archive, const std::string& key,
              std::string* error) {
    std::vector<SourceFile> files;
    if (!CollectFiles(folder, &files, error)) return false;
    std::ofstream out(archive, std::ios::binary | std::ios::trunc);
    if (!out) {
        *error = "cannot create " + archive;
        return false;
    }
    // Each chunk is scrambled by the file offset where it lands, so the key stream runs on across
    // headers, names and data.
    int64_t offset = 0;
    // bytes is taken by value, so scrambling never touches the caller's string.
    auto emit = [&](std::string bytes) {
        KResourceArchiveTar::scramble(reinterpret_cast<unsigned char*>(bytes.data()),
                                      bytes.size(), offset, key);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        offset += static_cast<int64_t>(bytes.size());
    };
    for (const SourceFile& file : files) {
        std::string data;
        if (!ReadWhole(file.path, &data)) {
            *error = "cannot read " + file.name;
            return false;
        }
        // At 100 characters the name field would have no room for a NUL, so a GNU 'L' entry
        // carries the full name with its NUL and applies to the header that follows it.
        if (file.name.size() >= 100) {
            emit(TarHeader("././@LongLink", 'L', file.name.size() + 1, 0));
            emit(Padded(file.name + '\0'));
        }
        emit(TarHeader(file.name, '0', data.size(), file.modified));
        emit(Padded(std::move(data)));
    }
    // Two zero blocks mark the end of the archive; they are scrambled like everything else.
    emit(std::string(2 * kBlock, '\0'));
    out.close();
    // A failed write stays in the stream state, so one check after close covers every write.
    if (!out) {
        *error = "cannot write " + archive;
        return false;
    }
    return true;
}

}  // namespace pak

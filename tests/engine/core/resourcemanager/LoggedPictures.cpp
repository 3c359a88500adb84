/*
 * Builds the picture files shared by the decode-ahead and resource manager tests. Encoded makes a
 * valid PNG or JPEG in memory with the engine's own encoder. LoggedPictures pairs damaged or odd
 * file bytes with the log lines a load of each writes. WriteLoggedPictures puts those pictures on
 * disk or into a stored archive, which it then mounts. The expected archive line names the
 * archive's path, so both functions must be given the same home folder.
 */
#include "tests/engine/core/resourcemanager/LoggedPictures.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/resource/KResource.h"
#include "tests/support/StoredZip.h"
#include "tests/support/TempDir.h"

namespace testpictures {

std::string Encoded(KImageFormat format, int width, int height, uint32_t pixel) {
    KImage image;
    image.width = width;
    image.height = height;
    // Only PNG gets an alpha channel; a JPEG has none to encode.
    image.alpha = format == K_IMAGE_FORMAT_PNG;
    image.pixels = KImage::allocatePixels(width, height);
    // Every one of width * height pixels gets the same 32-bit value; a 3 x 2 picture fills six.
    std::fill_n(image.pixels, width * height, pixel);
    uint8_t* bytes = nullptr;
    int32_t size = 0;
    EXPECT_TRUE(KImage::encodeToMemory(format, &bytes, &size, &image));
    std::string file(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
    // The encoder's buffer is freed with delete[] once the string holds its copy.
    delete[] bytes;
    return file;
}

namespace {

std::string ArchiveOf(const std::string& home) { return home + "/data.pak"; }

}  // namespace

std::vector<sLoggedPicture> LoggedPictures(const std::string& home) {
    // A 3 x 2 PNG that is used both whole and cut in half below.
    const std::string png = Encoded(K_IMAGE_FORMAT_PNG, 3, 2, 0xFF336699u);
    // A "CgBI" chunk of the wrong length after the signature: the reader
    // drops it with a warning and decodes the rest.
    std::string warned = png.substr(0, 8) + std::string("\0\0\0\3CgBI\1\2\3\0\0\0\0", 15) + png.substr(8);
    // The cut file holds the first half of the valid PNG, so its data ends inside a chunk.
    return {{"images/cut.png", png.substr(0, png.size() / 2),
             {"PNG: library error: chunk runs past the end of the data"}},
            {"images/words.png", "not a picture", {"PNG: library error: Not a PNG file"}},
            {"images/words.jpg", "not a picture", {"Jpeg: JPEG code has signaled an error"}},
            {"images/warned.png", warned, {"PNG: library warning: Incorrect CgBI chunk length"}},
            {"images/packed.png",
             png,
             {"Resource: checksum error in 'images/packed.png' of archive '" + ArchiveOf(home) + "', WARNING"},
             true}};
}

void WriteLoggedPictures(const std::string& home, const std::vector<sLoggedPicture>& pictures) {
    std::vector<testsupport::sZipEntry> packed;
    for (const sLoggedPicture& picture : pictures) {
        // Only flagged pictures go into the archive, with the flag carried into the zip entry; the
        // rest become plain files under data/.
        if (picture.inDamagedEntry)
            packed.push_back({picture.file, picture.bytes, true});
        else
            testsupport::WriteFile(home + "/data/" + picture.file, picture.bytes);
    }
    // The archive is written and mounted even when no picture is flagged, so it can be empty; a
    // failed ASSERT returns from this function early.
    ASSERT_TRUE(testsupport::WriteStoredZip(ArchiveOf(home), packed));
    ASSERT_EQ(KResource::addArchive(ArchiveOf(home).c_str(), ""), K_RES_OK);
}

}  // namespace testpictures

/*
 * Turns decoded images, pixel arrays and splice lists into OpenGL textures for one picture, and
 * keeps the sampling and blending settings that drawing reads. A load runs in stages: 0 decodes
 * and uploads, 1 only decodes into the kept Picture and Mask, and 2 uploads what stage 1 kept and
 * then frees it. uploadImage does one of two things. It fills several tiles, one per texture index
 * named by the splices, or it fills tile 0 with the whole picture, adding mipmap levels when the
 * texture is new. In both cases prepare copies pixels into zeroed buffers, applying mask alpha,
 * the colour key and colour bleed. Every picture joins the static list while it exists.
 */
#include "platform/gl/KGraphicGL.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/gl/KGLState.h"
#include "platform/gl/KWindowGL.h"
#include "platform/resource/KResource.h"

namespace {

// Smallest side of a splice texture; the whole-picture texture has no such floor.
constexpr int kMinSpliceTexture = 64;

// GL factors by KBlendFactor code.
GLenum GLBlendFactor(int32_t code) {
    // Indexed by KBlendFactor code, so the code must lie in 0..10, the table's range.
    static const GLenum kFactors[] = {GL_ZERO, GL_ONE, GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA,
                                      GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
                                      GL_SRC_ALPHA_SATURATE, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR};
    return kFactors[code];
}

// Without a window, or without the capability, every texture is a square power of two.
bool RectangleTextures() { return KGLState::window != nullptr && KGLState::window->caps().rectangleTextures; }

// Pixels are laid out with alpha in the top byte and red in the low byte.
uint32_t AlphaOf(uint32_t pixel) { return pixel >> 24; }
uint32_t GreenOf(uint32_t pixel) { return (pixel >> 8) & 0xFF; }

// Neighbours whose colour a transparent pixel takes, first match wins.
constexpr int kBleedOrder[8][2] = {{0, 1}, {0, -1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}, {-1, 0}, {1, 0}};

}  // namespace

// A function-local static, built on first use, so it exists before the first constructor appends
// to it.
KList<KGraphicGL>& KGraphicGL::list() {
    static KList<KGraphicGL> pictures;
    return pictures;
}

// Starts with nearest filtering, ordinary alpha blending and clamped edges, which matches
// Mipmapping being false.
KGraphicGL::KGraphicGL()
    : Filter(GL_NEAREST), BlendSource(GL_SRC_ALPHA), BlendDestination(GL_ONE_MINUS_SRC_ALPHA), Wrap(GL_CLAMP_TO_EDGE) {
    list().append(this);
}

KGraphicGL::~KGraphicGL() {
    freePicture();
    list().remove(this);
}

// ---- texture sizes

KGraphicGL::TextureSize KGraphicGL::spliceTextureSize(int needWidth, int needHeight, bool rectangleTextures) {
    // Each side is rounded on its own. For example, need 100 x 30 gives 128 x 64, a rectangle
    // texture, while need 40 x 50 gives 64 x 64, a plain 2D texture.
    if (rectangleTextures) {
        const int w = std::max(KImageSplitter::nextPowerOfTwo(needWidth), kMinSpliceTexture);
        const int h = std::max(KImageSplitter::nextPowerOfTwo(needHeight), kMinSpliceTexture);
        return {w, h, w == h ? uint32_t(GL_TEXTURE_2D) : uint32_t(GL_TEXTURE_RECTANGLE_ARB)};
    }
    // Need 100 x 30 gives max(100, 30, 64) = 100, which rounds to a 128 x 128 square.
    const int side = KImageSplitter::nextPowerOfTwo(std::max({needWidth, needHeight, kMinSpliceTexture}));
    return {side, side, GL_TEXTURE_2D};
}

KGraphicGL::TextureSize KGraphicGL::pictureTextureSize(int width, int height, bool rectangleTextures,
                                                       bool mipmapping) {
    // Mipmap levels are uploaded to GL_TEXTURE_2D and halved down to one pixel, so mipmapping
    // forces a square. For example, 10 x 3 gives 16 x 16 with no 64 floor, and 300 x 200 with
    // rectangles and no mipmapping gives 512 x 256.
    if (!rectangleTextures || mipmapping) {
        const int side = KImageSplitter::nextPowerOfTwo(std::max(width, height));
        return {side, side, GL_TEXTURE_2D};
    }
    const int w = KImageSplitter::nextPowerOfTwo(width), h = KImageSplitter::nextPowerOfTwo(height);
    return {w, h, w == h ? uint32_t(GL_TEXTURE_2D) : uint32_t(GL_TEXTURE_RECTANGLE_ARB)};
}

// ---- settings

void KGraphicGL::setColorKey(bool enable, int r, int g, int b) {
    ColorKeyOn = enable;
    // Example: (255, 0, 255) packs to 0xFF00FF. A disabled key is stored as 0 and is never
    // compared, because ColorKeyOn guards it.
    ColorKey = enable ? static_cast<uint32_t>(r * 65536 + g * 256 + b) : 0;
}

void KGraphicGL::setMipmapping(bool enable) {
    // The switch flips the current filter between its plain and mipmap form, so it relies on
    // Filter already matching the old Mipmapping value. Levels are only built at the next upload
    // that creates a texture. Until then, applySampling keeps the plain filter for tiles without
    // levels.
    if (enable == Mipmapping) return;
    Mipmapping = enable;
    switch (Filter) {
        case GL_NEAREST: Filter = GL_NEAREST_MIPMAP_NEAREST; break;
        case GL_NEAREST_MIPMAP_NEAREST: Filter = GL_NEAREST; break;
        case GL_LINEAR: Filter = GL_LINEAR_MIPMAP_LINEAR; break;
        case GL_LINEAR_MIPMAP_LINEAR: Filter = GL_LINEAR; break;
    }
    for (Tile& t : Tiles) t.filterDirty = true;
}

void KGraphicGL::setLinearFiltering(bool linear) {
    // Settled before Filter changes, so a batch already gathered for this picture is not drawn
    // with the new filter.
    KGLState::settleDeferredBatchOf(this);
    if (linear)
        Filter = Mipmapping ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
    else
        Filter = Mipmapping ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    for (Tile& t : Tiles) t.filterDirty = true;
}

void KGraphicGL::setBlendMode(int mode) {
    KGLState::settleDeferredBatchOf(this);
    int32_t source, destination;
    // An unknown mode leaves both factors as they were.
    if (!KBlendModeFactors(mode, &source, &destination)) return;
    BlendSource = static_cast<int32_t>(GLBlendFactor(source));
    BlendDestination = static_cast<int32_t>(GLBlendFactor(destination));
}

void KGraphicGL::setBlendFactors(int source, int destination) {
    KGLState::settleDeferredBatchOf(this);
    BlendSource = static_cast<int32_t>(GLBlendFactor(KBlendSourceFactor(source)));
    BlendDestination = static_cast<int32_t>(GLBlendFactor(KBlendDestinationFactor(destination)));
}

void KGraphicGL::setTextureWrap(int wrap) {
    KGLState::settleDeferredBatchOf(this);
    // An invalid wrap is ignored. Valid codes 0, 1 and 2 index clamp, repeat and mirrored repeat.
    if (!KIsTextureWrap(wrap)) return;
    static const int32_t kWraps[] = {GL_CLAMP_TO_EDGE, GL_REPEAT, GL_MIRRORED_REPEAT};
    Wrap = kWraps[wrap];
    for (Tile& t : Tiles) t.wrapDirty = true;
}

void KGraphicGL::setModulateColor(float r, float g, float b, float a) {
    const float in[4] = {r, g, b, a};
    // The colour counts as set only if some channel ends below 1 after clamping. For example, (1,
    // 1, 1, 0.5) is set, while (2, 1, 1, 1) clamps to all ones and stays unset, so modulateColor
    // gives white.
    ColorSet = false;
    for (int i = 0; i < 4; ++i) {
        Color[i] = std::clamp(in[i], 0.0f, 1.0f);
        if (Color[i] < 1) ColorSet = true;
    }
}

float KGraphicGL::getTexCoordDivisorU() {
    // Rectangle textures are addressed in texels, so the divisor is 1; 2D textures use 0..1
    // coordinates, so the divisor is the texture width. Only tile 0 is consulted.
    return Tiles[0].target == GL_TEXTURE_RECTANGLE_ARB ? 1.0f : Tiles[0].width;
}

float KGraphicGL::getTexCoordDivisorV() {
    return Tiles[0].target == GL_TEXTURE_RECTANGLE_ARB ? 1.0f : Tiles[0].height;
}

// ---- loading

bool KGraphicGL::loadPicture(const char* file, bool trueColor, bool alpha, bool split, int stage,
                             const KSplice* splices) {
    // Stage 2 reads no file; it uploads what an earlier stage 1 kept.
    if (stage < 0 || stage > 2) return false;
    if (stage == 2) return loadPictureFromPtr(file, nullptr, 0, trueColor, alpha, split, stage, splices);
    unsigned char* bytes = nullptr;
    size_t size = 0;
    if (!KResource::loadResource(file, &bytes, &size)) return false;
    // Sizes above INT_MAX are refused because the decoder takes an int. The buffer from
    // loadResource is freed with delete[] on every path after a successful load.
    const bool ok = size <= INT_MAX &&
                    loadPictureFromPtr(file, bytes, static_cast<int>(size), trueColor, alpha, split, stage, splices);
    delete[] bytes;
    return ok;
}

bool KGraphicGL::loadPictureFromImage(const char* file, KImage* decoded, bool trueColor, bool alpha, bool split,
                                      const KSplice* splices) {
    // file is only checked here. At stage 2 it is passed on as a name, and nothing decodes it.
    if (file == nullptr || decoded == nullptr || decoded->pixels == nullptr) return false;
    // What stage 1 of loadPicture leaves, with the pixels taken over.
    freePicture();
    KImage::takePixels(&Picture, decoded);
    TrueColor = trueColor;
    Alpha = alpha;
    Width = static_cast<float>(Picture.width);
    Height = static_cast<float>(Picture.height);
    return loadPictureFromPtr(file, nullptr, 0, trueColor, alpha, split, 2, splices);
}

bool KGraphicGL::loadPictureFromPtr(const char* name, const void* data, int size, bool trueColor, bool alpha,
                                    bool split, int stage, const KSplice* splices) {
    if (stage < 0 || stage > 2) return false;
    if (stage != 2) {
        freePicture();
        // On a failed decode the old picture is already gone.
        if (!KImage::decodeNamedFromMemory(name, data, size, &Picture)) return false;
        TrueColor = trueColor;
        Alpha = alpha;
        Width = static_cast<float>(Picture.width);
        Height = static_cast<float>(Picture.height);
        if (stage == 1) return true;
    }
    // Stage 2 needs the pixels that stage 1 decoded.
    if (Picture.pixels == nullptr) return false;
    // Alpha survives only if it was asked for and the image has alpha or a colour key is on. For
    // example, an opaque image with no key ends with Alpha false, so prepare copies rows
    // unchanged.
    Alpha = Alpha && (Picture.alpha || ColorKeyOn);
    uploadImage(splices, Picture.pixels, nullptr, Picture.width, Picture.height, split);
    // The kept pixels are freed after upload, so a second stage 2 call fails at the null check
    // above.
    freeKeptImages();
    return true;
}

bool KGraphicGL::loadPictureWithMask(const char* file, const char* maskFile, bool trueColor, bool split, int stage,
                                     const KSplice* splices) {
    if (stage < 0 || stage > 2) return false;
    if (stage == 2)
        return loadPictureWithMaskFromPtr(file, nullptr, 0, maskFile, nullptr, 0, trueColor, split, stage, splices);
    unsigned char *bytes = nullptr, *maskBytes = nullptr;
    size_t size = 0, maskSize = 0;
    if (!KResource::loadResource(file, &bytes, &size)) return false;
    // If the mask cannot be loaded, the picture's buffer is released before returning.
    if (!KResource::loadResource(maskFile, &maskBytes, &maskSize)) {
        delete[] bytes;
        return false;
    }
    const bool ok = size <= INT_MAX && maskSize <= INT_MAX &&
                    loadPictureWithMaskFromPtr(file, bytes, static_cast<int>(size), maskFile, maskBytes,
                                               static_cast<int>(maskSize), trueColor, split, stage, splices);
    delete[] bytes;
    delete[] maskBytes;
    return ok;
}

bool KGraphicGL::loadPictureWithMaskFromPtr(const char* name, const void* data, int size, const char* maskName,
                                            const void* maskData, int maskSize, bool trueColor, bool split,
                                            int stage, const KSplice* splices) {
    if (stage < 0 || stage > 2) return false;
    if (stage != 2) {
        freePicture();
        if (!KImage::decodeNamedFromMemory(name, data, size, &Picture)) return false;
        // A mask that will not decode drops the already decoded picture too.
        if (!KImage::decodeNamedFromMemory(maskName, maskData, maskSize, &Mask)) {
            freeKeptImages();
            return false;
        }
        // The mask is read at the picture's pixel positions: one of another
        // size is cut or padded (transparent) to the picture's size.
        if (Mask.width != Picture.width || Mask.height != Picture.height) {
            // Example: with a 100 x 50 picture and an 80 x 60 mask, the first 80 columns of 50
            // mask rows are copied. Columns 80..99 stay 0, so their green byte of 0 makes them
            // transparent.
            uint32_t* fitted = KImage::allocatePixels(Picture.width, Picture.height);
            if (fitted == nullptr) {
                freeKeptImages();
                return false;
            }
            std::fill_n(fitted, size_t(Picture.width) * Picture.height, 0u);
            const int w = std::min(Mask.width, Picture.width), h = std::min(Mask.height, Picture.height);
            for (int y = 0; y < h; ++y)
                std::memcpy(fitted + size_t(y) * Picture.width, Mask.pixels + size_t(y) * Mask.width, w * 4);
            KImage::freePixels(&Mask);
            Mask.pixels = fitted;
            Mask.width = Picture.width;
            Mask.height = Picture.height;
        }
        TrueColor = trueColor;
        // Mask loads have no alpha parameter; the mask always supplies alpha.
        Alpha = true;
        Width = static_cast<float>(Picture.width);
        Height = static_cast<float>(Picture.height);
        if (stage == 1) return true;
    }
    if (Picture.pixels == nullptr || Mask.pixels == nullptr) return false;
    Alpha = true;
    uploadImage(splices, Picture.pixels, Mask.pixels, Picture.width, Picture.height, split);
    freeKeptImages();
    return true;
}

bool KGraphicGL::makePictureFromArray(const uint32_t* pixels, int width, int height, bool trueColor, bool alpha,
                                      bool split, const KSplice* splices) {
    // The pixel count is computed in 64 bits, so a product like 70000 x 70000 cannot overflow int
    // before it is compared against kMaxPixelBytes / 4, four bytes per pixel.
    if (pixels == nullptr || width <= 0 || height <= 0 || int64_t(width) * height > KImage::kMaxPixelBytes / 4)
        return false;
    Width = static_cast<float>(width);
    Height = static_cast<float>(height);
    TrueColor = trueColor;
    Alpha = alpha;
    // Picture and Mask are left untouched here; only this copy is kept.
    KeptArray.assign(pixels, pixels + size_t(width) * height);
    KeptWidth = width;
    KeptHeight = height;
    // uploadImage returns true on every path.
    return uploadImage(splices, KeptArray.data(), nullptr, width, height, split);
}

void KGraphicGL::reloadPicture() {
    // Only pictures made from an array can be reloaded; file loads free their pixels after upload.
    if (KeptArray.empty()) return;
    // uploadImage copies the list into the picture, so it works on a copy.
    KSplice work[KImageSplitter::kMaxSplices + 1];
    // The saved splices are terminated again so that copySplices stops at the same count when it
    // reads them back.
    for (int i = 0; i < SpliceCount; ++i) work[i] = Splices[i];
    work[SpliceCount] = KSplice{};
    const bool split = SpliceCount > 0;
    uploadImage(split ? work : nullptr, KeptArray.data(), nullptr, KeptWidth, KeptHeight, split);
}

void KGraphicGL::freeKeptImages() {
    KImage::freePixels(&Picture);
    KImage::freePixels(&Mask);
}

// Leaves the tile in its default state, so fillTile will create a new texture for it.
void KGraphicGL::deleteTile(int index) {
    Tile& t = Tiles[index];
    if (t.texture != -1) {
        // Gathered blits may still read the texture.
        KGLState::flush();
        // The draw cache must not keep a name being deleted, because GL may hand that name to a
        // later texture.
        if (KGLState::boundTexture == t.texture) KGLState::unbindTexture();
        const GLuint name = static_cast<GLuint>(t.texture);
        glDeleteTextures(1, &name);
    }
    t.texture = -1;
    t.format = -1;
    t.width = t.height = 1;
    t.target = GL_TEXTURE_2D;
    t.mipmapped = false;
}

// ---- upload

int KGraphicGL::copySplices(const KSplice* splices) {
    // The copy is always closed by an empty record at index count, which is why Splices has
    // kMaxSplices + 1 entries.
    int count = 0;
    // A caller's list ends at its closing record, at the picture's room, or
    // at a record naming a texture the picture cannot have.
    while (count < KImageSplitter::kMaxSplices && splices[count].sx1 < splices[count].sx2 &&
           splices[count].texture >= 0 && splices[count].texture < kMaxTiles) {
        Splices[count] = splices[count];
        ++count;
    }
    Splices[count] = KSplice{};
    return count;
}

int32_t KGraphicGL::internalFormat() const {
    // With TrueColor the sized 8-bit formats are requested; otherwise the unsized formats leave
    // the depth to the driver.
    if (Alpha) return TrueColor ? GL_RGBA8 : GL_RGBA;
    return TrueColor ? GL_RGB8 : GL_RGB;
}

void KGraphicGL::applySampling(const Tile& tile) const {
    const uint32_t target = tile.target;
    // Magnification cannot use a mipmap filter. Minification uses one only on tiles that have
    // levels: for example, LINEAR_MIPMAP_LINEAR on a tile without levels samples with LINEAR.
    const bool nearest = Filter == GL_NEAREST || Filter == GL_NEAREST_MIPMAP_NEAREST;
    const GLint plain = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, tile.mipmapped ? Filter : plain);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, plain);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, Wrap);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, Wrap);
}

bool KGraphicGL::fillTile(int index, const std::vector<uint32_t>& buffer, const TextureSize& size) {
    Tile& t = Tiles[index];
    const int32_t format = internalFormat();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    bool created = false;
    // A texture matching in name, size, format and target is overwritten in place and keeps its
    // name. Any mismatch deletes it, which flushes, and makes a new one.
    if (t.texture != -1 && t.width == size.width && t.height == size.height && t.format == format &&
        t.target == size.target) {
        glBindTexture(size.target, static_cast<GLuint>(t.texture));
        glTexSubImage2D(size.target, 0, 0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, buffer.data());
    } else {
        deleteTile(index);
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(size.target, name);
        glTexImage2D(size.target, 0, format, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, buffer.data());
        t.texture = static_cast<int32_t>(name);
        t.format = format;
        t.width = static_cast<float>(size.width);
        t.height = static_cast<float>(size.height);
        t.target = size.target;
        // Sampling settings go with the texture, so a texture is complete
        // even before the drawing code applies them.
        applySampling(t);
        created = true;
    }
    // Set on both paths so the drawing code applies filter and wrap again.
    t.filterDirty = t.wrapDirty = true;
    // The caller builds mipmap levels only when this is true. An updated-in-place texture keeps
    // whatever mipmapped flag it had.
    return created;
}

bool KGraphicGL::uploadMipmapLevels(const uint32_t* pixels, const uint32_t* mask, int width, int height,
                                    const TextureSize& size) {
    // Copies are made because resampling replaces the image's pixels, and the caller's arrays must
    // stay intact.
    KImage picture, maskImage;
    auto copy = [](KImage& image, const uint32_t* from, int w, int h) {
        image.pixels = KImage::allocatePixels(w, h);
        if (image.pixels == nullptr) return false;
        std::memcpy(image.pixels, from, size_t(w) * h * 4);
        image.width = w;
        image.height = h;
        return true;
    };
    // On allocation failure no level is uploaded, and tile 0 ends with mipmapped false.
    if (!copy(picture, pixels, width, height) || (mask != nullptr && !copy(maskImage, mask, width, height)))
        return false;
    const int32_t format = internalFormat();
    int side = size.width;
    // Example: a 200 x 100 image in a 256 texture gives levels 1 to 8 with sides 128 down to 1,
    // and images 100 x 50, 50 x 25, down to 1 x 1. The image is never larger than its level,
    // because both halve with rounding down.
    for (int level = 1; (side /= 2) > 0; ++level) {
        // The halves stay at least one pixel: an image cannot be empty.
        const int w = std::max(1, picture.width / 2), h = std::max(1, picture.height / 2);
        KImage::resample(&picture, w, h);
        if (mask != nullptr) KImage::resample(&maskImage, w, h);
        // Zeroed, so the area outside the image is transparent black at every level.
        std::vector<uint32_t> buffer(size_t(side) * side, 0);
        prepare(picture.pixels, mask ? maskImage.pixels : nullptr, picture.width, picture.height, 0, 0,
                picture.width, picture.height, buffer.data(), side, side, 0, 0);
        // Writes to the texture fillTile just bound, so this must run directly after fillTile
        // creates tile 0.
        glTexImage2D(GL_TEXTURE_2D, level, format, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, buffer.data());
    }
    return true;
}

bool KGraphicGL::uploadImage(const KSplice* splices, const uint32_t* pixels, const uint32_t* mask, int width,
                             int height, bool split) {
    // Binds and fills textures that gathered blits may still read.
    KGLState::flush();
    const bool rectangles = RectangleTextures();
    // Reset first, so an unsplit upload leaves no stale splices for isSpliced or drawing.
    SpliceCount = 0;
    Splices[0] = KSplice{};
    if (split) {
        if (splices != nullptr) {
            SpliceCount = copySplices(splices);
        } else {
            KSplice work[KImageSplitter::kMaxSplices + 1];
            KImageSplitter::split(work, width, height);
            SpliceCount = copySplices(work);
        }
    }
    // A mask is used only while Alpha is set; mask loads always set it.
    const uint32_t* usedMask = mask != nullptr && Alpha ? mask : nullptr;

    if (SpliceCount > 0) {
        // textures is the highest texture index plus 1. Each texture's need is the splice extent
        // plus its offset: for example, sx1 = 0, sx2 = 100, tx = 20 needs 120 columns.
        int textures = 0;
        int needWidth[kMaxTiles] = {}, needHeight[kMaxTiles] = {};
        for (int i = 0; i < SpliceCount; ++i) {
            const KSplice& s = Splices[i];
            textures = std::max(textures, s.texture + 1);
            needWidth[s.texture] = std::max(needWidth[s.texture], static_cast<int>(s.sx2 - s.sx1 + s.tx));
            needHeight[s.texture] = std::max(needHeight[s.texture], static_cast<int>(s.sy2 - s.sy1 + s.ty));
        }
        // An index below textures that no splice names still gets a blank 64 x 64 texture, since
        // its need stays 0.
        for (int i = textures; i < kMaxTiles; ++i) deleteTile(i);
        for (int t = 0; t < textures; ++t) {
            const TextureSize size = spliceTextureSize(needWidth[t], needHeight[t], rectangles);
            std::vector<uint32_t> buffer(size_t(size.width) * size.height, 0);
            for (int i = 0; i < SpliceCount; ++i) {
                const KSplice& s = Splices[i];
                if (s.texture != t) continue;
                prepare(pixels, usedMask, width, height, static_cast<int>(s.sx1), static_cast<int>(s.sy1),
                        static_cast<int>(s.sx2), static_cast<int>(s.sy2), buffer.data(), size.width, size.height,
                        static_cast<int>(s.tx), static_cast<int>(s.ty));
            }
            fillTile(t, buffer, size);
            // Levels left from an earlier whole picture no longer match.
            Tiles[t].mipmapped = false;
        }
        TileCount = textures;
    } else {
        const TextureSize size = pictureTextureSize(width, height, rectangles, Mipmapping);
        // Tile 0 is kept so fillTile can reuse it if its size and format still match.
        for (int i = 1; i < kMaxTiles; ++i) deleteTile(i);
        TileCount = 1;
        std::vector<uint32_t> buffer(size_t(size.width) * size.height, 0);
        prepare(pixels, usedMask, width, height, 0, 0, width, height, buffer.data(), size.width, size.height, 0, 0);
        // Only a newly created texture gets levels.
        if (fillTile(0, buffer, size) && Mipmapping)
            Tiles[0].mipmapped = uploadMipmapLevels(pixels, usedMask, width, height, size);
    }
    KGLState::unbindTexture();
    return true;
}

// ---- pixel preparation

bool KGraphicGL::ClipRegion(Region& r, int sourceWidth, int sourceHeight, int destinationWidth,
                            int destinationHeight) {
    // A negative source start moves the destination start by the same amount, and a negative
    // destination start moves the source start. For example, x1 = -3 and tx = 5 become x1 = 0 and
    // tx = 8. x2 is then capped by the source width and by the destination room: with x1 = 0, tx =
    // 8 and a width of 64, x2 can be at most 56.
    if (r.x1 < 0) r.tx -= r.x1, r.x1 = 0;
    if (r.y1 < 0) r.ty -= r.y1, r.y1 = 0;
    if (r.tx < 0) r.x1 -= r.tx, r.tx = 0;
    if (r.ty < 0) r.y1 -= r.ty, r.ty = 0;
    r.x2 = std::min({r.x2, sourceWidth, r.x1 + destinationWidth - r.tx});
    r.y2 = std::min({r.y2, sourceHeight, r.y1 + destinationHeight - r.ty});
    return r.x1 < r.x2 && r.y1 < r.y2;
}

void KGraphicGL::prepare(const uint32_t* source, const uint32_t* mask, int sourceWidth, int sourceHeight, int x1,
                         int y1, int x2, int y2, uint32_t* destination, int destinationWidth,
                         int destinationHeight, int tx, int ty) const {
    if (mask != nullptr)
        preparePixelsWithMask(source, mask, sourceWidth, sourceHeight, x1, y1, x2, y2, destination,
                              destinationWidth, destinationHeight, tx, ty);
    else
        preparePixels(source, sourceWidth, sourceHeight, x1, y1, x2, y2, destination, destinationWidth,
                      destinationHeight, tx, ty);
}

void KGraphicGL::preparePixels(const uint32_t* source, int sourceWidth, int sourceHeight, int x1, int y1, int x2,
                               int y2, uint32_t* destination, int destinationWidth, int destinationHeight, int tx,
                               int ty) const {
    preparePixelsWithMask(source, nullptr, sourceWidth, sourceHeight, x1, y1, x2, y2, destination, destinationWidth,
                          destinationHeight, tx, ty);
}

void KGraphicGL::preparePixelsWithMask(const uint32_t* source, const uint32_t* mask, int sourceWidth,
                                       int sourceHeight, int x1, int y1, int x2, int y2, uint32_t* destination,
                                       int destinationWidth, int destinationHeight, int tx, int ty) const {
    Region r{x1, y1, x2, y2, tx, ty};
    // The destination is left untouched for a null source or an empty clip.
    if (source == nullptr || !ClipRegion(r, sourceWidth, sourceHeight, destinationWidth, destinationHeight)) return;
    const int w = r.x2 - r.x1;
    // Without alpha, rows are copied as they are, and the colour key and mask are ignored.
    if (!Alpha) {
        for (int y = r.y1; y < r.y2; ++y)
            std::memcpy(destination + size_t(r.ty + y - r.y1) * destinationWidth + r.tx,
                        source + size_t(y) * sourceWidth + r.x1, size_t(w) * 4);
        return;
    }
    // The key is red x 65536 + green x 256 + blue; pixels hold red in their
    // low byte, so the key is turned round before comparing.
    const uint32_t key = ((ColorKey >> 16) & 0xFF) | (ColorKey & 0xFF00) | ((ColorKey & 0xFF) << 16);
    // Opacity as the source says, before keying.
    auto opaque = [&](int x, int y) {
        const size_t at = size_t(y) * sourceWidth + x;
        // This ignores the colour key, so a keyed neighbour can still lend its colour.
        return mask != nullptr ? GreenOf(mask[at]) != 0 : AlphaOf(source[at]) != 0;
    };
    for (int y = r.y1; y < r.y2; ++y) {
        uint32_t* out = destination + size_t(r.ty + y - r.y1) * destinationWidth + r.tx;
        for (int x = r.x1; x < r.x2; ++x) {
            const size_t at = size_t(y) * sourceWidth + x;
            uint32_t p = source[at];
            if (mask != nullptr) p = (p & 0xFFFFFF) | (GreenOf(mask[at]) << 24);
            // A keyed pixel keeps its colour and only loses its alpha.
            if (ColorKeyOn && (p & 0xFFFFFF) == key) p &= 0xFFFFFF;
            if (AlphaOf(p) == 0) {
                // Neighbours may lie outside the clipped region but inside the source. Only the
                // colour is taken; if no neighbour is opaque, the pixel keeps its own colour with
                // alpha 0.
                for (const auto& d : kBleedOrder) {
                    const int nx = x + d[0], ny = y + d[1];
                    if (nx < 0 || ny < 0 || nx >= sourceWidth || ny >= sourceHeight || !opaque(nx, ny)) continue;
                    p = source[size_t(ny) * sourceWidth + nx] & 0xFFFFFF;
                    break;
                }
            }
            out[x - r.x1] = p;
        }
    }
}

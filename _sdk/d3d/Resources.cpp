/*
 * Implements the reference-counted resources the devices hand out: textures keep padded byte rows
 * per level, surfaces forward to a texture level or read back the back buffer, and vertex buffers,
 * pixel shaders and event queries keep their own state. Each talks to its device through Core.
 * Locks flush the queue first, written texture levels are uploaded on unlock, and the last Release
 * has the device forget the object before it is deleted. Once orphan clears Core, the device calls
 * are skipped and the objects work on their own bytes.
 */
#include "_sdk/d3d/Resources.h"

#include <algorithm>
#include <cstring>

#include "_sdk/d3d/DeviceCore.h"
#include "_sdk/d3d/Recorder.h"

namespace d3d {

namespace {

constexpr int32_t kPitchAlignment = 64;

}  // namespace

uint32_t Resource::Release() {
    // Each Release undoes one AddRef or the creator's reference; only the one that reaches zero
    // frees the object.
    const uint32_t left = --Refs;
    if (left != 0) return left;
    // The device lets go of it while it is still whole.
    if (Core != nullptr) Core->forget(this);
    delete this;
    return 0;
}

Resource::~Resource() = default;

// --- textures ----------------------------------------------------------------

int32_t Texture::PitchFor(DWORD format, uint32_t width) {
    const int32_t row = static_cast<int32_t>(width) * BytesPerPixel(format);
    // The width in bytes is rounded up to 64 and then 64 more are added: 100 pixels at 4 bytes is
    // 400, which rounds to 448, giving a pitch of 512.
    return (row + kPitchAlignment - 1) / kPitchAlignment * kPitchAlignment + kPitchAlignment;
}

Texture::Texture(DeviceCore* core, DWORD format, uint32_t width, uint32_t height, uint32_t levels, DWORD usage,
                 DWORD pool)
    : Resource(core, pool), Format(format), Usage(usage) {
    // Each level halves both sizes, never below 1. A levels value of 0 makes no levels at all.
    for (uint32_t i = 0; i < levels; ++i) {
        Level level;
        level.width = std::max(1u, width >> i);
        level.height = std::max(1u, height >> i);
        level.pitch = PitchFor(format, level.width);
        level.bytes.assign(static_cast<size_t>(level.pitch) * level.height, 0);
        Levels.push_back(std::move(level));
        // Stops after the 1x1 level, so asking for more levels than the chain holds gives fewer:
        // 8x2 with 5 levels yields 8x2, 4x1, 2x1 and 1x1.
        if (level.width == 1 && level.height == 1) break;
    }
}

Texture::~Texture() = default;

uint32_t Texture::byteSize() const {
    uint32_t bytes = 0;
    // Counts pixels times bytes per pixel, not the padded rows: a 100x1 level at 4 bytes counts
    // 400, not 512.
    for (const Level& level : Levels) bytes += level.width * level.height * static_cast<uint32_t>(BytesPerPixel(Format));
    return bytes;
}

HRESULT Texture::GetLevelDesc(uint32_t level, SurfaceDesc* desc) const {
    if (level >= Levels.size() || desc == nullptr) return ERR_INVALIDCALL;
    *desc = SurfaceDesc{Format, Usage, Pool, Levels[level].width, Levels[level].height};
    return OK;
}

HRESULT Texture::GetSurfaceLevel(uint32_t level, Surface** surface) {
    if (level >= Levels.size() || surface == nullptr) return ERR_INVALIDCALL;
    *surface = new Surface(Core, this, level);
    return OK;
}

HRESULT Texture::LockRect(uint32_t index, LockedRect* locked, const Rect* rect, DWORD flags) {
    if (index >= Levels.size() || locked == nullptr) return ERR_INVALIDCALL;
    Level& level = Levels[index];
    // Render targets live on the card only.
    if (level.locked || ((Usage & USAGE_RENDERTARGET) && Pool == POOL_DEFAULT)) return ERR_INVALIDCALL;
    Rect whole{0, 0, static_cast<int32_t>(level.width), static_cast<int32_t>(level.height)};
    const Rect r = rect ? *rect : whole;
    // The rectangle must be non-empty and lie inside the level; right and bottom are exclusive.
    if (r.left < 0 || r.top < 0 || r.right > whole.right || r.bottom > whole.bottom || r.left >= r.right ||
        r.top >= r.bottom)
        return ERR_INVALIDCALL;
    if (Core != nullptr) Core->flush();
    // When the device cannot give the texture its bytes, the lock fails before anything is marked
    // locked.
    if (Core != nullptr && !Core->holdBytes(this)) return ERR_INVALIDCALL;
    // Its device and the only copy went away together.
    if (Core == nullptr && Dropped) restoreBytes([](uint32_t, Level&) { return true; });
    level.locked = true;
    level.readOnly = (flags & LOCK_READONLY) != 0;
    locked->pitch = level.pitch;
    // The bits point at the rectangle's first pixel: with pitch 512, 4 bytes per pixel and a
    // rectangle at left 2, top 3, that is 3 * 512 + 8 = 1544 bytes in.
    locked->bits = level.bytes.data() + static_cast<size_t>(r.top) * level.pitch + r.left * BytesPerPixel(Format);
    return OK;
}

HRESULT Texture::UnlockRect(uint32_t index) {
    if (index >= Levels.size() || !Levels[index].locked) return ERR_INVALIDCALL;
    Levels[index].locked = false;
    // A read-only lock skips the upload; a written level goes to the backend only while a device
    // is attached.
    if (!Levels[index].readOnly && Core != nullptr) Core->uploadLevel(this, index);
    return OK;
}

bool Texture::anyLevelLocked() const {
    for (const Level& level : Levels)
        if (level.locked) return true;
    return false;
}

void Texture::dropBytes() {
    // Swapping with an empty vector frees the memory, which clear would keep. Width, height and
    // pitch stay, so restoreBytes can size each level again.
    for (Level& level : Levels) std::vector<uint8_t>().swap(level.bytes);
    Dropped = true;
}

void Texture::loseContents() {
    // The sizes are kept and only the contents are zeroed.
    for (Level& level : Levels) std::fill(level.bytes.begin(), level.bytes.end(), 0);
}

// --- surfaces ----------------------------------------------------------------

Surface::Surface(DeviceCore* core, Texture* texture, uint32_t level)
    : Resource(core, texture->pool()), SurfaceKind(Kind::TextureLevel), Owner(texture), LevelIndex(level) {
    // A level keeps its texture alive, as a container does.
    Owner->AddRef();
    // The level is valid when reached through GetSurfaceLevel, which checks it first.
    SurfaceDesc desc;
    texture->GetLevelDesc(level, &desc);
    Format = desc.format;
    Width = desc.width;
    Height = desc.height;
}

Surface::Surface(DeviceCore* core, Kind kind, DWORD format, uint32_t width, uint32_t height)
    : Resource(core, POOL_DEFAULT), SurfaceKind(kind), Format(format), Width(width), Height(height) {}

Surface::~Surface() {
    // Gives back the texture reference the constructor took.
    if (Owner) Owner->Release();
}

HRESULT Surface::GetDesc(SurfaceDesc* desc) const {
    if (desc == nullptr) return ERR_INVALIDCALL;
    // A texture level answers with the texture's own description, usage and pool included.
    if (Owner) return Owner->GetLevelDesc(LevelIndex, desc);
    *desc = SurfaceDesc{Format, SurfaceKind == Kind::Depth ? USAGE_DEPTHSTENCIL : USAGE_RENDERTARGET, POOL_DEFAULT,
                        Width, Height};
    return OK;
}

HRESULT Surface::LockRect(LockedRect* locked, const Rect* rect, DWORD flags) {
    if (Owner) return Owner->LockRect(LevelIndex, locked, rect, flags);
    // Only a back buffer with a live device can be locked here; depth buffers always refuse.
    if (SurfaceKind != Kind::BackBuffer || locked == nullptr || Core == nullptr) return ERR_INVALIDCALL;
    // Uses the same padded pitch as a texture of this format and width.
    const int32_t pitch = Texture::PitchFor(Format, Width);
    const Rect r = rect ? *rect : Rect{0, 0, static_cast<int32_t>(Width), static_cast<int32_t>(Height)};
    if (r.left < 0 || r.top < 0 || r.right > static_cast<int32_t>(Width) || r.bottom > static_cast<int32_t>(Height) ||
        r.left >= r.right || r.top >= r.bottom)
        return ERR_INVALIDCALL;
    // The buffer holds the rectangle's rows only; the bits point at its
    // first pixel as they would in the whole surface.
    if (!Core->readBackBuffer(r, &ReadBack, pitch)) {
        // The buffer is emptied on failure, so a later UnlockRect fails as well.
        ReadBack.clear();
        return ERR_INVALIDCALL;
    }
    locked->pitch = pitch;
    locked->bits = ReadBack.data() + static_cast<size_t>(r.left) * BytesPerPixel(Format);
    return OK;
}

HRESULT Surface::UnlockRect() {
    if (Owner) return Owner->UnlockRect(LevelIndex);
    // An empty buffer means no lock succeeded, so the unlock is refused.
    if (ReadBack.empty()) return ERR_INVALIDCALL;
    ReadBack.clear();
    return OK;
}

// --- vertex buffers ----------------------------------------------------------

VertexBuffer::VertexBuffer(DeviceCore* core, uint32_t length, DWORD usage, DWORD fvf, DWORD pool)
    : Resource(core, pool), Bytes(length, 0), Usage(usage), Fvf(fvf) {}

VertexBuffer::~VertexBuffer() = default;

HRESULT VertexBuffer::Lock(uint32_t offset, uint32_t size, void** data, DWORD flags) {
    // Recorded before any check, so failing locks appear in the call list too.
    RecordCall("Lock(%u, %u, 0x%X)", offset, size, flags);
    if (data == nullptr || Locked || offset > Bytes.size()) return ERR_INVALIDCALL;
    // A size of 0 means up to the end: for 1000 bytes locked at offset 200, that is 800.
    if (size == 0) size = static_cast<uint32_t>(Bytes.size()) - offset;
    if (offset + size > Bytes.size()) return ERR_INVALIDCALL;
    // Queued draws copied their vertices, so neither DISCARD nor
    // NOOVERWRITE has to wait; the queue still goes out first, as a
    // driver's would.
    if (Core != nullptr) Core->flush();
    // Blocks a second Lock until Unlock; Unlock does no more than clear this flag.
    Locked = true;
    *data = Bytes.data() + offset;
    return OK;
}

HRESULT VertexBuffer::Unlock() {
    if (!Locked) return ERR_INVALIDCALL;
    Locked = false;
    return OK;
}

void VertexBuffer::loseContents() { std::fill(Bytes.begin(), Bytes.end(), 0); }

// --- shaders and queries -----------------------------------------------------

PixelShader::PixelShader(DeviceCore* core, uint32_t program, std::vector<uint32_t> tokens)
    : Resource(core, POOL_MANAGED), Program(program), Tokens(std::move(tokens)) {}

PixelShader::~PixelShader() = default;

HRESULT PixelShader::GetFunction(void* data, uint32_t* size) const {
    if (size == nullptr) return ERR_INVALIDCALL;
    // Four bytes per token, end token included.
    const auto bytes = static_cast<uint32_t>(Tokens.size() * sizeof(uint32_t));
    // With null data only the size is reported, so callers can ask for the size first. A buffer
    // that is too small is refused and *size is left unchanged.
    if (data != nullptr) {
        if (*size < bytes) return ERR_INVALIDCALL;
        std::memcpy(data, Tokens.data(), bytes);
    }
    *size = bytes;
    return OK;
}

HRESULT Query::Issue(DWORD flags) {
    if (Core != nullptr) Core->flush();
    // Only ISSUE_END marks the query issued; any other flags clear the mark.
    Issued = (flags & ISSUE_END) != 0;
    return OK;
}

HRESULT Query::GetData(void* data, uint32_t size, DWORD) {
    // Before an end is issued GetData answers S_FALSE. After it, a buffer of at least four bytes
    // receives 1, and the flags are ignored.
    if (!Issued) return S_FALSE;
    if (data != nullptr && size >= sizeof(uint32_t)) *static_cast<uint32_t*>(data) = 1;
    return OK;
}

}  // namespace d3d

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "_sdk/d3d/D3DTypes.h"

namespace d3d {

class DeviceCore;

// Reference-counted like the objects of the interface it stands for: the
// creator holds one reference, Release at zero frees the object. An object
// that outlives its device keeps working as plain memory.
class Resource {
public:
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    uint32_t AddRef() { return ++Refs; }
    uint32_t Release();

    // The device went away first.
    void orphan() { Core = nullptr; }
    // Contents of the default pool are gone when the device is lost.
    virtual void loseContents() {}
    DWORD pool() const { return Pool; }

protected:
    Resource(DeviceCore* core, DWORD pool) : Core(core), Pool(pool) {}
    virtual ~Resource();

    DeviceCore* Core;
    DWORD Pool;

private:
    uint32_t Refs = 1;
};

class Surface;

class Texture : public Resource {
public:
    Texture(DeviceCore* core, DWORD format, uint32_t width, uint32_t height, uint32_t levels, DWORD usage, DWORD pool);
    ~Texture() override;

    // Rows are wider than the pixels: rounded up to 64 bytes, plus 64.
    static int32_t PitchFor(DWORD format, uint32_t width);

    uint32_t GetLevelCount() const { return static_cast<uint32_t>(Levels.size()); }
    HRESULT GetLevelDesc(uint32_t level, SurfaceDesc* desc) const;
    HRESULT GetSurfaceLevel(uint32_t level, Surface** surface);
    HRESULT LockRect(uint32_t level, LockedRect* locked, const Rect* rect, DWORD flags);
    HRESULT UnlockRect(uint32_t level);

    void loseContents() override;
    DWORD format() const { return Format; }
    DWORD usage() const { return Usage; }
    uint32_t handle() const { return Handle; }
    void setHandle(uint32_t handle) { Handle = handle; }
    uint32_t byteSize() const;
    // The level's bytes as the backend reads them.
    struct Level {
        uint32_t width = 0, height = 0;
        int32_t pitch = 0;
        std::vector<uint8_t> bytes;
        bool locked = false;
        bool readOnly = false;
    };
    Level& level(uint32_t index) { return Levels[index]; }

    // A managed texture's bytes, once the backend holds the texture, are
    // given up: a loaded picture would otherwise stay in memory twice. A
    // texture that is locked again gets them back from the backend and
    // keeps them from then on, since it changes during play.
    bool bytesDropped() const { return Dropped; }
    bool keepsBytes() const { return KeepsBytes; }
    bool anyLevelLocked() const;
    void dropBytes();
    // The bytes made again, each level filled by `read`; false when a
    // level cannot be read.
    template <typename Read>
    bool restoreBytes(Read read) {
        for (uint32_t index = 0; index < Levels.size(); ++index) {
            Level& level = Levels[index];
            level.bytes.assign(static_cast<size_t>(level.pitch) * level.height, 0);
            if (!read(index, level)) return false;
        }
        Dropped = false;
        KeepsBytes = true;
        return true;
    }

private:
    DWORD Format;
    DWORD Usage;
    uint32_t Handle = 0;  // the backend's texture; 0 in system memory
    std::vector<Level> Levels;
    bool Dropped = false;
    bool KeepsBytes = false;
};

// A level of a texture, the back buffer, or a depth buffer.
class Surface : public Resource {
public:
    enum class Kind { TextureLevel, BackBuffer, Depth };
    Surface(DeviceCore* core, Texture* texture, uint32_t level);
    Surface(DeviceCore* core, Kind kind, DWORD format, uint32_t width, uint32_t height);
    ~Surface() override;

    HRESULT GetDesc(SurfaceDesc* desc) const;
    HRESULT LockRect(LockedRect* locked, const Rect* rect, DWORD flags);
    HRESULT UnlockRect();

    Kind kind() const { return SurfaceKind; }
    Texture* texture() const { return Owner; }
    uint32_t levelIndex() const { return LevelIndex; }

private:
    Kind SurfaceKind;
    Texture* Owner = nullptr;
    uint32_t LevelIndex = 0;
    DWORD Format = FMT_UNKNOWN;
    uint32_t Width = 0, Height = 0;
    // The back buffer read for a lock.
    std::vector<uint8_t> ReadBack;
};

class VertexBuffer : public Resource {
public:
    VertexBuffer(DeviceCore* core, uint32_t length, DWORD usage, DWORD fvf, DWORD pool);
    ~VertexBuffer() override;

    HRESULT Lock(uint32_t offset, uint32_t size, void** data, DWORD flags);
    HRESULT Unlock();
    void loseContents() override;

    const std::vector<uint8_t>& bytes() const { return Bytes; }
    DWORD fvf() const { return Fvf; }

private:
    std::vector<uint8_t> Bytes;
    DWORD Usage;
    DWORD Fvf;
    bool Locked = false;
};

class PixelShader : public Resource {
public:
    PixelShader(DeviceCore* core, uint32_t program, std::vector<uint32_t> tokens);
    ~PixelShader() override;

    uint32_t program() const { return Program; }
    HRESULT GetFunction(void* data, uint32_t* size) const;

private:
    uint32_t Program;
    std::vector<uint32_t> Tokens;
};

// An event query: the device has no work in flight once it was sent, so it
// is signalled at once.
class Query : public Resource {
public:
    explicit Query(DeviceCore* core) : Resource(core, POOL_SYSTEMMEM) {}
    HRESULT Issue(DWORD flags);
    HRESULT GetData(void* data, uint32_t size, DWORD flags);

private:
    bool Issued = false;
};

}  // namespace d3d

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/OCollection.h"
#include "engine/core/OIdx.h"
#include "engine/core/Singleton.h"
#include "engine/core/xmldata/OXmlDataElement.h"

class IImage;
class IImageFont;
class IVectorFont;
class OImageDecodeAhead;
class OXmlData;

// Shares images, vector fonts and image fonts by file name with reference
// counts, keeps the fall-back picture "images/dummy.jpg", and loads resource
// blocks (named lists of resources in resource files) one element per call,
// so that a loading screen can bound the time it spends per frame. The
// pictures of the queued blocks are decoded on worker threads a few elements
// ahead of their turn; each is still made on the caller's thread, in the
// block's order, one element per call.
//
// Lookups add no reference: the caller adds one with the matching AddRef and
// gives it back with the matching Release, which deletes the object when its
// count returns to 0.
class OResourceManager {
    O_SINGLETON(OResourceManager);

public:
    // One queued block of a resource file; the file stays open while the
    // record lives.
    struct sResourceBlockToLoad {
        sResourceBlockToLoad(const char* fileName, const char* blockId);
        ~sResourceBlockToLoad();
        sResourceBlockToLoad(const sResourceBlockToLoad&) = delete;
        sResourceBlockToLoad& operator=(const sResourceBlockToLoad&) = delete;

        // Opens the file and finds the block; a missing file or block is fatal.
        void LoadFile();
        // Moves to the first element, or on to the next; false past the last.
        bool NextElement();

        std::string FileName;
        OXmlData* XmlData = nullptr;
        std::string BlockID;
        OXmlDataElement BlockElement;
        OXmlDataElement CurrentElement;
        bool Loaded = false;
    };

    struct sResourceBlockLoaded {
        std::string FileName;
        std::string BlockID;
    };

    // What one loaded block element took; exactly one of the last five is set.
    struct sLoadedResource {
        int32_t LoadedBlockIdx = -1;
        OIdx ImageIdx = -1;
        OXmlData* XmlData = nullptr;
        OIdx ImageFontIdx = -1;
        std::string ProtoID;
        std::string SoundGroupID;
    };

    // The message resources (with "message_images.xml") and the
    // transformation resources; called once right after New.
    static void LoadGlobalResources();

    // The image of that file name (any letter case), loaded when new; the
    // dummy image when the file cannot be loaded.
    OIdx GetImageIdx(const char* file);
    void AddRefImage(OIdx idx);
    // The index unchanged, or -1 (with a warning) when it is not an image.
    OIdx ReleaseImage(OIdx idx);
    // Null, with a warning, when the index is not an image.
    IImage* GetImage(OIdx idx);
    // Loads the dummy image on first need and holds one reference of its own.
    OIdx GetDummyImageIdx();
    // An empty picture for drawing shapes, without a reference; -1 on failure.
    OIdx CreateDrawingImage();
    // Starts decoding an image file on a worker thread, for a GetImageIdx
    // soon to come; nothing when the image is loaded already. The file is
    // counted as loaded when GetImageIdx makes its picture.
    void DecodeImageAhead(const char* file);
    // How many elements of the queued blocks are looked at ahead of the one
    // being loaded, for pictures to decode: enough to keep the workers busy,
    // few enough to bound the decoded pixels waiting.
    static constexpr int32_t kDecodeAheadElements = 8;

    // -1 when the font cannot be loaded: there is no fall-back font.
    OIdx GetVectorFontIdx(const char* file, int32_t size);
    void AddRefVectorFont(OIdx idx);
    OIdx ReleaseVectorFont(OIdx idx);

    OIdx GetImageFontIdx(const char* file);
    void AddRefImageFont(OIdx idx);
    OIdx ReleaseImageFont(OIdx idx);

    // Loading protocol: ClearResourceBlocksToLoad, AddResourceBlockToLoad per
    // block, total = StartLoading, then LoadOneResource until it answers false.
    void ClearResourceBlocksToLoad();
    void AddResourceBlockToLoad(const char* file, const char* blockId);
    // Drops queued blocks that are loaded already, opens the others and
    // returns how many elements they hold together.
    int32_t StartLoading();
    // Loads one element; false once the last has been loaded.
    bool LoadOneResource();
    // The slot in ResourceBlocksLoaded (exact names); -1 when not loaded.
    int32_t FindLoadedResourceBlock(const char* file, const char* blockId);
    // Gives back exactly what the block's entries took. Note the order of
    // the arguments: block first.
    void UnloadResourceBlock(const char* blockId, const char* file);

    OCollection<IImage*> ImageCollection;
    OCollection<IVectorFont*> VectorFontCollection;
    OCollection<IImageFont*> ImageFontCollection;
    OIdx DummyImageIdx = -1;
    // Read by the sprite, pixel-map and video prototypes while they load.
    bool UseDummyImages = false;
    std::vector<sResourceBlockToLoad*> ResourceBlocksToLoad;
    OCollection<sResourceBlockLoaded*> ResourceBlocksLoaded;
    int32_t CurrentBlockToLoad = -1;
    int32_t CurrentBlockLoaded = -1;
    std::vector<sLoadedResource> LoadedResources;
    // The map resource file whose "game" block is loaded for the current map.
    std::string GameResourceFile;

    // Every file that a picture, font, sound, video or effect is read from
    // is counted here, whoever reads it: a frame of play that loaded
    // anything shows as a change of the count.
    static void CountLoad(const char* file);
    static uint64_t GetLoadCount() { return LoadCount; }
    static const std::string& GetLastLoadedFile() { return LastLoadedFile; }

private:
    static inline uint64_t LoadCount = 0;
    static inline std::string LastLoadedFile;

    OResourceManager();
    ~OResourceManager();

    // Moves on to the next queued block that has elements, registering every
    // block it enters as loaded; false past the end of the queue.
    bool NextResourceBlock();
    // Acts on the current element by its kind.
    void LoadElement(sLoadedResource& entry);
    void ReleaseEntry(sLoadedResource& entry);
    void UnloadLoadedBlock(int32_t slot);
    // The first image of that name, or a new one loaded from the file; -1
    // when it cannot be loaded.
    OIdx FindOrLoadImage(const char* file);
    // A new image from the file, from its pixels when they were decoded
    // ahead; null when it cannot be loaded.
    IImage* LoadImageFile(const char* file);
    // Queues the pictures of the elements ahead of the one being loaded,
    // up to kDecodeAheadElements of them.
    void DecodeBlockImagesAhead();
    // Moves the look-ahead to the next element of the queued blocks; false
    // past the last.
    bool NextElementAhead();

    std::unique_ptr<OImageDecodeAhead> DecodeAhead;
    // The look-ahead: the block and element it looks at next, and how many
    // elements it has looked at from the one being loaded on.
    int32_t AheadBlock = -1;
    OXmlDataElement AheadElement;
    int32_t AheadCount = 0;
};

#include "engine/core/resourcemanager/OResourceManager.h"

#include <strings.h>

#include <cstring>

#include "engine/_include/IEngine.h"
#include "engine/_include/IImage.h"
#include "engine/_include/IImageFont.h"
#include "engine/_include/IVectorFont.h"
#include "engine/core/resourcemanager/IProtoResourceHook.h"
#include "engine/core/resourcemanager/ISoundGroupHook.h"
#include "engine/core/resourcemanager/OImageDecodeAhead.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/resourcemanager/OTransformationResources.h"
#include "engine/core/xmldata/OXmlData.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/main/Logger/ILogger.h"
#include "platform/image/KImage.h"

namespace {

const char kDummyImageFile[] = "images/dummy.jpg";
const char kMessageImagesFile[] = "message_images.xml";
const char kMessagesRoot[] = "messages";
const char kTransformationsFile[] = "transformations.xml";

bool SameName(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// The warning of a release or lookup of an index that is not an occupied
// slot, in the context of the public operation that was asked.
void WarnInvalidIdx(const char* function, int line, const char* kind, int32_t idx) {
    if (!gLogger) return;
    gLogger->SetContext(__FILE__, line, function);
    gLogger->Warning("Invalid %s idx: %d", kind, idx);
}

// The first occupied slot whose object matches; -1 when none does.
template <typename T, typename Matches>
OIdx Find(OCollection<T*>& collection, Matches matches) {
    for (int32_t i = 0; i < collection.GetSize(); ++i)
        if (collection.IsValid(i) && matches(*collection[i])) return i;
    return -1;
}

// The sharing rule of images and both font kinds, written once: the matching
// object, else a new one from `make` (null when it cannot be loaded: -1).
template <typename T, typename Matches, typename Make>
OIdx FindOrAdd(OCollection<T*>& collection, Matches matches, Make make) {
    if (const OIdx found = Find(collection, matches); found.IsValid()) return found;
    T* created = make();
    return created ? OIdx(collection.Add(created)) : OIdx(-1);
}

// Drops one reference; at 0 the object goes through `destroy` and its slot is
// freed. The index comes back unchanged, or -1 when it was not a slot.
template <typename T, typename Destroy>
OIdx ReleaseShared(OCollection<T*>& collection, OIdx idx, const char* function, int line, const char* kind,
                   Destroy destroy) {
    if (idx < 0) return idx;
    if (!collection.IsValid(idx)) {
        WarnInvalidIdx(function, line, kind, idx);
        return -1;
    }
    if (collection[idx]->Release() == 0) {
        destroy(collection[idx]);
        collection[idx] = nullptr;
        collection.Remove(idx);
    }
    return idx;
}

// Loads an object made by `create` from the file; a failed load deletes it.
template <typename T, typename Create, typename Destroy>
T* CreateLoaded(const char* file, Create create, Destroy destroy) {
    OResourceManager::CountLoad(file);
    T* object = create();
    if (object->Load(file)) return object;
    destroy(object);
    return nullptr;
}

// Matches the image loaded from that file.
auto NamedImage(const char* file) {
    return [file](IImage& image) { return SameName(image.GetFileName(), file); };
}

}  // namespace

void OResourceManager::CountLoad(const char* file) {
    ++LoadCount;
    LastLoadedFile = file ? file : "";
}

// ---------------------------------------------------------------- images

OIdx OResourceManager::FindOrLoadImage(const char* file) {
    return FindOrAdd(ImageCollection, NamedImage(file), [this, file] { return LoadImageFile(file); });
}

IImage* OResourceManager::LoadImageFile(const char* file) {
    KImage decoded;
    // A decoding that failed ahead is loaded here again, so that it fails
    // and is reported, once, as any load from the file.
    if (DecodeAhead->Take(file, &decoded) != OImageDecodeAhead::eTaken::Decoded)
        return CreateLoaded<IImage>(
            file, [] { return gEngine->CreateImage(); }, [](IImage* image) { gEngine->DeleteImage(image); });
    CountLoad(file);
    IImage* image = gEngine->CreateImage();
    if (image->LoadDecoded(file, &decoded)) return image;
    gEngine->DeleteImage(image);
    return nullptr;
}

void OResourceManager::DecodeImageAhead(const char* file) {
    if (file && Find(ImageCollection, NamedImage(file)).IsNotValid()) DecodeAhead->Queue(file);
}

OIdx OResourceManager::GetImageIdx(const char* file) {
    const OIdx idx = FindOrLoadImage(file);
    return idx.IsValid() ? idx : GetDummyImageIdx();
}

OIdx OResourceManager::GetDummyImageIdx() {
    if (DummyImageIdx.IsNotValid()) {
        DummyImageIdx = FindOrLoadImage(kDummyImageFile);
        O_ASSERT(DummyImageIdx.IsValid());
        if (DummyImageIdx.IsNotValid()) return DummyImageIdx;
        AddRefImage(DummyImageIdx);
    }
    return DummyImageIdx;
}

void OResourceManager::AddRefImage(OIdx idx) {
    O_ASSERT(idx.IsValid());
    if (idx.IsValid()) ImageCollection[idx]->AddRef();
}

OIdx OResourceManager::ReleaseImage(OIdx idx) {
    return ReleaseShared(ImageCollection, idx, "OResourceManager::ReleaseImage", __LINE__, "Image",
                         [this, idx](IImage* image) {
                             if (idx == DummyImageIdx) DummyImageIdx = -1;
                             gEngine->DeleteImage(image);
                         });
}

IImage* OResourceManager::GetImage(OIdx idx) {
    if (ImageCollection.IsValid(idx)) return ImageCollection[idx];
    WarnInvalidIdx("OResourceManager::GetImage", __LINE__, "Image", idx);
    return nullptr;
}

OIdx OResourceManager::CreateDrawingImage() {
    IImage* image = gEngine->CreateImage();
    if (image->CreateImageForDrawing()) return ImageCollection.Add(image);
    gEngine->DeleteImage(image);
    return -1;
}

// ---------------------------------------------------------------- fonts

OIdx OResourceManager::GetVectorFontIdx(const char* file, int32_t size) {
    return FindOrAdd(
        VectorFontCollection,
        [file, size](IVectorFont& font) { return SameName(font.GetFileName(), file) && font.GetSize() == size; },
        [file, size] {
            return CreateLoaded<IVectorFont>(
                file, [size] { return gEngine->CreateVectorFont(size); },
                [](IVectorFont* font) { gEngine->DeleteVectorFont(font); });
        });
}

void OResourceManager::AddRefVectorFont(OIdx idx) {
    O_ASSERT(idx.IsValid());
    if (idx.IsValid()) VectorFontCollection[idx]->AddRef();
}

OIdx OResourceManager::ReleaseVectorFont(OIdx idx) {
    return ReleaseShared(VectorFontCollection, idx, "OResourceManager::ReleaseVectorFont", __LINE__, "VectorFont",
                         [](IVectorFont* font) { gEngine->DeleteVectorFont(font); });
}

OIdx OResourceManager::GetImageFontIdx(const char* file) {
    return FindOrAdd(
        ImageFontCollection, [file](IImageFont& font) { return SameName(font.GetFileName(), file); },
        [file] {
            return CreateLoaded<IImageFont>(
                file, [] { return gEngine->CreateImageFont(); },
                [](IImageFont* font) { gEngine->DeleteImageFont(font); });
        });
}

void OResourceManager::AddRefImageFont(OIdx idx) {
    O_ASSERT(idx.IsValid());
    if (idx.IsValid()) ImageFontCollection[idx]->AddRef();
}

OIdx OResourceManager::ReleaseImageFont(OIdx idx) {
    return ReleaseShared(ImageFontCollection, idx, "OResourceManager::ReleaseImageFont", __LINE__, "ImageFont",
                         [](IImageFont* font) { gEngine->DeleteImageFont(font); });
}

// ---------------------------------------------------------------- start-up and shut-down

void OResourceManager::LoadGlobalResources() {
    OMessageResources* messages = OMessageResources::New();
    messages->LoadMessageTexts();
    messages->MessageImages = OXmlDataCache::G()->Load(kMessageImagesFile, true, kMessagesRoot, true);
    OTransformationResources::New()->Load(kTransformationsFile, true);
}

OResourceManager::OResourceManager() : DecodeAhead(std::make_unique<OImageDecodeAhead>()) {}

OResourceManager::~OResourceManager() {
    ClearResourceBlocksToLoad();
    for (int32_t slot = 0; slot < ResourceBlocksLoaded.GetSize(); ++slot)
        if (ResourceBlocksLoaded.IsValid(slot)) UnloadLoadedBlock(slot);
    OMessageResources::Delete();
    OTransformationResources::Delete();
    ReleaseImage(DummyImageIdx);
    // Whatever is left goes regardless of its holders. Fonts first: an image
    // font gives its page pictures back as it goes, and those must still be
    // there to be given back.
    for (int32_t i = 0; i < VectorFontCollection.GetSize(); ++i)
        if (VectorFontCollection.IsValid(i)) gEngine->DeleteVectorFont(VectorFontCollection[i]);
    for (int32_t i = 0; i < ImageFontCollection.GetSize(); ++i)
        if (ImageFontCollection.IsValid(i)) gEngine->DeleteImageFont(ImageFontCollection[i]);
    for (int32_t i = 0; i < ImageCollection.GetSize(); ++i)
        if (ImageCollection.IsValid(i)) gEngine->DeleteImage(ImageCollection[i]);
    DecodeAhead.reset();
}

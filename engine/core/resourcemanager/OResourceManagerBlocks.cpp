// Resource blocks: queuing, loading one element per call, unloading.
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/resourcemanager/IProtoResourceHook.h"
#include "engine/core/resourcemanager/ISoundGroupHook.h"
#include "engine/core/resourcemanager/OImageDecodeAhead.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/core/xmldata/OXmlData.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/main/Logger/ILogger.h"

namespace {

// The root element names that each kind of file is expected to have.
const char kResourcesRoot[] = "resources";
const char kGuiRoot[] = "gui";
const char kXmlRoot[] = "xml";

}  // namespace

// ---------------------------------------------------------------- one queued block

OResourceManager::sResourceBlockToLoad::sResourceBlockToLoad(const char* fileName, const char* blockId)
    : FileName(fileName), BlockID(blockId) {}

// Loaded is only set once the block capture is taken, so an unopened record releases nothing.
OResourceManager::sResourceBlockToLoad::~sResourceBlockToLoad() {
    if (!Loaded || !XmlData) return;
    // The capture is released before the cache reference, in the reverse order of how LoadFile
    // took them.
    XmlData->Release();  // the block element's capture
    if (OXmlDataCache::Exists()) OXmlDataCache::G()->Release(XmlData);
}

void OResourceManager::sResourceBlockToLoad::LoadFile() {
    XmlData = OXmlDataCache::G()->Load(FileName.c_str(), true, kResourcesRoot, true);
    if (!XmlData) {
        O_PANIC("Can't load resource file: %s", FileName.c_str());
        return;
    }
    BlockElement = XmlData->CaptureFirstElementByAttribute(BlockID.c_str());
    // The capture holds a reference from here on, found or not.
    Loaded = true;
    if (!BlockElement.GetElement()) {
        O_PANIC("Resource block '%s' not found in resource file: %s", BlockID.c_str(), FileName.c_str());
        return;
    }
    O_ASSERT(BlockElement.GetElementName() == std::string("resource_block"));
}

bool OResourceManager::sResourceBlockToLoad::NextElement() {
    // The first call, or the first after CurrentElement is reset to the null element, starts at
    // the block's first child; later calls step to the next sibling.
    CurrentElement = CurrentElement.GetElement() ? CurrentElement.GetNextSiblingElement()
                                                 : BlockElement.GetFirstChildElement();
    return CurrentElement.GetElement() != nullptr;
}

// ---------------------------------------------------------------- the queue

void OResourceManager::ClearResourceBlocksToLoad() {
    // Deleting a record releases its open file.
    for (sResourceBlockToLoad* record : ResourceBlocksToLoad) delete record;
    ResourceBlocksToLoad.clear();
    CurrentBlockToLoad = -1;
    CurrentBlockLoaded = -1;
    AheadBlock = -1;
    // Resetting the look-ahead and the cursors also makes LoadOneResource answer false until
    // StartLoading runs again.
    AheadElement = OXmlDataElement::NullElement;
    AheadCount = 0;
    // Pictures decoded for blocks no longer loading are not asked for.
    DecodeAhead->Clear();
}

void OResourceManager::AddResourceBlockToLoad(const char* file, const char* blockId) {
    ResourceBlocksToLoad.push_back(new sResourceBlockToLoad(file, blockId));
}

int32_t OResourceManager::StartLoading() {
    for (auto it = ResourceBlocksToLoad.begin(); it != ResourceBlocksToLoad.end();) {
        sResourceBlockToLoad* record = *it;
        // A block that is already loaded is dropped rather than loaded a second time.
        if (FindLoadedResourceBlock(record->FileName.c_str(), record->BlockID.c_str()) >= 0) {
            delete record;
            it = ResourceBlocksToLoad.erase(it);
        } else {
            record->LoadFile();
            ++it;
        }
    }
    if (ResourceBlocksToLoad.empty()) return 0;

    int32_t total = 0;
    // For example, blocks of 3 and 0 elements give a total of 3.
    for (sResourceBlockToLoad* record : ResourceBlocksToLoad) {
        while (record->NextElement()) ++total;
        // Resets the cursor that the counting moved, so that NextResourceBlock starts again at the
        // first child.
        record->CurrentElement = OXmlDataElement::NullElement;
    }
    // Only empty blocks: they are loaded now, and there is nothing to call for.
    if (!NextResourceBlock()) {
        ClearResourceBlocksToLoad();
        return total;
    }
    // The look-ahead starts at the element about to be loaded, so that element's picture is queued
    // too.
    AheadBlock = CurrentBlockToLoad;
    AheadElement = ResourceBlocksToLoad[static_cast<size_t>(CurrentBlockToLoad)]->CurrentElement;
    DecodeBlockImagesAhead();
    return total;
}

bool OResourceManager::NextResourceBlock() {
    // An empty block is registered as loaded and passed over: it has no
    // element for a LoadOneResource to act on.
    while (++CurrentBlockToLoad < static_cast<int32_t>(ResourceBlocksToLoad.size())) {
        sResourceBlockToLoad* record = ResourceBlocksToLoad[static_cast<size_t>(CurrentBlockToLoad)];
        const bool hasElement = record->NextElement();
        // The block is registered as soon as it is entered, before its elements load; its slot is
        // stored in every entry of that block.
        CurrentBlockLoaded = ResourceBlocksLoaded.Add(new sResourceBlockLoaded{record->FileName, record->BlockID});
        if (hasElement) return true;
    }
    return false;
}

bool OResourceManager::LoadOneResource() {
    // Guards a call made before StartLoading or after the last element; it leaves the queue
    // cleared.
    if (CurrentBlockToLoad < 0 || CurrentBlockLoaded < 0 ||
        CurrentBlockToLoad >= static_cast<int32_t>(ResourceBlocksToLoad.size())) {
        ClearResourceBlocksToLoad();
        return false;
    }
    sLoadedResource entry;
    entry.LoadedBlockIdx = CurrentBlockLoaded;
    LoadElement(entry);
    // The entry is kept even when nothing was loaded for it; ReleaseEntry then finds no field set
    // and does nothing.
    LoadedResources.push_back(entry);
    // The element just loaded leaves the look-ahead window, which makes room for one more. With a
    // window of 8, the count drops to 7 and one further element is queued.
    --AheadCount;
    DecodeBlockImagesAhead();

    if (ResourceBlocksToLoad[static_cast<size_t>(CurrentBlockToLoad)]->NextElement()) return true;
    if (NextResourceBlock()) return true;
    // Clearing at the end closes the files and makes any further call take the guard at the top.
    ClearResourceBlocksToLoad();
    return false;
}

void OResourceManager::LoadElement(sLoadedResource& entry) {
    const OXmlDataElement& element = ResourceBlocksToLoad[static_cast<size_t>(CurrentBlockToLoad)]->CurrentElement;
    const char* kind = element.GetElementName();
    const std::string id = element.GetString("id", "");
    if (std::strcmp(kind, "proto") == 0) {
        if (IProtoResourceHook* catalog = IProtoResourceHook::Get()) catalog->LoadResource(id.c_str());
        entry.ProtoID = id;
    } else if (std::strcmp(kind, "image") == 0) {
        // GetImageIdx gives the dummy image when the file fails to load, and the reference is then
        // taken on the dummy image.
        entry.ImageIdx = GetImageIdx(id.c_str());
        AddRefImage(entry.ImageIdx);
    } else if (std::strcmp(kind, "gui") == 0) {
        // A failed load leaves XmlData null.
        entry.XmlData = OXmlDataCache::G()->Load(id.c_str(), true, kGuiRoot, true);
    } else if (std::strcmp(kind, "xml") == 0) {
        entry.XmlData = OXmlDataCache::G()->Load(id.c_str(), true, kXmlRoot, true);
    } else if (std::strcmp(kind, "image_font") == 0) {
        entry.ImageFontIdx = GetImageFontIdx(id.c_str());
        AddRefImageFont(entry.ImageFontIdx);
    } else if (std::strcmp(kind, "sound_group") == 0) {
        if (ISoundGroupHook* sounds = ISoundGroupHook::Get()) sounds->LoadGroup(id.c_str());
        entry.SoundGroupID = id;
    } else {
        O_PANIC("Invalid resource type: %s", kind);
    }
}

void OResourceManager::DecodeBlockImagesAhead() {
    // Elements are counted whether or not they are images, so the window bounds elements, not
    // pictures.
    while (AheadCount < kDecodeAheadElements && AheadElement.GetElement()) {
        if (std::strcmp(AheadElement.GetElementName(), "image") == 0)
            DecodeImageAhead(AheadElement.GetString("id", ""));
        ++AheadCount;
        if (!NextElementAhead()) break;
    }
}

bool OResourceManager::NextElementAhead() {
    // Crosses from one block to the next. An empty block has no first child, so the loop passes
    // over it.
    AheadElement = AheadElement.GetNextSiblingElement();
    while (!AheadElement.GetElement()) {
        // Past the last block, AheadElement stays null, so later calls to DecodeBlockImagesAhead
        // do nothing.
        if (++AheadBlock >= static_cast<int32_t>(ResourceBlocksToLoad.size())) return false;
        AheadElement = ResourceBlocksToLoad[static_cast<size_t>(AheadBlock)]->BlockElement.GetFirstChildElement();
    }
    return true;
}

// ---------------------------------------------------------------- loaded blocks

int32_t OResourceManager::FindLoadedResourceBlock(const char* file, const char* blockId) {
    for (int32_t slot = 0; slot < ResourceBlocksLoaded.GetSize(); ++slot) {
        if (!ResourceBlocksLoaded.IsValid(slot)) continue;
        const sResourceBlockLoaded* block = ResourceBlocksLoaded[slot];
        // The names are compared exactly, so letter case matters here, unlike image file names.
        if (block->FileName == file && block->BlockID == blockId) return slot;
    }
    return -1;
}

void OResourceManager::UnloadResourceBlock(const char* blockId, const char* file) {
    // The arguments are swapped back into FindLoadedResourceBlock's order.
    const int32_t slot = FindLoadedResourceBlock(file, blockId);
    if (slot >= 0) UnloadLoadedBlock(slot);
}

void OResourceManager::UnloadLoadedBlock(int32_t slot) {
    // Released in load order, then removed in one pass: erasing each entry
    // on its own would move the rest of the list once per entry.
    for (sLoadedResource& entry : LoadedResources)
        if (entry.LoadedBlockIdx == slot) ReleaseEntry(entry);
    std::erase_if(LoadedResources, [slot](const sLoadedResource& entry) { return entry.LoadedBlockIdx == slot; });
    // The record is deleted before its slot is nulled and removed.
    delete ResourceBlocksLoaded[slot];
    ResourceBlocksLoaded[slot] = nullptr;
    ResourceBlocksLoaded.Remove(slot);
}

void OResourceManager::ReleaseEntry(sLoadedResource& entry) {
    // The fields are checked in this order, and each entry has at most one of them set.
    if (entry.ImageIdx >= 0) {
        ReleaseImage(entry.ImageIdx);
    } else if (entry.XmlData) {
        OXmlDataCache::G()->Release(entry.XmlData);
    } else if (entry.ImageFontIdx >= 0) {
        ReleaseImageFont(entry.ImageFontIdx);
    } else if (!entry.ProtoID.empty()) {
        // With no hook, nothing is released, just as nothing was loaded when there was no hook at
        // load time.
        if (IProtoResourceHook* catalog = IProtoResourceHook::Get()) catalog->ReleaseResource(entry.ProtoID.c_str());
    } else if (!entry.SoundGroupID.empty()) {
        if (ISoundGroupHook* sounds = ISoundGroupHook::Get()) sounds->UnloadGroup(entry.SoundGroupID.c_str());
    }
}

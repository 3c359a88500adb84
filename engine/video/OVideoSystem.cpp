/*
 * Keeps two collections, loaded video files (protos, each with a decoder and a reference count)
 * and playing instances made from them, and hands out OIdx slots into both. A caller loads a proto
 * with LoadInternalVideoProto, starts instances on its index with StartInternalVideo, drives them
 * through the per-index calls, and ends with DeleteInternalVideo and ReleaseInternalVideoProto.
 * DeleteProtoIfUnused frees a proto once its count is zero. Every per-index call looks the slot up
 * through FindVideo or FindProto, which warn and give null for a bad index, so a stale index does
 * nothing or gets a fixed answer.
 */
#include "engine/video/OVideoSystem.h"

#include <strings.h>

#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/main/Logger/ILogger.h"
#include "engine/video/OInternalVideo.h"
#include "platform/video/KVideo.h"

namespace {

// What the size and length queries answer for a file that is not loaded.
constexpr float kNoProtoAnswer = -1.0f;
// What the life-time query answers for a negative index.
constexpr float kNoVideoLifeTime = 1.0f;

}  // namespace

// Instances are deleted before protos because deleting an instance reads its proto's decoder; then
// every decoder still in KVideo::list is closed.
OVideoSystem::~OVideoSystem() {
    O_ASSERT(InternalVideoCollection.GetOccupied() == 0);
    DeleteAllInternalVideos();
    for (int32_t i = 0; i < InternalVideoProtoCollection.GetSize(); ++i) {
        if (InternalVideoProtoCollection.IsValid(i)) delete InternalVideoProtoCollection[i];
    }
    InternalVideoProtoCollection.Clear();
    for (KVideo* video : KVideo::list) video->close();
}

// Two failures, both logged: an index that is not valid at all, and a valid index whose slot is
// empty, as after DeleteInternalVideo.
OInternalVideo* OVideoSystem::FindVideo(OIdx idx) {
    if (idx.IsNotValid()) {
        O_WARNING("Not valid videoIdx");
        return nullptr;
    }
    if (!InternalVideoCollection.IsValid(idx)) {
        O_WARNING("VideoIdx: '%d' is valid, but it is missing from InternalVideoCollection.", static_cast<int>(idx));
        return nullptr;
    }
    return InternalVideoCollection[idx];
}

// Same checks as FindVideo, against the proto collection.
OInternalVideoProto* OVideoSystem::FindProto(OIdx idx) {
    if (idx.IsNotValid()) {
        O_WARNING("Not valid protoIdx");
        return nullptr;
    }
    if (!InternalVideoProtoCollection.IsValid(idx)) {
        O_WARNING("ProtoIdx: '%d' is valid, but it is missing from InternalVideoProtoCollection.",
                  static_cast<int>(idx));
        return nullptr;
    }
    return InternalVideoProtoCollection[idx];
}

void OVideoSystem::DeleteProtoIfUnused(OIdx idx) {
    // No check here: idx must name a live slot. A proto with a count above zero is kept; at zero
    // it is deleted and its slot removed.
    OInternalVideoProto* proto = InternalVideoProtoCollection[idx];
    if (proto->GetRefCount() != 0) return;
    delete proto;
    InternalVideoProtoCollection.Remove(idx);
}

void OVideoSystem::DeleteAllInternalVideos() {
    for (int32_t i = 0; i < InternalVideoCollection.GetSize(); ++i) {
        // A copy of the loop counter, because DeleteInternalVideo takes its argument by reference
        // and sets it to -1.
        OIdx idx = i;
        if (InternalVideoCollection.IsValid(i)) DeleteInternalVideo(idx);
    }
    InternalVideoCollection.Clear();
}

OIdx& OVideoSystem::LoadInternalVideoProto(OIdx& idx, const char* file,
                                           const OInternalVideoProto::sVideoParameters& parameters, bool reuse) {
    // The result is written to idx and also returned; -1 means nothing was loaded, which is also
    // the answer before Created is set.
    idx = -1;
    if (!Created) return idx;
    // With reuse, a loaded proto whose file name matches case-insensitively is shared: its count
    // goes up, its index is returned and parameters are not applied. Loading the same file twice
    // this way gives one index and a count of 2, so it takes two releases.
    if (reuse) {
        for (int32_t i = 0; i < InternalVideoProtoCollection.GetSize(); ++i) {
            if (!InternalVideoProtoCollection.IsValid(i)) continue;
            OInternalVideoProto* proto = InternalVideoProtoCollection[i];
            if (strcasecmp(proto->GetFileName().c_str(), file) == 0) {
                proto->AddRef();
                idx = i;
                return idx;
            }
        }
    }
    O_LOG(3, "Loading InternalVideoProto: %s", file);
    // Counted before the load, so a failed load is counted too.
    OResourceManager::CountLoad(file);
    auto* proto = new OInternalVideoProto();
    // A failed load deletes the proto and leaves idx at -1; nothing is added.
    if (!proto->Load(file, parameters)) {
        delete proto;
        return idx;
    }
    // This first reference is the caller's and is dropped by ReleaseInternalVideoProto.
    proto->AddRef();
    idx = InternalVideoProtoCollection.Add(proto);
    return idx;
}

void OVideoSystem::ReleaseInternalVideoProto(OIdx& idx) {
    if (idx == -1) return;
    // Drops one reference; the proto is freed only if that left its count at zero.
    if (OInternalVideoProto* proto = FindProto(idx)) {
        proto->Release();
        DeleteProtoIfUnused(idx);
    }
    // Set in every path past the -1 check, even when the slot was already gone, so a second
    // release of the same handle returns at once.
    idx = -1;
}

OIdx& OVideoSystem::StartInternalVideo(OIdx& idx, OIdx protoIdx) {
    idx = -1;
    if (OInternalVideoProto* proto = FindProto(protoIdx)) {
        // The instance keeps protoIdx so its deletion can find the proto again; an unknown
        // protoIdx leaves idx at -1.
        idx = InternalVideoCollection.Add(new OInternalVideo(proto, protoIdx));
    }
    return idx;
}

void OVideoSystem::DeleteInternalVideo(OIdx& idx) {
    if (idx == -1) return;
    if (OInternalVideo* video = FindVideo(idx)) {
        // The decoder belongs to the proto and is shared by its instances, so it is rewound and
        // paused, not closed, before the instance goes.
        KVideo* decoder = video->GetProto()->GetDecoder();
        decoder->rewind();
        decoder->pause();
        // Read before the delete, since the instance is gone afterwards.
        const OIdx protoIdx = video->GetProtoIdx();
        delete video;
        InternalVideoCollection.Remove(idx);
        // The proto's count is checked only after the instance is deleted; the proto is freed if
        // it is zero then.
        DeleteProtoIfUnused(protoIdx);
    }
    idx = -1;
}

void OVideoSystem::PauseInternalVideo(OIdx idx) {
    if (OInternalVideo* video = FindVideo(idx)) video->SetPauseIndividually(true);
}

void OVideoSystem::ContinueInternalVideo(OIdx idx) {
    if (OInternalVideo* video = FindVideo(idx)) video->SetPauseIndividually(false);
}

void OVideoSystem::SetBlend(OIdx idx, int32_t source, int32_t destination) {
    if (OInternalVideo* video = FindVideo(idx)) video->SetBlend(source, destination);
}

void OVideoSystem::Update(OIdx idx) {
    if (OInternalVideo* video = FindVideo(idx)) video->Update();
}

void OVideoSystem::Blit(OIdx idx, const OVector2& position) {
    if (OInternalVideo* video = FindVideo(idx)) video->Blit(position);
}

void OVideoSystem::BlitEx(OIdx idx, const OVector2& position, const IImage::sBlitExParameters& parameters) {
    if (OInternalVideo* video = FindVideo(idx)) video->BlitEx(position, parameters);
}

void OVideoSystem::SetPosition(OIdx idx, float x, float y) { FindVideo(idx); }

// A missing instance counts as finished.
bool OVideoSystem::IsInternalVideoFinished(OIdx idx) {
    OInternalVideo* video = FindVideo(idx);
    return video ? video->IsFinished() : true;
}

// A proto index that finds nothing gives kNoProtoAnswer, -1, for length, height and width alike.
float OVideoSystem::GetLengthInSec(OIdx protoIdx) {
    OInternalVideoProto* proto = FindProto(protoIdx);
    return proto ? proto->GetLengthInSec() : kNoProtoAnswer;
}

float OVideoSystem::GetHeight(OIdx protoIdx) {
    OInternalVideoProto* proto = FindProto(protoIdx);
    return proto ? proto->GetHeight() : kNoProtoAnswer;
}

float OVideoSystem::GetWidth(OIdx protoIdx) {
    OInternalVideoProto* proto = FindProto(protoIdx);
    return proto ? proto->GetWidth() : kNoProtoAnswer;
}

// Sets the pause-all flag on each live instance, which is separate from the flag
// PauseInternalVideo sets.
void OVideoSystem::PauseAllInternalVideos() {
    for (int32_t i = 0; i < InternalVideoCollection.GetSize(); ++i) {
        if (InternalVideoCollection.IsValid(i)) InternalVideoCollection[i]->SetPauseAll(true);
    }
}

void OVideoSystem::ContinueAllInternalVideos() {
    for (int32_t i = 0; i < InternalVideoCollection.GetSize(); ++i) {
        if (InternalVideoCollection.IsValid(i)) InternalVideoCollection[i]->SetPauseAll(false);
    }
}

void OVideoSystem::SetInternalVideoLifeTime(OIdx idx, float seconds) {
    if (OInternalVideo* video = FindVideo(idx)) video->SetLifeTime(seconds);
}

float OVideoSystem::GetInternalVideoLifeTime(OIdx idx) {
    // An index that is not valid gives the warning and kNoVideoLifeTime; a valid index with an
    // empty slot gives 0.
    if (idx.IsNotValid()) {
        FindVideo(idx);
        return kNoVideoLifeTime;
    }
    OInternalVideo* video = FindVideo(idx);
    return video ? video->GetLifeTime() : 0.0f;
}

#pragma once

#include <cstdint>
#include <string>

#include "engine/core/OIdx.h"
#include "engine/core/ORefObject.h"
#include "engine/core/OVector2.h"
#include "engine/video/OInternalVideoProto.h"

class OVideo;
class OXmlDataElement;

// The shared description of a video part, read from a "video" element of a
// model file or a GUI layout: its file, loaded in the video system while the
// prototype's world is active, how it plays and how it is drawn.
class OVideoProto : public virtual ORefObject {
public:
    // Blend types ("blend_type").
    static constexpr int32_t BLEND_NORMAL = 0;
    static constexpr int32_t BLEND_ADDITIVE = 1;
    static constexpr int32_t BLEND_MULTIPLY = 2;
    static constexpr int32_t BLEND_OVERLAY = 3;

    struct sVideoProtoProperties {
        std::string File;
        bool AutoPlay = false;  // the owner starts the video by itself
        OInternalVideoProto::sVideoParameters Parameters;
        OVector2 Offset;  // added at every draw
        OVector2 Blit;    // the initial position of every instance
        int32_t BlendType = BLEND_NORMAL;
        float BlendOpacity = 1.0f;
        std::string TransformationID;  // started on every instance when not empty
    };

    OVideoProto() = default;
    // Releases its loaded file.
    ~OVideoProto() override;

    virtual void CreateFromProperties(const sVideoProtoProperties& properties);
    // file null: the element's "file" names the video.
    virtual void Create(const OXmlDataElement& xmlDataElement, const char* file);

    // Loads the file (nothing when it is loaded) or frees it. A file that
    // cannot be loaded is fatal.
    void LoadVideoFile(bool load);
    // A new video of this prototype; it holds a reference to it.
    OVideo* CreateVideo();

    // The blend type of the element's "blend_type" (0 for an unknown text).
    static int32_t LoadBlendType(const OXmlDataElement& element);
    // "videos/a.ogv" in language "en-us" is "videos_en-us/a.ogv"; a name
    // without a folder stays as it is.
    static std::string LocalizedFileName(const std::string& file, const std::string& language);

    OIdx InternalVideoProtoIdx = -1;
    sVideoProtoProperties VideoProtoProperties;
    // The data file and element the video was described by, for the message
    // when it cannot be loaded; empty when made from properties.
    std::string DataFile;
    std::string DataId;
};

/*
 * Reads the shared description of a video part, from a data element or a ready property set, and
 * keeps its file loaded in the engine's video system under InternalVideoProtoIdx. Instances made
 * by CreateVideo read these properties when built and at every draw. They call LoadVideoFile when
 * their world turns on or off.
 */
#include "engine/core/modelparts/OVideoProto.h"

#include <cstring>

#include "engine/_include/IEngine.h"
#include "engine/_include/IVideoSystem.h"
#include "engine/core/OCore.h"
#include "engine/core/modelparts/OVideo.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/main/Logger/ILogger.h"

namespace {

struct BlendName {
    const char* keyword;
    int32_t type;
};
// Compared case-sensitively. An absent "blend_type" reads as the empty text, which maps to normal
// without a warning.
constexpr BlendName kBlendTypes[] = {
    {"", OVideoProto::BLEND_NORMAL},
    {"normal", OVideoProto::BLEND_NORMAL},
    {"additive", OVideoProto::BLEND_ADDITIVE},
    {"multiply", OVideoProto::BLEND_MULTIPLY},
    {"overlay", OVideoProto::BLEND_OVERLAY},
};

// Turns a percentage into a fraction: 100 gives 1.0 and 40 gives 0.4.
constexpr float kPercent = 0.01f;

}  // namespace

OVideoProto::~OVideoProto() {
    if (InternalVideoProtoIdx.IsValid() && gEngine) {
        gEngine->GetVideoSystem()->ReleaseInternalVideoProto(InternalVideoProtoIdx);
    }
}

void OVideoProto::CreateFromProperties(const sVideoProtoProperties& properties) {
    VideoProtoProperties = properties;
    LoadVideoFile(true);
}

// Attributes read through required report their absence, and those read through optional do not.
// Localization comes last and applies also to a file passed in by the caller.
void OVideoProto::Create(const OXmlDataElement& xmlDataElement, const char* file) {
    OXmlDataElement required = xmlDataElement;
    required.SetReportErrors(true);
    OXmlDataElement optional = xmlDataElement;
    optional.SetReportErrors(false);
    O_LOG(3, "Loading Video, ID: %s, File: %s", optional.GetString("id", ""), xmlDataElement.GetFileName().c_str());
    O_ASSERT(xmlDataElement.GetElementName() == std::string("video"));

    DataFile = xmlDataElement.GetFileName();
    DataId = xmlDataElement.GetId();
    sVideoProtoProperties& properties = VideoProtoProperties;
    properties.File = file ? file : required.GetString("file", "");
    properties.AutoPlay = required.GetBool("autoplay", false);
    properties.Parameters.Loop = required.GetBool("loop", false);
    properties.Parameters.Preload = required.GetBool("preload", false);
    properties.Parameters.Seekable = required.GetBool("seekable", false);
    properties.Offset = required.GetVector2("offset", 0.0f, 0.0f);

    properties.Parameters.Localized = optional.GetBool("localized", false);
    properties.Blit = optional.GetVector2("blit", 0.0f, 0.0f);
    // The data write sizes as whole numbers that never go below 0.
    const auto width = static_cast<uint32_t>(optional.GetInt32("stretch_rect_width", 0));
    const auto height = static_cast<uint32_t>(optional.GetInt32("stretch_rect_height", 0));
    float* stretch = properties.Parameters.StretchRect;
    stretch[0] = stretch[1] = 0.0f;
    stretch[2] = static_cast<float>(width);
    stretch[3] = static_cast<float>(height);
    properties.BlendType = LoadBlendType(optional);
    properties.BlendOpacity = optional.GetFloat("blend_opacity_percent", 100.0f) * kPercent;
    properties.TransformationID = optional.GetString("transformation_id", "");

    if (properties.Parameters.Localized) properties.File = LocalizedFileName(properties.File, OCore::Language);
    LoadVideoFile(true);
}

// Only the first folder gets the language, so "a/b/c.ogv" in "fr" becomes "a_fr/b/c.ogv".
std::string OVideoProto::LocalizedFileName(const std::string& file, const std::string& language) {
    const size_t slash = file.find('/');
    if (slash == std::string::npos) return file;
    return file.substr(0, slash) + "_" + language + file.substr(slash);
}

// Loading returns at once when a file is held. Otherwise any held file is released first. The
// failure message names the data file, or the video file for a prototype made from properties.
void OVideoProto::LoadVideoFile(bool load) {
    if (load && InternalVideoProtoIdx.IsValid()) return;
    O_ASSERT(gEngine);
    IVideoSystem* system = gEngine->GetVideoSystem();
    system->ReleaseInternalVideoProto(InternalVideoProtoIdx);
    if (!load) return;
    system->LoadInternalVideoProto(InternalVideoProtoIdx, VideoProtoProperties.File.c_str(),
                                   VideoProtoProperties.Parameters, false);
    O_ASSERT_DATA(InternalVideoProtoIdx.IsValid(), DataFile.empty() ? VideoProtoProperties.File.c_str() : DataFile.c_str(),
                  DataId.c_str());
}

// The caller owns the returned video, whose constructor takes a reference to this prototype.
OVideo* OVideoProto::CreateVideo() { return new OVideo(this); }

// Unknown text, including another case such as "Normal", gives a warning and BLEND_NORMAL.
int32_t OVideoProto::LoadBlendType(const OXmlDataElement& element) {
    OXmlDataElement quiet = element;
    quiet.SetReportErrors(false);
    const char* text = quiet.GetString("blend_type", "");
    for (const BlendName& entry : kBlendTypes) {
        if (std::strcmp(text, entry.keyword) == 0) return entry.type;
    }
    O_WARNING("Unknown 'blend_type' string in file: %s, Video ID: %s", element.GetFileName().c_str(),
              quiet.GetString("id", ""));
    return BLEND_NORMAL;
}

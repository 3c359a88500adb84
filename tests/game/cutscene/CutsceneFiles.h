#pragma once

#include <string>

#include "engine/core/StringTools.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "tests/support/TempDir.h"

namespace testsupport {

// The files of cut-scene `id` of map `mapID` in a home's data folder: an
// empty resource block and properties with the given sounds, fades and
// "timings" children (the stages). The stages' own files are the test's.
inline void WriteCutscene(const TempDir& home, const std::string& mapID, const std::string& id,
                          const std::string& stages, const std::string& sounds = "music=\"m\" ambient=\"a\"",
                          const std::string& general = "first_fade_in_speed_in_sec=\"1\" fade_in_speed_in_sec=\"0.5\" "
                                                       "fade_out_speed_in_sec=\"0.5\" skip_fade_out_speed_in_sec=\"0.25\" "
                                                       "last_fade_out_speed_in_sec=\"1\"") {
    const std::string folder = "data/cutscenes_" + mapID + "/" + id;
    home.Write(folder + "_resources.xml", "<resources><resource_block id=\"" + id + "\"/></resources>");
    home.Write(folder + "_properties.xml", "<cutscene_properties><sounds " + sounds + "/><general " + general +
                                               "/><timings id=\"" + id + "\">" + stages +
                                               "</timings></cutscene_properties>");
}

// A stage of the "timings" element: its id, then attributes as given.
inline std::string StageXml(int stage, const std::string& attributes) {
    return String_Format("<stage id=\"stage_%02d\" %s/>", stage, attributes.c_str());
}

// The fonts of the data folders, for the view's button and subtitles; the
// resource manager deletes the message resources with itself.
inline void LoadFontProperties() {
    (OMessageResources::Exists() ? OMessageResources::G() : OMessageResources::New())->LoadFontProperties();
}

}  // namespace testsupport

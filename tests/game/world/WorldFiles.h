#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <memory>

#include "engine/core/ORect.h"
#include "engine/core/StringTools.h"
#include "game/entity/OEntity.h"
#include "game/entity/OProtoCatalog.h"
#include "tests/game/world/RecordingEntity.h"
#include "tests/support/ModelDataFolder.h"

namespace testsupport {

// The data files of worlds, written from short descriptions: catalogue
// files, prototype files, models and world files; and recording prototypes
// for entities hit inside a rectangle.

// One "entities" line of a world file.
struct sEntityLine {
    std::string Proto;
    float X = 0.0f;
    float Y = 0.0f;
    std::string ScriptID = {};
    int32_t ModelCollectionID = 0;
    int32_t Layer = INVALID_LAYER;
    std::string TransformationID = {};
};

inline std::string XmlFile(const std::string& root, const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<" + root + ">" + body + "</" + root + ">\n";
}

// A catalogue file naming each path in an "f".
inline std::string CatalogueXml(const std::vector<std::string>& paths) {
    std::string body;
    for (const std::string& path : paths) body += "<p f=\"" + path + "\"/>";
    return XmlFile("protos", body);
}

// A prototype file of that class over "models/<model>.model".
inline std::string ProtoXml(const std::string& className, const std::string& model, int32_t modelCollectionID = 1,
                            int32_t layer = 0, const std::string& extra = "") {
    return XmlFile("proto", String_Format("<general class=\"%s\" model=\"%s\" model_collection_id=\"%d\" "
                                          "layer=\"%d\" %s/>",
                                          className.c_str(), model.c_str(), modelCollectionID, layer, extra.c_str()));
}

// A model body: a "base" and a "selection" pixel map of that size, without a
// picture, their top left corner at the entity's position.
inline std::string BoxModel(int32_t width, int32_t height) {
    std::string body;
    for (const char* id : {"base", "selection"})
        body += String_Format("<pixel_map id=\"%s\" image=\"\" w=\"%d\" h=\"%d\" offset_x=\"0\" offset_y=\"0\"/>", id,
                              width, height);
    return body;
}

// A world file; `parameters` is the inside of the "parameters" element's tag,
// or null for a file without one. `withEntities` false leaves out "entities".
inline std::string WorldXml(const std::vector<sEntityLine>& entities,
                            const char* parameters = "steps_sound_id=\"\" camera_pos_y=\"0\"",
                            bool withEntities = true) {
    std::string body = parameters ? std::string("<parameters ") + parameters + "/>" : "";
    if (!withEntities) return XmlFile("world", body);
    body += "<entities>";
    for (const sEntityLine& e : entities) {
        body += String_Format("<entity proto=\"%s\" x=\"%g\" y=\"%g\" model_collection_id=\"%d\" layer=\"%d\" "
                              "script_id=\"%s\" transformation_id=\"%s\"/>",
                              e.Proto.c_str(), e.X, e.Y, e.ModelCollectionID, e.Layer, e.ScriptID.c_str(),
                              e.TransformationID.c_str());
    }
    return XmlFile("world", body + "</entities>");
}

// Writes "maps/<id>.world".
inline void WriteWorld(const ModelDataFolder& data, const std::string& id, const std::vector<sEntityLine>& entities) {
    data.Write("maps/" + id + ".world", WorldXml(entities));
}

// Writes "protos/<folder>/<name>.xml" and its box model "<name>", and answers
// the catalogue path of the prototype.
inline std::string WriteBoxProto(const ModelDataFolder& data, const std::string& folder, const std::string& name,
                                 const std::string& className, int32_t width = 10, int32_t height = 10) {
    const std::string path = "protos/" + folder + "/" + name + ".xml";
    data.WriteModel(name, BoxModel(width, height));
    data.Write(path, ProtoXml(className, name));
    return path;
}

// Left, top, right, bottom, all inclusive.
inline ORect HitRect(float x1, float y1, float x2, float y2) {
    ORect rect;
    rect.TopLeft = OVector2(x1, y1);
    rect.BottomRight = OVector2(x2, y2);
    return rect;
}

// A recording prototype in the catalogue: its entities (of that class) are
// hit inside the rectangle and start in the state.
inline RecordingProto& AddRecordingProto(const std::string& name, int32_t entityClass = ENTITY_CLASS_OBJECT,
                                         ORect hit = ORect(), EntityState state = ENTITY_STATE_INVALID) {
    auto proto = std::make_unique<RecordingProto>(entityClass, name);
    proto->HitRect = hit;
    proto->StartState = state;
    RecordingProto& made = *proto;
    OProtoCatalog::G()->AddProto(std::move(proto));
    return made;
}

}  // namespace testsupport

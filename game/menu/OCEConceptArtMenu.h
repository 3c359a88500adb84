#pragma once

#include <cstdint>

#include "game/menu/OCEPictureViewer.h"

class OXmlData;

// The picture the concept-art viewer shows, 1..24. It lives as long as the
// program, so the viewer opens again where it was left.
inline int32_t ConceptArtPictureNum = 1;

// Pages through the concept-art pictures, round from the last to the first.
class OCEConceptArtMenu : public OCEPictureViewer {
public:
    static constexpr int32_t kPictureCount = 24;

    OCEConceptArtMenu() : OCEPictureViewer({"concept_art_menu", kPictureCount, &ConceptArtPictureNum}) {}
    ~OCEConceptArtMenu() override;
    using OWidget::Create;
    void Create(OWidget* parent, OXmlData* guiData);
};

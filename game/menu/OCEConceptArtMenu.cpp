/*
 * Opens the shared viewer with its title and adds no buttons of its own.
 */
#include "game/menu/OCEConceptArtMenu.h"

OCEConceptArtMenu::~OCEConceptArtMenu() = default;

void OCEConceptArtMenu::Create(OWidget* parent, OXmlData* guiData) {
    OpenViewer(parent, guiData, "concept_art_menu_concept_art");
    FinishViewer();
}

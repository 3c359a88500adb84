/*
 * Ties a menu scene to its id: the constructor loads "<id>_transformations.xml" before Create
 * loads the entities of "<id>.world", and the destructor deletes the entities before unloading
 * that same file. Both file names come from MenuWordID, so it must not change between construction
 * and destruction, or the unload would name a different file from the load.
 */
#include "game/menu/OMenuWorld.h"

#include "engine/core/StringTools.h"
#include "engine/core/resourcemanager/OTransformationResources.h"

OMenuWorld::OMenuWorld(std::string menuWorldID) : MenuWordID(std::move(menuWorldID)) { LoadTransformations(); }

// The entities let go of their transformations before those are unloaded.
OMenuWorld::~OMenuWorld() {
    DeleteContents();
    UnloadTransformations();
}

// For example, an id of "menu" gives "menu_transformations.xml".
std::string OMenuWorld::TransformationsFile() const {
    return String_Format("%s_transformations.xml", MenuWordID.c_str());
}

void OMenuWorld::LoadTransformations() { OTransformationResources::G()->Load(TransformationsFile().c_str(), true); }

void OMenuWorld::UnloadTransformations() {
    // The unload is skipped when the transformation manager no longer exists.
    if (OTransformationResources::Exists())
        OTransformationResources::G()->Unload(TransformationsFile().c_str(), true);
}

void OMenuWorld::Create(ILogic* logic) { OSimpleWorld::Create(logic, MenuWordID + ".world"); }

#pragma once

#include <string>

#include "game/world/OSimpleWorld.h"

// The animated scene behind the main menu: the entities of "<id>.world",
// their transformations from "<id>_transformations.xml", loaded before them.
class OMenuWorld final : public OSimpleWorld {
public:
    // Loads the world's transformations; the entities come with Create.
    explicit OMenuWorld(std::string menuWorldID);
    ~OMenuWorld() override;

    void LoadTransformations() override;
    void UnloadTransformations() override;

    // The scene and the entities of "<id>.world".
    void Create(ILogic* logic);

    std::string MenuWordID;

private:
    std::string TransformationsFile() const;
};

#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Singleton.h"
#include "engine/core/resourcemanager/OTransformationData.h"

// Every loaded transformation description, by transformation id. The common
// file is loaded once at start; worlds add their own file and remove exactly
// its ids again when they go.
class OTransformationResources {
    O_SINGLETON(OTransformationResources);

public:
    // reportErrors: whether a missing or faulty file is reported. A repeated
    // id is fatal.
    void Load(const char* fileName, bool reportErrors);
    // Deletes the data of every id the file lists; others stay.
    void Unload(const char* fileName, bool reportErrors);
    // A missing id is fatal.
    OTransformationData* GetTransformationData(const char* id);

    std::map<std::string, std::unique_ptr<OTransformationData>> Transformations;

private:
    OTransformationResources() = default;
    ~OTransformationResources() = default;

    // Calls action for each transformation element of the file.
    template <typename Action>
    void ForEachTransformation(const char* fileName, bool reportErrors, Action action);
};

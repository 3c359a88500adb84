#pragma once

#include "engine/main/Logger/ILogger.h"

// The singleton pattern of every manager, system, screen and module:
// `New` creates the one instance, `G` returns it, `Delete` destroys it.
// Place O_SINGLETON(ClassName) inside the class declaration; the assertion
// context is the declaring header and the line of that declaration.
#define O_SINGLETON(ClassName)                                                      \
public:                                                                             \
    static ClassName* New() {                                                       \
        O_ASSERT_NAMED(Instance == nullptr, "Instance == NULL", __FILE__, __LINE__,  \
                       #ClassName "::New");                                         \
        Instance = new ClassName();                                                 \
        O_LOG(2, "New singleton: %s", #ClassName);                                  \
        return Instance;                                                            \
    }                                                                               \
    static ClassName* G() {                                                         \
        O_ASSERT_NAMED(Instance != nullptr, "Instance != NULL", __FILE__, __LINE__,  \
                       #ClassName "::G");                                           \
        return Instance;                                                            \
    }                                                                               \
    static void Delete() {                                                          \
        if (Instance == nullptr) return;                                            \
        O_LOG(2, "Delete singleton: %s", #ClassName);                               \
        ClassName* dying = Instance;                                                \
        delete dying;                                                               \
        Instance = nullptr;                                                         \
    }                                                                               \
    static bool Exists() { return Instance != nullptr; }                            \
                                                                                    \
private:                                                                            \
    static inline ClassName* Instance = nullptr


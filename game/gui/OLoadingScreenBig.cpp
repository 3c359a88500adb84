#include "game/gui/OLoadingScreenBig.h"

#include "game/entity/OProtoCatalog.h"
#include "game/gui/GameEvent.h"
#include "game/gui/TickBudget.h"

namespace {
void CreateCatalogueIfMissing() {
    if (!OProtoCatalog::Exists()) OProtoCatalog::New()->Create();
}
}  // namespace

void OLoadingScreenBig::Create(OWidget* parent) {
    OWidget::Create(parent);
    CreateCatalogueIfMissing();
}

void OLoadingScreenBig::Tick(uint64_t tick, int32_t ticksPerSecond) {
    if (Done) return;
    CreateCatalogueIfMissing();
    OProtoCatalog* catalogue = OProtoCatalog::G();
    if (!catalogue->ProtosLoaded) {
        // A tick spent on prototypes does nothing else.
        RunWithinTickBudget([catalogue] {
            catalogue->LoadOneProto();
            return catalogue->ProtosLoaded;
        });
        return;
    }
    Done = true;
    PostGameEvent(this, GAME_EVENT_BIG_LOADING_FINISHED);
}

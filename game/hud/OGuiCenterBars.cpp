#include "engine/widget/OButton.h"
#include "game/hud/OGuiCenter.h"

// The slot buttons of the bars and the list's entries. The manager of each
// bar raises its changed flag; the tick then deletes a bar's buttons and
// builds them again from the manager.

void OGuiCenter::CreateInventoryItemButtons() {}

void OGuiCenter::DeleteInventoryItemButtons() { InventoryItemButtons.clear(); }

void OGuiCenter::CreateAbilityItemButtons() {}

void OGuiCenter::DeleteAbilityItemButtons() { AbilityItemButtons.clear(); }

void OGuiCenter::CreateBookItemButtons() {}

void OGuiCenter::DeleteBookItemButtons() { BookItemButtons.clear(); }

void OGuiCenter::CreateReverseHOItemButtons() {}

void OGuiCenter::DeleteReverseHOItemButtons() { ReverseHOItemButtons.clear(); }

void OGuiCenter::CreateSpiritHOItemButtons() {}

void OGuiCenter::DeleteSpiritHOItemButtons() { SpiritHOItemButtons.clear(); }

void OGuiCenter::UpdateHOGItemButtons() {}

void OGuiCenter::UpdateHOGFinalItem() {}

void OGuiCenter::UpdateReverseHOFinalItem() {}

void OGuiCenter::UpdateSpiritHOFinalItem() {}

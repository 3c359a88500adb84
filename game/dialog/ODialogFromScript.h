#pragma once

#include "game/dialog/ODialogSmall.h"

// Stand-in for the dialog a script opens until it is built: the small
// dialog's stand-in, which keeps its text id.
class ODialogFromScript : public ODialogSmall {};

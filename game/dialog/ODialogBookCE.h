#pragma once

#include "game/dialog/ODialogBook.h"

// The journal of the extra chapter: the same book over the extra chapter's
// two stories, keys, music and video schedule.
class ODialogBookCE : public ODialogBook {
public:
    ODialogBookCE() : ODialogBook(ExtraBookEdition()) {}
};

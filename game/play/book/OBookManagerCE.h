#pragma once

#include <cstdint>

#include "engine/core/Singleton.h"
#include "game/play/book/OJournalBook.h"

// The journal book of the extra chapter.
class OBookManagerCE : public OJournalBook {
    O_SINGLETON(OBookManagerCE);

public:
    // One medal per story of the extra chapter; the book has a page for each.
    static constexpr int32_t kMedalCount = 2;

private:
    OBookManagerCE() : OJournalBook(kMedalCount) {}
    ~OBookManagerCE() override = default;
};

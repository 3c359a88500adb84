#pragma once

#include <cstdint>

#include "engine/core/Singleton.h"
#include "game/play/book/OJournalBook.h"

// The journal book of the main story.
class OBookManager : public OJournalBook {
    O_SINGLETON(OBookManager);

public:
    // One medal per story; the book has a page for each.
    static constexpr int32_t kMedalCount = 5;

private:
    OBookManager() : OJournalBook(kMedalCount) {}
    ~OBookManager() override = default;
};

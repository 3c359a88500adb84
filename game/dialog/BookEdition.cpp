/*
 * Holds the fixed data of the two journal editions, the main chapter's and the extra chapter's.
 * Each edition has a modal id, a story count, a key prefix, a music format, a voice-over schedule
 * per story and a function that gathers the chapter's page state from its book manager.
 */
#include "game/dialog/BookEdition.h"

#include <cmath>

#include "game/play/book/OBookManager.h"
#include "game/play/book/OBookManagerCE.h"

namespace {

// Returns pointers into the manager singleton's fields, so writes through them change the manager.
// HasItem is a lambda with no capture, so it converts to a plain function pointer, and it fetches
// the singleton again on each call.
template <typename Book>
sBookPages PagesOf() {
    Book* book = Book::G();
    return {&book->PageIdx, &book->MedalLocked, &book->MedalComplete, &book->MedalUnseen,
            [](const std::string& guiID) { return Book::G()->HasItem(guiID); }};
}

}  // namespace

int32_t sStorySchedule::SubtitleTicks(size_t line, int32_t tickRate) const {
    // A line index past SubtitleSeconds falls back to one second.
    const float seconds = line < SubtitleSeconds.size() ? SubtitleSeconds[line] : 1.0f;
    // In double, as the table was timed: 8.9 s is 533 ticks, not 534.
    return static_cast<int32_t>(std::trunc(static_cast<double>(seconds) * static_cast<double>(tickRate)));
}

const sBookEdition& MainBookEdition() {
    // Built once on the first call; every later call returns the same object, with five story
    // schedules in story order.
    static const sBookEdition edition{
        "ODialogBook",
        OBookManager::kMedalCount,
        "book_story_",
        "story_%02u",
        {
            {{90, 528, 1110, 1560, 2088, 2556}, 3090, {6.5f, 8.9f, 6.7f, 8.0f, 7.0f, 8.0f}},
            {{90, 504, 912, 1344, 1836, 2334}, 2724, {6.0f, 5.8f, 6.2f, 7.1f, 7.1f, 4.9f}},
            {{90, 1050, 1950}, 2460, {14.5f, 13.0f, 7.5f}},
            {{90, 780, 1290}, 1980, {9.5f, 6.5f, 10.5f}},
            {{90, 690, 1410}, 2130, {8.0f, 10.0f, 11.0f}},
        },
        PagesOf<OBookManager>,
    };
    return edition;
}

const sBookEdition& ExtraBookEdition() {
    // Same scheme as the main edition, with two story schedules.
    static const sBookEdition edition{
        "ODialogBookCE",
        OBookManagerCE::kMedalCount,
        "book_story_ce_",
        "story_ce_%02u",
        {
            {{120, 870, 1380}, 2040, {10.5f, 6.5f, 10.0f}},
            {{120, 780, 1530, 2130}, 2610, {9.0f, 10.2f, 8.0f, 6.4f}},
        },
        PagesOf<OBookManagerCE>,
    };
    return edition;
}

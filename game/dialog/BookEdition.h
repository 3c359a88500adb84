#pragma once

#include <cstdint>
#include <string>
#include <vector>

// When a story's video says what: the voice-over lines' start ticks from the
// start of the video, the tick the video ends, and how long each line's
// subtitle stays, in seconds.
struct sStorySchedule {
    std::vector<int32_t> VoiceOverStarts;
    int32_t VideoEnd = 0;
    std::vector<float> SubtitleSeconds;

    // Whole ticks at the rate, toward zero; a line past the table lasts a
    // second.
    int32_t SubtitleTicks(size_t line, int32_t tickRate) const;
};

// The pages of a chapter's book manager, as the journal dialog reads and
// writes them.
struct sBookPages {
    int32_t* PageIdx = nullptr;
    std::vector<bool>* Locked = nullptr;
    std::vector<bool>* Complete = nullptr;
    std::vector<bool>* Unseen = nullptr;
    bool (*HasItem)(const std::string& guiID) = nullptr;
};

// What sets the journal of one chapter apart from the other's.
struct sBookEdition {
    const char* ModalId;
    int32_t StoryCount;
    // Of the medals, slots, video, story buttons, titles and voice-overs.
    const char* KeyPrefix;
    // The story's music, with its number.
    const char* MusicFormat;
    std::vector<sStorySchedule> Schedules;
    sBookPages (*Pages)();
};

const sBookEdition& MainBookEdition();
const sBookEdition& ExtraBookEdition();

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/OIdx.h"
#include "engine/widget/OPicture.h"
#include "engine/widget/OTextWidgetBox.h"
#include "game/dialog/BookEdition.h"
#include "game/dialog/ODialogFrame.h"
#include "game/gui/GameButtons.h"

// The journal of the main story: one story page at a time with its title,
// its three medals and a button per story; a completed story plays its video
// with music, voice-over and subtitles behind a sliding cover. The page is
// the book manager's current story; a story button asks the game manager to
// build the book again on that story (GAME_EVENT_BOOK_REBUILD), the close
// button to delete it once faded out (GAME_EVENT_BOOK_CLOSED).
class ODialogBook : public ODialogFrame {
public:
    static constexpr float kX = 0.0f;
    static constexpr float kY = -85.0f;
    static constexpr int32_t kWidth = 1366;
    static constexpr int32_t kHeight = 939;
    static constexpr const char* kGuiFile = "gui/book.gui";
    static constexpr int32_t StoryCoverShowY = 254;
    static constexpr int32_t kCoverOpenY = 654;
    static constexpr int32_t kCoverStep = 5;
    static constexpr int32_t kOpenDelayTicks = 18;
    static constexpr float kVideoFadeSeconds = 0.8333f;
    static constexpr int32_t kMedalCount = 3;

    // Starts a story video from its beginning; tests put a recorder here so
    // that no video is decoded.
    static void (*PlayStoryVideo)(OPicture& video);

    ODialogBook() : ODialogBook(MainBookEdition()) {}
    ~ODialogBook() override;
    void Tick(uint64_t tick, int32_t tickRate) override;
    // A story button's rebuild and the end of the closing fade delete the
    // dialog while their event is sent: nothing of it is touched after.
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    // open: the book is opened, shown after a short delay with a fade and
    // its sound; else it is rebuilt in place and shown at once.
    virtual void Create(OWidget* parent, bool open);
    using OWidget::Create;

    OXmlData* GuiData = nullptr;
    OPicture BackgroundP1;
    OPicture BackgroundP2;
    OPicture StoryCover;
    OPicture StoryVideo;  // only for a completed story
    OPicture PageFore;
    std::vector<std::unique_ptr<OWoodenButton>> StoryButtons;
    OPicture StoryTitle;
    std::array<OPicture, kMedalCount> MedalSlots;  // green, silver, gold
    std::array<OPicture, kMedalCount> Medals;
    OWoodenButton ReplayButton;
    std::unique_ptr<OTextWidgetBox> TextBox;  // the medal line, then the subtitle
    OWoodenButton InfoButton;
    OWoodenButton CloseButton;
    OIdx OpenTimerIdx = -1;
    std::vector<OIdx> VoiceOverTimers;
    std::string VoiceOverSoundID;
    OIdx SubtitleTimerIdx = -1;
    OIdx VideoEndTimerIdx = -1;
    bool CoverOpening = false;
    bool CoverClosing = false;

protected:
    explicit ODialogBook(const sBookEdition& edition);

private:
    // The book manager's story, or story 0 when that lies outside the
    // chapter; the manager's page is left as it is.
    int32_t CurrentStory();
    // The edition's key with the story's number, e.g. "book_story_%02u_title".
    std::string StoryKey(const char* suffix, int32_t story) const;
    void CreatePicture(OPicture& picture, const std::string& id);
    int32_t CreateMedals(int32_t story);
    void CreateStoryButtons(int32_t story);
    void CreateMedalLine(int32_t medals);
    // The middle of the row of medals and empty places as the layout puts
    // them; the medal line's own place without any.
    float MedalRowMiddle();
    // The cover slides down and the video starts, as on a completed story.
    void StartCoverOpening();
    void MoveCover();
    void StartVideo();
    void StartVoiceOvers(int32_t story);
    void ShowSubtitle(size_t line);
    void StopStorySounds();
    void DeleteTimers();

    const sBookEdition& Edition;
    sBookPages Pages;
    int32_t Story = 0;  // the page shown
};

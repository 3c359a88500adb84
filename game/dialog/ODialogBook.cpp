/*
 * The journal dialog for one book edition. It shows the current story's page, its medals or empty
 * medal slots, one button per story, and a cover that slides open to play the story's video with
 * timed voice-overs and subtitles. Create builds everything from the GUI layout. Tick runs on the
 * GUI clock and handles the opening delay, the cover's motion, and the voice-over, subtitle and
 * video-end timers. OnEvent turns button presses into a page change, a replay, an info message or
 * a close. Page state lives in the chapter's book manager and is reached through Pages, so
 * choosing a story writes the page index and asks for a rebuild.
 */
#include "game/dialog/ODialogBook.h"

#include <algorithm>
#include <limits>

#include "engine/core/OTickTimer.h"
#include "engine/core/StringTools.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/main/Logger/ILogger.h"
#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"
#include "game/main/OSoundManager.h"
#include "game/play/OGameManager.h"
#include "game/play/OVariables.h"

namespace {

// The index order here, green, silver and gold, is the index order of Medals and MedalSlots.
constexpr const char* kColours[ODialogBook::kMedalCount] = {"green", "silver", "gold"};
// These tracks are stopped whenever the cover starts to open.
constexpr const char* kMusicStoppedByVideo[] = {"swell_theme", "excitement_theme_01", "excitement_theme_02"};
// The tick rate used to turn subtitle seconds into timer ticks.
constexpr int32_t kTicksPerSecond = 60;
constexpr int32_t kTextAlign = ALIGN_HCENTER | ALIGN_TOP;
constexpr float kMedalLineX = 844.0f;
constexpr float kMedalLineY = 685.0f;
constexpr uint32_t kMedalLineWidth = 736;

// A handle that is not valid is skipped, so this may be called on a timer that was never started.
void DeleteTimer(OIdx& timer) {
    if (timer.IsValid()) gGuiTickTimer.DeleteTimer(timer);
}

// A timer that is not valid counts as not finished.
bool Finished(OIdx timer) { return timer.IsValid() && gGuiTickTimer.IsTimerFinished(timer); }

}  // namespace

// A replaceable hook; by default it plays the picture's own video.
void (*ODialogBook::PlayStoryVideo)(OPicture& video) = [](OPicture& video) { video.PlayVideo(); };

// The page pointers are gathered once, at construction.
ODialogBook::ODialogBook(const sBookEdition& edition) : Edition(edition), Pages(edition.Pages()) {}

ODialogBook::~ODialogBook() {
    TextBox.reset();
    DeleteTimers();
    DeleteTimer(OpenTimerIdx);
    // The widgets outlive the layout they were made from.
    ForgetLayout(BackgroundP1, BackgroundP2, StoryCover, StoryVideo, PageFore, StoryTitle, ReplayButton, InfoButton,
                 CloseButton);
    for (size_t i = 0; i < kMedalCount; ++i) ForgetLayout(MedalSlots[i], Medals[i]);
    for (auto& button : StoryButtons) ForgetLayout(*button);
    // GuiData is released to the cache only if a frame was opened.
    if (GuiData) OXmlDataCache::G()->Release(GuiData);
}

void ODialogBook::DeleteTimers() {
    for (OIdx& timer : VoiceOverTimers) DeleteTimer(timer);
    VoiceOverTimers.clear();
    DeleteTimer(SubtitleTimerIdx);
    DeleteTimer(VideoEndTimerIdx);
}

int32_t ODialogBook::CurrentStory() {
    const int32_t page = *Pages.PageIdx;
    if (page >= 0 && page < Edition.StoryCount) return page;
    // The story arrays end with the chapter: such a page shows the first.
    O_WARNING("Book story %d out of range", page);
    return 0;
}

std::string ODialogBook::StoryKey(const char* suffix, int32_t story) const {
    return String_Format((std::string(Edition.KeyPrefix) + suffix).c_str(), static_cast<unsigned>(story + 1));
}

void ODialogBook::CreatePicture(OPicture& picture, const std::string& id) {
    picture.Create(this, GuiData, nullptr, id.c_str(), nullptr);
}

void ODialogBook::Create(OWidget* parent, bool open) {
    GuiData = OpenFrame(parent, sFrame{Edition.ModalId, kX, kY, kWidth, kHeight, kGuiFile});
    // Story is fixed at creation; choosing another page rebuilds the dialog instead of changing
    // Story.
    Story = CurrentStory();
    const int32_t story = Story;
    CreatePicture(BackgroundP1, "book_background_p1");
    CreatePicture(BackgroundP2, "book_background_p2");
    CreatePicture(StoryCover, "book_story_cover");
    // The cover's position in the layout must equal StoryCoverShowY, the resting place the closing
    // motion returns to.
    O_ASSERT_NAMED(StoryCoverShowY == static_cast<int32_t>(StoryCover.GetPos().y),
                   "StoryCoverShowY == StoryCover.GetPosition().y", __FILE__, __LINE__, "ODialogBook::Create");
    const int32_t medals = CreateMedals(story);
    const bool complete = (*Pages.Complete)[story];
    // Only a complete story gets its video picture; for other stories StoryVideo stays uncreated.
    if (complete) CreatePicture(StoryVideo, StoryKey("%02u_video", story));
    CreatePicture(PageFore, "book_page_fore");
    CreateStoryButtons(story);
    CreatePicture(StoryTitle,
                  (*Pages.Locked)[story] ? std::string("book_story_locked_title") : StoryKey("%02u_title", story));
    ReplayButton.Create(this, GuiData, nullptr, "book_replay_button");
    ReplayButton.SetVisible(complete);
    // An unseen story opens its cover at once, and StartCoverOpening hides the replay button shown
    // just above.
    if ((*Pages.Unseen)[story]) StartCoverOpening();
    // The medal line comes after the medals, because MedalRowMiddle reads their positions.
    CreateMedalLine(medals);
    // The info button appears only when a medal is missing: with all 3 owned there is none.
    if (medals < kMedalCount) InfoButton.Create(this, GuiData, nullptr, "info_button");
    CloseButton.Create(this, GuiData, nullptr, "book_close_button");
    for (auto& button : StoryButtons) button->SetChecked(false);
    StoryButtons[static_cast<size_t>(story)]->SetChecked(true);
    // With open false the dialog shows at once. Otherwise it stays hidden for kOpenDelayTicks and
    // then fades in, and Close stays disabled until the fade-in finished event arrives.
    if (!open) return;
    SetVisible(false);
    DeleteTimer(OpenTimerIdx);
    OpenTimerIdx = gGuiTickTimer.AddTimer(0, kOpenDelayTicks);
    CloseButton.SetEnabled(false);
}

int32_t ODialogBook::CreateMedals(int32_t story) {
    int32_t owned = 0;
    for (size_t i = 0; i < kMedalCount; ++i) {
        // The prefix and suffix make one format. With prefix "book_story_", story 0 and green, the
        // format is "book_story_%02u_medal_green", which gives "book_story_01_medal_green".
        const std::string medal = StoryKey((std::string("%02u_medal_") + kColours[i]).c_str(), story);
        // Each colour gets exactly one picture: the medal if it is owned, otherwise its slot.
        if (Pages.HasItem(medal)) {
            CreatePicture(Medals[i], medal);
            ++owned;
        } else {
            CreatePicture(MedalSlots[i], StoryKey((std::string("%02u_slot_") + kColours[i]).c_str(), story));
        }
    }
    return owned;
}

// A locked story's button still selects it.
void ODialogBook::CreateStoryButtons(int32_t) {
    // One button per story, in order, so button i selects story i.
    for (int32_t i = 0; i < Edition.StoryCount; ++i) {
        auto button = std::make_unique<OWoodenButton>();
        const std::string id = StoryKey((*Pages.Locked)[i] ? "%02u_locked_button" : "%02u_button", i);
        button->Create(this, GuiData, nullptr, id.c_str());
        StoryButtons.push_back(std::move(button));
    }
}

void ODialogBook::CreateMedalLine(int32_t medals) {
    OMessageResources::sVariables variables;
    variables.IntVariables = {medals};
    OTextProto::sTextProtoProperties line;
    line.Text = OMessageResources::G()->GetMessageLocalizedText("message_book_items", variables);
    line.TextType = OTextProto::TEXTTYPE_NON_LOCALIZED_TEXT;
    line.FontID = "book_story_text";
    line.Align = kTextAlign;
    // Centred under the medals, on every story's page.
    line.Blit = OVector2(MedalRowMiddle(), kMedalLineY);
    TextBox = std::make_unique<OTextWidgetBox>();
    // The text is wrapped to kMedalLineWidth and centred on the Blit point.
    TextBox->CalculateNumRows(line, kMedalLineWidth);
    TextBox->CreateTextWidgets(this);
}

float ODialogBook::MedalRowMiddle() {
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    for (size_t i = 0; i < kMedalCount; ++i) {
        for (OPicture* place : {&Medals[i], &MedalSlots[i]}) {
            if (place->GetWidth() <= 0) continue;  // not made
            left = std::min(left, place->Pos.x);
            right = std::max(right, place->Pos.x + static_cast<float>(place->GetWidth()));
        }
    }
    // Example: a medal at x 700 and a slot ending at x 1000 give 850. If no picture was made, left
    // stays at the float maximum and kMedalLineX is used.
    return left < right ? (left + right) * 0.5f : kMedalLineX;
}

void ODialogBook::StartCoverOpening() {
    ReplayButton.SetVisible(false);
    CoverOpening = true;
    for (const char* music : kMusicStoppedByVideo) OSoundManager::G()->StopMusic(music, true);
}

void ODialogBook::Tick(uint64_t, int32_t) {
    // The opening delay is over: the dialog shows and fades in.
    if (Finished(OpenTimerIdx)) {
        DeleteTimer(OpenTimerIdx);
        SetVisible(true);
        FadeInWithSound();
    }
    // The cover moves only while the dialog is visible, so it stays still during the opening
    // delay.
    if (IsVisible()) MoveCover();
    // Timer i belongs to subtitle line i, in the schedule's order.
    for (size_t i = 0; i < VoiceOverTimers.size(); ++i) {
        if (!Finished(VoiceOverTimers[i])) continue;
        DeleteTimer(VoiceOverTimers[i]);
        ShowSubtitle(i);
    }
    if (Finished(SubtitleTimerIdx)) {
        DeleteTimer(SubtitleTimerIdx);
        // When the line's duration ends, its subtitle fades out.
        if (TextBox) TextBox->FadeOut(0);
    }
    // At the video's end the video fades out over kVideoFadeSeconds and the cover starts to close.
    if (Finished(VideoEndTimerIdx)) {
        DeleteTimer(VideoEndTimerIdx);
        StoryVideo.FadeData.FadeTime = kVideoFadeSeconds;
        StoryVideo.FadeOut(0);
        CoverClosing = true;
    }
}

void ODialogBook::MoveCover() {
    const OVector2 cover = StoryCover.GetPos();
    if (CoverOpening) {
        // The cover moves kCoverStep per tick. On reaching kCoverOpenY it clears the unseen flag
        // and starts the video.
        int32_t y = static_cast<int32_t>(cover.y) + kCoverStep;
        if (y >= kCoverOpenY) {
            CoverOpening = false;
            (*Pages.Unseen)[Story] = false;
            StartVideo();
        }
        StoryCover.SetPos(cover.x, static_cast<float>(y));
    }
    if (CoverClosing) {
        int32_t y = static_cast<int32_t>(StoryCover.GetPos().y) - kCoverStep;
        // The closing cover is clamped at its resting place, and the replay button shows again.
        if (y <= StoryCoverShowY) {
            y = StoryCoverShowY;
            ReplayButton.SetVisible(true);
            CoverClosing = false;
        }
        StoryCover.SetPos(cover.x, static_cast<float>(y));
    }
}

void ODialogBook::StartVideo() {
    const int32_t story = Story;
    // The medal line fades out to make room for the subtitles.
    if (TextBox) TextBox->FadeOut(0);
    StoryVideo.FadeIn(kFadeSeconds);
    PlayStoryVideo(StoryVideo);
    // The music is played as a sound effect named from MusicFormat with the story counted from 1:
    // "story_%02u" for story 0 gives "story_01".
    OSoundManager::G()->PlaySfx(String_Format(Edition.MusicFormat, static_cast<unsigned>(story + 1)).c_str(), false);
    StartVoiceOvers(story);
}

void ODialogBook::StartVoiceOvers(int32_t story) {
    // Old timers are cleared first, so a replay restarts the schedule from the beginning.
    DeleteTimers();
    // A story without a schedule gets no voice-overs and no video-end timer, so its cover does not
    // close by itself.
    if (story < 0 || static_cast<size_t>(story) >= Edition.Schedules.size()) return;
    const sStorySchedule& schedule = Edition.Schedules[static_cast<size_t>(story)];
    // The starts are ticks counted from now; all timers are made together when the video starts.
    for (int32_t start : schedule.VoiceOverStarts) VoiceOverTimers.push_back(gGuiTickTimer.AddTimer(0, start));
    VideoEndTimerIdx = gGuiTickTimer.AddTimer(0, schedule.VideoEnd);
}

void ODialogBook::ShowSubtitle(size_t line) {
    const int32_t story = Story;
    const std::string id = String_Format((std::string(Edition.KeyPrefix) + "%02u_video_vo_%02u").c_str(),
                                         static_cast<unsigned>(story + 1), static_cast<unsigned>(line + 1));
    // This replaces the previous text box, including the medal line.
    TextBox = std::make_unique<OTextWidgetBox>();
    TextBox->Create(this, GuiData, "book_story_text", id.c_str());
    TextBox->FadeIn();
    VoiceOverSoundID = id;
    OSoundManager::G()->PlaySfx(id.c_str(), true);
    // The subtitle timer is restarted, so a new line's duration replaces the rest of the previous
    // line's.
    DeleteTimer(SubtitleTimerIdx);
    const sStorySchedule* schedule =
        static_cast<size_t>(story) < Edition.Schedules.size() ? &Edition.Schedules[static_cast<size_t>(story)] : nullptr;
    // Without a schedule, a subtitle lasts one second.
    const int32_t ticks = schedule ? schedule->SubtitleTicks(line, kTicksPerSecond) : kTicksPerSecond;
    SubtitleTimerIdx = gGuiTickTimer.AddTimer(0, ticks);
}

void ODialogBook::StopStorySounds() {
    OSoundManager* sounds = OSoundManager::G();
    const std::string music = String_Format(Edition.MusicFormat, static_cast<unsigned>(Story + 1));
    if (sounds->IsSfxPlaying(music.c_str())) sounds->StopSfx(music.c_str(), true);
    if (!VoiceOverSoundID.empty() && sounds->IsSfxPlaying(VoiceOverSoundID.c_str()))
        sounds->StopSfx(VoiceOverSoundID.c_str(), true);
}

bool ODialogBook::OnEvent(OWidget* sender, int32_t id, int32_t) {
    if (id == WIDGET_EVENT_FADE_IN_FINISHED) {
        CloseButton.SetEnabled(true);
        return true;
    }
    if (id == WIDGET_EVENT_FADE_OUT_FINISHED) {
        // The video's and the subtitles' own fades end here too.
        if (sender != this || GetAnswer() != 1) return false;
        StopStorySounds();
        SendEvent(this, GAME_EVENT_BOOK_CLOSED, 0);
        return true;
    }
    if (id != WIDGET_EVENT_BUTTON_UP) return false;
    for (size_t i = 0; i < StoryButtons.size(); ++i) {
        if (sender != StoryButtons[i].get()) continue;
        StopStorySounds();
        *Pages.PageIdx = static_cast<int32_t>(i);
        // The page index now names the chosen story; the receiver of the rebuild event is expected
        // to rebuild the dialog on that page.
        SendEvent(this, GAME_EVENT_BOOK_REBUILD, 0);
        return true;
    }
    if (sender == &InfoButton) {
        OMessageResources::sMessage message;
        message.MainMessage = "message_book_info_button_pressed";
        // The message goes into the game manager's queue instead of being shown here.
        OGameManager::G()->MessageQueue.Messages.push_back(message);
        return true;
    }
    if (sender == &ReplayButton) {
        StartCoverOpening();
        return true;
    }
    if (sender == &CloseButton) {
        StopStorySounds();
        OSoundManager::G()->PlaySfxAtPosition("close_book", CloseButton.GetAbsoluteCenterPos(), true);
        OVariables::G()->JournalHighlightEndRequest = true;
        // Answer 1 is what the fade-out handler checks before it sends the book-closed event.
        FadeOut(1);
        return true;
    }
    return false;
}

/*
 * Drives a running game through an IPlayerHand and judges its window from pixels read back by
 * Reader. Clicks and drags are given in layout coordinates, which Placement maps into the real
 * window's pixels. WaitFor reads the window in a loop and asks a Condition about each frame; the
 * Conditions built here are closures, and some of them keep state from one look to the next
 * (Lasting, Steady). Shows compares a grid of samples from a decoded picture, cached in Pictures,
 * against the frame. When a wait fails, the last frame is saved as a PNG named after Step, and
 * Report joins that path with Step and the log's tail. FindWindow and SetHand must come before any
 * action or wait, since WindowID and Hand are used as they stand.
 */
#include "tests/game/PlayThroughPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/image/KImage.h"
#include "tests/support/TempDir.h"

namespace playthrough {

namespace {

// How often the window is read back while a step waits.
constexpr auto kPollInterval = std::chrono::milliseconds(100);
// A hand's pace: between the moves and presses of a click or a drag.
constexpr auto kHandPause = std::chrono::milliseconds(60);
// A drag passes through this many points after the press; from (0,0) to (80,0) it visits x = 10,
// 20, …, 80, so the last point is exactly `to`.
constexpr int kDragSteps = 8;
// A picture counts as shown when this share of its sampled points is
// within kChannelTolerance of it in every channel: moving things (a crab,
// butterflies, glints, rain) cover some of them, and the renderer filters
// and rounds.
constexpr float kShownShare = 0.8f;
constexpr int kChannelTolerance = 24;
// Shows takes a 16 by 10 grid of samples, 160 points in all.
constexpr int kSamplesAcross = 16, kSamplesDown = 10;
// Report lists at most this many of the log's last lines.
constexpr int kLogTailLines = 30;
// A part of the window looks other than before where more than this share
// of its pixels changed by more than kRedrawTolerance: a button's words do,
// the last steps of a fade do, a screen at rest drawn again does not.
constexpr float kChangedShare = 0.02f;
constexpr int kRedrawTolerance = 4;

// Compares only the red, green and blue bytes; the top byte is ignored. For example, 0x102030 and
// 0x182030 differ by 8 in red, which is Near at 24 but not at kRedrawTolerance's 4.
bool Near(uint32_t seen, uint32_t expected, int tolerance = kChannelTolerance) {
    for (int shift : {16, 8, 0}) {
        const int a = static_cast<int>((seen >> shift) & 0xFF), b = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance) return false;
    }
    return true;
}

// The overlap of two rects; when they do not meet, the width or height clamps to 0, and callers
// test for less than 1.
sRect Intersect(sRect a, sRect b) {
    const float left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const float right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

}  // namespace

// The processor time of this whole process: whole seconds plus the nanoseconds cut down to
// milliseconds.
std::chrono::milliseconds IPlayerHand::GameProcessorTime() {
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return std::chrono::seconds(used.tv_sec) + std::chrono::duration_cast<std::chrono::milliseconds>(
                                                   std::chrono::nanoseconds(used.tv_nsec));
}

PlayThroughPlayer::PlayThroughPlayer(const std::filesystem::path& home, std::filesystem::path log,
                                     const char* displayName)
    : Data(home / "data"), DataFolder(home / "data"), Log(std::move(log)), Reader(displayName) {}

PlayThroughPlayer::~PlayThroughPlayer() = default;

// The bound is handed on in milliseconds; a window ID of 0 means none was found.
bool PlayThroughPlayer::FindWindow(pid_t pid, const std::function<bool()>& stillRunning, std::chrono::seconds bound) {
    Step = "the game's window";
    WindowID = Reader.WaitForWindow(pid, static_cast<int>(bound / std::chrono::milliseconds(1)), stillRunning);
    return WindowID != 0;
}

// Fits the layout into the window with its aspect kept and centres it. A window of the layout's
// own size gives a scale of 1 and no offset. One twice as wide and 1.5 times as tall gives a scale
// of 1.5 and y = 0, with x about a quarter of the layout's width.
PlayThroughPlayer::sPlacement PlayThroughPlayer::Placement(int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    sPlacement placement;
    placement.scale = std::min(w / DemoLayout::kWindowWidth, h / DemoLayout::kWindowHeight);
    placement.x = std::floor((w - std::floor(DemoLayout::kWindowWidth * placement.scale)) / 2);
    placement.y = std::floor((h - std::floor(DemoLayout::kWindowHeight * placement.scale)) / 2);
    return placement;
}

// When the size can't be read, the layout's size is assumed, which means a scale of 1 and no
// offset; the result is cut to whole pixels.
void PlayThroughPlayer::PointAt(sPoint at) {
    int width = 0, height = 0;
    if (!Reader.GetSize(WindowID, width, height))
        width = static_cast<int>(DemoLayout::kWindowWidth), height = static_cast<int>(DemoLayout::kWindowHeight);
    const sPoint onScreen = Placement(width, height).ToWindow(at);
    Hand->MoveTo(static_cast<int>(onScreen.x), static_cast<int>(onScreen.y));
}

// The pauses let the game see the move before the press, and the press before the release.
void PlayThroughPlayer::Click(sPoint at) {
    PointAt(at);
    Hand->Pause(kHandPause);
    Hand->LeftButton(true);
    Hand->Pause(kHandPause);
    Hand->LeftButton(false);
}

void PlayThroughPlayer::Drag(sPoint from, sPoint to) {
    PointAt(from);
    Hand->Pause(kHandPause);
    Hand->LeftButton(true);
    // i starts at 1 so the first point is one step past `from`, and it ends at kDragSteps so the
    // last point is `to`.
    for (int i = 1; i <= kDragSteps; ++i) {
        Hand->Pause(kHandPause);
        const float t = static_cast<float>(i) / kDragSteps;
        PointAt({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    Hand->Pause(kHandPause);
    Hand->LeftButton(false);
}

bool PlayThroughPlayer::Key(const char* name) { return Hand->Key(name); }

// Each character goes out as a one-character key name; at the first failure it stops, and any
// characters already sent stay typed.
bool PlayThroughPlayer::Type(const std::string& text) {
    for (const char c : text)
        if (!Hand->Key(std::string(1, c).c_str())) return false;
    return true;
}

// Both bounds must pass: the clock must be beyond `end`, and the game must have used more than
// `bound` of the processor since `ranBefore`, or less processor time than it had then. For
// example, with a 60 s bound, a wait still goes on after 60 s by the clock if the game has had
// only 20 s of the processor.
bool PlayThroughPlayer::Past(std::chrono::steady_clock::time_point end, std::chrono::milliseconds ranBefore,
                             std::chrono::seconds bound) {
    if (std::chrono::steady_clock::now() <= end) return false;
    const std::chrono::milliseconds ran = Hand->GameProcessorTime();
    return ran < ranBefore || ran - ranBefore > bound;
}

// Returns false when the bound passes or the game stops running. In both cases the last frame
// read, if there is one, is saved for Report.
bool PlayThroughPlayer::WaitFor(const std::string& step, const Condition& shown, std::chrono::seconds bound) {
    Step = step;
    const auto end = std::chrono::steady_clock::now() + bound;
    const std::chrono::milliseconds ranBefore = Hand->GameProcessorTime();
    sFrame frame;
    while (Hand->GameRunning()) {
        // Decided before the look, so that the last look comes after the bound.
        const bool past = Past(end, ranBefore, bound);
        // `shown` is asked only about a frame that was read successfully.
        if (Reader.ReadWindow(WindowID, frame.pixels, frame.width, frame.height) && shown(frame)) return true;
        if (past) break;
        Hand->Pause(kPollInterval);
    }
    if (!frame.pixels.empty()) SaveScreenshot(frame);
    return false;
}

bool PlayThroughPlayer::ClickUntil(const std::string& step, sPoint at, const Condition& shown,
                                   std::chrono::seconds bound) {
    // The condition clicks at every look that does not show the goal, including the last look
    // after the bound; WaitFor's pause follows each click.
    return WaitFor(
        step,
        [&](const sFrame& frame) {
            if (shown(frame)) return true;
            Click(at);
            return false;
        },
        bound);
}

bool PlayThroughPlayer::ClickUntilTaken(const std::string& step, sPoint at, const sPicture& picture,
                                        const Condition& arrived, std::chrono::seconds bound) {
    // `taken` is built once, outside the lambda, so Lasting's count carries over from look to
    // look. A click happens only while the picture is visible, so there are no clicks while a
    // flash hides it.
    const Condition taken = Taken(picture, arrived), there = Showing(picture);
    return WaitFor(
        step,
        [&](const sFrame& frame) {
            if (taken(frame)) return true;
            if (there(frame)) Click(at);
            return false;
        },
        bound);
}

// Uses the same two-sided bound as WaitFor but reads no window and saves no screenshot; it is true
// as soon as the game stops running.
bool PlayThroughPlayer::WaitForTheEnd(const std::string& step, std::chrono::seconds bound) {
    Step = step;
    const auto end = std::chrono::steady_clock::now() + bound;
    const std::chrono::milliseconds ranBefore = Hand->GameProcessorTime();
    while (Hand->GameRunning()) {
        if (Past(end, ranBefore, bound)) return false;
        Hand->Pause(kPollInterval);
    }
    return true;
}

// The closure captures `this`, so it must not outlive the player.
PlayThroughPlayer::Condition PlayThroughPlayer::Showing(const sPicture& picture, sRect clip) {
    return [this, picture, clip](const sFrame& frame) { return Shows(frame, picture, clip); };
}

PlayThroughPlayer::Condition PlayThroughPlayer::All(std::vector<Condition> conditions) {
    // std::all_of stops at the first false, so later conditions, stateful ones included, are not
    // asked about that look; an empty list is true.
    return [conditions](const sFrame& frame) {
        return std::all_of(conditions.begin(), conditions.end(), [&](const Condition& shown) { return shown(frame); });
    };
}

PlayThroughPlayer::Condition PlayThroughPlayer::Lasting(Condition shown, int looks) {
    // The count lives in a shared_ptr, so copies of the Condition share one count. With 20 looks,
    // 19 trues followed by a false go back to 0.
    auto inARow = std::make_shared<int>(0);
    return [shown = std::move(shown), looks, inARow](const sFrame& frame) {
        *inARow = shown(frame) ? *inARow + 1 : 0;
        return *inARow >= looks;
    };
}

PlayThroughPlayer::Condition PlayThroughPlayer::Taken(const sPicture& picture, const Condition& arrived) {
    const Condition gone = NotShowing(picture);
    // `gone` comes first, so `arrived` is asked only once the picture has left, and both must hold
    // in the same look.
    return arrived ? All({gone, arrived}) : Lasting(gone);
}

PlayThroughPlayer::Condition PlayThroughPlayer::Finding(const sPicture& picture, sRect area,
                                                        std::vector<sPoint>* found) {
    // The search moves one layout unit at a time, down each column inside `area`. The first match
    // in a column records its centre, and the x step then jumps a picture's width to the right. So
    // at most one (the topmost) is found per column, and the results run left to right; pictures
    // at x = 400 and 700 that are 40 wide give centres at 420 and 720.
    return [this, picture, area, found](const sFrame& frame) {
        // The clip is the whole window, so only the window's edges cut a candidate.
        const sRect whole = {0, 0, DemoLayout::kWindowWidth, DemoLayout::kWindowHeight};
        found->clear();
        sPicture moved = picture;
        for (float x = area.x; x + picture.at.w <= area.x + area.w; ++x)
            for (float y = area.y; y + picture.at.h <= area.y + area.h; ++y) {
                moved.at.x = x, moved.at.y = y;
                if (!Shows(frame, moved, whole)) continue;
                found->push_back(moved.at.Centre());
                x += picture.at.w - 1;  // the next one lies beside it
                break;
            }
        return !found->empty();
    };
}

// Copies the whole frame at each look into `*look`, which must outlive the Condition.
PlayThroughPlayer::Condition PlayThroughPlayer::Noting(sFrame* look) {
    return [look](const sFrame& frame) {
        *look = frame;
        return true;
    };
}

// `*look` is read at every call, so a Noting can refresh it between looks.
PlayThroughPlayer::Condition PlayThroughPlayer::Like(const sFrame* look, sRect area) {
    return [look, area](const sFrame& frame) { return ChangedShare(frame, *look, area) <= kChangedShare; };
}

PlayThroughPlayer::Condition PlayThroughPlayer::Unlike(const sFrame* look, sRect area) {
    return [look, area](const sFrame& frame) { return ChangedShare(frame, *look, area) > kChangedShare; };
}

PlayThroughPlayer::Condition PlayThroughPlayer::Steady(sRect area) {
    // `before` starts empty, so the first look differs in size and counts as changed (false); each
    // later look is compared with the one before it.
    auto before = std::make_shared<sFrame>();
    return [before, area](const sFrame& frame) {
        const bool steady = ChangedShare(frame, *before, area) <= kChangedShare;
        *before = frame;
        return steady;
    };
}

// `area` is in layout coordinates, mapped through Placement and clamped to the frame. Frames of
// different sizes, or an area that clamps to nothing, count as wholly changed (1). For example, a
// 40 by 20 area with 60 changed pixels gives 60 / 800 = 0.075, which is more than kChangedShare.
float PlayThroughPlayer::ChangedShare(const sFrame& frame, const sFrame& look, sRect area) {
    if (frame.width != look.width || frame.height != look.height || frame.pixels.size() != look.pixels.size())
        return 1;
    const sPlacement placement = Placement(frame.width, frame.height);
    const sPoint from = placement.ToWindow({area.x, area.y});
    const sPoint to = placement.ToWindow({area.x + area.w, area.y + area.h});
    const int left = std::max(0, static_cast<int>(from.x)), top = std::max(0, static_cast<int>(from.y));
    const int right = std::min(frame.width, static_cast<int>(to.x));
    const int bottom = std::min(frame.height, static_cast<int>(to.y));
    if (right <= left || bottom <= top) return 1;
    int changed = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(frame.width) + static_cast<size_t>(x);
            if (!Near(frame.pixels[at], look.pixels[at], kRedrawTolerance)) ++changed;
        }
    return static_cast<float>(changed) / static_cast<float>((right - left) * (bottom - top));
}

PlayThroughPlayer::Condition PlayThroughPlayer::NotShowing(const sPicture& picture, sRect clip) {
    return [this, picture, clip](const sFrame& frame) { return !Shows(frame, picture, clip); };
}

// The next Shows of each picture reads and decodes its file again.
void PlayThroughPlayer::ForgetPictures() { Pictures.clear(); }

// The first use of a name makes its map slot, and whatever the decode leaves is kept there. Shows
// treats an image without pixels as not shown.
const KImage& PlayThroughPlayer::Picture(const std::string& file) {
    std::unique_ptr<KImage>& image = Pictures[file];
    if (!image) {
        image = std::make_unique<KImage>();
        const std::string bytes = testsupport::ReadFile((DataFolder / file).string());
        KImage::decodeNamedFromMemory(file.c_str(), bytes.data(), static_cast<int>(bytes.size()), image.get());
    }
    return *image;
}

// Clips the picture's rect to `clip` and to the window, then samples the centres of a 16 by 10
// grid of cells over what is left. Each sample is taken as an offset from the picture's middle,
// turned back by quarterTurns, and read from the image at sourceX/sourceY. Samples outside the
// image, see-through ones, or ones past the frame's edge are left out of the count.
bool PlayThroughPlayer::Shows(const sFrame& frame, const sPicture& picture, sRect clip) {
    const KImage& image = Picture(picture.file);
    const sRect area =
        Intersect(Intersect(picture.at, clip), {0, 0, DemoLayout::kWindowWidth, DemoLayout::kWindowHeight});
    if (!image.pixels || area.w < 1 || area.h < 1) return false;
    const sPlacement placement = Placement(frame.width, frame.height);
    // Past this many misses no share of the samples can still count as shown.
    const int allowedMisses = static_cast<int>((1.0f - kShownShare) * kSamplesAcross * kSamplesDown);
    const sPoint middle = picture.at.Centre();
    int considered = 0, matched = 0;
    for (int row = 0; row < kSamplesDown; ++row)
        for (int column = 0; column < kSamplesAcross; ++column) {
            const float x = area.x + area.w * (static_cast<float>(column) + 0.5f) / kSamplesAcross;
            const float y = area.y + area.h * (static_cast<float>(row) + 0.5f) / kSamplesDown;
            // Back from the window to the picture: turned the other way
            // about the middle.
            float dx = x - middle.x, dy = y - middle.y;
            // The turn count is brought into 0..3, so −1 acts as 3; each turn maps (dx, dy) to
            // (dy, −dx).
            for (int turn = 0; turn < ((picture.quarterTurns % 4) + 4) % 4; ++turn) {
                const float was = dx;
                dx = dy;
                dy = -was;
            }
            const int sourceX = static_cast<int>(picture.sourceX + picture.at.w / 2 + dx);
            const int sourceY = static_cast<int>(picture.sourceY + picture.at.h / 2 + dy);
            if (sourceX < 0 || sourceY < 0 || sourceX >= image.width || sourceY >= image.height) continue;
            const uint32_t rgba = image.pixels[static_cast<size_t>(sourceY) * static_cast<size_t>(image.width) +
                                               static_cast<size_t>(sourceX)];
            if ((rgba >> 24) < 250) continue;  // see-through: shows what lies behind
            // The image keeps red in its low byte; this reorders it to the frame's 0xRRGGBB, so
            // 0xFF2020C0 becomes 0xC02020.
            const uint32_t expected = ((rgba & 0xFF) << 16) | (rgba & 0xFF00) | ((rgba >> 16) & 0xFF);
            const sPoint onScreen = placement.ToWindow({x, y});
            const int frameX = static_cast<int>(onScreen.x), frameY = static_cast<int>(onScreen.y);
            if (frameX >= frame.width || frameY >= frame.height) continue;
            ++considered;
            if (Near(frame.pixels[static_cast<size_t>(frameY) * static_cast<size_t>(frame.width) +
                                  static_cast<size_t>(frameX)],
                     expected))
                ++matched;
            else if (considered - matched > allowedMisses)
                return false;
        }
    // With no sample considered (all see-through or off the frame) the picture does not count as
    // shown; with 150 considered it needs 120 matches.
    return considered > 0 && static_cast<float>(matched) >= kShownShare * static_cast<float>(considered);
}

// Turns the 0xRRGGBB pixels back into opaque image order, with red in the low byte, and writes
// them as a PNG under TEST_BINARY_DIR/playthrough. The file is named after Step, with every
// character that is not a letter or digit made '_', so "the game's window" becomes
// the_game_s_window.png. If allocation or encoding fails, Screenshot keeps its earlier path.
void PlayThroughPlayer::SaveScreenshot(const sFrame& frame) {
    KImage image;
    image.width = frame.width;
    image.height = frame.height;
    image.pixels = KImage::allocatePixels(frame.width, frame.height);
    if (!image.pixels) return;
    for (size_t i = 0; i < frame.pixels.size(); ++i) {
        const uint32_t rgb = frame.pixels[i];
        image.pixels[i] = 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    }
    uint8_t* bytes = nullptr;
    int32_t size = 0;
    if (!KImage::encodeToMemory(K_IMAGE_FORMAT_PNG, &bytes, &size, &image)) return;
    std::string name = Step;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    Screenshot = std::string(TEST_BINARY_DIR) + "/playthrough/" + name + ".png";
    testsupport::WriteFile(Screenshot, std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size)));
    // The encoded buffer belongs to the caller and is released with delete[].
    delete[] bytes;
}

// Reads the whole log again at each call; a trailing '\r' is dropped so that CRLF lines compare
// like LF ones.
std::vector<std::string> PlayThroughPlayer::LogLines() const {
    std::vector<std::string> lines;
    std::istringstream text(testsupport::ReadFile(Log.string()));
    for (std::string line; std::getline(text, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string PlayThroughPlayer::Report() const {
    std::string report =
        "step: " + Step + "\nlast screenshot: " + (Screenshot.empty() ? "none" : Screenshot) + "\ngame.log's tail:\n";
    const std::vector<std::string> lines = LogLines();
    // Starts at the last kLogTailLines lines: with 100 lines it starts at index 70, and with fewer
    // than 30 it lists them all.
    for (size_t i = lines.size() > kLogTailLines ? lines.size() - kLogTailLines : 0; i < lines.size(); ++i)
        report += "  " + lines[i] + "\n";
    if (!ProgramErrors.empty()) report += "the program's errors:\n" + ProgramErrors;
    return report;
}

}  // namespace playthrough

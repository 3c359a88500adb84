/*
 * Drives a mini-game's skip button and the disc swap of mini-game 111. Start records the world id
 * and the number parsed from it. Tick, while a game is played, makes a manual countdown on the
 * logic's tick timer, steps it by a difficulty-dependent count and publishes SkipPercent; it then
 * advances an active swap. A skip reaches the script only once the countdown is finished, and it
 * clears the world id.
 */
#include "game/play/minigame/OMinigameManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/core/OGameSaver.h"
#include "engine/core/OTickTimer.h"
#include "engine/core/StringTools.h"
#include "engine/main/Logger/ILogger.h"
#include "game/entity/OEntity.h"
#include "game/main/OProfile.h"
#include "game/play/OGameManager.h"
#include "game/script/OScriptSystem.h"
#include "game/script/ScriptEventNames.h"
#include "game/world/ILogic.h"
#include "game/world/IWorld.h"

namespace {

// The skip is ready after 720 s of the slowest pace.
constexpr int32_t kSkipSeconds = 720;
// Games whose MinigameNumberOf result equals this get the disc swap in Tick.
constexpr int32_t kDiscSwapNumber = 111;
constexpr double kSwapStep = 3.3333333333333335;  // percent per tick: 30 ticks
constexpr char kBadSkipTimer[] = "Corrupt save: skip timer";

// The disc by its script id in the active world; fatal when it is not there.
OEntity* FindDisc(ILogic* logic, const std::string& name) {
    IWorld* world = logic->GetActiveWorld();
    OEntity* disc = world ? world->GetEntity(name.c_str()) : nullptr;
    if (!disc) O_PANIC("OMinigameManager - disc not in the active world: '%s'", name.c_str());
    return disc;
}

}  // namespace

OMinigameManager::~OMinigameManager() { DeleteSkipTimer(); }

void OMinigameManager::DeleteSkipTimer() {
    if (SkipTimer.IsValid()) Logic->GetTickTimer()->DeleteTimer(SkipTimer);
}

int32_t OMinigameManager::MinigameNumberOf(const std::string& worldID) {
    const size_t underscore = worldID.find('_');
    // Only a missing "_" gives -1; "mg_1" has no leading digits and gives 0.
    if (underscore == std::string::npos) return -1;
    size_t at = 0;
    while (at < underscore && std::isspace(static_cast<unsigned char>(worldID[at]))) ++at;
    bool negative = false;
    if (at < underscore && (worldID[at] == '+' || worldID[at] == '-')) negative = worldID[at++] == '-';
    // Held within the int32 range however many digits come.
    int64_t value = 0;
    // The value is capped at 2^31, so "-2147483648_x" yields INT32_MIN, while longer digit runs
    // clamp to INT32_MAX or INT32_MIN; "111_mg" gives 111.
    for (; at < underscore && std::isdigit(static_cast<unsigned char>(worldID[at])); ++at)
        value = std::min<int64_t>(value * 10 + (worldID[at] - '0'), int64_t{std::numeric_limits<int32_t>::max()} + 1);
    if (negative) value = -value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

void OMinigameManager::Start(const char* worldID) {
    MinigameWorldID = worldID;
    MinigameNumber = MinigameNumberOf(MinigameWorldID);
}

int32_t OMinigameManager::SkipSteps() {
    // Difficulty 2 takes one step per tick, 1 takes three and any other six. At 60 fps the
    // 43200-tick countdown therefore lasts 720, 240 or 120 s.
    switch (OProfile::G()->GetProgressData()->Difficulty) {
        case 1: return 3;
        case 2: return 1;
        default: return 6;
    }
}

void OMinigameManager::Tick(int32_t tickFps) {
    if (!MinigameWorldID.empty()) {
        OTickTimer* timers = Logic->GetTickTimer();
        if (SkipTimer.IsNotValid()) {
            // The first tick of a game only creates the timer, and stepping starts on the tick
            // after. The timer is manual so that only these steps advance it.
            SkipTimer = timers->AddTimer(0, tickFps * kSkipSeconds);
            timers->SetTimerManualTick(SkipTimer);
        } else {
            for (int32_t steps = SkipSteps(); steps > 0; --steps) timers->Tick(SkipTimer);
        }
        SkipPercent = static_cast<float>(timers->GetTimerValue(SkipTimer)) * 100.0f /
                      static_cast<float>(timers->GetTimerEndValue(SkipTimer));
    }
    // The swap runs whether or not a game is played: Skip clears only the world id, so a swap
    // started in game 111 still finishes.
    if (MinigameNumber == kDiscSwapNumber) ReplaceDiscs.Tick(Logic);
}

void OMinigameManager::Skip() {
    OScriptSystem::G()->CallEventFunction(
        String_Format(script_event::kOnMinigameSkipped, MinigameWorldID.c_str()).c_str());
    MinigameWorldID.clear();
}

void OMinigameManager::OnSkipButtonPressed() {
    if (MinigameWorldID.empty()) return;
    // Before a game's first Tick there is no timer, so a press then only queues the message.
    if (SkipTimer.IsValid() && Logic->GetTickTimer()->IsTimerFinished(SkipTimer)) {
        // The timer is deleted before Skip, so the next game's first Tick makes a fresh countdown.
        DeleteSkipTimer();
        Skip();
        return;
    }
    OMessageResources::sMessage message;
    message.MainMessage = "message_skip_button_pressed";
    OGameManager::G()->MessageQueue.Messages.push_back(message);
}

void OMinigameManager::SkipNow() {
    if (MinigameWorldID.empty()) return;
    DeleteSkipTimer();
    Skip();
}

void OMinigameManager::MakeSkipReady() {
    DeleteSkipTimer();
    OTickTimer* timers = Logic->GetTickTimer();
    // Any countdown is replaced by a manual timer, like the one Tick makes, which Tick then steps
    // as usual.
    SkipTimer = timers->AddTimer(1, 1);
    timers->SetTimerManualTick(SkipTimer);
}

void OMinigameManager::OnHelpButtonPressed() {
    OScriptSystem::G()->CallEventFunction(
        String_Format(script_event::kOnMinigameHelpButtonPressed, MinigameWorldID.c_str()).c_str());
}

// Only deletes the timer; Tick makes the new countdown while a game is played.
void OMinigameManager::RestartSkipTimer() { DeleteSkipTimer(); }

void OMinigameManager::sReplaceDiscs::Tick(ILogic* logic) {
    if (!Active) return;
    OEntity* disc1 = FindDisc(logic, Disc1Name);
    OEntity* disc2 = FindDisc(logic, Disc2Name);
    // Start angles are read once, on the first active tick: kAngleNotRead lies above the 9000
    // threshold.
    if (StartAngle1 > 9000.0f) StartAngle1 = disc1->GetAngle();
    if (StartAngle2 > 9000.0f) StartAngle2 = disc2->GetAngle();
    const float a1 = StartAngle1 * 0.017453292f;
    const float a2 = StartAngle2 * 0.017453292f;
    // u is the signed difference wrapped into -pi..pi and gives only the direction; dist is the
    // shorter arc. With starts 350 and 10, u is -20 degrees, dist is 20 and d is -20, so at 100
    // percent disc1 ends at 370 and disc2 at -10, each at the other's start.
    float u = a1 - a2;
    if (u > 3.1415927f)
        u -= 6.2831855f;
    else if (u < -3.1415927f)
        u += 6.2831855f;
    const float sign = u > 0.0f ? 1.0f : -1.0f;
    float dist = std::fabs(a1 - a2);
    if (dist > 3.1415927f) dist = 6.2831855f - dist;
    const float d = dist * sign * 57.29578f;
    // Progress grows by kSwapStep up to 100, and each disc sits at its start plus that fraction of
    // d.
    Progress = static_cast<float>(std::min(Progress + kSwapStep, 100.0));
    disc1->SetAngle(StartAngle1 - d * 0.01f * Progress);
    disc2->SetAngle(StartAngle2 + d * 0.01f * Progress);
    // At 100 the struct returns to its defaults, which clears Active, the names and the read
    // angles for the next swap.
    if (Progress < 100.0f) return;
    *this = sReplaceDiscs{};
}

void OMinigameManager::sReplaceDiscs::SaveGamePlay(OGameSaver& saver) const {
    // LoadGamePlay must read these fields in exactly this order after its marker.
    saver.WriteMarker();
    saver.Write(Active);
    saver.Write(Progress);
    saver.Write(Disc1Name);
    saver.Write(Disc2Name);
    saver.Write(StartAngle1);
    saver.Write(StartAngle2);
}

void OMinigameManager::sReplaceDiscs::LoadGamePlay(OGameSaver& saver) {
    saver.ReadMarker();
    saver.Read(Active);
    saver.Read(Progress);
    saver.Read(Disc1Name);
    saver.Read(Disc2Name);
    saver.Read(StartAngle1);
    saver.Read(StartAngle2);
}

void OMinigameManager::SaveGamePlay(OGameSaver& saver) const {
    saver.WriteMarker();
    saver.Write(SkipPercent);
    saver.Write(SkipTimer);
    saver.Write(MinigameWorldID);
    saver.Write(OIdx(MinigameNumber));
    ReplaceDiscs.SaveGamePlay(saver);
}

void OMinigameManager::LoadGamePlay(OGameSaver& saver) {
    saver.ReadMarker();
    saver.Read(SkipPercent);
    saver.Read(SkipTimer);
    saver.Read(MinigameWorldID);
    OIdx number;
    saver.Read(number);
    MinigameNumber = number;
    ReplaceDiscs.LoadGamePlay(saver);
}

void OMinigameManager::ValidateLoaded() const {
    if (SkipTimer.IsNotValid()) return;
    const OTickTimer* timers = Logic->GetTickTimer();
    // Only a manual timer may be stepped by hand.
    if (!timers->HasTimer(SkipTimer) || !timers->IsTimerManualTick(SkipTimer)) throw kBadSkipTimer;
}

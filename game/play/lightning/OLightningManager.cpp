/*
 * Create fills WorldKinds from the XML file. Tick, once per game tick, plays a due thunder and
 * then keeps one randomly spread wait until the next flash. Each flash, whether from Tick or from
 * a script's DoLightning, gives the entities a lightning look and arms a thunder timer whose
 * length picks the outdoor or indoor sound. Both timers belong to the logic's tick timer; only
 * their handles are kept here, saved and checked after load.
 */
#include "game/play/lightning/OLightningManager.h"

#include <cstring>
#include <limits>

#include "engine/core/OGameSaver.h"
#include "engine/core/OTickTimer.h"
#include "engine/core/Random.h"
#include "engine/core/StringTools.h"
#include "engine/core/xmldata/OXmlData.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "game/main/OSoundManager.h"
#include "game/play/OGameManager.h"
#include "game/world/ILogic.h"
#include "game/world/IWorld.h"

namespace {

// A thunder heard later than this after its flash sounds as from indoors.
constexpr int32_t kOutdoorThunderTicks = 60;
constexpr char kBadLightningTimer[] = "Corrupt save: lightning timer";
constexpr char kBadThunderTimer[] = "Corrupt save: thunder timer";

// Unknown or empty text maps to KIND_NONE, which DoLightning treats as a world without weather.
int32_t KindOfText(const char* text) {
    if (std::strcmp(text, "indoor") == 0) return OLightningManager::KIND_INDOOR;
    if (std::strcmp(text, "outdoor") == 0) return OLightningManager::KIND_OUTDOOR;
    return OLightningManager::KIND_NONE;
}

// The integer part, held within the timer's range: a script may ask for
// any frequency.
int32_t WholeTicks(float ticks) {
    // Clamping before the cast keeps a huge product of fps and seconds from overflowing the int32
    // conversion.
    constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
    if (ticks >= kLimit) return std::numeric_limits<int32_t>::max();
    if (ticks <= -kLimit) return -std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(ticks);
}

}  // namespace

OLightningManager::~OLightningManager() {
    DeleteTimer(LightningTimer);
    DeleteTimer(ThunderTimer);
}

void OLightningManager::DeleteTimer(OIdx& timer) {
    if (timer.IsValid()) Logic->GetTickTimer()->DeleteTimer(timer);
}

void OLightningManager::Create(ILogic* logic) {
    Logic = logic;
    OXmlData* xmlData = OXmlDataCache::G()->Load(kFileName, true, "worlds", true);
    O_ASSERT_DATA(xmlData, kFileName, "");
    // WorldKinds is cleared first so that a second Create keeps only the new file's worlds; a
    // repeated id keeps its last entry.
    WorldKinds.clear();
    const bool reportErrors = xmlData->GetReportErrors();
    // An empty file is no fault: no world has weather.
    xmlData->SetReportErrors(false);
    OXmlDataElement element = xmlData->CaptureFirstElement();
    xmlData->SetReportErrors(reportErrors);
    for (; element.GetElement(); element = element.GetNextSiblingElement())
        WorldKinds[element.GetString("id", "")] = KindOfText(element.GetString("lightning", ""));
    xmlData->Release();
    OXmlDataCache::G()->Release(xmlData);
}

int32_t OLightningManager::GetWorldKind(const std::string& worldID) const {
    auto found = WorldKinds.find(worldID);
    return found == WorldKinds.end() ? KIND_NONE : found->second;
}

void OLightningManager::Tick(int32_t tickFps) {
    TickThunder();
    OTickTimer* timers = Logic->GetTickTimer();
    if (LightningTimer.IsNotValid()) {
        // The next wait starts only once the thunder has played.
        if (ThunderTimer.IsValid()) return;
        // The wait is spread around FrequencyInSec by spread percent. For example, FrequencyInSec
        // 40 and spread -30 give 40 + 40 * 0.01 * -30 = 28 s, which is 1680 ticks at 60 fps.
        const int32_t spread = Random::Next() % 61 - 30;
        const float frequency = static_cast<float>(FrequencyInSec);
        const float seconds = frequency + frequency * 0.01f * static_cast<float>(spread);
        LightningTimer = timers->AddTimer(0, WholeTicks(static_cast<float>(tickFps) * seconds));
    }
    if (!timers->IsTimerFinished(LightningTimer)) return;
    // The timer is deleted before the flash, so a later Tick starts a new wait only once this
    // flash's thunder has played.
    timers->DeleteTimer(LightningTimer);
    const std::string look = String_Format("common_lightning_v%02u", static_cast<unsigned>(Random::Next() % 3 + 1));
    DoLightning(look.c_str(), false);
}

void OLightningManager::DoLightning(const char* effectID, bool thunderNow) {
    const int32_t kind = GetWorldKind(Logic->GetActiveWorldID());
    // A world that is not listed, or is listed without a known kind, gets no flash and no thunder.
    if (kind != KIND_INDOOR && kind != KIND_OUTDOOR) return;
    for (IWorld* world : {Logic->GetActiveWorld(), Logic->GetActiveNook()})
        if (world) world->SetLightningToAllEntities(effectID);
    OTickTimer* timers = Logic->GetTickTimer();
    if (thunderNow) {
        DeleteTimer(ThunderTimer);
        // A timer of length 0, which the TickThunder call below plays and deletes in the same
        // call.
        ThunderTimer = timers->AddTimer(0, 0);
        TickThunder();
    }
    // Unless a thunder is already due, a new one waits the random remainder plus 6 ticks. A
    // remainder of 54 gives 60 ticks, still outdoor; 61 or more picks the indoor sound.
    if (ThunderTimer.IsNotValid()) ThunderTimer = timers->AddTimer(0, WholeTicks(Random::Next() % 114 + 6.0f));
}

void OLightningManager::TickThunder() {
    OTickTimer* timers = Logic->GetTickTimer();
    if (ThunderTimer.IsNotValid() || !timers->IsTimerFinished(ThunderTimer)) return;
    // The world of now: the player may have left the one of the flash.
    bool outdoor = GetWorldKind(Logic->GetActiveWorldID()) == KIND_OUTDOOR;
    // The wait's full length decides, not the time left: an end value over kOutdoorThunderTicks
    // gives the indoor sound even in an outdoor world.
    if (timers->GetTimerEndValue(ThunderTimer) > kOutdoorThunderTicks) outdoor = false;
    if (OGameManager::Exists() && OGameManager::G()->GameMode == OGameManager::GAME_MODE_MONOLOGUE) outdoor = false;
    const std::string sound =
        outdoor ? String_Format("thunder_outdoor_%02u", static_cast<unsigned>(Random::Next() % 3 + 1))
                : String_Format("thunder_indoor_%02u", static_cast<unsigned>(Random::Next() % 2 + 1));
    // Without a sound manager the thunder is silent, but the timer is still deleted so it never
    // plays late.
    if (OSoundManager::Exists()) OSoundManager::G()->PlaySfx(sound.c_str(), false);
    timers->DeleteTimer(ThunderTimer);
}

void OLightningManager::SetFrequencyInSec(int32_t seconds) {
    FrequencyInSec = seconds;
    // Both waits restart on the next Tick with the new frequency; a thunder that was due is
    // dropped unplayed.
    DeleteTimer(LightningTimer);
    DeleteTimer(ThunderTimer);
}

void OLightningManager::SaveGamePlay(OGameSaver& saver) const {
    saver.Write(FrequencyInSec);
    saver.Write(LightningTimer);
    saver.Write(ThunderTimer);
}

void OLightningManager::LoadGamePlay(OGameSaver& saver) {
    saver.Read(FrequencyInSec);
    saver.Read(LightningTimer);
    saver.Read(ThunderTimer);
}

void OLightningManager::ValidateLoaded() const {
    // The handles are looked up in the tick timer, so this needs that timer's own state already
    // loaded.
    const OTickTimer* timers = Logic->GetTickTimer();
    if (LightningTimer.IsValid() && !timers->HasTimer(LightningTimer)) throw kBadLightningTimer;
    if (ThunderTimer.IsValid() && !timers->HasTimer(ThunderTimer)) throw kBadThunderTimer;
}

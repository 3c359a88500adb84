#include "game/cutscene/OCutsceneModule.h"

#include "engine/core/StringTools.h"
#include "game/gui/GameEvent.h"
#include "game/gui/OGameWindow.h"
#include "game/gui/OWindowManager.h"
#include "game/main/OProfile.h"
#include "game/script/ScriptEventNames.h"

namespace {
constexpr char kCutsceneIDFormat[] = "cutscene_%02u";
}  // namespace

OCutsceneModule::~OCutsceneModule() {
    OScriptSystemCutscene::Delete();
    OScriptSystemCutscene::SetModule(nullptr);
}

bool OCutsceneModule::Create() {
    OModule::Create();
    UsePreciseClock = true;
    OScriptSystemCutscene::SetModule(this);
    OScriptSystemCutscene::New()->Create();
    PostGameEvent(OWindowManager::G()->GetPrimaryGameWindow(), GAME_EVENT_CUTSCENE_FINISHED);
    return true;
}

void OCutsceneModule::Tick(uint64_t tick, int32_t tickFps) {
    OScriptSystemCutscene* scripts = OScriptSystemCutscene::G();
    scripts->GetScriptTimer().RefreshScriptTimers();
    if (tick % static_cast<uint64_t>(tickFps) == 0) scripts->CallEventFunction(script_event::kOnEverySecond);
}

std::string OCutsceneModule::GetMapID() const { return OProfile::G()->GetProgressData()->GetSelectedMapID(); }

std::string OCutsceneModule::GetCutsceneID() const {
    const auto number = static_cast<unsigned>(OProfile::G()->GetProgressData()->CutsceneNumber);
    return String_Format(kCutsceneIDFormat, number);
}

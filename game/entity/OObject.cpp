/*
 * Behaviour of a general scene object, driven by its state. A press, allowed only once game play
 * exists and PressAllowed agrees, does one of several things. It starts a drag, picks the object
 * up into the inventory, ability, book or spirit bar, or starts a rotation. Otherwise it queues an
 * actuation text and raises the click event. A release over an actuation object reports what was
 * used on it: a dragged object, the inventory's held item, or an item held from the spirit or
 * reverse bar. Each tick runs the fade-out timer, the model and a glint countdown that spawns star
 * effects inside the effect mask. Visibility and transformation changes keep the drag look parts
 * off, and a drag saved mid-way is cancelled after load.
 */
#include "game/entity/OObject.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

#include "engine/_include/IModel.h"
#include "engine/core/OGameSaver.h"
#include "engine/core/OTickTimer.h"
#include "engine/core/Random.h"
#include "engine/core/StringTools.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/main/Logger/ILogger.h"
#include "game/entity/OProtoCatalog.h"
#include "game/main/OGame.h"
#include "game/main/OProfile.h"
#include "game/play/OGameManager.h"
#include "game/play/hog/OHOGManager.h"
#include "game/play/items/OInventory.h"
#include "game/play/hog/ActiveHOBars.h"
#include "game/play/hog/OReverseHOManager.h"
#include "game/play/hog/OSpiritHOManager.h"
#include "game/play/OVariables.h"
#include "game/play/ability/OAbility.h"
#include "game/play/book/OBookManager.h"
#include "game/play/book/OBookManagerCE.h"
#include "game/script/ScriptEventNames.h"
#include "game/world/ILogic.h"
#include "game/world/IWorld.h"
#include "game/world/OWorld.h"

namespace {
// Where the close-up view and the back arrow sit on the screen.
const OVector2 kNookScreenOffset(427.0f, 120.0f);
const OVector2 kBackArrowPos(683.0f, 769.0f);
// The difficulty on which actuation texts give way to the black bar.
constexpr int32_t kHardestDifficulty = 2;

// An inclusive range over state values, so each state group must sit contiguously in the enum.
bool InRange(int32_t state, int32_t first, int32_t last) { return state >= first && state <= last; }

// Actuation covers every state from ABILITY to QUESTION_WITHOUT_GLINT in enum order.
bool IsActuation(int32_t state) { return InRange(state, ENTITY_STATE_ABILITY, ENTITY_STATE_QUESTION_WITHOUT_GLINT); }

// The arrow states run from UP to RIGHT in enum order.
bool IsArrow(int32_t state) { return InRange(state, ENTITY_STATE_UP, ENTITY_STATE_RIGHT); }


int32_t Difficulty() { return OProfile::G()->GetProgressData()->Difficulty; }

// Presses and releases count only once game play has been built.
bool GamePlayCreated() { return OGameManager::Exists() && OGameManager::G()->Created; }

// The record has no line of its own for a drag: any origin but (0, 0) is
// one, as saves have always written it. A drag from (0, 0) writes its x as
// -0, so the record keeps its lines and existing saves stay readable.
OVector2 SavedRelocateOrigin(OVector2 origin, bool relocating) {
    // Example: a drag from (0, 0) is saved as (-0, 0), a drag from (5, 0) is saved unchanged, and
    // (0, 0) with no drag stays (0, 0).
    if (relocating && origin == OVector2()) origin.x = -0.0f;
    return origin;
}

// Whether the origin read names a drag; a -0 goes back to 0.
bool LoadedRelocateOrigin(OVector2& origin) {
    // -0 compares equal to 0, so only signbit can tell a drag from (0, 0) apart from no drag.
    const bool relocating = origin != OVector2() || std::signbit(origin.x);
    // Assigning 0 where x == 0 turns a -0 back into +0, because -0 == 0 is true.
    if (origin.x == 0.0f) origin.x = 0.0f;
    return relocating;
}
}  // namespace

OObject::~OObject() {
    // The timer is deleted only when a world is set, since the tick timer is reached through it.
    if (FadeOutTimer.IsValid() && World) GetTickTimer()->DeleteTimer(FadeOutTimer);
}

void OObject::Init(const sDesc& desc, IWorld* world) {
    InitWithModel(desc, world, static_cast<OObjectProto*>(desc.Proto)->ModelCollectionID,
                  static_cast<OObjectProto*>(desc.Proto)->Layer);
    Tick(GetTickCount(), GAME_TICK_FPS);
}

void OObject::Tick(uint64_t tick, int32_t tickFps) {
    O_ASSERT(GAME_TICK_FPS == tickFps);
    if (!BeginTick(tick)) return;
    // The fade-out check runs before the Hidden test, so a fade that ends this tick already skips
    // the model and glints.
    EndFinishedFadeOut(FadeOutTimer);
    if (Hidden) return;
    Model->Tick(tick, tickFps);
    TickGlints();
}

// Each pair holds a drag look part and the plain part it stands in for.
std::array<std::pair<OIdx, OIdx>, 4> OObject::LookPairs() const {
    const OObjectProto::sMapIndices& m = GetProto()->MapIndices;
    return {{{m.RelocateBaseMapIdx, m.BaseMapIdx},
             {m.RelocateLightMapIdx, m.LightMapIdx},
             {m.RelocateLight2MapIdx, m.Light2MapIdx},
             {m.RelocateLightningMapIdx, m.LightningMapIdx}}};
}

std::vector<OIdx> OObject::DistinctRelocateElements() const {
    std::vector<OIdx> elements;
    for (const auto& [look, plain] : LookPairs())
        if (look.IsValid() && look != plain) elements.push_back(look);
    return elements;
}

void OObject::SetVisible(bool visible, bool fade, bool updateHidden) {
    SetVisibleFading(visible, fade, updateHidden, FadeOutTimer, DistinctRelocateElements());
}

bool OObject::IsMouseOver(OVector2 worldPos) {
    if (State == ENTITY_STATE_NOT_CLICKABLE) return false;
    O_ASSERT(Model);
    O_ASSERT(GetProto()->MapIndices.SelectionMapIdx.IsValid());
    return Model->IsPosInside(GetProto()->MapIndices.SelectionMapIdx, worldPos);
}

void OObject::MarkSelectionMap() { MarkSelectionCells(SelectionMarked, GetProto()->MapIndices.SelectionMapIdx); }

void OObject::UnMarkSelectionMap() { UnMarkSelectionCells(SelectionMarked, GetProto()->MapIndices.SelectionMapIdx); }

OVector2 OObject::GetPos() {
    const OObjectProto::sMapIndices& m = GetProto()->MapIndices;
    return GetAnchorPos(m.HintNodeIdx, m.BaseMapIdx, m.SelectionMapIdx);
}

// True only with no drag or rotation running and nothing held from the inventory or a scene's item
// bar.
bool OObject::HandsAreFree() {
    OGameManager* game = OGameManager::G();
    return game->RelocatedEntityID.Index.IsNotValid() && game->RotatedEntityID.Index.IsNotValid() &&
           !OInventory::G()->HoldsItem() && !HOBarHoldsItem();
}

bool OObject::PressAllowed() const {
    switch (State) {
        // A spirit pickup ignores an inventory item, but it needs the spirit bar to exist and to
        // hold nothing.
        case ENTITY_STATE_PICKUP_TO_SPIRIT_HO: {
            // An item held from the inventory does not stop it; one on its own bar does.
            const OGameManager* game = OGameManager::G();
            const auto* bar = OSpiritHOManager::G()->GetInventoryData();
            return game->RelocatedEntityID.Index.IsNotValid() && game->RotatedEntityID.Index.IsNotValid() && bar &&
                   !bar->HoldsItem();
        }
        case ENTITY_STATE_PICKUP_TO_CURSOR:
        case ENTITY_STATE_PICKUP_TO_INVENTORY:
        case ENTITY_STATE_PICKUP_TO_ABILITY:
        case ENTITY_STATE_PICKUP_TO_BOOK:
        case ENTITY_STATE_ROTATE_WITH_CURSOR:
            return HandsAreFree();
        default:
            // Non-actuation states, such as the arrows, can be pressed at any time. Actuation
            // states need free hands.
            return !IsActuation(State) || HandsAreFree();
    }
}

void OObject::OnMouseDown(OVector2 worldPos) {
    if (!GamePlayCreated() || State == ENTITY_STATE_NOT_CLICKABLE || !PressAllowed()) return;
    // Set for every allowed press before the dispatch, including presses that only queue a
    // message.
    AlreadyClicked = true;
    switch (State) {
        case ENTITY_STATE_PICKUP_TO_CURSOR:
            StartDrag(worldPos);
            return;
        case ENTITY_STATE_PICKUP_TO_INVENTORY:
        case ENTITY_STATE_PICKUP_TO_ABILITY:
        case ENTITY_STATE_PICKUP_TO_BOOK:
        case ENTITY_STATE_PICKUP_TO_SPIRIT_HO:
            PickUp(worldPos);
            return;
        case ENTITY_STATE_ROTATE_WITH_CURSOR:
            StartRotation();
            return;
        default:
            if (IsActuation(State)) QueueActuationMessage();
            // A first click on a question drops its glint state before the event, so the event
            // carries the new state name.
            if (State == ENTITY_STATE_QUESTION) State = ENTITY_STATE_QUESTION_WITHOUT_GLINT;
            RaiseScriptEvent(script_event::kOnObjectClicked, GetStateName(State), ScriptID);
            return;
    }
}

void OObject::StartDrag(OVector2 worldPos) {
    OGameManager* game = OGameManager::G();
    game->RelocatedEntityID = EntityID;
    StartRelocate();
    game->RelocateStartPos = worldPos;
    // The object stops being clickable while it is dragged, so it cannot be pressed again
    // mid-drag.
    State = ENTITY_STATE_NOT_CLICKABLE;
}

void OObject::QueueActuationMessage() {
    // The text ID is "actuation_" followed by the ScriptID; a ScriptID of door gives
    // "actuation_door".
    const std::string textID = String_Format("actuation_%s", ScriptID.c_str());
    if (std::strstr(OMessageResources::G()->GetMessageText(textID.c_str()), "***")) return;
    const bool question = State == ENTITY_STATE_QUESTION || State == ENTITY_STATE_QUESTION_WITHOUT_GLINT;
    OMessageResources::sMessage message;
    // On the hardest difficulty, non-question actuations show the black-bar text instead.
    // Questions always show their own text.
    message.MainMessage = Difficulty() >= kHardestDifficulty && !question ? "actuation_black_bar_texts_disabled" : textID;
    OGameManager::G()->MessageQueue.Messages.push_back(std::move(message));
}

void OObject::ReportLastItem() {
    // Reports the end of an item scene when its list or bar has nothing left. In other game modes
    // it does nothing.
    switch (OGameManager::G()->GameMode) {
        case OGameManager::GAME_MODE_HOG:
            if (OHOGManager::G()->GetNumRemainingItemNames() == 0) OHOGManager::G()->OnLastItemPickedUp();
            return;
        case OGameManager::GAME_MODE_SPIRIT_HO: {
            const auto* bar = OSpiritHOManager::G()->GetInventoryData();
            if (bar && bar->GetNumRemainingItems() == 0) OSpiritHOManager::G()->OnLastItemPickedUp();
            return;
        }
        case OGameManager::GAME_MODE_REVERSE_HO: {
            const auto* bar = OReverseHOManager::G()->GetInventoryData();
            // The reverse bar is checked through its Items list directly rather than a remaining
            // count.
            if (bar && bar->Items.empty()) OReverseHOManager::G()->OnLastItemPickedUp();
            return;
        }
        default:
            return;
    }
}

// The item bars take points of the screen: the flight starts where the
// object's view shows the click, in the close-up as in the location.
void OObject::PickUp(OVector2 worldPos) {
    const OVector2 from = OGameManager::G()->GetScreenPos(World, worldPos);
    const char* event = nullptr;
    switch (State) {
        case ENTITY_STATE_PICKUP_TO_INVENTORY:
            // Reported before the item reaches the inventory.
            ReportLastItem();
            OInventory::G()->AddItem(ScriptID, from);
            event = script_event::kOnItemPickedUpToInventory;
            break;
        case ENTITY_STATE_PICKUP_TO_ABILITY:
            OAbility::G()->AddItem(ScriptID, from);
            event = script_event::kOnItemPickedUpToAbility;
            break;
        case ENTITY_STATE_PICKUP_TO_BOOK:
            if (OGame::G()->ExtraChapter)
                OBookManagerCE::G()->AddItem(ScriptID, from);
            else
                OBookManager::G()->AddItem(ScriptID, from);
            event = script_event::kOnItemPickedUpToBook;
            break;
        default:
            // The only other state OnMouseDown sends here is PICKUP_TO_SPIRIT_HO, whose bar
            // PressAllowed has already found.
            OSpiritHOManager::G()->GetInventoryData()->AddItem(ScriptID, from);
            event = script_event::kOnItemPickedUpToSpiritHOInventory;
            break;
    }
    State = ENTITY_STATE_NOT_CLICKABLE;
    // The object is hidden without a fade and then marked for delayed deletion. The event comes
    // last, with empty strings.
    SetVisible(false, false, true);
    DelayedDelete();
    RaiseScriptEvent(event, "", "");
}

void OObject::OnMouseUp(OVector2 worldPos) {
    // Only actuation objects react to a release.
    if (!GamePlayCreated() || !IsActuation(State)) return;
    OGameManager* game = OGameManager::G();
    const std::string stateName = GetStateName(State);
    // A drag takes precedence over any held item.
    if (game->RelocatedEntityID.Index.IsValid()) {
        OEntity* dragged = World->GetEntityByID(game->RelocatedEntityID.Class, game->RelocatedEntityID.Index);
        // A drag in one view released over an object of the other finds
        // nothing here, or another world's object at the same index that
        // is not held; the view still ends the drag.
        if (!dragged || !dragged->IsRelocating()) {
            auto* world = dynamic_cast<OWorld*>(World);
            O_WARNING("Dragged object %d not found in world %s", static_cast<int32_t>(game->RelocatedEntityID.Index),
                      world ? world->Id.c_str() : "");
            return;
        }
        RaiseScriptEvent(script_event::kOnObjectUsedOn, stateName, dragged->ScriptID);
        return;
    }
    // The held item flies back from the point of use; the script decides
    // whether the use takes it.
    const OVector2 from = game->GetScreenPos(World, worldPos);
    if (OInventory* inventory = OInventory::G(); inventory->HoldsItem()) {
        // The name is read before the item goes back, and the event then reports it.
        const std::string item = inventory->GetMouseItemName();
        inventory->ReturnMouseItem(from);
        RaiseScriptEvent(script_event::kOnInventoryItemUsedOn, stateName, item);
        return;
    }
    // The spirit bar is checked before the reverse bar, and only the first one holding an item is
    // reported.
    const struct {
        OItemBar* bar;
        const char* event;
    } bars[] = {{OSpiritHOManager::G()->GetInventoryData(), script_event::kOnSpiritHOInventoryItemUsedOn},
                {OReverseHOManager::G()->GetInventoryData(), script_event::kOnReverseHOInventoryItemUsedOn}};
    for (const auto& [bar, event] : bars) {
        if (!bar || !bar->HoldsItem()) continue;
        const std::string item = bar->GetMouseItemName();
        bar->ReturnMouseItem(from);
        RaiseScriptEvent(event, stateName, item);
        return;
    }
}

void OObject::TickGlints() {
    // Stars belong to game play; a world without it has none.
    if (!Visible || !OGameManager::Exists()) return;
    switch (OGameManager::G()->GameMode) {
        case OGameManager::GAME_MODE_HOG:
            // In a hidden-object scene the glints stop once every item is found. Spirit and
            // reverse scenes have no glints at all.
            if (OHOGManager::G()->GetNumRemainingItemNames() == 0) return;
            break;
        case OGameManager::GAME_MODE_REVERSE_HO:
        case OGameManager::GAME_MODE_SPIRIT_HO:
            return;
        default:
            break;
    }
    // Zero means no countdown is running, so a new delay is drawn. A delay of zero means this
    // state gets no glint.
    if (EffectTimeTicks == 0) EffectTimeTicks = GlintDelay();
    if (EffectTimeTicks == 0) return;
    // Example: a delay of 5 drawn on one call makes the star appear on the fifth call, counting
    // that one. The next call then draws a new delay.
    if (--EffectTimeTicks == 0) CreateGlintStar();
}

uint64_t OObject::GlintDelay() {
    const int32_t difficulty = Difficulty();
    const OVariables::sScriptVariables& variables = OVariables::G()->ScriptVariables;
    switch (State) {
        case ENTITY_STATE_PUSHABLE:
            if (!variables.GlintPushableEnabled) return 0;
            break;
        case ENTITY_STATE_PICKUP_TO_CURSOR:
            if (!variables.GlintPickupToCursorEnabled) return 0;
            break;
        case ENTITY_STATE_ABILITY:
        case ENTITY_STATE_ACTUATION:
        case ENTITY_STATE_ACTUATION_WITH_PUSHABLE_CURSOR:
        case ENTITY_STATE_ACTUATION_WITH_PICKUP_CURSOR:
        case ENTITY_STATE_QUESTION:
        case ENTITY_STATE_MAGNIFIER:
        case ENTITY_STATE_PICKUP_TO_INVENTORY:
        case ENTITY_STATE_PICKUP_TO_ABILITY:
        case ENTITY_STATE_PICKUP_TO_BOOK:
        case ENTITY_STATE_ROTATE_WITH_CURSOR:
            break;
        case ENTITY_STATE_MAGNIFIER_TO_HOG:
        case ENTITY_STATE_MAGNIFIER_TO_MINIGAME: {
            if (difficulty == kHardestDifficulty) return 0;
            // ticks is 3 to 7. Difficulty 1 gives 18 to 42 ticks and difficulty 0 gives 3 to 7.
            const auto ticks = static_cast<uint64_t>(Random::Next() % 5 + 3);
            return difficulty > 0 ? ticks * 6 * static_cast<uint64_t>(difficulty) : ticks;
        }
        default:
            return 0;
    }
    // Four to seven seconds, on the easiest difficulty only.
    if (difficulty > 0) return 0;
    // The range is 4 * GAME_TICK_FPS up to 7 * GAME_TICK_FPS - 1 ticks.
    return static_cast<uint64_t>(Random::Next() % (3 * GAME_TICK_FPS) + 4 * GAME_TICK_FPS);
}

void OObject::CreateGlintStar() {
    O_ASSERT(Model);
    const OIdx mask = GetProto()->MapIndices.EffectMaskMapIdx;
    O_ASSERT(mask.IsValid());
    const bool toScene = State == ENTITY_STATE_MAGNIFIER_TO_HOG || State == ENTITY_STATE_MAGNIFIER_TO_MINIGAME;
    // The magnifier-to-scene states use the scene star, or its background variant when the
    // prototype asks for it. Every other state uses the object star.
    const char* proto = !toScene                               ? "effect_star_object"
                        : GetProto()->UseBackgroundEffectStarHog ? "effect_star_hog_background"
                                                                 : "effect_star_hog";
    const std::unique_ptr<sDesc> desc(OProtoCatalog::G()->CreateDesc(proto));
    if (!desc) return;
    // The star appears at a random point inside the effect mask part.
    desc->Pos = Model->GetRandomPosInside(mask);
    CreateWithImages(*desc, World);
}

void OObject::CreateHintEffect(bool circleOnArrow) {
    const OObjectProto::sMapIndices& m = GetProto()->MapIndices;
    const OVector2 anchor = GetPos();
    const char* proto = "hint_small";
    // Arrow states use direction hints. BACK uses the down hint, placed at the fixed back-arrow
    // point below.
    switch (State) {
        case ENTITY_STATE_UP: proto = "hint_up"; break;
        case ENTITY_STATE_DOWN:
        case ENTITY_STATE_BACK: proto = "hint_down"; break;
        case ENTITY_STATE_LEFT: proto = "hint_left"; break;
        case ENTITY_STATE_RIGHT: proto = "hint_right"; break;
        default: {
            OVector2 soundPos = anchor;
            // In a close-up the sound goes to the anchor shifted by the close-up's screen offset,
            // and the camera does not move.
            if (World->GetLogic()->GetActiveNook())
                soundPos = anchor + kNookScreenOffset;
            else if (OGameManager::Exists())
                OGameManager::G()->MoveCameraToShowWorldPos(anchor.x, anchor.y);
            PlayHintSound(soundPos);
            proto = HintProtoForSelection(m.SelectionMapIdx);
            break;
        }
    }
    const OVector2 place = State == ENTITY_STATE_BACK ? kBackArrowPos : anchor;
    CreateHintEntity(proto, place);
    // Arrows play no sound in the switch above. With circleOnArrow they also get the smallest ring
    // and the hint sound.
    if (IsArrow(State) && circleOnArrow) {
        PlayHintSound(anchor);
        CreateHintEntity("hint_hog_01", place);
    }
    RaiseScriptEvent(script_event::kOnObjectHint, "", ScriptID);
}

void OObject::SetTransformation(const std::string& transformationID) {
    OEntity::SetTransformation(transformationID);
    if (!Model) return;
    // After the whole model is set, the drag parts are reset with a null transformation ID, so
    // they do not take on the new look.
    for (OIdx idx : DistinctRelocateElements()) Model->SetTransformation(idx, nullptr, GetTickCount());
}

void OObject::AddTransformation(const std::string& transformationID) {
    OEntity::AddTransformation(transformationID);
    if (!Model) return;
    // The transformation is removed from the drag parts right after it is added, so only the plain
    // parts carry it.
    for (OIdx idx : DistinctRelocateElements()) Model->RemoveTransformation(idx, transformationID.c_str());
}

void OObject::HandleTransformationOneModelPart(const std::string& partID, const std::string& mode,
                                               const std::string& transformationID) {
    HandleModelPartTransformation(partID, mode, transformationID);
}

void OObject::SetLightning(const std::string& transformationID) {
    SetLightningOnPart(GetProto()->MapIndices.LightningMapIdx, transformationID);
}

void OObject::PlayAnimation(const std::string& animationID, float startFrame) {
    PlayModelPartAnimation(animationID, startFrame);
}

void OObject::PauseAnimation(const std::string& animationID) { PauseModelPartAnimation(animationID); }

void OObject::SetPlaybackSpeedMultiplier(const std::string& animationID, float multiplier) {
    SetModelPartPlaybackSpeedMultiplier(animationID, multiplier);
}

void OObject::HandleEffect(const std::string& effectID, const std::string& mode) {
    HandleModelPartEffect(effectID, mode, false);
}

void OObject::HandleVideo(const std::string& videoID, const std::string& mode) { HandleModelPartVideo(videoID, mode); }

void OObject::SaveGamePlay(OGameSaver& saver) {
    saver.Write(SelectionMarked);
    saver.Write(FadeOutTimer);
    // A drag in progress is encoded in the origin, as SavedRelocateOrigin describes.
    saver.Write(SavedRelocateOrigin(RelocateOriginalPos, Relocating));
    saver.Write(EffectTimeTicks);
    saver.Write(AlreadyClicked);
    OEntity::SaveGamePlay(saver);
}

void OObject::LoadGamePlay(OGameSaver& saver) {
    saver.Read(SelectionMarked);
    saver.Read(FadeOutTimer);
    saver.Read(RelocateOriginalPos);
    // Relocating comes only from the origin read, and the origin is normalised back to +0.
    Relocating = LoadedRelocateOrigin(RelocateOriginalPos);
    saver.Read(EffectTimeTicks);
    saver.Read(AlreadyClicked);
    OEntity::LoadGamePlay(saver);
    // A drag saved mid-way is cancelled only after the whole record, model included, has been
    // loaded.
    if (Relocating) CancelRelocate();
}

/*
 * Keeps at most one message bubble alive. Update closes the bubble when the game manager asks and
 * creates the next one only when messages wait and none is up. The bubble calls DeleteBubble when
 * its fade ends.
 */
#include "game/bubble/OMessageBubble.h"

#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/widget/OGuiDescription.h"
#include "game/bubble/OMBFBubble.h"
#include "game/play/OGameManager.h"
#include "game/play/PlayAssert.h"

OMessageBubble::OMessageBubble() {
    O_PLAY_ASSERT(OGameManager::Exists(), "OGameManager::IsInstance()");
}

OMessageBubble::~OMessageBubble() {
    if (OGameManager::Exists()) OGameManager::G()->PopLastMessage();
    // The bubble's pieces were made from the layout: they go first.
    DeleteBubble();
    if (GuiData) OXmlDataCache::G()->Release(GuiData);
}

void OMessageBubble::Create(OWidget* parent) {
    Parent = parent;
    GuiData = OXmlDataCache::G()->Load(kGuiFile, true, OGuiDescription::kRootName, true);
    OGameManager::G()->PopLastMessage();
}

void OMessageBubble::Update() {
    OGameManager* game = OGameManager::G();
    if (game->MessageBubbleCloseRequested) {
        // The request is consumed even when no bubble is up, so it never closes a later one.
        game->MessageBubbleCloseRequested = false;
        if (Bubble) Bubble->FadeOut(1);
    }
    if (game->MessageQueue.Messages.empty() || Bubble) return;
    Bubble = new OMBFBubble();
    Bubble->Create(Parent, this, GuiData);
}

void OMessageBubble::DeleteBubble() {
    delete Bubble;
    Bubble = nullptr;
}

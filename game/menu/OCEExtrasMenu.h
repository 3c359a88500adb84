#pragma once

#include <cstdint>

#include "engine/widget/OPicture.h"
#include "engine/widget/OTextWidgetBox.h"
#include "game/gui/GameButtons.h"
#include "game/menu/OMenuScreen.h"

class OXmlData;

// The extras: the bonus chapter, wallpapers, concept art, the soundtrack,
// the achievements and the way back. Until the main story is completed the
// bonus chapter cannot be played, and a dark box says why.
class OCEExtrasMenu : public OMenuScreen {
public:
    ~OCEExtrasMenu() override;
    // Its buttons' releases go up as the menu's events; the chosen screen's
    // button stays pressed until the menu deletes this one.
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    using OWidget::Create;
    void Create(OWidget* parent, OXmlData* guiData);

    OMenuButton PlayButton;
    OMenuButton WallpapersButton;
    OMenuButton ConceptArtButton;
    OMenuButton MusicButton;
    OMenuButton BackButton;
    OMenuButton AchievementsButton;
    OPicture BlackArea;            // only while the story is not completed
    OTextWidgetBox BonusContent;   // likewise

private:
    static bool IsMainStoryCompleted();
};

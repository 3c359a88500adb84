#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/widget/OPicture.h"
#include "engine/widget/OTextWidget.h"
#include "engine/widget/OTextWidgetBox.h"
#include "engine/widget/OWidget.h"
#include "game/gui/GameButtons.h"

class OXmlData;

// The paged strategy guide over the whole screen, from
// "strategy_guide/guide.xml": page 1 lists the chapters, each later page
// shows a heading, lines of text and up to four thumbnails, a thumbnail
// opening its screenshot large. The page shown is the active progress
// data's GuidePage; every move saves it and asks the owner to build the
// dialog again (GAME_EVENT_GUIDE_REBUILD); closing sends
// GAME_EVENT_GUIDE_CLOSED once faded out. Its own pictures cover the screen,
// so nothing is darkened behind it.
class ODialogStrategyGuide : public OWidget {
public:
    static constexpr const char* kModalId = "ODialogStrategyGuide";
    static constexpr const char* kGuideFile = "strategy_guide/guide.xml";
    static constexpr const char* kLayoutFile = "gui/strategy_guide.gui";
    static constexpr float kThumbnailX = 1074.0f;
    static constexpr float kThumbnailStep = 155.0f;
    static constexpr int32_t ANSWER_CLOSE = 1;

    struct sTOCButton {
        std::unique_ptr<OWoodenButton> Button;
        std::string Text;  // not shown
        int32_t ChapterPage = 1;
    };
    struct sThumbnail {
        std::unique_ptr<OPicture> Picture;
        std::unique_ptr<OWoodenButton> Button;
        std::string Src;
    };
    // The screenshot opened from a thumbnail; its button closes it.
    struct sBigPicture {
        OPicture BackgroundP1;
        OPicture BackgroundP2;
        OWoodenButton Button;
        OPicture Picture;
    };

    ~ODialogStrategyGuide() override;
    // A page move and the end of the closing fade delete the dialog while
    // their event is sent: nothing of it is touched after.
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    void FadeOut(int32_t answer) override;
    // open: fades in with its sound; else (a rebuild after a page move) it
    // shows at once and silently.
    virtual void Create(OWidget* parent, bool open);
    using OWidget::Create;

    // The y of the first of `count` thumbnails; the others follow below.
    static float FirstThumbnailY(size_t count);

    OXmlData* GuiData = nullptr;
    OPicture BackgroundP1;
    OPicture BackgroundP2;
    OPicture ContentsLine;
    OTextWidget Heading;
    std::vector<std::unique_ptr<sTOCButton>> TOCButtons;
    std::vector<std::unique_ptr<sThumbnail>> Thumbnails;
    std::unique_ptr<sBigPicture> BigPicture;
    OTextWidgetBox PageText;
    OWoodenButton HomeButton;
    OWoodenButton CloseButton;
    OWoodenButton BackButton;
    OWoodenButton ForthButton;
    OTextWidget PageNumber;
    int32_t PageCounter = 0;

private:
    static int32_t& GuidePage();
    void CreateContents(OXmlData* guide);
    void AssignChapterPages(const OXmlDataElement& guide);
    void CreatePage(OXmlData* guide, int32_t page);
    void BuildPage(const OXmlDataElement& page);
    void AddThumbnail(const OXmlDataElement& img);
    void PlaceThumbnails();
    void UpdateButtons();
    void ShowBigPicture(const std::string& src);
    // Saves the page and has the owner build it.
    void MoveTo(int32_t page);
    bool OnButtonUp(OWidget* sender);
};

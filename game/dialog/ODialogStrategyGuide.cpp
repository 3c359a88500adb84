/*
 * Builds a single page of the guide on each Create, from the layout file and the guide XML. Page 1
 * becomes the table of contents, and each of its buttons gets a chapter page by counting "page"
 * elements. Any other page is found by the same count and filled with its list lines and
 * thumbnails. PageCounter ends as the page count, which limits the forth button and the "n/m"
 * counter. Each move stores and saves the page, then asks the owner to rebuild; a thumbnail opens
 * a large screenshot until its button closes it.
 */
#include "game/dialog/ODialogStrategyGuide.h"

#include <cstring>
#include <iterator>

#include "engine/core/StringTools.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/main/Logger/ILogger.h"
#include "engine/widget/OGuiDescription.h"
#include "engine/widget/OMessageWindow.h"
#include "engine/widget/WidgetEvent.h"
#include "game/dialog/ODialogFrame.h"
#include "game/gui/GameEvent.h"
#include "game/main/OProfile.h"

namespace {

constexpr const char* kThumbnailFolder = "strategy_guide/thumbnails/";
constexpr const char* kScreenFolder = "strategy_guide/screens/";
constexpr const char* kDot = "general_punctuation_dot";
constexpr size_t kTextReserve = 700;
// The first thumbnail's y for one to four thumbnails.
constexpr float kFirstThumbnailY[] = {359.0f, 284.0f, 204.0f, 129.0f};

// The name must match exactly, case included.
bool Named(const OXmlDataElement& element, const char* name) {
    return std::strcmp(element.GetElementName(), name) == 0;
}

template <typename Visit>
void ForEachChild(const OXmlDataElement& parent, Visit visit) {
    // Visits every child element whatever its name and stops when the sibling chain ends.
    for (OXmlDataElement child = parent.GetFirstChildElement(); child.GetElement();
         child = child.GetNextSiblingElement())
        visit(child);
}

// A part of the guide the file lacks reads as empty.
OXmlDataElement Part(const OXmlDataElement& parent, const char* name) {
    OXmlDataElement part = parent.GetFirstChildElement(name);
    // A missing parent, such as the section of a guide that failed to load, gives an empty part
    // without a further warning.
    if (!part.GetElement() && parent.GetElement())
        O_WARNING("Guide %s: no \"%s\" in \"%s\"", parent.GetFileName().c_str(), name, parent.GetElementName());
    return part;
}

std::string Text(const OXmlDataElement& element) {
    const char* text = element.GetText();
    // An empty text is warned about but still returned, as an empty string.
    if (!*text) O_WARNING("Guide %s: a \"%s\" without text", element.GetFileName().c_str(), element.GetElementName());
    return text;
}

// The first element of that name below the root; the file warns when it
// has none.
OXmlDataElement Section(OXmlData* guide, const char* name) {
    // Without a guide file the section is empty, so the callers' loops run zero times and the page
    // shows nothing.
    if (!guide) return {};
    OXmlDataElement section = guide->CaptureFirstElementByName(name);
    guide->Release();  // the capture's: the load's reference keeps the file
    return section;
}

}  // namespace

ODialogStrategyGuide::~ODialogStrategyGuide() {
    // The large view and the owned buttons and thumbnails are destroyed here; the modal state is
    // handed back only while this dialog still holds it.
    BigPicture.reset();
    if (GuiData) OXmlDataCache::G()->Release(GuiData);
    TOCButtons.clear();
    Thumbnails.clear();
    OMessageWindow* window = GetMessageWindow();
    if (window && window->ModalWidget == this) window->UnsetModalWidget(this);
}

// A reference into the active profile's progress data, so assigning through it changes the stored
// page.
int32_t& ODialogStrategyGuide::GuidePage() { return OProfile::G()->GetProgressData()->GuidePage; }

float ODialogStrategyGuide::FirstThumbnailY(size_t count) {
    // A count of 0 or above 4 gives 0; two thumbnails, for example, start at 284.
    return count >= 1 && count <= std::size(kFirstThumbnailY) ? kFirstThumbnailY[count - 1] : 0.0f;
}

void ODialogStrategyGuide::Create(OWidget* parent, bool open) {
    OWidget::Create(parent);
    // Takes the modal state at once, with no check for another holder.
    GetMessageWindow()->SetModalWidget(kModalId, this);
    SetPosSize(0.0f, 0.0f, static_cast<int32_t>(ODialogFrame::kScreenWidth),
               static_cast<int32_t>(ODialogFrame::kScreenHeight));
    OXmlDataCache* cache = OXmlDataCache::G();
    // The layout stays loaded until the destructor releases it, while the guide is released at the
    // end of Create.
    GuiData = cache->Load(kLayoutFile, true, OGuiDescription::kRootName, true);
    // A missing guide has been warned about by the cache: its pages are empty.
    OXmlData* guide = cache->Load(kGuideFile, true, "xml", true);
    BackgroundP1.Create(this, GuiData, nullptr, "strategy_guide_background_p1", nullptr);
    BackgroundP2.Create(this, GuiData, nullptr, "strategy_guide_background_p2", nullptr);
    BackButton.Create(this, GuiData, nullptr, "strategy_guide_back_button");
    ForthButton.Create(this, GuiData, nullptr, "strategy_guide_forth_button");
    HomeButton.Create(this, GuiData, nullptr, "strategy_guide_home_button");
    CloseButton.Create(this, GuiData, nullptr, "strategy_guide_close_button");
    const int32_t page = GuidePage();
    // Page 1 is the contents, and any other number is looked up among the chapters.
    if (page == 1)
        CreateContents(guide);
    else
        CreatePage(guide, page);
    // The count ends one past the last page, so this makes it the number of pages: 3 "page"
    // elements take it from 2 to 5, and the counter reads "1/4" on the contents page.
    PageCounter -= 1;
    PageNumber.Create(this, GuiData, "strategy_guide_page_number_text");
    PageNumber.SetText(String_Format("%d/%d", page, PageCounter).c_str());
    // Released only now, because every element read above points into the guide data.
    if (guide) cache->Release(guide);
    // Must follow the final PageCounter, since the forth button depends on it.
    UpdateButtons();
    if (open) ODialogFrame::FadeInWithSound(*this);
}

void ODialogStrategyGuide::CreateContents(OXmlData* guide) {
    ContentsLine.Create(this, GuiData, nullptr, "strategy_guide_table_of_contents_line_down", nullptr);
    const OXmlDataElement toc = Section(guide, "toc");
    // The heading is optional: without an "h2" no heading widget is made and no warning is given.
    const OXmlDataElement heading = toc.GetFirstChildElement("h2");
    if (heading.GetElement()) {
        Heading.Create(this, GuiData, "strategy_guide_table_of_contents_heading_text");
        Heading.SetText(Text(heading).c_str());
    }
    // Each child of "ul", whatever its name, becomes a button whose layout id is numbered from 01
    // in order, so the third entry uses "strategy_guide_table_of_contents_03_button".
    ForEachChild(Part(toc, "ul"), [this](const OXmlDataElement& entry) {
        auto record = std::make_unique<sTOCButton>();
        record->Button = std::make_unique<OWoodenButton>();
        const std::string id =
            String_Format("strategy_guide_table_of_contents_%02u_button", static_cast<unsigned>(TOCButtons.size() + 1));
        record->Button->Create(this, GuiData, nullptr, id.c_str());
        record->Text = Text(entry);
        TOCButtons.push_back(std::move(record));
    });
    // Page 2 is the first page after the contents.
    PageCounter = 2;
    AssignChapterPages(Section(guide, "guide"));
}

// Entry i leads to the page that follows the "h2" of chapter i.
void ODialogStrategyGuide::AssignChapterPages(const OXmlDataElement& guide) {
    OXmlDataElement chapter = guide.GetFirstChildElement("chapter");
    // The i-th chapter is paired with the i-th button; a button left without a chapter keeps page
    // 1 and leads home.
    for (size_t i = 0; i < TOCButtons.size(); ++i, chapter = chapter.GetNextSiblingElement()) {
        if (!chapter.GetElement()) {
            O_WARNING("There are less chapters in the guide than buttons in the TOC");
            return;
        }
        ForEachChild(chapter, [this, i](const OXmlDataElement& child) {
            if (Named(child, "h2")) {
                // A second "h2" in one chapter trips this assertion, because ChapterPage is no
                // longer 1.
                O_ASSERT_NAMED(TOCButtons[i]->ChapterPage == 1, "TOCButtons[i]->ChapterPage == 1", __FILE__,
                               __LINE__, "ODialogStrategyGuide::Create");
                // The chapter's page is the counter's value at its "h2": a chapter with an "h2"
                // and two pages gets page 2, and the next chapter's "h2" gets page 4.
                TOCButtons[i]->ChapterPage = PageCounter;
            } else if (Named(child, "page")) {
                ++PageCounter;
            }
        });
    }
}

void ODialogStrategyGuide::CreatePage(OXmlData* guide, int32_t page) {
    // Counts pages the same way AssignChapterPages does, so page numbers on both sides agree.
    PageCounter = 2;
    std::string heading;
    const OXmlDataElement chapters = Section(guide, "guide");
    for (OXmlDataElement chapter = chapters.GetFirstChildElement("chapter"); chapter.GetElement();
         chapter = chapter.GetNextSiblingElement()) {
        ForEachChild(chapter, [&](const OXmlDataElement& child) {
            if (Named(child, "h2")) {
                // The heading becomes the last "h2" reached at or before the requested page, which
                // is the heading of its chapter. With an "h2" at counter 2 and page 3 requested,
                // that heading is taken; a later "h2" at counter 4 is not.
                if (page >= PageCounter) heading = Text(child);
            } else if (Named(child, "page")) {
                // Only the requested page is built, but counting goes on to the end so that
                // PageCounter reaches the total.
                if (PageCounter == page) BuildPage(child);
                ++PageCounter;
            }
        });
    }
    // Made even with an empty heading, so a page outside every chapter shows a blank heading.
    Heading.Create(this, GuiData, "strategy_guide_heading_text");
    Heading.SetText(heading.c_str());
}

void ODialogStrategyGuide::BuildPage(const OXmlDataElement& page) {
    // Only a first reservation: a longer page is shown whole.
    std::string text;
    text.reserve(kTextReserve);
    // The dot's text is fetched once and put in front of every line.
    const char* dot = OMessageResources::G()->GetMessageText(kDot);
    ForEachChild(page, [&](const OXmlDataElement& child) {
        if (Named(child, "img")) {
            AddThumbnail(child);
        } else if (Named(child, "ul")) {
            ForEachChild(child, [&](const OXmlDataElement& line) {
                // Children of "ul" other than "li" are skipped.
                if (!Named(line, "li")) return;
                text += dot;
                text += ' ';
                text += Text(line);
                // Each line is the dot, a space, its text and '#'.
                text += '#';
            });
        }
    });
    // Made even when the page has no "ul", with empty text.
    PageText.Create(this, GuiData, "strategy_guide_page_text", text.c_str());
    // Runs after every thumbnail is added, because the first y depends on how many there are.
    PlaceThumbnails();
}

void ODialogStrategyGuide::AddThumbnail(const OXmlDataElement& img) {
    auto thumbnail = std::make_unique<sThumbnail>();
    // Without "src" the name is empty and only the folder is used.
    thumbnail->Src = img.GetString("src", "");
    thumbnail->Button = std::make_unique<OWoodenButton>();
    // Each thumbnail is made at the layout's position and moved by PlaceThumbnails afterwards.
    thumbnail->Button->Create(this, GuiData, nullptr, "strategy_guide_picture_thumbnail_button");
    thumbnail->Picture = std::make_unique<OPicture>();
    const std::string image = kThumbnailFolder + thumbnail->Src;
    thumbnail->Picture->Create(this, GuiData, nullptr, "strategy_guide_picture_thumbnail", image.c_str());
    Thumbnails.push_back(std::move(thumbnail));
}

void ODialogStrategyGuide::PlaceThumbnails() {
    float y = FirstThumbnailY(Thumbnails.size());
    for (auto& thumbnail : Thumbnails) {
        // Button and picture share the same position; three thumbnails sit at y 204, 359 and 514.
        thumbnail->Button->SetPos(kThumbnailX, y);
        thumbnail->Picture->SetPos(kThumbnailX, y);
        y += kThumbnailStep;
    }
}

void ODialogStrategyGuide::UpdateButtons() {
    const int32_t page = GuidePage();
    // Back and home are off on page 1, and forth is off on the last page.
    BackButton.SetEnabled(page > 1);
    HomeButton.SetEnabled(page > 1);
    ForthButton.SetEnabled(page < PageCounter);
}

void ODialogStrategyGuide::FadeOut(int32_t answer) { ODialogFrame::FadeOutWithSound(*this, answer); }

// One view at a time: a second thumbnail replaces the open view.
void ODialogStrategyGuide::ShowBigPicture(const std::string& src) {
    // The open view is destroyed before the new one is built from the same layout names.
    BigPicture.reset();
    BigPicture = std::make_unique<sBigPicture>();
    BigPicture->BackgroundP1.Create(this, GuiData, nullptr, "strategy_guide_picture_big_background_p1", nullptr);
    BigPicture->BackgroundP2.Create(this, GuiData, nullptr, "strategy_guide_picture_big_background_p2", nullptr);
    BigPicture->Button.Create(this, GuiData, nullptr, "strategy_guide_picture_big_button");
    const std::string image = kScreenFolder + src;
    BigPicture->Picture.Create(this, GuiData, nullptr, "strategy_guide_picture_big", image.c_str());
}

void ODialogStrategyGuide::MoveTo(int32_t page) {
    // The page is stored and saved before the event, because the rebuilt dialog reads it from the
    // progress data in Create.
    GuidePage() = page;
    OProfile* profile = OProfile::G();
    profile->SaveProgress(profile->GetActiveProfileDirNum());
    SendEvent(this, GAME_EVENT_GUIDE_REBUILD, 0);
}

bool ODialogStrategyGuide::OnEvent(OWidget* sender, int32_t id, int32_t) {
    switch (id) {
        case WIDGET_EVENT_BUTTON_UP:
            return OnButtonUp(sender);
        case GAME_EVENT_GUIDE_PICTURE_CLOSE:
            // Destroys the large view, whose own button raises this event below.
            BigPicture.reset();
            return true;
        case WIDGET_EVENT_FADE_OUT_FINISHED:
            // Only the close answer sends the closed event; any other fade is left unhandled.
            if (FadeData.FadeOutParam != ANSWER_CLOSE) return false;
            SendEvent(this, GAME_EVENT_GUIDE_CLOSED, 0);
            return true;
        default:
            return false;
    }
}

bool ODialogStrategyGuide::OnButtonUp(OWidget* sender) {
    if (sender == &BackButton) {
        MoveTo(GuidePage() - 1);
        return true;
    }
    if (sender == &ForthButton) {
        MoveTo(GuidePage() + 1);
        return true;
    }
    if (sender == &HomeButton) {
        MoveTo(1);
        return true;
    }
    if (sender == &CloseButton) {
        // The thumbnail buttons disappear at once while the rest fades.
        for (auto& thumbnail : Thumbnails) thumbnail->Button->SetVisible(false);
        FadeOut(ANSWER_CLOSE);
        return true;
    }
    for (auto& entry : TOCButtons) {
        if (sender != entry->Button.get()) continue;
        // An entry whose chapter was never found still holds page 1, so it leads to the contents.
        MoveTo(entry->ChapterPage);
        return true;
    }
    for (auto& thumbnail : Thumbnails) {
        if (sender != thumbnail->Button.get()) continue;
        ShowBigPicture(thumbnail->Src);
        return true;
    }
    // The check for null comes first, because the large view may not be open.
    if (BigPicture && sender == &BigPicture->Button) {
        SendEvent(this, GAME_EVENT_GUIDE_PICTURE_CLOSE, 0);
        return true;
    }
    return false;
}

/*
 * Sets up the panel over the whole test window, wraps descriptions in a gui root for the layout
 * file, loads that file once through the XML cache and releases it on teardown. Call WriteGui
 * before the first Gui, since the loaded data is kept.
 */
#include "tests/engine/widget/WidgetLayoutFixture.h"

#include <cstdlib>

#include "engine/core/xmldata/OXmlDataCache.h"

namespace widget_test {

WidgetLayoutFixture::WidgetLayoutFixture() {
    Panel = Window.Make("panel", nullptr, 0, 0, testsupport::WidgetTestWindow::kWidth,
                        testsupport::WidgetTestWindow::kHeight);
}

WidgetLayoutFixture::~WidgetLayoutFixture() {
    if (GuiData) OXmlDataCache::G()->Release(GuiData);
}

void WidgetLayoutFixture::WriteGui(const std::string& descriptions) {
    Data.Write(kFile, "<?xml version=\"1.0\"?>\n<gui>\n" + descriptions + "\n</gui>\n");
}

OXmlData* WidgetLayoutFixture::Gui() {
    if (!GuiData) GuiData = OXmlDataCache::G()->Load(kFile, true, "gui", true);
    EXPECT_NE(GuiData, nullptr);
    return GuiData;
}

std::vector<int32_t> WidgetLayoutFixture::Events() {
    std::vector<int32_t> ids;
    const std::string prefix = "panel.OnEvent(";
    for (const std::string& line : Window.TakeLog()) {
        if (line.rfind(prefix, 0) != 0) continue;
        const size_t comma = line.find(',', prefix.size());
        // The id is read after the first comma past the prefix, so "panel.OnEvent(a,7)" gives 7.
        ids.push_back(std::atoi(line.c_str() + comma + 1));
    }
    return ids;
}

}  // namespace widget_test

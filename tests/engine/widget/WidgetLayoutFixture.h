#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/xmldata/OXmlData.h"
#include "tests/support/Death.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ModelDataFolder.h"
#include "tests/support/WidgetTestWindow.h"

namespace widget_test {

// A data folder with the layout file "gui/test.gui", a message window and a
// full-window recording widget "panel" to build widgets under; it claims the
// event ids in its ClaimedIds.
class WidgetLayoutFixture : public ::testing::Test {
protected:
    WidgetLayoutFixture();
    ~WidgetLayoutFixture() override;

    // Writes the descriptions into the "gui" root of "gui/test.gui".
    void WriteGui(const std::string& descriptions);
    // The file through the XML cache, given back when the fixture goes.
    OXmlData* Gui();
    // Creates a widget of the file under the panel (or `parent`).
    template <typename W>
    W* Make(const char* id, OWidget* parent = nullptr) {
        auto* widget = Window.Adopt(new W());
        widget->Create(parent ? parent : Panel, Gui(), nullptr, id);
        return widget;
    }
    // The ids that reached the panel since the last call.
    std::vector<int32_t> Events();

    static constexpr const char* kFile = "gui/test.gui";

    testsupport::LogCapture Log;
    testsupport::ModelDataFolder Data;
    testsupport::WidgetTestWindow Window;
    testsupport::RecordingWidget* Panel = nullptr;

private:
    OXmlData* GuiData = nullptr;
};

}  // namespace widget_test

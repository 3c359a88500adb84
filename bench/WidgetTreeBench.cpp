// Cost of the widget tree without a window: one frame of update and tick
// over 5,000 widgets, and one routed mouse move through them. With the test
// support library it also makes, places and drops text boxes of 10,000 and
// 100,000 forced rows (target: 10,000 rows made below 50 ms in a Release
// build).
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/widget/OMessageWindow.h"
#if WIDGET_BENCH_TEXT_BOX
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/widget/OTextWidgetBox.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ModelDataFolder.h"
#include "tests/support/WidgetTestWindow.h"
#endif

namespace {

constexpr int kPanels = 50;
constexpr int kPerPanel = 99;  // 50 panels of 99 children, plus the panels: 5,000
constexpr int kFrames = 600;
constexpr int kMoves = 10000;
constexpr float kFrameMs = 16.667f;

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

#if WIDGET_BENCH_TEXT_BOX
// A glyph table of 'a' and space, 10 pixels wide and 20 high, served by the
// test engine; the pointer rests over the panel the rows are made in.
void MeasureTextBox(int rows) {
    testsupport::LogCapture log;
    testsupport::ModelDataFolder data;
    data.Write("fonts.xml", "<fonts><font id=\"t20\" file=\"fonts/t20.xml\" font_type=\"image\"/></fonts>");
    std::string table = "<VantikFont kerning=\"0\" height=\"20\"><ImagePlanes><plane id=\"0\" path=\"t0.png\"/>"
                        "</ImagePlanes><FontTable>";
    for (int code : {32, 97})
        table += "<char code=\"" + std::to_string(code) +
                 "\" graphic_id=\"0\" sx1=\"0\" sy1=\"0\" sx2=\"9\" sy2=\"20\" advance=\"10\" x_offset=\"0\" "
                 "y_offset=\"0\"/>";
    data.Write("fonts/t20.xml", table + "</FontTable></VantikFont>");
    data.Write("fonts/t0.png", "p");
    OMessageResources::New()->LoadFontProperties();
    testsupport::WidgetTestWindow window;
    window.Move(700, 400);

    OTextProto::sTextProtoProperties properties;
    properties.TextType = OTextProto::TEXTTYPE_NON_LOCALIZED_TEXT;
    properties.FontID = "t20";
    properties.Align = ALIGN_LEFT | ALIGN_BOTTOM;
    properties.Text = "a";
    for (int row = 1; row < rows; ++row) properties.Text += "#a";

    auto start = std::chrono::steady_clock::now();
    auto box = std::make_unique<OTextWidgetBox>();
    box->CalculateNumRows(properties, 200);
    box->CreateTextWidgets(window.Root);
    const double makeMs = MsSince(start);
    start = std::chrono::steady_clock::now();
    box->SetPos(10, 800);
    const double placeMs = MsSince(start);
    const auto made = static_cast<int>(box->RowWidgets.size());
    start = std::chrono::steady_clock::now();
    box.reset();
    const double dropMs = MsSince(start);
    std::printf("text box of %d rows: made in %.1f ms, placed in %.1f ms, dropped in %.1f ms\n", made, makeMs,
                placeMs, dropMs);
    std::fflush(stdout);
}
#endif

}  // namespace

int main() {
    OMessageWindow window;
    window.SetMessageWindow(&window);
    window.SetSize(1366, 854);
    window.SetVisible(true);
    window.SetEnabled(true);

    // The root stands in for the game window: the tree only keeps that pointer.
    auto root = std::make_unique<OWidget>();
    root->SetGameWindow(reinterpret_cast<OGameWindow*>(root.get()));
    root->Create(&window);

    std::vector<std::unique_ptr<OWidget>> widgets;
    for (int p = 0; p < kPanels; ++p) {
        auto panel = std::make_unique<OWidget>();
        panel->Create(root.get());
        panel->SetPosSize(static_cast<float>((p % 10) * 136), static_cast<float>((p / 10) * 170), 136, 170);
        OWidget* parent = panel.get();
        widgets.push_back(std::move(panel));
        for (int c = 0; c < kPerPanel; ++c) {
            auto child = std::make_unique<OWidget>();
            child->Create(parent);
            child->SetPosSize(static_cast<float>((c % 11) * 12), static_cast<float>((c / 11) * 18), 12, 18);
            widgets.push_back(std::move(child));
        }
    }

    auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kFrames; ++frame) {
        root->TickTree(static_cast<uint64_t>(frame), 60);
        window.Update(kFrameMs);
    }
    const double frameMs = MsSince(start) / kFrames;

    sEngineEvent move;
    move.Type = ENGINE_EVENT_MOUSE_MOVE;
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < kMoves; ++i) {
        move.X = static_cast<float>((i * 37) % 1366);
        move.Y = static_cast<float>((i * 53) % 854);
        window.ProcessEvent(move);
    }
    const double moveMs = MsSince(start) / kMoves;

    std::printf("widgets: %d\n", window.WidgetCollection.GetOccupied());
    std::printf("update + tick: %.4f ms per frame (%d frames)\n", frameMs, kFrames);
    std::printf("routed move:   %.6f ms per move (%d moves)\n", moveMs, kMoves);

    // Children before their parents.
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) it->reset();
    root.reset();
#if WIDGET_BENCH_TEXT_BOX
    MeasureTextBox(10000);
    MeasureTextBox(100000);
#endif
    return 0;
}

// Cost of the widget tree without a window: one frame of update and tick
// over 5,000 widgets, and one routed mouse move through them.
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/widget/OMessageWindow.h"

namespace {

constexpr int kPanels = 50;
constexpr int kPerPanel = 99;  // 50 panels of 99 children, plus the panels: 5,000
constexpr int kFrames = 600;
constexpr int kMoves = 10000;
constexpr float kFrameMs = 16.667f;

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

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
    return 0;
}

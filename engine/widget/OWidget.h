#pragma once

#include <cstdint>

#include "engine/core/OFamilyMember.h"
#include "engine/core/OVector2.h"
#include "engine/graphics/EngineEvent.h"
#include "engine/widget/OWidgetRef.h"
#include "engine/widget/sRect.h"

class OGameSaver;
class OGameWindow;
class OMessageWindow;

// Which point of its rectangle a widget's public position denotes.
constexpr int32_t ALIGN_LEFT = 1;
constexpr int32_t ALIGN_HCENTER = 2;
constexpr int32_t ALIGN_RIGHT = 4;
constexpr int32_t ALIGN_TOP = 8;
constexpr int32_t ALIGN_VCENTER = 16;
constexpr int32_t ALIGN_BOTTOM = 32;

// Base of every GUI element. Widgets form one tree per engine window under
// its OMessageWindow; the owner of a widget deletes it, children before their
// parent. Positions are the top-left corner relative to the parent.
//
// Handlers may delete widgets (the one they run on included): every walk
// over the tree holds OWidgetRefs and stops touching a widget once it is gone.
class OWidget : public OFamilyMember<OWidget> {
public:
    struct sFadeData {
        bool FadeInRequested = false;
        bool FadeOutRequested = false;
        float FadeTime = 0.1667f;  // seconds for a full fade
        int32_t FadeOutParam = 0;  // kept for the widget's own use
        int32_t FadeState = 0;     // FADE_STATE_*
        float Alpha = 1.0f;
        bool FadeInFinished = false;   // reported at the next update
        bool FadeOutFinished = false;
        bool IgnoreParentAlpha = false;

        void SaveGamePlay(OGameSaver& saver) const;
        void LoadGamePlay(OGameSaver& saver);
    };
    static constexpr int32_t FADE_STATE_NONE = 0;
    static constexpr int32_t FADE_STATE_IN = 1;
    static constexpr int32_t FADE_STATE_OUT = 2;

    OWidget() = default;
    OWidget(const OWidget&) = delete;
    OWidget& operator=(const OWidget&) = delete;

    // The virtual operations keep this order: subclasses and the engine
    // rely on it.
    virtual ~OWidget();
    virtual void Create(OWidget* parent);
    virtual void Render() {}
    virtual void PostRender() {}
    virtual bool Update(float frameMs);
    virtual void Tick(uint64_t tick, int32_t ticksPerSecond) {}
    virtual bool OnEvent(OWidget* sender, int32_t id, int32_t param) { return false; }
    // Mouse positions are in the widget's own coordinates; buttons are
    // MOUSE_BUTTON_*.
    virtual void OnMouseMove(float x, float y) {}
    virtual bool OnMouseDown(int32_t button, float x, float y) { return false; }
    virtual bool OnMouseUp(int32_t button, float x, float y) { return false; }
    virtual void OnMouseOver() {}
    virtual void OnMouseOut() {}
    // Passed on to the parent, in its coordinates.
    virtual void OnMouseWheel(int32_t delta, float x, float y);
    virtual bool OnMouseDoubleClick(int32_t button, float x, float y) { return false; }
    // x and y in the parent's coordinates.
    virtual bool IsMouseTarget(int32_t x, int32_t y);
    virtual OVector2 GetPos();
    virtual void GetPosSize(float& x, float& y, int32_t& width, int32_t& height);
    virtual void SetPosSize(const OVector2& anchor, const sRect& rect);
    virtual void SetPosSize(const OVector2& anchor, int32_t width, int32_t height);
    virtual void SetPosSize(float x, float y, int32_t width, int32_t height);
    virtual void SetPos(float x, float y);
    virtual void SetPos(const OVector2& anchor);
    virtual void SetSize(int32_t width, int32_t height);
    virtual int32_t GetWidth() { return Width; }
    virtual int32_t GetHeight() { return Height; }
    virtual void SetVisible(bool visible);
    virtual void SetEnabled(bool enabled);
    // key is an engine key index.
    virtual bool OnKeyDown(int32_t key) { return false; }
    virtual bool OnKeyUp(int32_t key) { return false; }
    virtual bool OnChar(char c) { return false; }
    virtual bool OnFocusedEvent12() { return false; }
    virtual bool OnFocusedEvent13() { return false; }
    virtual void OnWindowActivated() {}
    virtual void OnWindowDeactivated() {}
    virtual void OnToggleFullscreen() {}
    virtual void OnApplicationEvent(int32_t code) {}
    virtual void OnTouchBegin(const sEngineEvent::sTouchData* touch) {}
    virtual void OnTouchMove(const sEngineEvent::sTouchData* touch) {}
    virtual void OnTouchEnd(const sEngineEvent::sTouchData* touch) {}
    virtual void OnMultiTouchBegin(const sEngineEvent::sTouchData* touch) {}
    virtual void OnMultiTouchMove(const sEngineEvent::sTouchData* touch) {}
    virtual void OnMultiTouchEnd(const sEngineEvent::sTouchData* touch) {}
    virtual void SetAlign(int32_t align);
    virtual int32_t GetAlign() { return Align; }
    virtual void FadeIn(float seconds);
    virtual void FadeOut(int32_t param);
    virtual void SaveGamePlay(OGameSaver& saver);
    virtual void LoadGamePlay(OGameSaver& saver);

    void AddToParent(OWidget* parent);
    // Raises an event at the sender and bubbles it up to the root; true when
    // a handler took it. A handler that destroys the widget it runs on ends
    // the walk as handled.
    bool SendEvent(OWidget* sender, int32_t id, int32_t param);
    void SetKeyFocus();
    void RemoveKeyFocusChild(OWidget* child);
    // Tick of this widget, then of every descendant (hidden ones too).
    void TickTree(uint64_t tick, int32_t ticksPerSecond);
    void GetAbsolutePos(float& x, float& y);
    OVector2 GetAbsoluteCenterPos();
    void SetFadeAlpha(float alpha);

    void SetMessageWindow(OMessageWindow* window) { MessageWindow = window; }
    OMessageWindow* GetMessageWindow() const { return MessageWindow; }
    void SetGameWindow(OGameWindow* window) { GameWindow = window; }
    OGameWindow* GetGameWindow() const { return GameWindow; }
    bool IsVisible() const { return Visible; }
    bool IsEnabled() const { return Enabled; }
    // Grows with each widget the window registers: a widget made anew at a
    // freed one's address still differs.
    uint64_t GetRegistrationSerial() const { return RegistrationSerial; }

    // The tree's state is read across the toolkit and the game, so it stays
    // open like a record.
    int32_t WidgetCollectionIdx = -1;  // slot in MessageWindow's collection; -1: none
    OMessageWindow* MessageWindow = nullptr;
    OGameWindow* GameWindow = nullptr;
    OWidget* KeyFocusChild = nullptr;
    OWidget* PrevKeyFocus = nullptr;  // the sibling to give the parent's focus back to
    OVector2 Pos;
    int32_t Width = 0;
    int32_t Height = 0;
    bool Visible = false;
    bool Enabled = false;
    int32_t Align = ALIGN_LEFT | ALIGN_TOP;
    bool UpdateWithParent = true;  // false: the owner updates this widget itself
    sFadeData FadeData;

private:
    friend class OWidgetRef;
    friend class OMessageWindow;

    void UpdateFade(float frameMs);
    void ReportFinishedFade();
    void DetachFromWindow();

    OWidgetRef* Refs = nullptr;       // weak references to clear on destruction
    uint64_t RegistrationSerial = 0;  // order of registration in the window
    // Set once a sibling's PrevKeyFocus points here: only such a widget has
    // links to mend among its siblings when it leaves.
    bool KeyFocusLinked = false;
};

/*
 * Implements the behaviour every widget shares: attaching to a parent and message window,
 * per-frame Update and TickTree walks, fades, anchored positioning, event bubbling and key-focus
 * chains. Child walks go through ChildWalk, which snapshots the children as OWidgetRef entries on
 * one shared stack, so handlers may add, remove or delete widgets mid-walk. OWidgetRef also lets
 * Update, TickTree and SendEvent notice that their own widget was destroyed. Pos always holds the
 * top-left corner, and GetPos and SetPos convert it to and from the anchor that Align picks.
 */
#include "engine/widget/OWidget.h"

#include <vector>

#include "engine/core/OGameSaver.h"
#include "engine/widget/OMessageWindow.h"

namespace {

// Children of the walks in progress, oldest to newest. One stack serves every
// nested walk: each pushes its children on arrival and pops them when done, so
// children added meanwhile wait for the next pass and destroyed ones read null.
std::vector<OWidgetRef>& WalkStack() {
    // A function-local static, so it is built on first use.
    static std::vector<OWidgetRef> stack;
    return stack;
}

class ChildWalk {
public:
    explicit ChildWalk(OWidget* parent) : Parent(parent), Base(WalkStack().size()) {
        // Pushes children from the oldest (GetLastChild) to the newest, so Update and TickTree
        // visit older children first.
        for (OWidget* child = parent->GetLastChild(); child; child = child->GetNewerSibling())
            WalkStack().emplace_back(child);
        End = WalkStack().size();
    }
    // Nested walks end before this one does, so truncating to Base pops exactly this walk's
    // entries.
    ~ChildWalk() { WalkStack().resize(Base); }
    ChildWalk(const ChildWalk&) = delete;
    ChildWalk& operator=(const ChildWalk&) = delete;

    size_t Count() const { return End - Base; }
    // The i-th child present on arrival, or null when it is gone.
    OWidget* Child(size_t i) const {
        OWidget* child = WalkStack()[Base + i].Get();
        // A child moved to another parent also counts as gone.
        return child && child->GetParent() == Parent ? child : nullptr;
    }

private:
    OWidget* Parent;
    size_t Base;
    size_t End = 0;
};

// Integer halving rounds down: 15 gives 7.
int32_t HalfOf(int32_t size) { return size / 2; }

}  // namespace

void OWidget::sFadeData::SaveGamePlay(OGameSaver& saver) const {
    // The marker and field order must match LoadGamePlay exactly.
    saver.WriteMarker();
    saver.Write(FadeInRequested);
    saver.Write(FadeOutRequested);
    saver.Write(FadeTime);
    saver.Write(FadeOutParam);
    saver.Write(FadeState);
    saver.Write(Alpha);
    saver.Write(FadeInFinished);
    saver.Write(FadeOutFinished);
    saver.Write(IgnoreParentAlpha);
}

void OWidget::sFadeData::LoadGamePlay(OGameSaver& saver) {
    saver.ReadMarker();
    saver.Read(FadeInRequested);
    saver.Read(FadeOutRequested);
    saver.Read(FadeTime);
    saver.Read(FadeOutParam);
    saver.Read(FadeState);
    saver.Read(Alpha);
    saver.Read(FadeInFinished);
    saver.Read(FadeOutFinished);
    saver.Read(IgnoreParentAlpha);
}

OWidget::~OWidget() {
    // Walks in progress see the widget gone from here on.
    while (Refs) Refs->Detach();

    if (GetFirstChild()) {
        O_PANIC("Destroyed widget has unreleased children!");
        // Only reached without a log: leave no child pointing at freed memory.
        while (OWidget* child = GetFirstChild()) {
            // The focus pointer is cleared before RemoveChild unlinks the child.
            if (KeyFocusChild == child) KeyFocusChild = nullptr;
            RemoveChild(child);
        }
    }
    if (OWidget* parent = GetParent()) {
        // This runs while the widget is still linked, since RemoveKeyFocusChild requires it to be
        // the parent's child.
        parent->RemoveKeyFocusChild(this);
        parent->RemoveChild(this);
    }
    DetachFromWindow();
}

void OWidget::DetachFromWindow() {
    // The root is its own message window and is half destroyed by now.
    if (!MessageWindow || MessageWindow == this) return;
    MessageWindow->ForgetWidget(this);
    MessageWindow = nullptr;
}

void OWidget::Create(OWidget* parent) {
    // Without a parent, MessageWindow must already be set, as it is on the root.
    if (parent) AddToParent(parent);
    O_ASSERT(MessageWindow);
    if (!MessageWindow) return;
    // The collection index is what the fade-finished queues report.
    WidgetCollectionIdx = MessageWindow->AddWidgetToCollection(this);
}

void OWidget::AddToParent(OWidget* parent) {
    // Attaching always makes the widget visible and enabled again.
    Visible = true;
    Enabled = true;
    if (parent) parent->AddChild(this);
    // This confirms AddChild really linked the widget under this parent.
    if (!parent || GetParent() != parent) {
        O_PANIC("No parent widget defined!");
        return;
    }
    MessageWindow = parent->MessageWindow;
    if (!MessageWindow) {
        O_PANIC("MessageWindow = NULL, use SetMessageWindow() before add any child widget!");
        return;
    }
    // A parent without a game window leaves the widget's own in place.
    if (parent->GameWindow) GameWindow = parent->GameWindow;
    if (!GameWindow) {
        O_PANIC("GameWindow = NULL, use OGameWindow->SetGameWindow() before add any child widget!");
        return;
    }
    // A widget still sized 0x0 takes the whole window's size.
    if (Width == 0 && Height == 0) {
        Width = MessageWindow->Width;
        Height = MessageWindow->Height;
    }
}

bool OWidget::Update(float frameMs) {
    // A hidden widget skips its whole subtree, fades included, and still lets its siblings go on.
    if (!Visible) return true;
    ReportFinishedFade();
    UpdateFade(frameMs);

    OWidgetRef self(this);
    Render();
    if (!self) return true;
    ChildWalk children(this);
    for (size_t i = 0; i < children.Count(); ++i) {
        OWidget* child = children.Child(i);
        // Children with UpdateWithParent cleared are not updated by their parent.
        if (!child || !child->UpdateWithParent) continue;
        const bool goOn = child->Update(frameMs);
        // A handler deleted this widget: its walk ends here.
        if (!self) return true;
        // A child's false stops the later siblings; this implementation itself always returns
        // true.
        if (!goOn) break;
    }
    PostRender();
    return true;
}

void OWidget::ReportFinishedFade() {
    // At most one report per Update; the report runs before UpdateFade, so a fade ending this
    // frame is queued on the next.
    if (FadeData.FadeInFinished) {
        FadeData.FadeInFinished = false;
        if (MessageWindow) MessageWindow->FadeInFinishedQueue.push_back(WidgetCollectionIdx);
    } else if (FadeData.FadeOutFinished) {
        FadeData.FadeOutFinished = false;
        if (MessageWindow) MessageWindow->FadeOutFinishedQueue.push_back(WidgetCollectionIdx);
    }
}

void OWidget::UpdateFade(float frameMs) {
    sFadeData& fade = FadeData;
    if (fade.FadeInRequested) {
        fade.FadeState = FADE_STATE_IN;
        // From fully shown a fade in starts transparent; one that breaks off
        // a fade out goes on from where that left the alpha.
        if (fade.Alpha == 1.0f) fade.Alpha = 0.0f;
        fade.FadeInRequested = false;
    }
    if (fade.FadeOutRequested) {
        fade.FadeState = FADE_STATE_OUT;
        fade.FadeOutRequested = false;
    }
    if (fade.FadeState == FADE_STATE_IN) {
        // With FadeTime 0.5 and a 16 ms frame, alpha moves by 0.032, so a full fade takes about 32
        // frames.
        fade.Alpha += frameMs * 0.001f / fade.FadeTime;
        if (fade.Alpha > 1.0f) {
            fade.Alpha = 1.0f;
            fade.FadeState = FADE_STATE_NONE;
            fade.FadeInFinished = true;
        }
        // SetFadeAlpha also carries the value to the children.
        SetFadeAlpha(fade.Alpha);
    } else if (fade.FadeState == FADE_STATE_OUT) {
        fade.Alpha -= frameMs * 0.001f / fade.FadeTime;
        if (fade.Alpha < 0.0f) {
            fade.Alpha = 0.0f;
            fade.FadeState = FADE_STATE_NONE;
            fade.FadeOutFinished = true;
        }
        SetFadeAlpha(fade.Alpha);
    }
}

void OWidget::OnMouseWheel(int32_t delta, float x, float y) {
    // Adding Pos converts the point into the parent's coordinates before passing it up.
    if (OWidget* parent = GetParent()) parent->OnMouseWheel(delta, x + Pos.x, y + Pos.y);
}

bool OWidget::IsMouseTarget(int32_t x, int32_t y) {
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    // x and y are in the parent's coordinates, with the right and bottom edges excluded.
    return Visible && Enabled && Pos.x <= fx && fx < Pos.x + static_cast<float>(Width) &&
           Pos.y <= fy && fy < Pos.y + static_cast<float>(Height);
}

OVector2 OWidget::GetPos() {
    OVector2 anchor = Pos;
    // Width 15, centred: the anchor is Pos.x + 7.
    if (Align & ALIGN_HCENTER) {
        anchor.x += static_cast<float>(HalfOf(Width));
    } else if (Align & ALIGN_RIGHT) {
        anchor.x += static_cast<float>(Width);
    }
    if (Align & ALIGN_VCENTER) {
        anchor.y += static_cast<float>(HalfOf(Height));
    } else if (Align & ALIGN_BOTTOM) {
        anchor.y += static_cast<float>(Height);
    }
    return anchor;
}

void OWidget::GetPosSize(float& x, float& y, int32_t& width, int32_t& height) {
    x = Pos.x;
    y = Pos.y;
    width = Width;
    height = Height;
}

void OWidget::SetPosSize(const OVector2& anchor, const sRect& rect) {
    SetPosSize(anchor.x, anchor.y, static_cast<int32_t>(rect.x2 - rect.x1),
               static_cast<int32_t>(rect.y2 - rect.y1));
}

void OWidget::SetPosSize(const OVector2& anchor, int32_t width, int32_t height) {
    SetPosSize(anchor.x, anchor.y, width, height);
}

void OWidget::SetPosSize(float x, float y, int32_t width, int32_t height) {
    Width = width;
    Height = height;
    // The size is stored first so that SetPos subtracts the new size.
    SetPos(x, y);
}

void OWidget::SetPos(float x, float y) {
    if (Align & ALIGN_HCENTER) {
        // The inverse of GetPos: right-aligned, width 100, x = 300 gives Pos.x 200.
        x -= static_cast<float>(HalfOf(Width));
    } else if (Align & ALIGN_RIGHT) {
        x -= static_cast<float>(Width);
    }
    if (Align & ALIGN_VCENTER) {
        y -= static_cast<float>(HalfOf(Height));
    } else if (Align & ALIGN_BOTTOM) {
        y -= static_cast<float>(Height);
    }
    Pos = OVector2(x, y);
    // The hover follows a widget that moved under a still pointer.
    if (MessageWindow) MessageWindow->RefreshMouseOver();
}

void OWidget::SetPos(const OVector2& anchor) { SetPos(anchor.x, anchor.y); }

// Centred at 150, growing from width 100 to 140 moves Pos.x from 100 to 80.
void OWidget::SetSize(int32_t width, int32_t height) { SetPosSize(GetPos(), width, height); }

void OWidget::SetVisible(bool visible) {
    // Nothing changes and the hover is not refreshed when the state is already as asked.
    if (Visible == visible) return;
    Visible = visible;
    if (!visible) {
        if (MessageWindow && MessageWindow->CapturedWidget == this) MessageWindow->CapturedWidget = nullptr;
        OWidget* parent = GetParent();
        // Key focus falls back to the widget that had it before.
        if (parent && parent->KeyFocusChild == this) parent->KeyFocusChild = PrevKeyFocus;
    }
    if (MessageWindow) MessageWindow->RefreshMouseOver();
}

void OWidget::SetEnabled(bool enabled) {
    if (Enabled == enabled) return;
    Enabled = enabled;
    if (!enabled) {
        if (MessageWindow && MessageWindow->CapturedWidget == this) MessageWindow->CapturedWidget = nullptr;
        OWidget* parent = GetParent();
        if (parent && parent->KeyFocusChild == this) parent->KeyFocusChild = PrevKeyFocus;
    }
    if (MessageWindow) MessageWindow->RefreshMouseOver();
}

void OWidget::SetAlign(int32_t align) {
    O_ASSERT(align > 0);
    // Pos (10, 10), size 20x20, changed to centre alignment: the corner becomes (0, 0).
    const OVector2 corner = Pos;
    Align = align;
    // The old corner is read as the anchor of the new alignment.
    SetPos(corner);
}

void OWidget::FadeIn(float seconds) {
    FadeData.FadeInRequested = true;
    // Only a request; Update starts the fade.
    FadeData.FadeTime = seconds;
}

void OWidget::FadeOut(int32_t param) {
    FadeData.FadeOutRequested = true;
    // The fade-out keeps whatever FadeTime the last FadeIn set.
    FadeData.FadeOutParam = param;
}

void OWidget::SaveGamePlay(OGameSaver& saver) { FadeData.SaveGamePlay(saver); }

void OWidget::LoadGamePlay(OGameSaver& saver) { FadeData.LoadGamePlay(saver); }

bool OWidget::SendEvent(OWidget* sender, int32_t id, int32_t param) {
    // The event is offered to the sender, then to each ancestor, until a handler returns true.
    OWidgetRef current(sender);
    while (current) {
        OWidget* widget = current.Get();
        if (widget->OnEvent(sender, id, param)) return true;
        // A handler that destroyed the current widget ends the bubbling as handled.
        if (!current) return true;
        // The links are read after the call: the handler may have changed them.
        current = widget->GetParent();
    }
    return false;
}

void OWidget::SetKeyFocus() {
    OWidget* widget = this;
    // Climbs to the root, stopping at the first disabled or hidden widget.
    while (widget->Enabled && widget->Visible && widget->GetParent()) {
        OWidget* parent = widget->GetParent();
        if (parent->KeyFocusChild != widget) {
            // Stale links to the widget are removed from its siblings, so it appears only once in
            // the parent's chain.
            for (OWidget* child = parent->GetFirstChild(); child; child = child->GetOlderSibling()) {
                if (child->PrevKeyFocus == widget) child->PrevKeyFocus = nullptr;
            }
            widget->PrevKeyFocus = parent->KeyFocusChild;
            // Marks a widget that some sibling links back to; nothing here clears the mark.
            if (widget->PrevKeyFocus) widget->PrevKeyFocus->KeyFocusLinked = true;
            parent->KeyFocusChild = widget;
        }
        widget = parent;
    }
}

void OWidget::RemoveKeyFocusChild(OWidget* child) {
    const bool ours = GetFirstChild() != nullptr && child != nullptr && child->GetParent() == this;
    if (!ours) {
        O_PANIC("Invalid parameter");
        return;
    }
    // A walk over all siblings for each leaving child made dropping many
    // children quadratic; a child no sibling ever linked to needs none.
    if (child->KeyFocusLinked) {
        for (OWidget* sibling = GetFirstChild(); sibling; sibling = sibling->GetOlderSibling()) {
            // Siblings that pointed at the leaving child now point past it.
            if (sibling->PrevKeyFocus == child) sibling->PrevKeyFocus = child->PrevKeyFocus;
        }
    }
    if (KeyFocusChild == child) KeyFocusChild = child->PrevKeyFocus;
}

void OWidget::TickTree(uint64_t tick, int32_t ticksPerSecond) {
    OWidgetRef self(this);
    // Ticks the widget itself before its children, and hidden widgets are ticked too.
    Tick(tick, ticksPerSecond);
    if (!self) return;
    ChildWalk children(this);
    for (size_t i = 0; i < children.Count(); ++i) {
        OWidget* child = children.Child(i);
        if (!child) continue;
        child->TickTree(tick, ticksPerSecond);
        if (!self) return;
    }
}

void OWidget::GetAbsolutePos(float& x, float& y) {
    x = 0.0f;
    y = 0.0f;
    // The absolute position is the sum of Pos up to the root.
    for (OWidget* widget = this; widget; widget = widget->GetParent()) {
        x += widget->Pos.x;
        y += widget->Pos.y;
    }
}

OVector2 OWidget::GetAbsoluteCenterPos() {
    float x = 0.0f;
    float y = 0.0f;
    GetAbsolutePos(x, y);
    // Half sizes here are float, unlike HalfOf, so width 15 gives 7.5.
    return OVector2(x + static_cast<float>(Width) * 0.5f, y + static_cast<float>(Height) * 0.5f);
}

void OWidget::SetFadeAlpha(float alpha) {
    // Calls nothing virtual, so no handler can change the tree under it.
    if (FadeData.IgnoreParentAlpha) return;
    FadeData.Alpha = alpha;
    // The alpha goes down the whole subtree, oldest child first; a child with IgnoreParentAlpha
    // stops it for its own subtree.
    for (OWidget* child = GetLastChild(); child; child = child->GetNewerSibling()) child->SetFadeAlpha(alpha);
}

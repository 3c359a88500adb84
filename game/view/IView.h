#pragma once

#include "engine/core/OVector2.h"
#include "engine/widget/OWidget.h"

class ILogic;
class IRenderTarget;

// A widget that looks into one world of game play.
class IView : public OWidget {
public:
    virtual void OnWorldChanged() = 0;
    virtual void OnNookChanged() = 0;
    virtual void ResetZoomAndSwipe() = 0;
    virtual void MoveCameraToShowWorldPos(const OVector2& worldPos) = 0;
    using OWidget::Create;
    virtual void Create(ILogic* logic, OWidget* parent, IRenderTarget* renderTarget) = 0;
};

#pragma once
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace sg {

// A widget the pointer acts on: buttons, toggles, sliders, and panels (which take a touch so
// that nothing below them gets it). It needs a UIRect on its object and a UICanvas above it;
// the canvas hands it the fingers and the mouse.
class UIControl : public Behaviour {
 public:
  // The canvas's calls, per control (not per finger): the first finger came down at `at`; the
  // first holding finger is at `at` this frame; the last holding finger lifted at `at`; the
  // control went out of play while held (hidden, disabled, its canvas switched off).
  virtual void PointerDown(Vector2 at) = 0;
  virtual void PointerDrag(Vector2 /*at*/) {}
  virtual void PointerUp(Vector2 /*at*/) {}
  virtual void PointerCancel() {}
  // Where a finger takes it, in screen pixels: its UIRect, unless the control reaches beyond it.
  virtual Rect TouchRect() const;

 protected:
  bool Contains(Vector2 screenPoint) const;  // inside its UIRect
  bool CheckRect() const;                    // a missing UIRect is an error on the log
};

}  // namespace sg

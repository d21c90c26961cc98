/*
 * Registers the fields of UIImage and UIPanel by name; of the two, only UIPanel is a control.
 */
#include "platform/ui/UIImage.h"

#include "platform/core/Register.h"

namespace sg {

SG_COMPONENT(UIImage, Component) {
  t.Field("texture", &UIImage::texture);
  t.Field("color", &UIImage::color);
  t.Field("rotation", &UIImage::rotation);
}

SG_COMPONENT(UIPanel, UIControl) {
  t.Field("texture", &UIPanel::texture);
  t.Field("color", &UIPanel::color);
}

}  // namespace sg

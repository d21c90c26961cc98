#pragma once
// The sign between scenes. A scene loads at the end of a frame and takes a moment, in which the
// screen would stand still on the frame before; so the sign is shown and drawn for one frame
// first, and the load follows.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace sg {

class SceneObject;
class UIImage;

class LoadingIndicator : public Behaviour {
 public:
  Ref<SceneObject> sign;  // hidden until a load starts; the scene's end takes it away
  Ref<UIImage> spinner;   // turns while the sign shows
  float turnsPerSecond = 1.2f;

  // Loads `scene` after one frame with the sign up; in a scene without the sign, at once.
  static void Load(World& world, const std::string& scene);
  // Puts the sign up for a load that its caller starts itself.
  static void Show(World& world);

  // Each frame: the spinner turns in real time, as game time may stand still (a death, a pause).
  void Update() override;

 private:
  static LoadingIndicator* Find(World& world);
  Routine LoadAfterAFrame(std::string scene);
};

}  // namespace sg

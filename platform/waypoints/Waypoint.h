#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/Texture.h"

namespace sg {

class Prefab;

// A waypoint marker on a target. When it starts it makes its two widgets from its own or the
// registry's templates (an on-screen one over the target, an off-screen one at the screen's
// edge) and calls "Init" on each widget object with a reference to itself (a method taking
// Ref<Waypoint>). While the marker is disabled its widgets are hidden; when it is destroyed, they go with it. Each
// frame it keeps its distance from the player.
class Waypoint : public Behaviour {
 public:
  enum class DisplayStyle { Off, Normal, Pulsing };

  std::shared_ptr<Texture> icon;
  Color iconTint{1, 1, 1, 1};
  std::string label;
  Color fontColor{1, 1, 1, 1};
  DisplayStyle displayStyle = DisplayStyle::Normal;
  float timer = 0;  // a countdown's value in seconds, shown by the widgets
  // This marker's own widget templates (a countdown's show its time); unset: the registry's.
  std::shared_ptr<Prefab> onScreenTemplate;
  std::shared_ptr<Prefab> offScreenTemplate;

  Vector3 Position() const;
  float Distance() const { return distance; }  // metres from the player, this frame
  // The strength of the display style: 0 off, 1 normal, between 0.35 and 1 pulsing.
  float StyleAlpha() const;
  SceneObject* OnScreenWidget() const { return onScreen.Get(); }
  SceneObject* OffScreenWidget() const { return offScreen.Get(); }

  // Runs once the scene's objects are awake (the registry exists by then).
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Ref<SceneObject> Make(const std::shared_ptr<Prefab>& widget);
  void ShowWidgets(bool show);

  float distance = 0;
  Ref<SceneObject> onScreen, offScreen;
};

}  // namespace sg

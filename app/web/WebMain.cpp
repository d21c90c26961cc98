// The page's program. The browser owns the loop and calls one frame per animation frame, so the
// game lives on the heap past main. The page (index.html) mounts the store's folder before main
// runs and talks to the game through the functions below.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/App.h"
#include "app/AppOptions.h"
#include "app/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UIRect.h"

namespace {

sg::app::App* game = nullptr;

// The 3D view's pixel ratio at most, on screens denser than that (the HUD keeps the screen's).
constexpr double viewPixelRatio = 1.0;

void Frame(void*) {
  if (game->Frame()) return;
  emscripten_cancel_main_loop();
  EM_ASM(Module.sgEnded && Module.sgEnded());
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int sg_frames() { return game ? game->FramesRun() : 0; }

// The hero's world position, x y z; null while the scene has no hero.
EMSCRIPTEN_KEEPALIVE const float* sg_hero_position() {
  static float xyz[3];
  sg::SceneObject* hero = game ? game->GameWorld().FindByPath("Hero") : nullptr;
  if (!hero) return nullptr;
  sg::Vector3 p = hero->GetTransform().Position();
  xyz[0] = p.x;
  xyz[1] = p.y;
  xyz[2] = p.z;
  return xyz;
}

// A component's field as text ("Hero", "HeroAnim", "actionState"); "?" when there is none.
EMSCRIPTEN_KEEPALIVE const char* sg_field(const char* object, const char* type, const char* field) {
  static std::string text;
  sg::Component* component = game ? sg::app::FindComponent(game->GameWorld(), object, type) : nullptr;
  text = component ? sg::app::FieldText(*component, field) : "?";
  return text.c_str();
}

// The screen rectangle of a HUD control named by the end of its object path ("Attack",
// "Pad1/Forward"), in the canvas's pixels from its top left: x y width height; null when the HUD
// has no such control.
EMSCRIPTEN_KEEPALIVE const float* sg_control_rect(const char* name) {
  static float rect[4];
  sg::SceneObject* hud = game ? game->GameWorld().FindByPath("HUD") : nullptr;
  if (!hud) return nullptr;
  const std::string end = std::string("/") + name;
  for (sg::UIRect* ui : hud->GetComponentsInChildren<sg::UIRect>(true)) {
    std::string path;
    for (const sg::Transform* t = &ui->Owner().GetTransform(); t; t = t->Parent()) path = "/" + t->Name() + path;
    if (path.size() < end.size() || path.compare(path.size() - end.size(), end.size(), end) != 0) continue;
    sg::Rect r = ui->ScreenRect();
    rect[0] = r.x;
    rect[1] = static_cast<float>(game->GameWorld().input.ScreenHeight()) - (r.y + r.height);
    rect[2] = r.width;
    rect[3] = r.height;
    return rect;
  }
  return nullptr;
}

// A hidden tab stands still and silent; its store is already saved (each write is).
EMSCRIPTEN_KEEPALIVE void sg_set_hidden(int hidden) {
  if (!game) return;
  game->SetHidden(hidden != 0);
  if (hidden)
    emscripten_pause_main_loop();
  else
    emscripten_resume_main_loop();
}

EMSCRIPTEN_KEEPALIVE float sg_render_scale() { return game ? game->RenderScale() : 1.0f; }
EMSCRIPTEN_KEEPALIVE void sg_save_render_scale(float scale) {
  if (game) game->SaveRenderScale(scale);
}
}

int main(int argc, char** argv) {
  sg::app::AppOptions options;
  // The page preloads the content there and mounts the browser's storage on the store's folder.
  options.contentDir = "/content";
  options.dataDir = "/store";
  options.defaultRenderScale =
      static_cast<float>(std::min(1.0, viewPixelRatio / std::max(1.0, emscripten_get_device_pixel_ratio())));
  std::string error;
  if (!sg::app::ParseOptions(argc, argv, options, &error)) {
    std::fprintf(stderr, "stargrip: %s\n", error.c_str());
    return 2;
  }
  game = new sg::app::App(std::move(options));
  if (int code = game->Start()) return code;
  game->GameWorld().Store().SetWriteListener([] { EM_ASM(Module.sgStoreWritten()); });
  emscripten_set_main_loop_arg(Frame, nullptr, 0, false);
  return 0;
}

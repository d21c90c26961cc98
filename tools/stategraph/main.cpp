// stategraph [--content DIR] [--scene NAME] [PREFAB ...]: prints each agent's states, their
// triggers and where those lead, for the prefabs named (default: every prefab) or for a scene's
// agents as placed, with their overrides. Exit 2 on a bad argument or a file that does not load.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "tools/stategraph/StateGraph.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "stategraph: %s\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path content = std::filesystem::path(SG_SOURCE_DIR) / "content";
  std::string scene;
  std::vector<std::string> prefabs;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--content" && i + 1 < argc)
      content = argv[++i];
    else if (arg == "--scene" && i + 1 < argc)
      scene = argv[++i];
    else if (arg.starts_with("-"))
      return Fail("unknown option '" + arg + "' (usage: stategraph [--content DIR] [--scene NAME] [PREFAB ...])");
    else
      prefabs.push_back(arg);
  }
  if (scene.empty() && prefabs.empty())
    for (const auto& entry : std::filesystem::directory_iterator(content / "prefabs"))
      if (entry.path().extension() == ".json") prefabs.push_back(entry.path().stem().string());
  std::sort(prefabs.begin(), prefabs.end());

  sg::World world(sg::WorldOptions{content, {}, 1, false});
  std::string error;
  std::string out;
  auto add = [&out](const std::string& title, const std::string& graph) {
    if (!graph.empty()) out += (out.empty() ? "" : "\n") + fmt::format("== {}\n{}", title, graph);
  };
  for (const std::string& name : prefabs) {
    const sg::SceneObject* root = world.LoadPrefab(name, &error);
    if (!root) return Fail(error);
    add("prefab " + name, sg::stategraph::Describe(*root));
  }
  if (!scene.empty()) {
    if (!world.LoadSceneNow(scene, &error)) return Fail(error);
    std::string graphs;
    for (const sg::SceneObject* root : world.Roots()) {
      std::string graph = sg::stategraph::Describe(*root);
      if (!graph.empty()) graphs += (graphs.empty() ? "" : "\n") + graph;
    }
    add("scene " + scene, graphs);
  }
  std::fputs(out.c_str(), stdout);
  return 0;
}

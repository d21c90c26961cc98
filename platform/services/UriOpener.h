#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace sg {

// What may become of a link the game asks to open. Web pages ("http://", "https://") open as
// they are; store links open as the store's web page where it has one ("market://details?id=X",
// "market://search?q=pub:X") and are only logged where it has none ("tizenstore://..."); every
// other scheme, and any link with characters outside a URI's (spaces, quotes, control
// characters), is refused. What opens is a plain URI handed over as one argument, never text for
// a shell.
struct UriDecision {
  enum class Action { Open, LogOnly, Refuse };
  Action action = Action::Refuse;
  std::string webPage;  // for Open: what to open
  std::string reason;   // for LogOnly and Refuse
};
UriDecision DecideUri(const std::string& uri);

// The platform's URI handler. Headless, each request is decided, logged and counted; the
// desktop build installs a handler that opens the decided web page with the system's opener.
class UriOpener : public WorldSystem {
 public:
  using WorldSystem::WorldSystem;
  using Handler = std::function<void(const std::string& webPage)>;

  static void OpenURL(World& world, const std::string& uri);

  void SetHandler(Handler h) { handler = std::move(h); }
  const std::vector<std::string>& Requests() const { return requests; }  // as asked, in order
  int OpenedCount() const { return opened; }                             // decided to open

 private:
  Handler handler;
  std::vector<std::string> requests;
  int opened = 0;
};

}  // namespace sg

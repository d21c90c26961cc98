#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace sg {

// A multicast callback list: handlers are appended when partners start and never removed;
// raising calls each one synchronously in the order appended. An empty channel does nothing.
template <class... Args>
class Channel {
 public:
  void Add(std::function<void(Args...)> handler) { handlers.push_back(std::move(handler)); }
  void Raise(Args... args) const {
    // A handler may append to this channel; only those present now are called.
    size_t count = handlers.size();
    for (size_t i = 0; i < count; ++i) handlers[i](args...);
  }
  size_t Count() const { return handlers.size(); }

 private:
  std::vector<std::function<void(Args...)>> handlers;
};

}  // namespace sg

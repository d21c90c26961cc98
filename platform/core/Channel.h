#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

namespace sg {

// A multicast callback list: handlers are appended when partners start; raising calls each one
// synchronously in the order appended. An empty channel does nothing. A handler added by Listen
// belongs to its listener: once the listener is destroyed it is dropped unheard.
template <class... Args>
class Channel {
 public:
  using Handler = std::function<void(Args...)>;

  // A handler that lives as long as the channel.
  void Add(Handler handler) {
    entries.push_back({std::make_shared<const Handler>(std::move(handler)), nullptr, false});
  }

  // Calls `method` on `listener` at each raise, for as long as the listener exists.
  template <class Listener, class... Params>
  void Listen(Listener* listener, void (Listener::*method)(Params...)) {
    Listen(listener, [listener, method](Args... args) { (listener->*method)(args...); });
  }
  // Calls `handler` at each raise, for as long as `listener` exists.
  void Listen(const Object* listener, Handler handler) {
    entries.push_back({std::make_shared<const Handler>(std::move(handler)), Ref<const Object>(listener), true});
  }

  void Raise(Args... args) {
    // A handler may append to this channel; only those present now are called.
    ++raising;
    size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
      if (entries[i].Gone()) continue;
      // Held here: appending moves the entries while this handler runs.
      std::shared_ptr<const Handler> handler = entries[i].handler;
      (*handler)(args...);
    }
    if (--raising == 0) std::erase_if(entries, [](const Entry& e) { return e.Gone(); });
  }
  size_t Count() const {
    return static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.Gone(); }));
  }

 private:
  struct Entry {
    std::shared_ptr<const Handler> handler;
    Ref<const Object> listener;
    bool listens;  // the handler belongs to `listener`
    bool Gone() const { return listens && !listener; }
  };
  std::vector<Entry> entries;
  int raising = 0;  // nesting depth of Raise: entries are dropped only outside it
};

}  // namespace sg

#pragma once
// Holds a promo banner's store id; no behaviour of its own.
#include <string>

#include "platform/core/Component.h"

namespace sg {

// poutacID ("banner id"): the store id that one banner slot links to.
class poutacID : public Component {
 public:
  std::string ID_hry;  // "game id"
};

}  // namespace sg

#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace sg {

// A piece of text of one colour.
struct TextRun {
  std::string text;
  Color color;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Text shown in its object's UIRect. The text may carry colour markup: six hexadecimal digits
// in square brackets ("[ff8000]") start a colour, "[-]" goes back to the colour before it;
// any other bracket is text.
class UILabel : public Component {
 public:
  std::string text;
  Color color{1, 1, 1, 1};
  float fontSize = 32;  // reference pixels

  // The text cut into runs of one colour each (neighbours differ in colour), markup removed.
  std::vector<TextRun> Runs() const;
  std::string PlainText() const;
};

}  // namespace sg

/*
 * Cuts a label's text into coloured runs in one pass over its markup. Runs keeps a stack of
 * colours with the label's own at the bottom; a tag pushes and "[-]" pops. PlainText joins those
 * runs, so both agree on what is markup.
 */
#include "platform/ui/UILabel.h"

#include <cctype>

#include "platform/core/Register.h"

namespace sg {
namespace {

// "[rrggbb]" at `i`: the colour it starts, keeping `alpha`.
bool ColourTag(const std::string& s, size_t i, float alpha, Color* out) {
  // The length is tested first, so the reads up to i + 7 stay inside the string.
  if (i + 8 > s.size() || s[i] != '[' || s[i + 7] != ']') return false;
  unsigned value = 0;
  for (size_t k = i + 1; k < i + 7; ++k) {
    unsigned char c = static_cast<unsigned char>(s[k]);
    if (!std::isxdigit(c)) return false;
    // "[ff8000]" builds 0xff8000, which splits into 255, 128 and 0.
    value = value * 16 + static_cast<unsigned>(std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
  }
  *out = {((value >> 16) & 0xff) / 255.0f, ((value >> 8) & 0xff) / 255.0f, (value & 0xff) / 255.0f, alpha};
  return true;
}

}  // namespace

std::vector<TextRun> UILabel::Runs() const {
  std::vector<TextRun> runs;
  std::vector<Color> colours{color};
  std::string piece;
  auto flush = [&] {
    if (piece.empty()) return;
    // Text on both sides of a tag that changes nothing joins into one run.
    if (!runs.empty() && runs.back().color == colours.back())
      runs.back().text += piece;
    else
      runs.push_back({piece, colours.back()});
    piece.clear();
  };
  for (size_t i = 0; i < text.size();) {
    Color c;
    if (ColourTag(text, i, color.a, &c)) {
      flush();
      colours.push_back(c);
      i += 8;
    } else if (text.compare(i, 3, "[-]") == 0) {
      flush();
      // The label's own colour is never popped, so colours.back() stays valid; a surplus "[-]"
      // just disappears.
      if (colours.size() > 1) colours.pop_back();
      i += 3;
    } else {
      piece += text[i++];
    }
  }
  flush();
  return runs;
}

std::string UILabel::PlainText() const {
  std::string out;
  for (const TextRun& r : Runs()) out += r.text;
  return out;
}

SG_COMPONENT(UILabel, Component) {
  t.Field("text", &UILabel::text);
  t.Field("color", &UILabel::color);
  t.Field("fontSize", &UILabel::fontSize).Range(1, maxFontSize);
}

}  // namespace sg

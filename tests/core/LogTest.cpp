/*
 * Pins the two limits of Log: how many entries it keeps, and how many bytes of a line it keeps
 * before it notes the number left out.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace sg::test {
namespace {

TEST(LogTest, KeepsTheNewestLinesAndCountsAllOfThem) {
  Log log;
  const long long lines = static_cast<long long>(Log::maxEntries) + 5;
  for (long long i = 0; i < lines; ++i) log.Warning("line {}", i);
  EXPECT_EQ(log.Entries().size(), Log::maxEntries);
  EXPECT_EQ(log.Entries().front().text, "line 5");
  EXPECT_EQ(log.Entries().back().text, "line " + std::to_string(lines - 1));
  EXPECT_EQ(log.Written(), lines);
  // Count sees only the kept entries, while Written above also counts the dropped ones.
  EXPECT_EQ(log.Count(LogLevel::Warning), static_cast<int>(Log::maxEntries));
}

TEST(LogTest, CutsLongLinesBetweenLetters) {
  struct Case {
    const char* name;
    std::string text;
    std::string kept;
  };
  const std::string limit(Log::maxLineBytes, 'a');
  // In the last row the text before the letter is one byte short of the limit. The letter takes
  // two bytes in UTF-8, so only half would fit; it is left out whole, hence "2 more bytes".
  const Case cases[] = {
      {"at the limit", limit, limit},
      {"a megabyte", std::string(1 << 20, 'a'),
       limit + "... (" + std::to_string((1 << 20) - limit.size()) + " more bytes)"},
      {"a two-byte letter across the limit", limit.substr(1) + "\u00e9", limit.substr(1) + "... (2 more bytes)"},
  };
  for (const Case& c : cases) {
    Log log;
    log.Info("{}", c.text);
    EXPECT_EQ(log.Entries().back().text, c.kept) << c.name;
  }
}

}  // namespace
}  // namespace sg::test

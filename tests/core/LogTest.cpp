/*
 * Overfills the log by five lines and checks that the oldest are dropped, while Written still
 * counts them.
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
  // Unlike Written, Count covers only the lines still kept.
  EXPECT_EQ(log.Count(LogLevel::Warning), static_cast<int>(Log::maxEntries));
}

}  // namespace
}  // namespace sg::test

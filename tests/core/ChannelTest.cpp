/*
 * Checks in which order Channel runs its handlers and how long it keeps them: they run in the
 * order added, one tied to a component goes when that component is destroyed, and one added during
 * a raise waits for the next. The ears of a test write into one vector that the test owns, so a
 * single comparison shows both who heard and in what order.
 */
#include <string>
#include <vector>

#include "Fixture.h"
#include "platform/core/Channel.h"

namespace sg::test {
namespace {

class Ear : public Behaviour {
 public:
  // Borrowed from the test. MakeEar sets it before the ear listens, since Hear does not check it
  // for null.
  std::vector<std::string>* heard = nullptr;
  void Hear(const std::string& s) { heard->push_back(name + ":" + s); }
  std::string name;
};
SG_COMPONENT(Ear, Behaviour) {}

using ChannelTest = WorldTest;

Ear* MakeEar(World& world, const std::string& name, std::vector<std::string>& heard) {
  auto* ear = world.CreateObject(name).AddComponent<Ear>();
  ear->name = name;
  ear->heard = &heard;
  return ear;
}

TEST_F(ChannelTest, ListenersHearInTheOrderTheyCameUntilTheyAreDestroyed) {
  std::vector<std::string> heard;
  Channel<const std::string&> channel;
  Ear* a = MakeEar(world, "a", heard);
  Ear* b = MakeEar(world, "b", heard);
  channel.Listen(a, &Ear::Hear);
  channel.Add([&heard](const std::string& s) { heard.push_back("plain:" + s); });
  channel.Listen(b, [b](const std::string& s) { b->Hear(s + "!"); });
  EXPECT_EQ(3u, channel.Count());

  channel.Raise("one");
  EXPECT_EQ((std::vector<std::string>{"a:one", "plain:one", "b:one!"}), heard);

  world.Destroy(a);
  world.Step(0.02f);
  heard.clear();
  channel.Raise("two");
  EXPECT_EQ((std::vector<std::string>{"plain:two", "b:two!"}), heard);
  // The count falls from 3 to 2 once the ear is destroyed and a frame has passed. The plain
  // handler belongs to no component and stays.
  EXPECT_EQ(2u, channel.Count());
}

TEST_F(ChannelTest, AHandlerThatAppendsOrRaisesAnotherChannelDoesNotDisturbTheRaise) {
  std::vector<std::string> heard;
  struct Pair {
    Channel<const std::string&> first;
    Channel<const std::string&> second;
    Ear* ear;
  } pair{{}, {}, MakeEar(world, "e", heard)};
  pair.second.Listen(pair.ear, &Ear::Hear);
  // A small handler, kept inside its entry: appending moves it while it runs.
  pair.first.Listen(pair.ear, [&pair](const std::string& s) {
    pair.first.Listen(pair.ear, &Ear::Hear);  // heard only from the next raise on
    pair.second.Raise(s);
  });
  pair.first.Raise("x");
  // Heard once, by way of second. The entry just appended to first is counted below but did not
  // run in this raise.
  EXPECT_EQ((std::vector<std::string>{"e:x"}), heard);
  EXPECT_EQ(2u, pair.first.Count());
}

TEST_F(ChannelTest, AnEmptyChannelRaisesWithoutEffect) {
  Channel<> channel;
  channel.Raise();
  EXPECT_EQ(0u, channel.Count());
}

}  // namespace
}  // namespace sg::test

/*
 * Checks when an agent's object finder gathers tagged objects, who shares it, and how an agent is
 * set up from scene data. The agent tests make targets, add probe states or triggers, call Begin,
 * and then advance by frames or state changes while reading the finder's list. Order matters
 * there: what is tagged before Begin is in the first gathering, and what is tagged later has to
 * wait for the cache point. Two further groups work without that fixture: one adds components by
 * type name on a bare world, the other writes a JSON scene to disk and loads it.
 */
#include "AgentFixture.h"
#include "ai/core/CachePlayerTagsOnCreation.h"
#include "ai/core/ComponentHelper.h"
#include "ai/states/StateSkeleton.h"
#include "ai/triggers/TriggerSkeleton.h"
#include "core/Fixture.h"

namespace sg::test {
namespace {

// Counting is not passive: GetTransforms drops destroyed targets as it is read, so a test that
// wants the stored list has to look at taggedTransforms instead.
size_t Count(const std::shared_ptr<TaggedObjectFinder>& f) { return f->GetTransforms().size(); }

// Both sizes start from the one hero gathered at Begin. A second is tagged afterwards, so 1 means
// it was missed and 2 means it was picked up.
struct CacheCase {
  CachePoint point;
  size_t afterAFrame;
  size_t afterAStateChange;
};
class CachePointTest : public AgentTest, public ::testing::WithParamInterface<CacheCase> {};

TEST_P(CachePointTest, ANewlyTaggedObjectJoinsTheListAtTheFindersMoment) {
  MakeTarget("Hero", {0, 0, 5});
  fsm->SetFinderCachePoint(GetParam().point);
  ProbeState& idle = AddState("Idle");
  Begin(&idle);
  ASSERT_EQ(Count(fsm->objectFinder), 1u);
  MakeTarget("Second hero", {0, 0, 9});
  Frames(1);
  EXPECT_EQ(Count(fsm->objectFinder), GetParam().afterAFrame);
  // Entering the state that is already current still counts as a state change: in the StateChanged
  // row the size goes from 1 to 2 here.
  fsm->ChangeActiveState(&idle);
  EXPECT_EQ(Count(fsm->objectFinder), GetParam().afterAStateChange);
}
INSTANTIATE_TEST_SUITE_P(Finders, CachePointTest,
                         ::testing::Values(CacheCase{CachePoint::Creation, 1, 1},
                                           CacheCase{CachePoint::StateChanged, 1, 2},
                                           CacheCase{CachePoint::EveryFrame, 2, 2}),
                         [](const auto& info) {
                           // The case names come from the registry's entry for CachePoint, so that
                           // enum has to be registered by the time gtest names the cases.
                           return std::string(
                               registry::FindEnum(typeid(CachePoint))->NameOf(static_cast<int>(info.param.point)));
                         });

TEST_F(AgentTest, FindersAreSharedDownTheLineUnlessTheyHaveCustomTags) {
  MakeTarget("Hero", {0, 0, 5});
  MakeTarget("Friend", {0, 0, 6}, "Ally");
  ProbeState& shared = AddState("Shared");
  ProbeState& own = AddState("Own");
  own.SetFinderUsesCustomTags(true);
  // The tag tells the two finders apart: this state's list must hold Friend and leave out Hero.
  own.SetFinderTags({"Ally"});
  ProbeTrigger& onShared = AddTrigger("OnShared", false, nullptr);
  ProbeTrigger& onOwn = AddTrigger("OnOwn", false, nullptr);
  ProbeTrigger& sub = AddTrigger("Sub", false, nullptr);
  onOwn.subTriggers = {&sub};
  shared.triggers = {&onShared};
  own.triggers = {&onOwn};
  Begin(&shared);
  EXPECT_EQ(shared.objectFinder, fsm->objectFinder);
  EXPECT_FALSE(shared.ownsObjectFinder);
  EXPECT_EQ(onShared.objectFinder, fsm->objectFinder);

  fsm->ChangeActiveState(&own);
  EXPECT_NE(own.objectFinder, fsm->objectFinder);
  EXPECT_TRUE(own.ownsObjectFinder);
  ASSERT_EQ(Count(own.objectFinder), 1u);
  EXPECT_EQ(own.objectFinder->GetTransforms()[0]->Owner().name, "Friend");
  EXPECT_EQ(onOwn.objectFinder, own.objectFinder) << "a state's triggers share the state's finder";
  EXPECT_EQ(sub.objectFinder, own.objectFinder) << "a sub-trigger shares its parent's";
}

TEST_F(AgentTest, DestroyedTargetsLeaveTheListWhenItIsRead) {
  SceneObject& a = MakeTarget("A", {0, 0, 5});
  MakeTarget("B", {0, 0, 6});
  MakeTarget("C", {0, 0, 7});
  ProbeState& idle = AddState("Idle");
  Begin(&idle);
  world.Destroy(&a);
  Frames(1);
  // Reads the field directly, because GetTransforms would already remove A. Three entries are
  // stored a frame after the destruction; the read below leaves two, with B and C in their old
  // order.
  ASSERT_EQ(fsm->objectFinder->taggedTransforms.size(), 3u) << "kept until read";
  const auto& list = fsm->objectFinder->GetTransforms();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->Owner().name, "B");
  EXPECT_EQ(list[1]->Owner().name, "C");
}

TEST_F(AgentTest, CachePlayerTagsOnCreationRefreshesEveryAgentOnce) {
  ProbeState& idle = AddState("Idle");
  Begin(&idle);
  ASSERT_EQ(Count(fsm->objectFinder), 0u);
  MakeTarget("Hero", {0, 0, 5});
  world.CreateObject("Cacher").AddComponent<CachePlayerTagsOnCreation>();
  // No frame or state change runs in between, so adding the component has to refresh the finder by
  // itself: the size goes from 0 to 1.
  EXPECT_EQ(Count(fsm->objectFinder), 1u);
}

TEST(ComponentHelperTest, AddsByNameWithTheNamespaceOrWithout) {
  World world;
  SceneObject& o = world.CreateObject("O");
  EXPECT_NE(dynamic_cast<StateSkeleton*>(ComponentHelper::AddComponentByName(o, "StateSkeleton", "")), nullptr);
  EXPECT_NE(dynamic_cast<TriggerSkeleton*>(ComponentHelper::AddComponentByName(o, "TriggerSkeleton", "Stargrip.AI")),
            nullptr)
      << "a namespace the registry does not know falls back to the bare name";
  EXPECT_EQ(ComponentHelper::AddComponentByName(o, "NoSuchState", "Stargrip"), nullptr);
  EXPECT_EQ(ComponentHelper::AddComponentByName(o, "BaseState", ""), nullptr) << "abstract";
  // Counted after the two failed calls: a name that yields null must not leave a component behind.
  EXPECT_EQ(o.Components().size(), 3u);
}

using AgentSceneTest = WorldTest;

TEST_F(AgentSceneTest, AnAgentIsConfiguredFromItsScene) {
  // References point forward: the agent names states 10 and 11, and state 10 names trigger 20,
  // before those components appear in the list. The load has to resolve them whatever the order of
  // declaration.
  Write("level.json", R"({"objects": [
    {"id": 1, "name": "Hero", "tag": "Hero"},
    {"id": 2, "name": "Enemy", "components": [
      {"type": "AIBehaviors", "initialState": {"ref": 10}, "states": [{"ref": 10}, {"ref": 11}],
       "objectFinder.tags": ["Hero"], "objectFinder.cachePoint": "EveryFrame", "sightFOV": 120},
      {"type": "StateSkeleton", "id": 10, "name": "Wait", "triggers": [{"ref": 20}], "movementSpeed": 2},
      {"type": "StateSkeleton", "id": 11, "name": "Go"},
      {"type": "TriggerSkeleton", "id": 20, "transitionState": {"ref": 11}, "invertResult": false,
       "objectFinder.useCustomTags": true, "objectFinder.tags": ["Hero", "Player"]}]}]})");
  std::string error;
  ASSERT_TRUE(world.LoadSceneNow((dir / "level.json").string(), &error)) << error;
  auto* fsm = world.FindObjectOfType<AIBehaviors>();
  ASSERT_NE(fsm, nullptr);
  EXPECT_EQ(fsm->FinderTags(), (std::vector<std::string>{"Hero"}));
  EXPECT_EQ(fsm->FinderCachePoint(), CachePoint::EveryFrame);
  EXPECT_FLOAT_EQ(fsm->sightFOV, 120);
  ASSERT_EQ(fsm->StateCount(), 2);
  EXPECT_FLOAT_EQ(fsm->states[0]->movementSpeed, 2);
  EXPECT_NE(fsm->animationStates.Get(), nullptr) << "the agent brings its animation records";
  world.Step(0.02f);
  EXPECT_EQ(fsm->currentState->name, "Go") << "the wait state's trigger fired";
  EXPECT_EQ(Count(fsm->objectFinder), 1u);
}

TEST_F(AgentSceneTest, AWrongFinderValueStopsTheLoadAndSaysWhere) {
  Write("level.json", R"({"objects": [{"id": 1, "name": "Enemy", "components": [
      {"type": "AIBehaviors", "objectFinder.cachePoint": "Sometimes"}]}]})");
  std::string error;
  // "Sometimes" names no CachePoint, and the load must fail instead of falling back to a default.
  EXPECT_FALSE(world.LoadSceneNow((dir / "level.json").string(), &error));
  EXPECT_NE(error.find("objectFinder.cachePoint"), std::string::npos) << error;
}

}  // namespace
}  // namespace sg::test

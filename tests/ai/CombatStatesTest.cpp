// The combat states on a bare agent: cooldowns and their redirects, the timed attack and its
// record, damage and the hit volume, defending, calling for help, dying, and the example attack
// component with its projectile.
#include <cmath>

#include "AgentFixture.h"
#include "ai/combat/AttackState.h"
#include "ai/combat/BlendgraphAttackState.h"
#include "ai/combat/DeadState.h"
#include "ai/combat/DefendState.h"
#include "ai/combat/ExampleAttackComponent.h"
#include "ai/combat/ExampleGotHitComponent.h"
#include "ai/combat/GetHelpState.h"
#include "ai/combat/GotHitState.h"
#include "ai/combat/HelpState.h"
#include "ai/combat/Projectile.h"
#include "ai/combat/ProjectileCollider.h"
#include "hero/HeroAnim.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace sg::test {

// A cooldown state that writes its actions into the journal.
class CooldownProbe : public CooldownableState {
 public:
  void Init(AIBehaviors&) override { Note(name + ".Init"); }
  bool Reason(AIBehaviors&) override { return true; }
  void Action(AIBehaviors&) override { Note(name + ".Action"); }
  void StateEnded(AIBehaviors&) override {}
};

// Receives the attack and defend messages.
class Victim : public Behaviour {
 public:
  // The records are kept by value, so a test can read them after the attack call has returned.
  std::vector<AttackData> strikes;
  std::vector<std::string> calls;
  void Strike(const AttackData& attack) { strikes.push_back(attack); }
  void Guard() { calls.push_back("Guard"); }
  void Lower() { calls.push_back("Lower"); }
};

SG_COMPONENT(CooldownProbe, CooldownableState) {}
// The tests name these methods as strings in methodName and the defend method names, so the
// registered names have to match those strings exactly.
SG_COMPONENT(Victim, Behaviour) {
  t.Method("Strike", &Victim::Strike);
  t.Method("Guard", &Victim::Guard);
  t.Method("Lower", &Victim::Lower);
}

namespace {

using Names = std::vector<std::string>;
// The case's name becomes the last part of the test's name, so googletest needs it to be unique in
// its suite and made of letters, digits or underscores.
auto CaseName = [](const auto& info) { return std::string(info.param.name); };

class CombatTest : public AgentTest {
 protected:
  // Does for any state type what AddState does for a probe, and returns the concrete type so that
  // a test can set its own fields. Called before Begin, while the enemy is still inactive.
  template <class S>
  S& Add(const std::string& name) {
    S* s = enemy.AddComponent<S>();
    s->name = name;
    fsm->states.emplace_back(s);
    return *s;
  }
  // The clock that the tests compare with cooledDownTime and destroyTime.
  float Now() { return world.time.GameTime(); }
  // Every state change the subscribers hear, as "new<-previous".
  void ListenToChanges() {
    // Called after Begin, so the entry into the initial state is not in the list. A null state is
    // written as an empty name.
    fsm->onStateChanged.Add([this](BaseState* now, BaseState* before) {
      changes.push_back((now ? now->name : "") + "<-" + (before ? before->name : ""));
    });
  }
  Names changes;
};

// --- Cooldowns ---------------------------------------------------------------------------------

struct LimitCase {
  const char* name;
  int limit;
  // The limit plus one: the action that goes over the limit still runs.
  int actingFrames;
};
class CooldownLimitTest : public CombatTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(CooldownLimitTest, ActsOnLimitPlusOneFramesThenLeaves) {
  auto& c = Add<CooldownProbe>("C");
  ProbeState& after = AddState("After");
  c.hasCooldownLimit = true;
  c.cooldownLimit = GetParam().limit;
  c.cooldownLimitExceededState = &after;
  Begin(&c);
  // Begin has already run one frame, so LimitZero gets 3 frames in all and DefaultLimit 6. That is
  // more than the expected 1 and 4 actions, which shows that the actions really stop.
  Frames(GetParam().actingFrames + 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "C.Action"), GetParam().actingFrames);
  EXPECT_EQ(fsm->currentState.Get(), &after);
}
INSTANTIATE_TEST_SUITE_P(Cooldowns, CooldownLimitTest,
                         ::testing::Values(LimitCase{"LimitZero", 0, 1}, LimitCase{"DefaultLimit", 3, 4}), CaseName);

TEST_F(CombatTest, ARestSkipsTheActionsUntilItEnds) {
  auto& c = Add<CooldownProbe>("C");
  c.cooldownTime = 0.1f;
  Begin(&c);
  c.TriggerCooldown();
  // Drops the action of Begin's own frame, which ran before the rest started.
  lines.clear();
  Frames(4);  // 0.08 s
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "C.Action"), 0);
  // These bring the time since the trigger to 0.12 s. Just one of the two frames acts; a rest that
  // ended one frame sooner would give a count of 2.
  Frames(2);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "C.Action"), 1);
}

TEST_F(CombatTest, EnteringWhileStillCoolingDownRedirectsAndTellsTheCurrentPreviousState) {
  ProbeState& start = AddState("Start");
  auto& c = Add<CooldownProbe>("C");
  ProbeState& elsewhere = AddState("Elsewhere");
  c.cooldownTime = 5;
  // The cooldown triggered below has to survive the entry into C, otherwise there would be nothing
  // left to redirect for.
  c.initResetsCooldown = false;
  c.switchStateIfStillCoolingDown = true;
  c.stillCoolingDownState = &elsewhere;
  Begin(&start);
  // C has not been entered yet. Its 5 s rest starts here, and no frame runs before the change, so
  // it is still resting when it is entered.
  c.TriggerCooldown();
  ListenToChanges();
  fsm->ChangeActiveState(&c);
  EXPECT_EQ(fsm->currentState.Get(), &elsewhere);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "C.Init"), 0) << "the entry work is skipped";
  // The inner change from C is told first; the outer one then names C, the state it left.
  EXPECT_EQ(changes, (Names{"Elsewhere<-C", "C<-C"}));
}

TEST_F(CombatTest, RedirectingToItselfWarnsAndEntersAnyway) {
  ProbeState& start = AddState("Start");
  auto& c = Add<CooldownProbe>("C");
  c.cooldownTime = 5;
  c.initResetsCooldown = false;
  c.switchStateIfStillCoolingDown = true;
  // A redirect to the state itself could go round for ever, so the agent is expected to warn and
  // carry on with a normal entry.
  c.stillCoolingDownState = &c;
  Begin(&start);
  c.TriggerCooldown();
  fsm->ChangeActiveState(&c);
  EXPECT_EQ(fsm->currentState.Get(), &c);
  // Exactly one Init: the entry work is neither skipped, as in a real redirect, nor repeated.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "C.Init"), 1);
  EXPECT_TRUE(world.log.Contains(LogLevel::Warning, "choose another state other than 'C' in the state 'C'"));
}

// --- The timed attack --------------------------------------------------------------------------

class AttackTest : public CombatTest {
 protected:
  // Runs while the enemy is inactive, so that the attack, its clip and its record are in place
  // before the agent wakes. The record finds the clip by name, so "swing" has to be the same in
  // both.
  AttackTest() {
    victim = world.CreateObject("Victim").AddComponent<Victim>();
    attack = &Add<AttackState>("Attack");
    attack->scriptWithAttackMethod = victim;
    attack->methodName = "Strike";
    // A clip player whose attack clip the test moves by hand.
    player = enemy.AddComponent<ClipPlayer>();
    auto clip = std::make_shared<AnimationClip>();
    // With a length of one second, a normalized position equals the time in seconds.
    clip->length = 1;
    player->AddClip(clip, "swing");
    record = enemy.AddComponent<AIAnimationState>();
    record->name = "swing";
    fsm->animationStates = enemy.AddComponent<AIAnimationStates>();
    fsm->animationStates->states = {record};
    attack->animationStates = {record};
    // MakeTarget tags it "Player" by default; it stands 2 m in front of the enemy.
    target = &MakeTarget("Hero", {0, 0, 2});
  }
  // One frame in which the agent reads the clip at `position`.
  void FrameAt(float position) {
    // The position is set before the step because the agent reads it during the frame.
    player->State("swing")->SetNormalizedTime(position);
    Frames(1);
  }
  Victim* victim = nullptr;
  AttackState* attack = nullptr;
  ClipPlayer* player = nullptr;
  AIAnimationState* record = nullptr;
  SceneObject* target = nullptr;
};

struct CrossingCase {
  const char* name;
  // The clip's normalized positions on two frames in a row.
  float before, after;
  size_t hits;
};
class AttackPointTest : public AttackTest, public ::testing::WithParamInterface<CrossingCase> {};

TEST_P(AttackPointTest, AHitLandsWhenTheClipCrossesThePoint) {
  Begin(attack);
  FrameAt(GetParam().before);
  // The move to `before` can cross the point by itself, as in PastIt, where it already ends at
  // 0.55. Only strikes from the second move are counted.
  victim->strikes.clear();
  FrameAt(GetParam().after);
  ASSERT_EQ(victim->strikes.size(), GetParam().hits);
  // The cases without a hit end here, since there is no first record to look at.
  if (GetParam().hits == 0) return;
  EXPECT_EQ(victim->strikes[0].target.Get(), &target->GetTransform());
  // The fixture sets no damage, so this is the state's own default.
  EXPECT_EQ(victim->strikes[0].damage, 10);
  EXPECT_EQ(victim->strikes[0].attackState.Get(), attack);
}
// The cases lie around an attack point of 0.5. Starting exactly on the point still counts as
// crossing it, while a move that starts past it does not. A loop from 0.9 back to 0.1 is no hit
// either, as the new position lies below the point.
INSTANTIATE_TEST_SUITE_P(Attack, AttackPointTest,
                         ::testing::Values(CrossingCase{"Across", 0.45f, 0.55f, 1},
                                           CrossingCase{"FromThePoint", 0.5f, 0.6f, 1},
                                           CrossingCase{"PastIt", 0.55f, 0.65f, 0},
                                           CrossingCase{"LoopWrap", 0.9f, 0.1f, 0}),
                         CaseName);

TEST_F(AttackTest, UnseenTheClipIsSimulatedFromFrameTimeAndTheAttackClipsLength) {
  // With this culling type and a renderer that is never visible, the attack cannot rely on the
  // player's clip position and has to add up frame time itself.
  player->cullingType = CullingType::BasedOnRenderers;
  attack->skinnedMeshRenderer = enemy.AddComponent<SkinnedMeshRenderer>();  // never drawn, so never visible
  attack->attackAnimName = "swing";
  player->State("swing")->SetNormalizedTime(0.25f);  // not what the attack reads
  Begin(attack);
  // Begin's frame counts as well: 1 + 23 = 24 actions reach 0.48, just short of the point. The
  // next two reach 0.52, so rounding at exactly 0.5 cannot upset the result.
  Frames(23);  // 0.02 s a frame of a 1 s clip: the simulated position reaches 0.5 on the 25th action
  EXPECT_TRUE(victim->strikes.empty());
  Frames(2);
  EXPECT_EQ(victim->strikes.size(), 1u);
}

TEST_F(AttackTest, TheReloadFollowsTheHitAfterAttacksBeforeReload) {
  ProbeState& reload = AddState("Reload");
  attack->attacksBeforeReload = 2;
  attack->reloadState = &reload;
  Begin(attack);
  for (int hit = 1; hit <= 3; ++hit) {
    // Called directly, so neither the clip nor a cooldown takes part. Hits 1 and 2 stay in the
    // attack; hit 3 goes over attacksBeforeReload and changes to Reload.
    attack->Attack(*fsm, nullptr);
    // The cast gives both branches a common type; AttackState and ProbeState pointers do not
    // convert to each other.
    EXPECT_EQ(fsm->currentState.Get(), hit < 3 ? static_cast<BaseState*>(attack) : &reload) << "hit " << hit;
  }
  // The count starts again from zero after the change to Reload.
  EXPECT_EQ(attack->attackCount, 0);
  EXPECT_EQ(victim->strikes.size(), 3u);
  EXPECT_FALSE(victim->strikes[0].target) << "no target still sends the record";
}

TEST_F(AttackTest, TheCooldownHoldsTheNextHitBackAndTheAgentTurnsTowardTheTarget) {
  attack->cooldownTime = 0.5f;
  Begin(attack);
  // The first pair of frames crosses the point and hits, which starts the 0.5 s rest. The second
  // pair crosses it again only 0.04 s later, so it must not add a strike.
  FrameAt(0.45f);
  FrameAt(0.55f);
  FrameAt(0.45f);  // rests: not read
  FrameAt(0.55f);
  EXPECT_EQ(victim->strikes.size(), 1u);
  EXPECT_TRUE(attack->RotatesTowardTarget());
  EXPECT_EQ(fsm->lastKnownTarget.Get(), &target->GetTransform());
}

// The animator-driven attack reads the animator's current state; both of its comparisons are strict.
struct GraphCase {
  const char* name;
  float attackPoint;
  size_t hits;  // in one pass of the clip, read every eighth of it
};
class BlendgraphAttackTest : public CombatTest, public ::testing::WithParamInterface<GraphCase> {};

// The eight reads are multiples of 0.125, which a float holds exactly, so equality with the point
// is a real case. For 0.5 the reads 0.375, 0.5 and 0.625 give no hit, because neither step has the
// point strictly between its ends. For 0.55 the step from 0.5 to 0.625 does. AttackState differs
// here: it accepts a step that starts on the point.
TEST_P(BlendgraphAttackTest, AHitLandsOnlyStrictlyPastThePoint) {
  // The clip made below moves a bone called "arm", so the enemy needs a child of that name.
  world.CreateObject("arm", &enemy.GetTransform());
  auto* animator = enemy.AddComponent<Animator>();
  std::string error;
  animator->controller = AnimatorController::FromJson(
      nlohmann::json::parse(R"({"layers": [{"name": "Base", "states": [{"name": "Swing", "clip": "swing"}]}]})"),
      "fighter",
      [](const std::string&, std::string*) {
        // Stands in for loading a clip from content: whatever name the controller asks for, it
        // gets this looping clip of one second.
        auto clip = std::make_shared<AnimationClip>();
        clip->length = 1;
        clip->wrapMode = WrapMode::Loop;
        clip->Bone("arm").position.Add(0, {0, 0, 0});
        return clip;
      },
      &error);
  ASSERT_TRUE(animator->controller) << error;
  // The state sits on a child of the character, as the animator lookup expects.
  auto* attack = world.CreateObject("States", &enemy.GetTransform()).AddComponent<BlendgraphAttackState>();
  attack->name = "Attack";
  fsm->states.emplace_back(attack);
  auto* victim = world.CreateObject("Victim").AddComponent<Victim>();
  attack->scriptWithAttackMethod = victim;
  attack->methodName = "Strike";
  attack->attackPoint = GetParam().attackPoint;
  auto* record = enemy.AddComponent<AIAnimationState>();
  record->name = "Swing";
  attack->animationStates = {record};
  // Begin is not used here, because its 0.02 s frame would shift the reads away from the eighths.
  fsm->initialState = attack;
  enemy.SetActive(true);
  // Nobody assigned the animator, so this shows that waking the state found the one on its parent.
  // Without it the strike count would mean nothing.
  ASSERT_EQ(attack->animator.Get(), animator);
  for (int i = 0; i < 8; ++i) world.Step(0.125f);  // reads 0, 0.125, ..., 0.875
  EXPECT_EQ(victim->strikes.size(), GetParam().hits);
}
INSTANTIATE_TEST_SUITE_P(Attack, BlendgraphAttackTest,
                         ::testing::Values(GraphCase{"ReadAtThePoint", 0.5f, 0}, GraphCase{"BetweenReads", 0.55f, 1}),
                         CaseName);

// --- Damage ------------------------------------------------------------------------------------

struct DamageCase {
  const char* name;
  bool hasReaction;
  bool dead;
  float multiplier;
  float health;  // after GotHit(10) from 100
};
class DamageTest : public CombatTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamageTest, GotHitLowersHealthOnlyWhereTheTableSays) {
  const DamageCase& c = GetParam();
  ProbeState& idle = AddState("Idle");
  // Present in each case, so only being in the state, not merely having it, can make the
  // difference.
  auto& dead = Add<DeadState>("Dead");
  if (c.hasReaction) Add<GotHitState>("Hit");
  fsm->damageMultiplier = c.multiplier;
  Begin(c.dead ? static_cast<BaseState*>(&dead) : &idle);
  fsm->GotHit(10);
  EXPECT_FLOAT_EQ(fsm->health, c.health);
}
// HalfMultiplier takes 10 * 0.5 = 5 from 100. An agent without a GotHitState loses nothing, and
// neither does a dead one, even though WhileDead does have the reaction.
INSTANTIATE_TEST_SUITE_P(Damage, DamageTest,
                         ::testing::Values(DamageCase{"Full", true, false, 1, 90},
                                           DamageCase{"HalfMultiplier", true, false, 0.5f, 95},
                                           DamageCase{"WithoutAHitReaction", false, false, 1, 100},
                                           DamageCase{"WhileDead", true, true, 1, 100}),
                         CaseName);

TEST_F(CombatTest, TheHitReactionRestartsOnlyAfterItsCooldownWhileEveryHitCounts) {
  ProbeState& idle = AddState("Idle");
  auto& hit = Add<GotHitState>("Hit");
  hit.cooldownTime = 0.5f;
  Begin(&idle);
  ListenToChanges();
  fsm->GotHit(10);
  // Back in Idle, a second entry into the reaction would show up as another change. No frame has
  // passed, so its 0.5 s cooldown is still running.
  fsm->ChangeActiveState(&idle);
  fsm->GotHit(10);  // within the reaction's cooldown
  EXPECT_EQ(changes, (Names{"Hit<-Idle", "Idle<-Hit"}));
  // 0.6 s, longer than the cooldown. The third hit enters the reaction again, and all three have
  // taken their 10 from 100.
  Frames(30);
  fsm->GotHit(10);
  EXPECT_EQ(changes.back(), "Hit<-Idle");
  EXPECT_FLOAT_EQ(fsm->health, 70);
}

// The hit volume on real physics: a tip that enters the enemy's trigger capsule.
struct VolumeCase {
  const char* name;
  const char* tipName;
  // Whether the tip also carries a ProjectileCollider.
  bool projectile;
  float healthBefore;
  float healthAfter;
  bool sounds;
};
class HitVolumeTest : public CombatTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(HitVolumeTest, WhatEntersTheVolumeHurtsTheEnemy) {
  const VolumeCase& c = GetParam();
  // Kinematic, so that neither gravity nor contacts move the enemy during the test.
  enemy.AddComponent<RigidBody>()->SetKinematic(true);
  enemy.AddComponent<CapsuleCollider>()->SetRadius(0.3f);  // the solid body does not count
  auto* volume = enemy.AddComponent<CapsuleCollider>();
  volume->SetTrigger(true);
  volume->SetRadius(0.5f);
  enemy.AddComponent<AudioSource>();
  auto* hits = enemy.AddComponent<ExampleGotHitComponent>();
  hits->zvuk = AudioClip::Tone("thud", 200, 0.2f);
  ProbeState& idle = AddState("Idle");
  Add<GotHitState>("Hit");
  fsm->health = c.healthBefore;
  Begin(&idle);
  SceneObject& tip = world.CreateObject(c.tipName);
  // Three metres away, well outside the 0.5 m volume. Physics has to see the tip outside first, so
  // that the later jump counts as entering.
  tip.GetTransform().SetPosition({3, 1, 0});
  auto* point = tip.AddComponent<SphereCollider>();
  point->SetTrigger(true);
  point->SetRadius(0.05f);
  if (c.projectile) tip.AddComponent<ProjectileCollider>();
  Frames(2);
  tip.GetTransform().SetPosition({0, 1, 0});
  // The tip stays inside for two frames, yet a plain blade costs only 10: the entry hurts, not the
  // stay.
  Frames(2);
  EXPECT_FLOAT_EQ(fsm->health, c.healthAfter);
  auto* source = enemy.GetComponent<AudioSource>();
  EXPECT_EQ(source && source->IsPlaying(), c.sounds);
}
// The name "swordTip" and a ProjectileCollider each cost 10 on their own, so a tip with both takes
// 20. The sound needs health strictly below 5: 15 - 10 = 5 stays silent, 14.9 - 10 = 4.9 plays it.
INSTANTIATE_TEST_SUITE_P(Damage, HitVolumeTest,
                         ::testing::Values(VolumeCase{"Blade", "swordTip", false, 100, 90, false},
                                           VolumeCase{"Projectile", "Arrow", true, 100, 90, false},
                                           VolumeCase{"BladeThatIsAlsoAProjectile", "swordTip", true, 100, 80, false},
                                           VolumeCase{"SomethingElse", "Stick", false, 100, 100, false},
                                           VolumeCase{"BladeLeavingFive", "swordTip", false, 15, 5, false},
                                           VolumeCase{"BladeLeavingLessThanFive", "swordTip", false, 14.9f, 4.9f,
                                                      true}),
                         CaseName);

// --- Defending, help, death --------------------------------------------------------------------

TEST_F(CombatTest, DefendingStandsGuardBetweenItsMessagesAndRestsAfter) {
  ProbeState& idle = AddState("Idle");
  auto& defend = Add<DefendState>("Defend");
  auto* victim = world.CreateObject("Shield").AddComponent<Victim>();
  defend.defensiveCallScript = victim;
  defend.startDefendMethodName = "Guard";
  defend.endDefendMethodName = "Lower";
  defend.cooldownTime = 2;
  Begin(&defend);
  EXPECT_TRUE(fsm->isDefending);
  EXPECT_EQ(victim->calls, (Names{"Guard"}));
  // Entering the state must not start the rest; leaving it does.
  EXPECT_FALSE(defend.cooledDownTime > Now()) << "no rest before the end";
  fsm->ChangeActiveState(&idle);
  EXPECT_FALSE(fsm->isDefending);
  EXPECT_EQ(victim->calls, (Names{"Guard", "Lower"}));
  // No frame runs between the change and this line, so Now() is still the moment at which the
  // defence ended.
  EXPECT_FLOAT_EQ(defend.cooledDownTime, Now() + 2);
}

TEST_F(CombatTest, ACallForHelpSendsOnlyAlliesWithinTheRadiusAndTheTaggedCallerItself) {
  // The caller carries the help tag too, which is why it ends in its own Help state at the end of
  // the test.
  enemy.tag = "Camp";
  AddState("Idle");
  auto& call = Add<GetHelpState>("Call");
  call.helpTag = "Camp";
  call.cooldownTime = 5;
  auto& ownHelp = Add<HelpState>("Help");
  auto ally = [&](const std::string& name, const Vector3& at) -> AIBehaviors& {
    SceneObject& o = MakeTarget(name, at, "Camp");
    auto* other = o.AddComponent<AIBehaviors>();
    auto* help = o.AddComponent<HelpState>();
    help->name = "Help";
    // AddState and Add serve only the enemy, so an ally's list is filled by hand. It gets no
    // initial state, so its current state stays null until a call reaches it.
    other->states = {help};
    return *other;
  };
  // From the caller at (0, 0, 3), Near is about 10.6 m away and Far about 40.1 m. The radius keeps
  // its default, which lies between the two.
  AIBehaviors& near = ally("Near", {10, 2, 0});
  AIBehaviors& far = ally("Far", {40, 0, 0});
  enemy.GetTransform().SetPosition({0, 0, 3});
  // The agent starts in Idle, so the call is made by a state change and not by waking up.
  Begin(fsm->GetStateByName("Idle"));
  fsm->ChangeActiveState(&call);
  ASSERT_EQ(near.currentState.Get(), near.GetState<HelpState>());
  EXPECT_EQ(near.GetState<HelpState>()->helpPoint, Vector3(0, 2, 3)) << "the caller's place at the helper's height";
  EXPECT_EQ(far.currentState.Get(), nullptr);
  EXPECT_EQ(fsm->currentState.Get(), &ownHelp);
  EXPECT_GT(call.cooledDownTime, Now());
}

TEST_F(CombatTest, TheDeadAreRemovedOnTheFirstFrameAfterTheirTime) {
  auto& dead = Add<DeadState>("Dead");
  dead.destroyAfterTime = 2;
  Begin(&dead);
  // The Ref turns empty once the object is gone, which the plain reference `enemy` could not show.
  Ref<SceneObject> body(&enemy);
  // destroyTime was set on entering the state, so taking the 2 s off again gives the time of
  // death.
  float diedAt = dead.destroyTime - 2;
  float goneAt = -1;
  // 200 frames are 4 s, twice the time needed, so a body that is never removed fails the test
  // instead of hanging it. goneAt then keeps its -1.
  for (int i = 0; i < 200 && body; ++i) {
    Frames(1);
    if (!body) goneAt = Now();
  }
  ASSERT_GT(goneAt, 0);
  EXPECT_GT(goneAt - diedAt, 2);
  // Removal may come up to two frames late, at 2.04 s, but by the check above never at or before 2
  // s.
  EXPECT_LE(goneAt - diedAt, 2 + 2 * frame);
}

// --- The example attack component and its projectile ----------------------------------------------

class AttackComponentTest : public CombatTest {
 protected:
  AttackComponentTest() {
    source = enemy.AddComponent<AudioSource>();
    weapon = enemy.AddComponent<ExampleAttackComponent>();
    weapon->zvk = AudioClip::Tone("clang", 600, 0.2f);
    hero = &MakeTarget("Hero", {0, 0, 10});
    heroBody = hero->AddComponent<RigidBody>();
    heroBody->SetKinematic(true);
    auto* capsule = hero->AddComponent<CapsuleCollider>();
    capsule->SetHeight(1.8f);
    // Half the height, so the capsule stands on the ground and reaches up to 1.8 m. Arrows
    // launched at 1.4 m meet it.
    capsule->SetCenter({0, 0.9f, 0});
    anim = hero->AddComponent<HeroAnim>();
    state = &Add<AttackState>("Attack");
    // Differs from the 5 life points the hero loses, so the tests can tell the record's damage
    // from the hero's own loss.
    state->attackDamage = 7;
  }
  // Builds the record an attack would send, so the weapon can be called without running the state.
  // A null object gives an empty target.
  AttackData Aimed(SceneObject* at) { return {at ? &at->GetTransform() : nullptr, state->attackDamage, state}; }
  AudioSource* source = nullptr;
  ExampleAttackComponent* weapon = nullptr;
  SceneObject* hero = nullptr;
  RigidBody* heroBody = nullptr;
  HeroAnim* anim = nullptr;
  AttackState* state = nullptr;
};

TEST_F(AttackComponentTest, AMeleeHitCostsTheHeroLifePointsAndSoundsAndAMissDoesNeither) {
  AddState("Idle");
  Begin(fsm->GetStateByName("Idle"));
  weapon->MeleeAttack(Aimed(nullptr));
  // The post is tagged "Player" like the hero but has no HeroAnim; striking it counts as a miss.
  weapon->MeleeAttack(Aimed(&MakeTarget("Post", {0, 0, 1})));
  EXPECT_FALSE(source->IsPlaying());
  weapon->MeleeAttack(Aimed(hero));
  EXPECT_EQ(anim->zivoty, 95);
  EXPECT_TRUE(source->IsPlaying());
  // The line is logged once for each of the three calls, misses included.
  EXPECT_EQ(std::count_if(world.log.Entries().begin(), world.log.Entries().end(),
                          [](const LogEntry& e) { return e.text == "Melee attack"; }),
            3);
}

// A shot from the launch point at the hero: one that hits it, one that the hero steps out of.
struct ShotCase {
  const char* name;
  bool heroStepsAside;
  int lifePoints;
};
class ShotTest : public AttackComponentTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(ShotTest, AShotFliesAtTheTargetAndHitsOrIsGoneAfterItsLifetime) {
  // Loaded from the content folder that the fixture's world options point to.
  weapon->projectileTemplate = Prefab::Find(world, "prefabs/arrow");
  ASSERT_TRUE(weapon->projectileTemplate);
  SceneObject& launch = world.CreateObject("Launch", &enemy.GetTransform());
  launch.GetTransform().SetLocalPosition({0, 1.4f, 0.5f});
  weapon->launchPointWeapon = &launch.GetTransform();
  AddState("Idle");
  Begin(fsm->GetStateByName("Idle"));
  weapon->RangedAttack(Aimed(hero));
  std::vector<Projectile*> shots = world.FindObjectsOfType<Projectile>();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0]->damage, 7);
  // The projectile is destroyed during the test, so it is followed through a Ref; the pointers in
  // `shots` are of no use after that.
  Ref<SceneObject> shot(&shots[0]->Owner());
  // The hero moves after the shot was aimed, and 3 m is far outside its capsule. An arrow that
  // followed its target would still hit.
  if (GetParam().heroStepsAside) hero->GetTransform().SetPosition({3, 0, 10});
  Frames(15);  // 0.3 s: two thirds of the way
  EXPECT_TRUE(shot) << "still flying";
  Frames(120);  // past its lifetime
  EXPECT_FALSE(shot);
  EXPECT_EQ(anim->zivoty, GetParam().lifePoints);
}
INSTANTIATE_TEST_SUITE_P(Shots, ShotTest, ::testing::Values(ShotCase{"Hits", false, 95}, ShotCase{"Misses", true, 100}),
                         CaseName);

// A shot at a hero that runs across the archer's view at 5.4 m/s, 12 m away: the arrow is aimed
// where the hero will be, so it hits a hero that runs on and misses one that turns back.
struct RunningShotCase {
  const char* name;
  bool turnsBack;
  int lifePoints;
};
class RunningShotTest : public AttackComponentTest, public ::testing::WithParamInterface<RunningShotCase> {};

TEST_P(RunningShotTest, TheArrowLeadsARunningHero) {
  const Vector3 running{5.4f, 0, 0};
  weapon->projectileTemplate = Prefab::Find(world, "prefabs/arrow");
  ASSERT_TRUE(weapon->projectileTemplate);
  SceneObject& launch = world.CreateObject("Launch", &enemy.GetTransform());
  launch.GetTransform().SetLocalPosition({0, 1.4f, 0.5f});
  weapon->launchPointWeapon = &launch.GetTransform();
  hero->GetTransform().SetPosition({-3, 0, 12});
  // The body has to be dynamic for its velocity to carry it. Without gravity it does not fall, as
  // the scene has no floor, and with frozen rotation the capsule stays upright.
  heroBody->SetKinematic(false);
  heroBody->SetUseGravity(false);
  heroBody->SetFreezeRotation(true);
  heroBody->SetVelocity(running);
  AddState("Idle");
  Begin(fsm->GetStateByName("Idle"));
  weapon->RangedAttack(Aimed(hero));
  // Turned before the next frame but after the shot, so the arrow was aimed using the old
  // velocity. Every half second puts 5.4 m between the two courses, so one arrow cannot suit both.
  if (GetParam().turnsBack) heroBody->SetVelocity(-running);
  // 100 frames are 2 s of flight and running.
  for (int i = 0; i < 100; ++i) {
    if (GetParam().turnsBack) heroBody->SetVelocity(-running);  // the hero keeps its new course
    Frames(1);
  }
  EXPECT_EQ(anim->zivoty, GetParam().lifePoints);
}
INSTANTIATE_TEST_SUITE_P(Shots, RunningShotTest,
                         ::testing::Values(RunningShotCase{"RunsOnAndIsHit", false, 95},
                                           RunningShotCase{"TurnsBackAndDodges", true, 100}),
                         CaseName);

TEST_F(AttackComponentTest, WithoutATargetNothingIsShot) {
  SceneObject& launch = world.CreateObject("Launch", &enemy.GetTransform());
  weapon->launchPointWeapon = &launch.GetTransform();
  AddState("Idle");
  Begin(fsm->GetStateByName("Idle"));
  // The record still carries the damage and the state; only its target is empty. The weapon is
  // expected to leave a hint in the log and no projectile in the world.
  weapon->RangedAttack(Aimed(nullptr));
  EXPECT_TRUE(world.FindObjectsOfType<Projectile>().empty());
  EXPECT_TRUE(world.log.Contains(LogLevel::Info, "you may want to have a NoPlayerInSight trigger on the AI"));
}

}  // namespace
}  // namespace sg::test

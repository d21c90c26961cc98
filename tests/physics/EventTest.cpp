/*
 * Records trigger and collision callbacks as short lines in a shared journal, such as "A enter
 * Ball" for A hearing of Ball, and compares them in order with what is expected. A test builds its
 * objects, calls Listen on those whose callbacks it wants, steps the physics 0.02 seconds at a
 * time, then reads the journal. Objects without a listener still touch others but leave no line.
 * Where one test runs many cases, it empties the journal between them and sets each case in its
 * own stretch of the world. Two small behaviours add destruction from inside a callback and a
 * record of which collider was met.
 */
#include "PhysicsFixture.h"

namespace sg::test {
namespace {

using Journal = std::vector<std::string>;
using EventTest = PhysicsTest;

// Returns the same box, so that making it a trigger and listening to its owner fit in one
// expression.
BoxCollider& Volume(BoxCollider& box) {
  box.SetTrigger(true);
  return box;
}

TEST_F(EventTest, TriggersReportEnterAndExitOncePerPair) {
  Listen(Volume(Box("A", {0, 0, 0}, {2, 2, 2})).Owner());
  Listen(Volume(Box("B", {1, 0, 0}, {2, 2, 2})).Owner());  // overlaps A from x 0 to 1
  // With a radius of 0.25 the ball meets A at x = -1.25 and B at -0.25, then leaves A at 1.25 and
  // B at 2.25, which gives the order below. A and B overlap too, but neither has a body, so they
  // say nothing of each other.
  RigidBody& ball = Ball("Ball", {-3, 0, 0}, 0.25f);
  ball.SetUseGravity(false);
  ball.SetVelocity({2, 0, 0});
  Listen(ball.Owner());
  Steps(175);  // to x = 4
  EXPECT_EQ(journal, (Journal{"A enter Ball", "Ball enter A", "B enter Ball", "Ball enter B", "A exit Ball",
                              "Ball exit A", "B exit Ball", "Ball exit B"}));
}

TEST_F(EventTest, LeavingTheWorldEndsATouch) {
  // An object that is destroyed or deactivated hears nothing more, so only the one left behind
  // reports the exit. When just a collider or the body goes, both objects are still there and both
  // report.
  struct Case {
    const char* label;
    void (*act)(World&, SceneObject& volume, SceneObject& ball);
    Journal expected;
  };
  const Case cases[] = {
      {"volume destroyed", [](World& w, SceneObject& v, SceneObject&) { w.Destroy(&v); }, {"Ball exit V"}},
      {"ball destroyed", [](World& w, SceneObject&, SceneObject& b) { w.Destroy(&b); }, {"V exit Ball"}},
      {"volume's collider destroyed",
       [](World& w, SceneObject& v, SceneObject&) { w.Destroy(v.GetComponent<Collider>()); },
       {"V exit Ball", "Ball exit V"}},
      {"volume's collider disabled",
       [](World&, SceneObject& v, SceneObject&) { v.GetComponent<Collider>()->SetEnabled(false); },
       {"V exit Ball", "Ball exit V"}},
      {"volume deactivated", [](World&, SceneObject& v, SceneObject&) { v.SetActive(false); }, {"Ball exit V"}},
      {"ball deactivated", [](World&, SceneObject&, SceneObject& b) { b.SetActive(false); }, {"V exit Ball"}},
      {"ball's body disabled, leaving two static colliders",
       [](World&, SceneObject&, SceneObject& b) { b.GetComponent<RigidBody>()->SetEnabled(false); },
       {"V exit Ball", "Ball exit V"}},
  };
  // Objects of earlier cases stay in the world, so each case moves 10 m on to keep clear of them.
  float z = 0;
  for (const Case& c : cases) {
    SceneObject& volume = Volume(Box("V", {0, 0, z += 10}, {2, 2, 2})).Owner();
    Listen(volume);
    RigidBody& ball = Ball("Ball", {0, 0, z}, 0.25f);
    // Without gravity the ball rests in the middle of the volume, so only the case's action can
    // end the touch.
    ball.SetUseGravity(false);
    Listen(ball.Owner());
    Steps(2);
    EXPECT_EQ(journal, (Journal{"V enter Ball", "Ball enter V"})) << c.label;
    // The enters are checked and dropped here, leaving the exits alone for the second comparison.
    journal.clear();
    c.act(world, volume, ball.Owner());
    Steps(3);
    EXPECT_EQ(journal, c.expected) << c.label;
    journal.clear();
  }
}

// Every enter gets its exit, however the object leaves and through whichever face. The volume is
// tilted, so that just past a face the two still overlap in their bounding boxes and only the
// shapes tell that the touch is over; the object starts by the opposite face, where the contact
// first found points the other way.
TEST_F(EventTest, EveryEnterGetsItsExitHoweverTheObjectLeaves) {
  struct Way {
    const char* label;
    bool probe;  // a kinematic body with a trigger sphere, as the camera's water probe; else a ball
    void (*leave)(World&, SceneObject& mover, const Vector3& outside);
  };
  const Way ways[] = {
      {"moved through by its velocity", false,
       [](World&, SceneObject& m, const Vector3& outside) {
         RigidBody& body = *m.GetComponent<RigidBody>();
         // Half a second is 25 steps. Out through +x the way is 6.1 m, so the ball moves at 12.2
         // m/s, and the steps that follow carry it further away.
         body.SetVelocity((outside - m.GetTransform().Position()) / 0.5f);  // out in 25 steps
       }},
      {"teleported", false,
       [](World&, SceneObject& m, const Vector3& outside) { m.GetTransform().SetPosition(outside); }},
      {"probe teleported", true,
       [](World&, SceneObject& m, const Vector3& outside) { m.GetTransform().SetPosition(outside); }},
      {"probe sent by MovePosition", true,
       [](World&, SceneObject& m, const Vector3& outside) { m.GetComponent<RigidBody>()->MovePosition(outside); }},
      {"collider disabled", false,
       [](World&, SceneObject& m, const Vector3&) { m.GetComponent<Collider>()->SetEnabled(false); }},
      {"deactivated", false, [](World&, SceneObject& m, const Vector3&) { m.SetActive(false); }},
      {"destroyed", false, [](World& w, SceneObject& m, const Vector3&) { w.Destroy(&m); }},
  };
  struct Face {
    const char* label;
    Vector3 axis;  // in the volume's own frame
  };
  const Face faces[] = {{"+x", {1, 0, 0}},  {"-x", {-1, 0, 0}}, {"+y", {0, 1, 0}},
                        {"-y", {0, -1, 0}}, {"+z", {0, 0, 1}},  {"-z", {0, 0, -1}}};
  const Vector3 half{3, 2, 4};
  float z = 0;
  for (const Way& way : ways)
    for (const Face& face : faces) {
      const std::string label = std::string(way.label) + " out through " + face.label;
      // Rounds are 40 m apart, far more than the volume's size, so a mover on its way out cannot
      // reach another round's place.
      const Vector3 centre{0, 0, z += 40};
      BoxCollider& water = Volume(Box("Water", centre, half * 2.0f));
      water.GetTransform().SetRotation(Euler(25, 35, 15));
      Listen(water.Owner());
      // The distance from the centre to the face: 3 for x, 2 for y and 4 for z, whichever the
      // sign.
      const float reach = std::abs(Dot(face.axis, half));
      // Turns the face's axis into world space, so that start and exit follow the tilted box.
      const Vector3 along = water.GetTransform().TransformDirection(face.axis);
      // Starts half a metre inside the opposite face. For +x that is 2.5 m from the centre on the
      // far side.
      SceneObject& mover = Make("Mover", centre - along * (reach - 0.5f));
      SphereCollider& sphere = With<SphereCollider>(mover);
      sphere.SetRadius(0.2f);
      sphere.SetTrigger(way.probe);
      RigidBody& body = With<RigidBody>(mover);
      body.SetKinematic(way.probe);
      body.SetUseGravity(false);
      // Drops whatever the clean-up of the round before may have recorded.
      journal.clear();
      Steps(3);
      // One of the ways destroys the mover, after which the plain reference must not be used. This
      // handle turns empty then, and the clean-up below tests it first.
      Ref<SceneObject> left(&mover);
      // The target is 0.6 m past the face; with a radius of 0.2 the sphere is clear of the box by
      // 0.4 m.
      way.leave(world, mover, centre + along * (reach + 0.6f));
      Steps(40);
      // Only the water listens, so a touch gives exactly two lines; a repeated enter or a missing
      // exit fails.
      EXPECT_EQ(journal, (Journal{"Water enter Mover", "Water exit Mover"})) << label;
      world.Destroy(&water.Owner());
      if (left) world.Destroy(left.Get());
      // Lets the removals take effect before the next round is built.
      Steps(1);
    }
}

TEST_F(EventTest, ReenablingStartsANewTouch) {
  Collider& volume = Volume(Box("V", {0, 0, 0}, {2, 2, 2}));
  RigidBody& ball = Ball("Ball", {0, 0, 0}, 0.25f);
  ball.SetUseGravity(false);
  // Only the ball listens, so its side alone is in the journal. It does not move, so the second
  // enter can come only from the collider being enabled again.
  Listen(ball.Owner());
  Steps(2);
  volume.SetEnabled(false);
  Steps(2);
  volume.SetEnabled(true);
  Steps(2);
  EXPECT_EQ(journal, (Journal{"Ball enter V", "Ball exit V", "Ball enter V"}));
}

// Picks up stars the way the hero does: the star goes at the end of the frame.
class Collector : public Behaviour {
 public:
  void OnTriggerEnter(Collider& other) override {
    // Destroying from inside the callback is what is being tested: the physics still has to finish
    // this touch.
    if (other.Name() == "Star") GetWorld().Destroy(&other.Owner());
  }
};
SG_COMPONENT(Collector, Behaviour) {}

TEST_F(EventTest, AVolumeDestroyedByItsOwnEnterStillGetsItsExit) {
  Volume(Box("Star", {0, 0, 0}));
  RigidBody& ball = Ball("Ball", {0, 0, 0}, 0.25f);
  ball.SetUseGravity(false);
  With<Collector>(ball.Owner());
  Listen(ball.Owner());
  Steps(5);
  // The exit can still name the star, though the star is gone from the world by the time the steps
  // are over.
  EXPECT_EQ(journal, (Journal{"Ball enter Star", "Ball exit Star"}));
  EXPECT_EQ(world.Find("Star"), nullptr);
}

TEST_F(EventTest, CollisionCarriesTheImpactSpeedAndContacts) {
  ContactJournal& ground = Listen(Floor().Owner());
  RigidBody& ball = Ball("Ball", {0, 5.5f, 0});
  ContactJournal& hits = Listen(ball.Owner());
  // Holds the velocity from just before the latest step. Once the hit is reported the ball has
  // already been stopped, so the impact speed has to come from here.
  Vector3 before{0, 0, 0};
  // The 5 m fall takes about 1 second, or 50 steps; the limit of 100 only ends the loop if no hit
  // comes.
  for (int i = 0; i < 100 && hits.collisions.empty(); ++i) {
    before = ball.Velocity();
    Steps(1);
  }
  ASSERT_EQ(hits.collisions.size(), 1u);
  const Collision& c = hits.collisions[0];
  // Gravity acted in the step before the contact pushed back.
  float impact = before.y + PhysicsWorld::gravity.y * 0.02f;
  // The relative velocity is the other's less one's own: a floor at rest less a ball falling at
  // 9.9 m/s gives +9.9 for the ball, and the floor sees the same with the sign turned.
  EXPECT_NEAR(c.relativeVelocity.y, -impact, 1e-4f);
  // The square root of 2 * 9.81 * 5 is 9.9 m/s. The tolerance covers where in a step the ball
  // lands, as one step adds about 0.2 m/s.
  EXPECT_NEAR(Magnitude(c.relativeVelocity), std::sqrt(2 * 9.81f * 5), 0.3f);
  EXPECT_EQ(c.object->name, "Floor");
  EXPECT_EQ(c.rigidBody, nullptr);
  ASSERT_FALSE(c.contacts.empty());
  for (const ContactPoint& p : c.contacts) {
    EXPECT_NEAR(p.normal.y, 1, 1e-3f);  // from the floor toward the ball
    EXPECT_NEAR(p.point.y, 0, 0.15f);
    EXPECT_EQ(p.thisCollider, ball.GetComponent<Collider>());
  }
  ASSERT_EQ(ground.collisions.size(), 1u);
  EXPECT_EQ(ground.collisions[0].rigidBody, &ball);
  EXPECT_NEAR(ground.collisions[0].relativeVelocity.y, impact, 1e-4f);
  // For both listeners the normal points toward the one being told, so the floor gets it downward.
  EXPECT_NEAR(ground.collisions[0].contacts[0].normal.y, -1, 1e-3f);
  Steps(50);  // resting on the floor is one contact, not many
  EXPECT_EQ(hits.collisions.size(), 1u);
}

TEST_F(EventTest, AChildColliderAlsoReportsToItsBodysObject) {
  // The journal shows who is named: the floor hears of the wheel, whose collider it met, and not
  // of the cart, while both wheel and cart hear of the floor.
  Listen(Floor().Owner());
  SceneObject& cart = Make("Cart", {0, 1, 0});
  With<RigidBody>(cart);
  Listen(cart);
  SceneObject& wheel = Make("Wheel", {0, 0.5f, 0}, &cart.GetTransform());
  With<SphereCollider>(wheel).SetRadius(0.25f);
  Listen(wheel);
  Steps(40);
  EXPECT_EQ(journal, (Journal{"Floor hit Wheel", "Wheel hit Floor", "Cart hit Floor"}));
}

TEST_F(EventTest, WhoMeetsWhom) {
  enum Kind { Static, Kinematic, Dynamic };
  struct Side {
    Kind kind;
    bool trigger;
  };
  struct Case {
    const char* label;
    Side a, b;
    const char* expected;  // what A reports about B, or "" for nothing
  };
  const Case cases[] = {
      {"static trigger and static collider", {Static, true}, {Static, false}, ""},
      {"two static triggers", {Static, true}, {Static, true}, ""},
      {"static trigger and kinematic trigger (a camera probe in water)", {Static, true}, {Kinematic, true}, "enter"},
      {"static trigger and dynamic body", {Static, true}, {Dynamic, false}, "enter"},
      {"static and kinematic colliders", {Static, false}, {Kinematic, false}, ""},
      {"static collider and dynamic body", {Static, false}, {Dynamic, false}, "hit"},
      {"kinematic and dynamic bodies", {Kinematic, false}, {Dynamic, false}, "hit"},
      {"kinematic trigger and kinematic body", {Kinematic, true}, {Kinematic, false}, "enter"},
  };
  float z = 0;
  for (const Case& c : cases) {
    journal.clear();
    // Moves on a row, since the boxes of earlier cases are left standing.
    z += 10;
    auto make = [&](const char* name, Side s, float x) {
      BoxCollider& box = Box(name, {x, 0, z});
      box.SetTrigger(s.trigger);
      Listen(box.Owner());
      // Static means a collider without a body, so nothing more is added.
      if (s.kind == Static) return;
      auto& body = With<RigidBody>(box.Owner());
      body.SetKinematic(s.kind == Kinematic);
      body.SetUseGravity(false);
    };
    make("A", c.a, 0);
    // Set 0.8 m from A so that the two boxes overlap from the first step.
    make("B", c.b, 0.8f);
    Steps(2);
    // Builds the line to look for, such as "A enter B". B's own line is not compared, but where
    // nothing is expected the whole journal must be empty, so B may not report either.
    std::string expected = *c.expected ? std::string("A ") + c.expected + " B" : "";
    bool reported = std::find(journal.begin(), journal.end(), expected) != journal.end();
    if (*c.expected)
      EXPECT_TRUE(reported) << c.label;
    else
      EXPECT_TRUE(journal.empty()) << c.label;
  }
}

TEST_F(EventTest, TheLayerSwitchStopsContactsAndTriggers) {
  BoxCollider& deck = Floor(0, "Deck");
  deck.Owner().SetLayer(9);
  physics.IgnoreLayerCollision(8, 9);
  // The switch holds for the pair in either order, and the next line shows that it leaves layer 8
  // against itself alone.
  EXPECT_TRUE(physics.GetIgnoreLayerCollision(9, 8));
  EXPECT_FALSE(physics.GetIgnoreLayerCollision(8, 8));
  RigidBody& ghost = Ball("Ghost", {0, 1, 0});
  ghost.Owner().SetLayer(8);
  RigidBody& solid = Ball("Solid", {3, 1, 0});
  Listen(ghost.Owner());
  Steps(60);
  // In 1.2 seconds a free fall covers about 7 m, so a ghost passing through the deck is well below
  // -3.
  EXPECT_LT(Position(ghost).y, -3);
  // The ball on another layer lands on the same deck, so the switch stops just the one pair.
  EXPECT_NEAR(Position(solid).y, 0.5f, 0.05f);
  EXPECT_TRUE(journal.empty());

  // Switched on while they touch: the touch ends; switched off again: it begins again.
  BoxCollider& water = Volume(Box("Water", {10, 5, 0}, {4, 4, 4}));
  water.Owner().SetLayer(4);
  RigidBody& swimmer = Ball("Swimmer", {10, 5, 0});
  // Keeps the swimmer still inside the water, so only the switch can end or begin the touch.
  swimmer.SetUseGravity(false);
  swimmer.Owner().SetLayer(8);
  Listen(swimmer.Owner());
  Steps(2);
  physics.IgnoreLayerCollision(4, 8);
  Steps(2);
  physics.IgnoreLayerCollision(8, 4, false);
  Steps(2);
  EXPECT_EQ(journal, (Journal{"Swimmer enter Water", "Swimmer exit Water", "Swimmer enter Water"}));

  // Layers end at 31, so 32 is the first number refused, with an error in the log.
  physics.IgnoreLayerCollision(32, 1);
  EXPECT_TRUE(world.log.Contains(LogLevel::Error, "0 to 31"));
}

TEST_F(EventTest, ChangingLayerActsAtTheNextStep) {
  Floor().Owner().SetLayer(9);
  physics.IgnoreLayerCollision(8, 9);
  RigidBody& ball = Ball("Ball", {0, 0.5f, 0});
  // The ball first rests where it was placed, which shows that the floor carries it before the
  // layer changes.
  Steps(20);
  EXPECT_NEAR(Position(ball).y, 0.5f, 0.05f);
  ball.Owner().SetLayer(8);
  Steps(20);
  // In 0.4 seconds the ball falls about 0.8 m, enough to bring it from 0.5 to below the floor's
  // top.
  EXPECT_LT(Position(ball).y, 0);
}

}  // namespace
}  // namespace sg::test

namespace sg::test {
namespace {

// Notes which of its object's colliders met the other: "Self/collider enter Other".
class SideJournal : public Behaviour {
 public:
  // Shared by all instances, and null unless a test lends its journal; while it is null the
  // callbacks record nothing.
  static inline std::vector<std::string>* journal = nullptr;
  // This form of the callback also receives the object's own collider, which tells a touch by the
  // body's shape from one by a child's.
  void OnTriggerEnter(Collider& other, Collider& self) override { Note("enter", other, self); }
  void OnTriggerExit(Collider& other, Collider& self) override { Note("exit", other, self); }

 private:
  void Note(const char* what, Collider& other, Collider& self) {
    // The object comes before the slash and the collider after it, so a hero told of its sword
    // tip's touch would show as "Hero/swordTip".
    if (journal) journal->push_back(Name() + "/" + self.Name() + " " + what + " " + other.Name());
  }
};
SG_COMPONENT(SideJournal, Behaviour) {}

TEST_F(EventTest, AChildTriggerSpeaksForItselfNotForItsBody) {
  // The hero's capsule and its sword tip both wade through one water volume: the hero hears
  // the water once, the tip hears it on its own, and each callback names the side that met.
  Volume(Box("Water", {3, 0, 0}, {2, 4, 4}));
  SceneObject& hero = Make("Hero", {0, 0, 0});
  With<CapsuleCollider>(hero);
  RigidBody& body = With<RigidBody>(hero);
  body.SetUseGravity(false);
  // The tip's front face is 0.65 m ahead of the hero's centre, so it meets the water, which spans
  // x 2 to 4, when the hero is at 1.35, and is out again at 3.45.
  SceneObject& tip = Make("swordTip", {0.6f, 0.5f, 0}, &hero.GetTransform());
  BoxCollider& blade = With<BoxCollider>(tip);
  blade.SetSize({0.1f, 0.1f, 0.1f});
  blade.SetTrigger(true);
  // Lent before any step runs and taken back after the last, so that no later callback writes into
  // this test's journal.
  SideJournal::journal = &journal;
  With<SideJournal>(hero);
  With<SideJournal>(tip);
  body.SetVelocity({2, 0, 0});
  Steps(150);  // to x = 6, through the water
  SideJournal::journal = nullptr;
  // No line begins "Hero/swordTip": a child's trigger touch stays with the child, unlike the
  // wheel's collision, which its cart hears as well.
  EXPECT_EQ(journal, (Journal{"swordTip/swordTip enter Water", "Hero/Hero enter Water", "swordTip/swordTip exit Water",
                              "Hero/Hero exit Water"}));
}

}  // namespace
}  // namespace sg::test

/*
 * Checks the life of scene objects: destruction and weak references, the transform hierarchy,
 * messages, copying and access to fields by name. Holder is the component used throughout, with
 * references to copy and counters that show which messages arrived. Destruction takes effect
 * during a step, so those tests run frames before they look at the result.
 */
#include "Fixture.h"

namespace sg::test {
namespace {

// The three references cover the cases a copy must tell apart: an object outside the tree, a child
// inside it and the component itself.
class Holder : public Behaviour {
 public:
  Ref<SceneObject> other;
  Ref<Transform> child;
  Ref<Holder> self;
  int hits = 0;
  float last = 0;
  void Hit() { hits++; }
  void HitBy(float amount) {
    hits++;
    last = amount;
  }
};
SG_COMPONENT(Holder, Behaviour) {
  t.Field("other", &Holder::other);
  t.Field("child", &Holder::child);
  t.Field("self", &Holder::self);
  t.Field("hits", &Holder::hits);
  t.Method("Hit", &Holder::Hit);
  t.Method("HitBy", &Holder::HitBy);
}

using ObjectTest = WorldTest;

TEST_F(ObjectTest, WeakReferencesReadEmptyAfterDestroy) {
  SceneObject& a = world.CreateObject("A");
  auto* h = a.AddComponent<Holder>();
  Ref<SceneObject> ref(&a);
  Ref<Holder> comp(h);
  // The delay is 0.05 s and a frame lasts 0.02 s: after two frames, 0.04 s, the object is still
  // there, and after four, 0.08 s, it is gone.
  world.Destroy(&a, 0.05f);
  Frames(2);
  EXPECT_TRUE(ref);
  EXPECT_TRUE(comp);
  Frames(2);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(comp);
  EXPECT_EQ(ref.Get(), nullptr);
  // A new object may reuse the slot; the old handle still reads empty.
  SceneObject& b = world.CreateObject("B");
  EXPECT_FALSE(ref);
  EXPECT_NE(Ref<SceneObject>(&b).Get(), nullptr);
}

TEST_F(ObjectTest, DestroyTakesChildrenAndSingleComponents) {
  SceneObject& p = world.CreateObject("P");
  SceneObject& c = world.CreateObject("C", &p.GetTransform());
  Ref<SceneObject> childRef(&c);
  auto* h = p.AddComponent<Holder>();
  Ref<Holder> holderRef(h);
  // Given a component, Destroy removes only that component; the object and its child stay.
  world.Destroy(h);
  world.Step(0.02f);
  EXPECT_FALSE(holderRef);
  EXPECT_TRUE(childRef);
  EXPECT_EQ(p.GetComponent<Holder>(), nullptr);
  world.Destroy(&p);
  world.Step(0.02f);
  EXPECT_FALSE(childRef);
  EXPECT_TRUE(world.Objects().empty());
}

TEST_F(ObjectTest, HierarchyTransformsAndFind) {
  SceneObject& p = world.CreateObject("P");
  p.GetTransform().SetLocalPosition({1, 0, 0});
  p.GetTransform().SetLocalRotation(Euler(0, 90, 0));
  p.GetTransform().SetLocalScale({2, 2, 2});
  SceneObject& c = world.CreateObject("C", &p.GetTransform());
  c.GetTransform().SetLocalPosition({0, 0, 1});
  Vector3 w = c.GetTransform().Position();
  EXPECT_NEAR(w.x, 3.0f, 1e-5);  // forward of a parent turned 90° about y is +x, scaled by 2
  EXPECT_NEAR(w.z, 0.0f, 1e-5);
  EXPECT_NEAR(Distance(p.GetTransform().InverseTransformPoint(w), {0, 0, 1}), 0.0f, 1e-5);
  c.GetTransform().SetParent(nullptr);  // keeps the world pose
  EXPECT_NEAR(Distance(c.GetTransform().Position(), w), 0.0f, 1e-5);
  c.GetTransform().SetParent(&p.GetTransform());
  EXPECT_EQ(world.FindByPath("P/C"), &c);
  EXPECT_FALSE(p.GetTransform().SetParent(&c.GetTransform()));  // a cycle is refused
  p.SetActive(false);
  EXPECT_FALSE(c.ActiveInHierarchy());
  // Find by name passes over inactive objects, while FindByPath still reaches them.
  EXPECT_EQ(world.Find("C"), nullptr);
  EXPECT_EQ(world.FindByPath("P/C"), &c);
}

TEST_F(ObjectTest, AVeryDeepHierarchyConvertsPointsWithoutExhaustingTheStack) {
  // Deep enough that one call per level could run out of stack, so walks along the parents should
  // stay loops.
  constexpr int depth = 20000;
  Transform* t = &world.CreateObject("Root").GetTransform();
  for (int i = 0; i < depth; ++i) {
    Transform& child = world.CreateObject("Link").GetTransform();
    child.SetParent(t, false);
    child.SetLocalPosition({0, 1, 0});
    t = &child;
  }
  EXPECT_EQ(t->Position(), Vector3(0, depth, 0));
  EXPECT_EQ(t->InverseTransformPoint({0, 0, 0}), Vector3(0, -depth, 0));
  EXPECT_EQ(t->TransformVector({1, 0, 0}), Vector3(1, 0, 0));
  EXPECT_EQ(t->InverseTransformVector({1, 0, 0}), Vector3(1, 0, 0));
  EXPECT_EQ(t->LossyScale(), Vector3(1, 1, 1));
  EXPECT_EQ(t->LocalToWorldMatrix()[3], glm::vec4(0, depth, 0, 1));
  t->SetPosition({0, 0, 0});
  // The parent sits at height depth - 1 = 19999, so reaching world height 0 takes a local y of
  // -19999.
  EXPECT_EQ(t->LocalPosition(), Vector3(0, 1 - depth, 0));
  t->SetRotation(Euler(0, 90, 0));
  EXPECT_NEAR(t->EulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(ObjectTest, MessagesReachEveryReceiverWithOrWithoutArgument) {
  SceneObject& a = world.CreateObject("A");
  auto* h1 = a.AddComponent<Holder>();
  auto* h2 = a.AddComponent<Holder>();
  a.SendMessage("Hit");
  a.SendMessage("HitBy", Value(2.5f));
  EXPECT_EQ(h1->hits, 2);
  EXPECT_EQ(h2->hits, 2);
  EXPECT_EQ(h2->last, 2.5f);
  // An argument of the wrong type is logged as an error and does not throw.
  a.SendMessage("HitBy", Value("x"));
  EXPECT_TRUE(world.log.Contains(LogLevel::Error, "expected a number"));
  world.log.Clear();
  a.SendMessage("Missing");
  EXPECT_EQ(world.log.Count(LogLevel::Error), 0);
  // A message nobody handles is silent by default; the third argument turns that into an error.
  a.SendMessage("Missing", {}, true);
  EXPECT_TRUE(world.log.Contains(LogLevel::Error, "no receiver"));
}

TEST_F(ObjectTest, InstantiateRemapsReferencesIntoTheCopy) {
  SceneObject& root = world.CreateObject("Root");
  SceneObject& kid = world.CreateObject("Kid", &root.GetTransform());
  SceneObject& outside = world.CreateObject("Outside");
  auto* h = root.AddComponent<Holder>();
  h->child = &kid.GetTransform();
  h->self = h;
  h->other = &outside;
  h->hits = 7;
  // The enabled state is set apart from the fields, and the copy has to take it over too.
  h->SetEnabled(false);

  SceneObject* copy = world.Instantiate(root, {5, 0, 0}, QuatIdentity);
  auto* hc = copy->GetComponent<Holder>();
  ASSERT_NE(hc, nullptr);
  EXPECT_EQ(hc->hits, 7);
  EXPECT_FALSE(hc->IsEnabled());
  EXPECT_EQ(hc->self.Get(), hc);
  // A reference into the copied tree must point to the copy's own child. If it kept the old
  // target, changes made through the copy would reach the original.
  EXPECT_EQ(hc->child.Get(), copy->GetTransform().GetChild(0));
  EXPECT_NE(hc->child.Get(), &kid.GetTransform());
  EXPECT_EQ(hc->other.Get(), &outside);  // outside the copied tree: unchanged
  EXPECT_EQ(copy->GetTransform().Position(), Vector3(5, 0, 0));
}

TEST_F(ObjectTest, ReflectionReadsAndWritesFieldsByName) {
  auto* h = world.CreateObject("A").AddComponent<Holder>();
  const FieldInfo* f = h->Type().FindField("hits");
  ASSERT_NE(f, nullptr);
  std::string error;
  EXPECT_TRUE(f->set(*h, Value(3), &error));
  EXPECT_EQ(h->hits, 3);
  // 1.5 has a fraction, so an integer field refuses it instead of rounding, and reports why
  // through error.
  EXPECT_FALSE(f->set(*h, Value(1.5f), &error));
  EXPECT_EQ(error, "expected an integer");
  EXPECT_NE(h->Type().FindField("enabled"), nullptr);  // from the base
  EXPECT_EQ(h->Type().Base()->name, "Behaviour");
  // Built-in types are reached through the registry in the same way as components defined in
  // tests.
  const FieldInfo* pos = registry::Find("Transform")->FindField("position");
  EXPECT_TRUE(pos->set(h->GetTransform(), Value(Vector3{1, 2, 3}), &error));
  EXPECT_EQ(h->GetTransform().Position(), Vector3(1, 2, 3));
}

}  // namespace
}  // namespace sg::test

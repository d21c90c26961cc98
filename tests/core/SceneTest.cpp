/*
 * Feeds scene and prefab JSON to the loader and checks both what a good file puts in the world and
 * what message a bad one gives. The SceneTest fixture writes a build list, a prefab and a
 * one-object scene, and its Load method replaces the text of "first" and loads it. The two
 * parameterised suites load "second" beforehand, so that a failed load can be seen to leave that
 * scene running. The remaining tests cover values at the edge of their range, loads put off to the
 * end of a frame, and prefab templates.
 */
#include "Fixture.h"

namespace sg::test {
namespace {

enum class Mood { Calm, Angry };
// These names are what a scene writes for the value, and the message for an unknown one lists
// them.
SG_ENUM(Mood, "Calm", "Angry");

// Has fields of many kinds, from plain numbers to lists of references, so that one component type
// can carry most of the good and bad values below.
class Sample : public Behaviour {
 public:
  float speed = 1;
  int count = 0;
  bool flag = false;
  std::string label;
  Vector3 offset{0, 0, 0};
  Mood mood = Mood::Calm;
  LayerMask mask;
  Ref<SceneObject> target;
  Ref<Sample> peer;
  std::vector<Ref<Transform>> points;
  std::vector<float> weights;
  // Shared by all instances and by all tests in the process, so a test that checks it sets it to 0
  // first.
  static inline int awakeCount = 0;
  void Awake() override { awakeCount++; }
};
// A scene must use these keys exactly; "sped" is refused rather than ignored. awakeCount is not
// registered, so no file can set it.
SG_COMPONENT(Sample, Behaviour) {
  t.Field("speed", &Sample::speed);
  t.Field("count", &Sample::count);
  t.Field("flag", &Sample::flag);
  t.Field("label", &Sample::label);
  t.Field("offset", &Sample::offset);
  t.Field("mood", &Sample::mood);
  t.Field("mask", &Sample::mask);
  t.Field("target", &Sample::target);
  t.Field("peer", &Sample::peer);
  t.Field("points", &Sample::points);
  t.Field("weights", &Sample::weights);
}

class SceneTest : public WorldTest {
 protected:
  // The order of the build list gives "first" index 0 and "second" index 1, which the deferred
  // load below relies on. The ids in the walker prefab are its own: its id 1 is the root's Sample,
  // which refers to itself, and a scene may use id 1 for something else.
  SceneTest() {
    Write("build.json", R"({"scenes": ["first", "second"]})");
    Write("prefabs/walker.json", R"({"object": {"name": "Walker", "tag": "Enemy", "layer": 3,
      "components": [{"type": "Sample", "id": 1, "speed": 2, "peer": {"ref": 1}}],
      "children": [{"id": 2, "name": "Eye", "transform": {"position": [0, 1.5, 0]},
                    "components": [{"type": "Sample", "label": "eye"}]}]}})");
    Write("scenes/second.json", R"({"objects": [{"name": "Only"}]})");
  }
  // Overwrites the same file each time, so a test may call it more than once. On failure the
  // reason is left in *error.
  bool Load(const std::string& sceneText, std::string* error) {
    Write("scenes/first.json", sceneText);
    return world.LoadSceneNow("first", error);
  }
};

TEST_F(SceneTest, LoadsObjectsFieldsReferencesAndPrefabOverrides) {
  Sample::awakeCount = 0;
  std::string error;
  // Boss refers to id 10 before the file reaches it, so references cannot depend on the order of
  // the objects. "path" steps down to a child of the object referred to, and "component" picks a
  // component there. An override key reads the same way: "Eye:Sample.label" is the child Eye, its
  // Sample, the field label, and without a child, as in "Sample.speed", it means the prefab's
  // root.
  ASSERT_TRUE(Load(R"({"objects": [
    {"id": 1, "name": "Ground", "layer": 9, "transform": {"position": [0, -0.5, 0], "scale": [10, 1, 10]}},
    {"id": 2, "name": "Boss", "tag": "Player", "active": true, "transform": {"rotation": [0, 90, 0]},
     "components": [{"type": "Sample", "id": 3, "speed": 4, "count": 2, "flag": true, "label": "hi",
                     "offset": [1, 2, 3], "mood": "Angry", "mask": [0, 9], "target": {"ref": 1},
                     "peer": {"ref": 10, "path": "Eye", "component": "Sample"}, "points": [{"ref": 1}, {"ref": 10, "path": "Eye"}],
                     "weights": [0.5, 1], "enabled": false}]},
    {"id": 10, "prefab": "walker", "name": "Walker A", "transform": {"position": [3, 0, 0]},
     "overrides": {"Sample.speed": 7, "Eye:Sample.label": "left eye"}}
  ]})",
                   &error))
      << error;

  SceneObject* boss = world.Find("Boss");
  ASSERT_NE(boss, nullptr);
  auto* s = boss->GetComponent<Sample>();
  EXPECT_EQ(s->speed, 4);
  EXPECT_EQ(s->count, 2);
  EXPECT_TRUE(s->flag);
  EXPECT_EQ(s->label, "hi");
  EXPECT_EQ(s->offset, Vector3(1, 2, 3));
  EXPECT_EQ(s->mood, Mood::Angry);
  // The mask is written as a list of layers: 0 and 9 give bits 1 and 512, together 513.
  EXPECT_EQ(s->mask.value, (1u << 0) | (1u << 9));
  EXPECT_EQ(s->target.Get(), world.Find("Ground"));
  EXPECT_FALSE(s->IsEnabled());
  // Written in degrees and read back through EulerAngles, so a little rounding is allowed.
  EXPECT_NEAR(boss->GetTransform().EulerAngles().y, 90.0f, 1e-3);

  SceneObject* walker = world.Find("Walker A");
  ASSERT_NE(walker, nullptr);
  // Tag and layer come from the prefab, since the scene replaces only the name and the position.
  EXPECT_EQ(walker->tag, "Enemy");
  EXPECT_EQ(walker->Layer(), 3);
  auto* ws = walker->GetComponent<Sample>();
  EXPECT_EQ(ws->speed, 7);
  EXPECT_EQ(ws->peer.Get(), ws);  // the prefab's own reference points into this instance
  EXPECT_EQ(s->peer.Get(), world.FindByPath("Walker A/Eye")->GetComponent<Sample>());
  SceneObject* eye = world.FindByPath("Walker A/Eye");
  ASSERT_NE(eye, nullptr);
  EXPECT_EQ(eye->GetComponent<Sample>()->label, "left eye");
  ASSERT_EQ(s->points.size(), 2u);
  // The reference names no component, yet the field holds a Transform, so it takes the transform
  // of the object found.
  EXPECT_EQ(s->points[1].Get(), &eye->GetTransform());
  // The prefab's offset (0, 1.5, 0) is added to the instance's position (3, 0, 0). These numbers
  // are exact in binary, so the distance can be compared with zero.
  EXPECT_EQ(Distance(eye->GetTransform().Position(), {3, 1.5f, 0}), 0.0f);
  // One each for Boss, Walker A and Eye. Boss's Sample is written with "enabled": false and is
  // woken all the same.
  EXPECT_EQ(Sample::awakeCount, 3);
  EXPECT_EQ(world.SceneName(), "first");
  EXPECT_EQ(world.SceneBuildIndex(), 0);
}

struct BadScene {
  const char* text;
  const char* expected;  // the part of the message after the file name
};

// Takes WithParamInterface rather than TestWithParam because SceneTest already brings in the test
// base class, which must not be inherited twice.
class SceneErrorTest : public SceneTest, public ::testing::WithParamInterface<BadScene> {};

// A good scene runs first, then the bad one is loaded over it. The checks on name and object count
// fail if the loader clears the old world too early or leaves half of the new one behind.
TEST_P(SceneErrorTest, FailsWithOneMessageAndKeepsTheRunningWorld) {
  std::string error;
  ASSERT_TRUE(world.LoadSceneNow("second", &error)) << error;
  ASSERT_FALSE(Load(GetParam().text, &error));
  EXPECT_NE(error.find("first.json"), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
  EXPECT_NE(world.Find("Only"), nullptr);
  EXPECT_EQ(world.Objects().size(), 1u);
  EXPECT_EQ(world.SceneName(), "second");
}

// Where a message begins with a path, that path leads from the root of the file to the value at
// fault, and a fault inside a list adds a second one, as in "/points: /0:". In the two rows where
// object B has id 1, B comes after the reference to it, so the complaint must be about the path or
// the component and not about an unknown id.
INSTANTIATE_TEST_SUITE_P(
    Errors, SceneErrorTest,
    ::testing::Values(
        BadScene{R"({"objects": [{"name": "A",)", "broken JSON"},
        BadScene{R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                 "/objects/0/components/0/type: unknown component type \"Nope\""},
        BadScene{R"({"objects": [{"name": "A", "components": [{"type": "Sample", "sped": 1}]}]})",
                 "/objects/0/components/0/sped: Sample has no field \"sped\""},
        BadScene{R"({"objects": [{"name": "A", "components": [{"type": "Sample", "count": 1.5}]}]})",
                 "/objects/0/components/0/count: expected an integer"},
        BadScene{R"({"objects": [{"name": "A", "components": [{"type": "Sample", "offset": [1, 2]}]}]})",
                 "/offset: expected a 3-vector"},
        BadScene{R"({"objects": [{"name": "A", "components": [{"type": "Sample", "mood": "Sad"}]}]})",
                 "expected one of Mood (Calm, Angry)"},
        BadScene{R"({"objects": [{"name": "A", "components": [{"type": "Sample", "target": {"ref": 99}}]}]})",
                 "/target: no object or component with id 99"},
        BadScene{R"({"objects": [{"id": 1, "name": "A"}, {"id": 1, "name": "B"}]})",
                 "/objects/1/id: id 1 is used twice"},
        BadScene{R"({"objects": [{"name": "A", "layer": 40}]})", "/objects/0/layer: expected a layer from 0 to 31"},
        BadScene{R"({"objects": [{"name": "A", "colour": 1}]})", "/objects/0/colour: unknown key of an object"},
        BadScene{R"({"objects": [{"prefab": "missing"}]})", "missing.json: cannot be read"},
        BadScene{R"({"objects": [{"prefab": "walker", "overrides": {"Sample.nope": 1}}]})",
                 "/overrides/Sample.nope: Sample has no settable field \"nope\""},
        BadScene{R"({"objects": [{"prefab": "walker", "overrides": {"Ear:Sample.label": "x"}}]})",
                 "the prefab has no object \"Ear\""},
        BadScene{R"({"objects": [{"name": "A", "components": [{"type": "Sample", "points": [{"ref": 1, "path": "x"}]}]},
                                 {"id": 1, "name": "B"}]})",
                 "/points: /0: no object at path \"x\" below id 1"},
        BadScene{
            R"({"objects": [{"name": "A", "components": [{"type": "Sample", "target": {"ref": 1, "component": "Sample"}}]},
                                 {"id": 1, "name": "B"}]})",
            "/target: no component \"Sample\" on the object with id 1"},
        BadScene{
            R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Sample", "target": {"ref": 1, "at": 2}}]}]})",
            "/target: unknown key \"at\" of a reference"},
        BadScene{R"({"things": []})", "/things: unknown key"}));

// Inputs made to break the loader: each must fail as any bad file does, never crash, hang or
// load something other than what the file says.
struct HostileScene {
  // Becomes part of the test's name, so it must be unique and made only of letters, digits and
  // underscores.
  const char* name;
  // A std::string because some texts are put together by Nested.
  std::string text;
  const char* expected;
};

// Wraps inner in the given number of pairs: two levels of "[" and "]" around nothing give "[[]]".
std::string Nested(int levels, const std::string& open, const std::string& inner, const std::string& close) {
  std::string s;
  for (int i = 0; i < levels; ++i) s += open;
  s += inner;
  for (int i = 0; i < levels; ++i) s += close;
  return s;
}

// The wrapping integers are just past 2^32, so that a cut to 32 bits would look valid: 4294967301
// would become layer 5. 1e400 is too large even for a double and fails in parsing, while 1e39 fits
// a double but not a float and fails at the field. Sixty children make about 123 levels of JSON,
// under the limit of 128, so they meet the limit of 50 children instead; 20000 meet the first.
// Scales multiply down the tree: 1000 times 1000 is beyond 10000.
const HostileScene hostileScenes[] = {
    {"NumberBeyondADouble", R"({"objects": [{"name": "A", "transform": {"position": [1e400, 0, 0]}}]})",
     "/objects/0/transform/position/0: number overflow"},
    {"NumberBeyondADoubleInAField",
     R"({"objects": [{"name": "A", "components": [{"type": "Sample", "speed": -1e999}]}]})",
     "/objects/0/components/0/speed: number overflow"},
    {"LayerThatWouldWrapTo5", R"({"objects": [{"name": "A", "layer": 4294967301}]})",
     "/objects/0/layer: expected a layer from 0 to 31"},
    {"IntegerFieldThatWouldWrap",
     R"({"objects": [{"name": "A", "components": [{"type": "Sample", "count": 4294967297}]}]})",
     "/components/0/count: the integer is beyond a 32-bit integer's range"},
    {"NegativeIntegerThatWouldWrap",
     R"({"objects": [{"name": "A", "components": [{"type": "Sample", "count": -2147483649}]}]})",
     "/components/0/count: the integer is beyond"},
    {"MaskBeyond32Bits", R"({"objects": [{"name": "A", "components": [{"type": "Sample", "mask": 4294967296}]}]})",
     "/components/0/mask: the mask is beyond 32 bits"},
    {"IdThatWouldWrap", R"({"objects": [{"id": 18446744073709551615, "name": "A"}]})",
     "/objects/0/id: expected an integer id"},
    {"FloatThatWouldBeInfinite", R"({"objects": [{"name": "A", "components": [{"type": "Sample", "speed": 1e39}]}]})",
     "/components/0/speed: a number is beyond a float's range"},
    {"VectorThatWouldBeInfinite",
     R"({"objects": [{"name": "A", "components": [{"type": "Sample", "offset": [0, -3.5e38, 0]}]}]})",
     "/components/0/offset: a number is beyond a float's range"},
    {"PositionThatWouldBeInfinite", R"({"objects": [{"name": "A", "transform": {"position": [0, 1e39, 0]}}]})",
     "/objects/0/transform/position: a number is beyond a float's range"},
    {"MassThatWouldBeInfinite", R"({"objects": [{"name": "A", "components": [{"type": "RigidBody", "mass": 1e39}]}]})",
     "/components/0/mass: a number is beyond a float's range"},
    {"KeyWrittenTwice", R"({"objects": [{"name": "A", "layer": 1, "layer": 2}]})",
     "/objects/0/layer: the key \"layer\" is written twice"},
    {"KeyWrittenTwiceInAField",
     R"({"objects": [{"name": "A", "components": [{"type": "Sample", "target": {"ref": 1, "ref": 2}}]}]})",
     "/objects/0/components/0/target/ref: the key \"ref\" is written twice"},
    {"ChildrenTooDeep",
     R"({"objects": [)" + Nested(60, R"({"name": "A", "children": [)", R"({"name": "B"})", "]}") + "]}",
     ": objects nest deeper than 50 levels of children"},
    {"ChildrenFarTooDeep",
     R"({"objects": [)" + Nested(20000, R"({"name": "A", "children": [)", R"({"name": "B"})", "]}") + "]}",
     ": nested deeper than 128 arrays and objects"},
    {"ValueNestedFarTooDeep",
     R"({"objects": [{"name": "A", "components": [{"type": "Sample", "target": {"ref": 1, "path": )" +
         Nested(50000, "[", "", "]") + "}}]}]}",
     "/objects/0/components/0/target/path/0/0/0"},
    {"PrefabContainingItself", R"({"objects": [{"prefab": "selfish"}]})",
     "selfish.json: the prefab contains itself (selfish > selfish)"},
    {"PrefabsContainingEachOther", R"({"objects": [{"prefab": "ping"}]})",
     "ping.json: the prefab contains itself (ping > pong > ping)"},
    {"NegativeRadius", R"({"objects": [{"name": "A", "components": [{"type": "SphereCollider", "radius": -1}]}]})",
     "/objects/0/components/0/radius: expected a number from 0 to 10000"},
    {"RadiusThatWouldOverflowTheWorld",
     R"({"objects": [{"name": "A", "components": [{"type": "SphereCollider", "radius": 3e38}]}]})",
     "/objects/0/components/0/radius: expected a number from 0 to 10000"},
    {"NegativeBoxSize", R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider", "size": [1, -2, 1]}]}]})",
     "/objects/0/components/0/size: expected a 3-vector, each number from 0 to 10000"},
    {"FontSizeThatHidesTheText",
     R"({"objects": [{"name": "A", "components": [{"type": "UILabel", "fontSize": -2147483648}]}]})",
     "/objects/0/components/0/fontSize: expected a number from 1 to 512"},
    {"ParticleCountBeyondReason",
     R"({"objects": [{"name": "A", "components": [{"type": "ParticleEmitter", "maxParticles": 2000000000}]}]})",
     "/objects/0/components/0/maxParticles: expected an integer from 0 to 100000"},
    {"ScaleThatWouldMakeAChildNaN",
     R"({"objects": [{"name": "A", "transform": {"scale": [3e38, 1, 1]}, "children": [{"name": "B", "transform": {"position": [1, 0, 0]}}]}]})",
     "/objects/0/transform: the object \"A\" would lie beyond 1e+06 m or be scaled beyond 10000 in the world"},
    {"ScalesThatMultiplyBeyondTheBound",
     R"({"objects": [{"name": "A", "transform": {"scale": [1000, 1, 1]}, "children": [{"name": "B", "transform": {"scale": [1000, 1, 1]}}]}]})",
     "/objects/0/children/0/transform: the object \"B\" would lie beyond"},
    {"PrefabsFanningOutTenfold", R"({"objects": [{"prefab": "fan5"}]})",
     "fan5.json: /object/children/4/prefab: one load may make at most 50000 objects"},
};

class HostileSceneTest : public SceneTest, public ::testing::WithParamInterface<HostileScene> {};

TEST_P(HostileSceneTest, FailsLikeAnyBadFile) {
  Write("prefabs/selfish.json", R"({"object": {"name": "Self", "children": [{"prefab": "selfish"}]}})");
  Write("prefabs/ping.json", R"({"object": {"name": "Ping", "children": [{"prefab": "pong"}]}})");
  Write("prefabs/pong.json", R"({"object": {"name": "Pong", "children": [{"prefab": "ping"}]}})");
  // Ten of the one before in each: fan5 would make 111 111 objects from six small files.
  Write("prefabs/fan0.json", R"({"object": {"name": "Leaf"}})");
  // Each fan has one root and ten copies of the fan below, so fan4 makes 11 111 objects. Four of
  // them and fan5's root come to 44 445, and a fifth would pass 50 000, which is why the expected
  // message points at /object/children/4.
  for (int level = 1; level <= 5; ++level) {
    std::string children;
    for (int i = 0; i < 10; ++i)
      children += std::string(i ? ", " : "") + R"({"prefab": "fan)" + std::to_string(level - 1) + "\"}";
    Write("prefabs/fan" + std::to_string(level) + ".json",
          R"({"object": {"name": "Fan", "children": [)" + children + "]}}");
  }
  std::string error;
  ASSERT_TRUE(world.LoadSceneNow("second", &error)) << error;
  ASSERT_FALSE(Load(GetParam().text, &error));
  // The scene's own file must be named even when the fault lies in a prefab it uses. The output is
  // cut to 300 characters because some of the inputs are very large.
  EXPECT_NE(error.find("first.json: "), std::string::npos) << error.substr(0, 300);
  EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error.substr(0, 300);
  EXPECT_EQ(world.Objects().size(), 1u);
  EXPECT_EQ(world.SceneName(), "second");
}

// Names the tests after their rows instead of numbering them, so a failure tells which input it
// was.
INSTANTIATE_TEST_SUITE_P(Inputs, HostileSceneTest, ::testing::ValuesIn(hostileScenes),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the hostile inputs: the last value inside a range must load unchanged, so a
// bound that is one step too strict fails here.
TEST_F(SceneTest, NumbersAtTheEdgesOfTheirRangesLoadAsWritten) {
  std::string error;
  // The mask is a plain number here, where 4294967295 sets all 32 bits, not a list of layers.
  // 1e-40 is below a float's smallest normal value and must not be refused as out of range.
  ASSERT_TRUE(Load(R"({"objects": [{"name": "A", "layer": 31, "components": [{"type": "Sample",
    "count": -2147483648, "speed": 3.4e38, "mask": 4294967295, "offset": [1e-40, 0, -3.4e38]}]}]})",
                   &error))
      << error;
  auto* s = world.Find("A")->GetComponent<Sample>();
  // Written as a subtraction because 2147483648 does not fit an int, so the minus sign would apply
  // to a wider type.
  EXPECT_EQ(s->count, -2147483647 - 1);
  EXPECT_EQ(s->speed, 3.4e38f);
  EXPECT_EQ(s->mask.value, 0xffffffffu);
  EXPECT_EQ(s->offset.z, -3.4e38f);
  EXPECT_EQ(world.Find("A")->Layer(), 31);

  // Declared ranges take their ends, a prefab's override included.
  ASSERT_TRUE(Load(R"({"objects": [{"name": "B", "transform": {"scale": [10000, 1, 1]}, "components": [
    {"type": "SphereCollider", "radius": 10000}, {"type": "UILabel", "fontSize": 1},
    {"type": "ParticleEmitter", "maxParticles": 100000}]},
    {"prefab": "walker", "components": [{"type": "BoxCollider", "size": [0, 0, 0]}]}]})",
                   &error))
      << error;
  // The collider is added to the instance by the scene and then overridden, so overrides reach
  // added components as well. 10001 is one above the limit, and the message points at the
  // override's key, not at the component.
  EXPECT_FALSE(Load(R"({"objects": [{"prefab": "walker", "components": [{"type": "SphereCollider"}],
    "overrides": {"SphereCollider.radius": 10001}}]})",
                    &error));
  EXPECT_NE(error.find("/objects/0/overrides/SphereCollider.radius: expected a number from 0 to 10000"),
            std::string::npos)
      << error;
}

// "third" is neither in the build list nor on disk.
TEST_F(SceneTest, UnknownSceneNameIsAnError) {
  std::string error;
  EXPECT_FALSE(world.LoadSceneNow("third", &error));
  EXPECT_NE(error.find("no scene named \"third\""), std::string::npos) << error;
}

TEST_F(SceneTest, DeferredLoadsHappenAtTheEndOfTheFrameAndKeepPersistentObjects) {
  std::string error;
  ASSERT_TRUE(Load(R"({"objects": [{"name": "A"}, {"name": "Keeper"}]})", &error)) << error;
  // Marked before the load is asked for, so Keeper is carried into the next scene while A is
  // destroyed with the old one.
  world.DontDestroyOnLoad(*world.Find("Keeper"));
  world.LoadScene(1);
  // The load is still waiting: A is there until the step below ends the frame.
  EXPECT_NE(world.Find("A"), nullptr);
  world.Step(0.02f);
  EXPECT_EQ(world.Find("A"), nullptr);
  EXPECT_NE(world.Find("Keeper"), nullptr);
  EXPECT_NE(world.Find("Only"), nullptr);
  EXPECT_EQ(world.SceneName(), "second");
}

TEST_F(SceneTest, PrefabTemplatesAreNeverWokenAndInstancesAre) {
  Sample::awakeCount = 0;
  const SceneObject* prefab = world.LoadPrefab("walker");
  ASSERT_NE(prefab, nullptr);
  EXPECT_EQ(Sample::awakeCount, 0);
  SceneObject* a = world.Instantiate(*prefab);
  // The walker's root and its child Eye each have a Sample, and both are woken by the time
  // Instantiate returns.
  EXPECT_EQ(Sample::awakeCount, 2);
  // The prefab's reference to itself must lead to the copy's own Sample, not back to the
  // template's.
  EXPECT_EQ(a->GetComponent<Sample>()->peer.Get(), a->GetComponent<Sample>());
  // The template is named Walker as well, but Find does not see it because it is not in the world.
  EXPECT_EQ(world.Find("Walker"), a);
}

}  // namespace
}  // namespace sg::test

// Reflected calls with several arguments, records in messages, template and texture fields,
// the scene-loaded hook, and adding a class that was never registered.
#include <stb/stb_image_write.h>

#include "Fixture.h"
#include "platform/core/Prefab.h"
#include "platform/core/SceneLoader.h"
#include "platform/render/Texture.h"

namespace sg::test {
namespace {

// A plain record, like an attack passed to a hit component.
struct Strike {
  // The initialisers are what a record read from a file holds for the fields the file leaves out.
  float damage = 5;
  std::string method = "MeleeAttack";
  Ref<SceneObject> from;
};
// The strings are the keys a record is read and written by in JSON. A key that is not listed here,
// such as "power", makes the whole scene load fail.
SG_RECORD(Strike) {
  r.Field("damage", &Strike::damage);
  r.Field("method", &Strike::method);
  r.Field("from", &Strike::from);
}
struct Unnamed {  // passes through messages without a registration
  int n = 0;
};

// The methods append their name and arguments to calls as text, so a test compares the whole
// history, order included, with a list of strings. Scene loads are noted apart in loads, so they
// never mix with the calls a test counts.
class Callee : public Behaviour {
 public:
  std::vector<std::string> calls;
  Strike lastStrike;
  std::shared_ptr<Prefab> spawn;
  std::shared_ptr<Texture> icon;
  std::vector<std::string> loads;

  void Options(const std::string& name) { calls.push_back("Options " + name); }
  void ShowAd(bool set) { calls.push_back(std::string("ShowAd ") + (set ? "true" : "false")); }
  void Level(int n) { calls.push_back("Level " + std::to_string(n)); }
  void Volume(float v) { calls.push_back(fmt::format("Volume {}", v)); }
  // Dereferences the three references without a check, so they must point at living objects.
  void Select(Ref<SceneObject> a, Ref<SceneObject> b, Ref<SceneObject> c) {
    calls.push_back("Select " + a->name + " " + b->name + " " + c->name);
  }
  // Keeps a copy as well as the note, because the note leaves out from and the test wants to
  // compare that reference.
  void Hit(const Strike& s) {
    lastStrike = s;
    calls.push_back(fmt::format("Hit {} {}", s.damage, s.method));
  }
  void Count(Unnamed u) { calls.push_back("Count " + std::to_string(u.n)); }
  bool Answer() {
    calls.push_back("Answer");
    return true;
  }
  // The note joins name and index, so the scene named "1" at index 1 is noted as "1 1".
  void OnSceneLoaded(const std::string& name, int buildIndex) override {
    loads.push_back(name + " " + std::to_string(buildIndex));
  }
};
// The method strings are what FindMethod and SendMessage look up. The vectors calls and loads are
// left unregistered, so a scene cannot fill them. OnSceneLoaded needs no entry because it
// overrides a virtual method.
SG_COMPONENT(Callee, Behaviour) {
  t.Field("lastStrike", &Callee::lastStrike);
  t.Field("spawn", &Callee::spawn);
  t.Field("icon", &Callee::icon);
  t.Method("Options", &Callee::Options);
  t.Method("ShowAd", &Callee::ShowAd);
  t.Method("Level", &Callee::Level);
  t.Method("Volume", &Callee::Volume);
  t.Method("Select", &Callee::Select);
  t.Method("Hit", &Callee::Hit);
  t.Method("Count", &Callee::Count);
  t.Method("Answer", &Callee::Answer);
}

// Has no SG_COMPONENT block on purpose: adding it must give null and one line in the log.
class NeverRegistered : public Behaviour {};

using CallTest = WorldTest;

// Select takes references to SceneObject, so objects are wrapped in a Ref before they become a
// Value.
Value RefTo(SceneObject& o) { return ToValue(Ref<SceneObject>(&o)); }

// Sends each row through both call and accepts, which must agree. In a row exactly one of call and
// error is filled: the first means the method ran and noted that text, the second that it was
// refused with exactly that message.
TEST_F(CallTest, MethodsTakeEachKindOfValueAndSeveralArguments) {
  Callee& c = *world.CreateObject("Menu").AddComponent<Callee>();
  SceneObject& easy = world.CreateObject("Easy");
  SceneObject& med = world.CreateObject("Med");
  SceneObject& hard = world.CreateObject("Hard");
  struct Case {
    const char* method;
    ValueList arguments;
    const char* call;   // what the callee notes, or ""
    const char* error;  // what the call says instead, or ""
  };
  // Numbers convert one way only: Volume takes the integer 1, but Level refuses 2.5 rather than
  // cutting it to 2. Refusals name arguments counting from 1, so the number in the middle of
  // Select's list is "argument 2". A record must be of the parameter's own type, which is why Hit
  // refuses an Unnamed.
  const std::vector<Case> cases = {
      {"Options", {Value("Back")}, "Options Back", ""},
      {"ShowAd", {Value(true)}, "ShowAd true", ""},
      {"Level", {Value(7)}, "Level 7", ""},
      {"Volume", {Value(0.25f)}, "Volume 0.25", ""},
      {"Volume", {Value(1)}, "Volume 1", ""},  // an integer is a number
      {"Select", {RefTo(easy), RefTo(med), RefTo(hard)}, "Select Easy Med Hard", ""},
      {"Hit", {ToValue(Strike{12, "Kick", {}})}, "Hit 12 Kick", ""},
      {"Count", {ToValue(Unnamed{3})}, "Count 3", ""},
      {"Answer", {}, "Answer", ""},
      {"Options", {}, "", "takes 1 argument, given 0"},
      {"Select", {RefTo(easy), RefTo(med)}, "", "takes 3 arguments, given 2"},
      {"Select", {RefTo(easy), Value(2), RefTo(hard)}, "", "argument 2: expected a reference to SceneObject"},
      {"ShowAd", {Value("yes")}, "", "expected true or false"},
      {"Level", {Value(2.5f)}, "", "expected an integer"},
      {"Hit", {ToValue(Unnamed{1})}, "", "expected a Strike record"},
  };
  for (const Case& k : cases) {
    // One callee serves all the rows, so the notes of the row before must go first.
    c.calls.clear();
    const MethodInfo* m = c.Type().FindMethod(k.method);
    ASSERT_NE(m, nullptr) << k.method;
    std::string error, accepted;
    bool ok = m->call(c, k.arguments, &error);
    // accepts writes to a string of its own, so error still holds only what call said. It must not
    // run the method: calls is compared after it, and a second run would show there as a second
    // note.
    EXPECT_EQ(m->accepts(k.arguments, &accepted), ok) << k.method << " " << k.call << k.error;
    EXPECT_EQ(ok, *k.call != 0) << k.method << " " << k.error;
    // An empty expected text stands for an empty list, so a refused call must not have reached the
    // method at all.
    EXPECT_EQ(c.calls, *k.call ? std::vector<std::string>{k.call} : std::vector<std::string>{}) << k.method;
    EXPECT_EQ(error, k.error) << k.method << " " << k.call;
  }
}

// A record travels as one argument, while a ValueList is spread over the parameters, so one
// message can fill all three of Select's.
TEST_F(CallTest, AMessageCarriesARecordWholeAndAListToSeveralParameters) {
  SceneObject& enemy = world.CreateObject("Enemy");
  Callee& c = *enemy.AddComponent<Callee>();
  SceneObject& hero = world.CreateObject("Hero");
  enemy.SendMessage("Hit", ToValue(Strike{5, "MeleeAttack", &hero}), true);
  enemy.SendMessage("Select", Value(ValueList{RefTo(hero), RefTo(enemy), RefTo(hero)}), true);
  enemy.SendMessage("Answer", Value(3));  // a method without parameters ignores the argument
  // No frame is stepped between sending and checking, so the messages must have run inside
  // SendMessage, in the order sent.
  EXPECT_EQ(c.calls, (std::vector<std::string>{"Hit 5 MeleeAttack", "Select Hero Enemy Hero", "Answer"}));
  EXPECT_EQ(c.lastStrike.from, &hero);
  EXPECT_EQ(world.log.Count(LogLevel::Error), 0);
}

// Reads a record from a scene, writes it back as JSON, then loads the same scene again with a key
// the record does not have.
TEST_F(CallTest, ARecordIsWrittenInFilesByItsFieldNames) {
  Write("build.json", R"({"scenes": ["s"]})");
  Write("scenes/s.json", R"({"objects": [{"id": 1, "name": "Hero"},
    {"name": "Enemy", "components": [{"type": "Callee",
      "lastStrike": {"damage": 8, "from": {"ref": 1}}}]}]})");
  std::string error;
  ASSERT_TRUE(world.LoadSceneNow("s", &error)) << error;
  Callee* c = world.FindObjectOfType<Callee>();
  EXPECT_EQ(c->lastStrike.damage, 8);
  EXPECT_EQ(c->lastStrike.method, "MeleeAttack");  // not written: the default
  EXPECT_EQ(c->lastStrike.from, world.Find("Hero"));
  nlohmann::json written =
      ValueToJson(c->Type().FindField("lastStrike")->get(*c), c->Type().FindField("lastStrike")->shape);
  // The default method is written out too, and the reference comes out as the object's name, not
  // as the {"ref": 1} it was read from.
  EXPECT_EQ(written, nlohmann::json::parse(R"({"damage": 8.0, "method": "MeleeAttack", "from": "Hero"})"));

  Write("scenes/s.json", R"({"objects": [{"name": "Enemy", "components": [{"type": "Callee",
      "lastStrike": {"damage": 8, "power": 2}}]}]})");
  EXPECT_FALSE(world.LoadSceneNow("s", &error));
  // The message holds two paths: the first leads to the field in the scene file, the second,
  // "/power", leads on from there inside the record.
  EXPECT_NE(error.find("/objects/0/components/0/lastStrike: /power: Strike has no field \"power\""), std::string::npos)
      << error;
}

TEST_F(CallTest, AddingAnUnregisteredClassIsAnErrorNamingIt) {
  SceneObject& o = world.CreateObject("Box");
  // The failure is reported by a null pointer and a log line, so a caller who may add such a class
  // has to test the result.
  EXPECT_EQ(o.AddComponent<NeverRegistered>(), nullptr);
  EXPECT_TRUE(
      world.log.Contains(LogLevel::Error, "cannot add sg::test::(anonymous namespace)::NeverRegistered to \"Box\""))
      << world.log.Entries().back().text;
  EXPECT_EQ(o.Components().size(), 1u);  // the transform only
}

TEST_F(CallTest, BehavioursHearEachSceneLoadWhileEnabled) {
  // The place in this list is the build index: "menu" is 0 and "1" is 1. LoadScene(1) below
  // therefore selects by index, and the scene's name only happens to look the same.
  Write("build.json", R"({"scenes": ["menu", "1"]})");
  Write("scenes/menu.json", R"({"objects": [{"name": "Ads", "components": [{"type": "Callee"}]}]})");
  Write("scenes/1.json", R"({"objects": [{"name": "Level", "components": [{"type": "Callee"}]}]})");
  std::string error;
  ASSERT_TRUE(world.LoadSceneNow("menu", &error)) << error;
  Callee* kept = world.FindObjectOfType<Callee>();
  // Without this the next load would destroy the object, and kept would dangle in the checks
  // below.
  world.DontDestroyOnLoad(kept->Owner());
  EXPECT_EQ(kept->loads, (std::vector<std::string>{"menu 0"}));
  world.LoadScene(1);
  // LoadScene only asks for the load; it takes place during this frame.
  Frames(1);
  // Two Callees exist by now, so the new one is found through its object's name rather than by
  // type.
  Callee* level = world.Find("Level")->GetComponent<Callee>();
  EXPECT_EQ(kept->loads, (std::vector<std::string>{"menu 0", "1 1"}));
  EXPECT_EQ(level->loads, (std::vector<std::string>{"1 1"}));  // the new scene's own, once awake
  kept->SetEnabled(false);
  world.LoadScene("menu");
  Frames(1);
  // The menu did load a third time, but the disabled behaviour was not told, so its two notes
  // stand.
  EXPECT_EQ(kept->loads.size(), 2u);
}

TEST_F(CallTest, TemplateAndTextureFieldsLoadByName) {
  Write("build.json", R"({"scenes": ["s"]})");
  Write("prefabs/bolt.json", R"({"object": {"name": "Bolt", "children": [{"name": "Glow"}]}})");
  // Three pixels across and two down, with four bytes to a pixel. The last argument of
  // stbi_write_png is the length of a row in bytes, 3 * 4 = 12.
  const unsigned char pixels[3 * 2 * 4] = {255, 0,   0,   255, 0, 255, 0, 255, 0, 0, 255, 255,
                                           255, 255, 255, 0,   0, 0,   0, 128, 9, 9, 9,   9};
  // stbi_write_png opens the file but makes no folders, so the folder has to exist first.
  std::filesystem::create_directories(dir / "textures");
  ASSERT_TRUE(stbi_write_png((dir / "textures/star.png").string().c_str(), 3, 2, 4, pixels, 3 * 4));
  Write("scenes/s.json", R"({"objects": [{"name": "Gun", "components": [{"type": "Callee",
      "spawn": "prefabs/bolt", "icon": "textures/star"}]}]})");
  std::string error;
  ASSERT_TRUE(world.LoadSceneNow("s", &error)) << error;
  Callee* c = world.FindObjectOfType<Callee>();
  ASSERT_TRUE(c->spawn && c->icon);
  EXPECT_EQ(c->icon->Width(), 3);
  EXPECT_EQ(c->icon->Height(), 2);
  // 3 * 4 skips the first row's 12 bytes and 3 more reaches the fourth channel, byte 15. If the
  // rows were loaded upside down, this would read 255.
  EXPECT_EQ(c->icon->Pixels()[3 * 4 + 3], 0);  // second row, first pixel: clear
  SceneObject* bolt = world.Instantiate(c->spawn->Root(), Vector3{1, 2, 3}, QuatIdentity);
  EXPECT_EQ(bolt->Path(), "Bolt");
  EXPECT_NE(bolt->GetTransform().Find("Glow"), nullptr);
  EXPECT_EQ(world.Find("Bolt"), bolt);  // the copy is in the world, the template is not
  // A template is written back under the name the scene used, folder included.
  EXPECT_EQ(ValueToJson(c->Type().FindField("spawn")->get(*c), {}), "prefabs/bolt");

  struct Case {
    const char* field;
    const char* fragment;
  };
  // The rows differ in how the name is wrong: no folder in front, a file that does not exist, or a
  // path that climbs out of the content folder.
  const Case cases[] = {
      {R"("spawn": "bolt")", "expected prefabs/NAME"},
      {R"("spawn": "prefabs/none")", "none.json: cannot be read"},
      {R"("icon": "textures/none")", "none.png"},
      {R"("icon": "textures/../star")", "leaves the content folder"},
  };
  for (const Case& k : cases) {
    // The row's text is spliced in as a further key of the component, so it must be a complete
    // "key": value pair.
    Write("scenes/s.json",
          std::string(R"({"objects": [{"name": "Gun", "components": [{"type": "Callee", )") + k.field + "}]}]}");
    EXPECT_FALSE(world.LoadSceneNow("s", &error)) << k.field;
    EXPECT_NE(error.find(k.fragment), std::string::npos) << k.field << ": " << error;
  }
}

}  // namespace
}  // namespace sg::test

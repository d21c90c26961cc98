/*
 * Turns a JSON scenario file into a Scenario, ties it to a loaded world and plays its events into
 * that world. Scenario::Read comes first and needs no world: Reader checks the document key by key
 * and resolves component types, fields and methods from type information. Bind runs once the scene
 * has loaded, because checking objects and converting the values of "set" events needs the live
 * object tree. Apply then acts on one event at a time and relies on the pointers and values the
 * two earlier steps left in it. Inside, a complaint travels as a thrown Fault, which Read and Bind
 * turn into false and one line of error text.
 */
#include "tools/sim/Scenario.h"

#include <algorithm>
#include <climits>
#include <fstream>

#include "platform/core/SceneLoader.h"
#include "platform/core/StrictJson.h"

namespace sg::sim {

using nlohmann::json;

namespace {

// Thrown while reading or binding and caught at the top: the JSON path and the complaint.
struct Fault {
  // Empty when the complaint is about the file as a whole; Message then leaves this part out.
  std::string path;
  std::string what;
};

// The axes Input knows by name.
const std::vector<std::string> axisNames = {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel"};

// These names are also the event keys in the file, since KindOf compares against them, so reading
// and error messages share one spelling.
const char* KindName(Event::Kind kind) {
  switch (kind) {
    case Event::Kind::Hold:
      return "hold";
    case Event::Kind::Release:
      return "release";
    case Event::Kind::Axis:
      return "axis";
    case Event::Kind::Call:
      return "call";
    case Event::Kind::Set:
      return "set";
    case Event::Kind::Touch:
      return "touch";
    case Event::Kind::Pointer:
      return "pointer";
  }
  return "?";
}

// Tries the listed kinds one by one and leaves *kind untouched when none matches. A new kind needs
// an entry in this list as well as a case in KindName, or its key is refused as unknown.
bool KindOf(const std::string& name, Event::Kind* kind) {
  for (Event::Kind k : {Event::Kind::Hold, Event::Kind::Release, Event::Kind::Axis, Event::Kind::Call, Event::Kind::Set,
                        Event::Kind::Touch, Event::Kind::Pointer})
    if (name == KindName(k)) {
      *kind = k;
      return true;
    }
  return false;
}

// Dumping through JSON adds the quotes and escapes what is inside, so a name holding a quote or a
// line break still reads as one piece in a message.
std::string Quoted(const std::string& s) { return json(s).dump(); }

// Bounds of the time steps: below them a frame's physics steps would never end (a step that
// underflows to nothing), above them a step stops meaning one frame.
constexpr double minFrameDt = 0.001, maxFrameDt = 1.0;
constexpr double minFixedDt = 0.001, maxFixedDt = 0.1;

// The bounds are compared as written, not with the float the number becomes (0.1f > 0.1).
float SecondsBetween(const json& j, double min, double max, const std::string& path) {
  float seconds = 0;
  // The type test has to come first: get<double>() throws the library's own exception on a string
  // or a list, and the handlers here catch only Fault.
  if (!j.is_number() || j.get<double>() < min || j.get<double>() > max || !JsonFloat(j, &seconds))
    throw Fault{path, fmt::format("expected a number of seconds from {} to {}", min, max)};
  return seconds;
}

float Number(const json& j, const std::string& path, const char* what) {
  float value = 0;
  if (!JsonFloat(j, &value)) throw Fault{path, std::string("expected ") + what};
  return value;
}

// Both bounds are inclusive. The last argument completes the sentence "expected ...", so it
// describes the range in words.
int IntegerFrom(const json& j, int min, int max, const std::string& path, const std::string& what) {
  int value = 0;
  if (!JsonInt(j, &value) || value < min || value > max) throw Fault{path, "expected " + what};
  return value;
}

// The reference points into the JSON value, so it is good only as long as the document lives; what
// must outlast reading is copied.
const std::string& String(const json& j, const std::string& path, const char* what) {
  if (!j.is_string()) throw Fault{path, std::string("expected ") + what};
  return j.get_ref<const std::string&>();
}

// An unknown component type is reported here, at reading time. The member stays unresolved because
// the caller decides whether it must be a method (call) or a field (set, trace).
MemberPath PathFrom(const json& j, const std::string& path) {
  MemberPath out;
  std::string error;
  if (!MemberPath::Parse(String(j, path, "\"OBJECT:Component.member\""), out, &error)) throw Fault{path, error};
  return out;
}

// Fills the Scenario it is given and throws a Fault at the first problem, leaving whatever was
// stored up to then.
class Reader {
 public:
  explicit Reader(Scenario& s) : s(s) {}

  void Read(const json& doc) {
    if (!doc.is_object()) throw Fault{"", "expected a JSON object"};
    // Unknown keys are refused, so a misspelt optional key such as "fixd_dt" is reported instead
    // of the default being used unnoticed.
    static const char* const keys[] = {"scene",  "seed",  "frame_dt", "fixed_dt", "frames",
                                       "events", "trace", "every",    "store",    "ads"};
    for (auto& [key, v] : doc.items())
      if (std::find(std::begin(keys), std::end(keys), key) == std::end(keys))
        throw Fault{"/" + key,
                    "unknown key (a scenario holds scene, seed, frame_dt, fixed_dt, frames, events, "
                    "trace, every, store, ads)"};
    if (!doc.contains("scene")) throw Fault{"", "expected a \"scene\""};
    s.scene = String(doc["scene"], "/scene", "the name of a scene or the path of a scene file");
    // A scene file is found from the scenario's own folder, not the working directory: "town.json"
    // in runs/a.json becomes runs/town.json, while a plain name such as "town" or an absolute path
    // stays as written. This needs s.file to be set before reading starts.
    if (std::filesystem::path p = s.scene; p.extension() == ".json" && p.is_relative())
      s.scene = (s.file.parent_path() / p).string();
    if (!doc.contains("frames")) throw Fault{"", "expected \"frames\": how many frames to run"};
    // Has to be read before the events, whose frame numbers are checked against it.
    s.frames = IntegerFrom(doc["frames"], 0, INT_MAX, "/frames", "a number of frames, 0 or more");
    if (doc.contains("seed")) {
      // The parser marks an integer without a minus sign as unsigned, so 7 passes while -7 and 7.0
      // do not. The seed has 64 bits, which is why it does not go through IntegerFrom.
      if (!doc["seed"].is_number_unsigned()) throw Fault{"/seed", "expected an integer, 0 or more"};
      s.seed = doc["seed"].get<uint64_t>();
    }
    if (doc.contains("frame_dt")) s.frameDt = SecondsBetween(doc["frame_dt"], minFrameDt, maxFrameDt, "/frame_dt");
    if (doc.contains("fixed_dt")) s.fixedDt = SecondsBetween(doc["fixed_dt"], minFixedDt, maxFixedDt, "/fixed_dt");
    if (doc.contains("every")) s.every = IntegerFrom(doc["every"], 1, INT_MAX, "/every", "an integer, 1 or more");
    if (doc.contains("events")) ReadEvents(doc["events"]);
    if (doc.contains("trace")) ReadTrace(doc["trace"]);
    if (doc.contains("store")) ReadStore(doc["store"]);
    std::string error;
    if (doc.contains("ads") && !AdOutcomes::Read(doc["ads"], s.ads, &error)) {
      // The complaint is split so that its path can be put below /ads: "/x: expected y" becomes
      // the path "/ads/x" and the text "expected y".
      size_t colon = error.find(": ");  // "/path: what" below /ads
      throw Fault{"/ads" + error.substr(0, colon), error.substr(colon + 2)};
    }
  }

 private:
  void ReadStore(const json& values) {
    if (!values.is_object()) throw Fault{"/store", "expected an object of keys and numbers"};
    for (auto& [key, v] : values.items()) {
      StoredValue stored{.key = key};
      // The way a number is written picks its type: 3 is stored as an integer and 3.0 as a float.
      // An integer outside 32 bits, such as 2147483648, is not turned into a float but falls
      // through to the fault.
      if (v.is_number_integer() && v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX) {
        stored.integer = v.get<int32_t>();
      } else if (v.is_number_float() && JsonFloat(v, &stored.number)) {
        stored.isFloat = true;
      } else {
        throw Fault{"/store/" + key, "expected a 32-bit integer or a float"};
      }
      s.store.push_back(stored);
    }
  }

  void ReadEvents(const json& list) {
    if (!list.is_array()) throw Fault{"/events", "expected a list of events"};
    // The path is fixed before sorting, so "/events/3" still names the event's place in the file
    // after the list has been reordered.
    for (size_t i = 0; i < list.size(); ++i) s.events.push_back(ReadEvent(list[i], "/events/" + std::to_string(i)));
    // The sort must be stable: a hold and a release of one key in the same frame give different
    // results when swapped.
    std::stable_sort(s.events.begin(), s.events.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
  }

  Event ReadEvent(const json& e, const std::string& path) {
    if (!e.is_object()) throw Fault{path, "expected an event {\"frame\": n, KIND: ...}"};
    Event event;
    event.where = path;
    // Doubles as the sign that a kind has been seen; event.kind cannot serve for that, as it
    // starts out as Hold.
    const json* argument = nullptr;
    for (auto& [key, v] : e.items()) {
      // Any key besides these two must name the event's kind, so a misspelt "frame" is reported as
      // an unknown kind.
      if (key == "frame" || key == "value") continue;
      Event::Kind kind;
      if (!KindOf(key, &kind))
        throw Fault{path + "/" + key, "unknown event kind (hold, release, axis, call, set, touch, pointer)"};
      if (argument)
        throw Fault{path + "/" + key,
                    std::string("one event does one thing; this one has \"") + KindName(event.kind) + "\" already"};
      event.kind = kind;
      argument = &v;
    }
    if (!argument) throw Fault{path, "expected one of hold, release, axis, call, set, touch, pointer"};
    if (!e.contains("frame")) throw Fault{path, "expected the \"frame\" it happens in"};
    // With no frames the range below would read "from 0 to -1", so this case gets its own
    // complaint. With 600 frames, 0 to 599 are allowed.
    if (s.frames == 0) throw Fault{path + "/frame", "the scenario runs no frames"};
    event.frame =
        IntegerFrom(e["frame"], 0, s.frames - 1, path + "/frame", "a frame from 0 to " + std::to_string(s.frames - 1));

    // Checked both ways, so the reads of e["value"] below can count on the key; on a const object
    // the library leaves operator[] undefined for an absent key.
    bool takesValue = event.kind == Event::Kind::Axis || event.kind == Event::Kind::Set;
    if (takesValue && !e.contains("value")) throw Fault{path, "expected a \"value\""};
    if (!takesValue && e.contains("value"))
      throw Fault{path + "/value", std::string("\"") + KindName(event.kind) + "\" takes no value"};

    std::string where = path + "/" + KindName(event.kind);
    switch (event.kind) {
      case Event::Kind::Hold:
      case Event::Kind::Release: {
        const std::string& name = String(*argument, where, "a key name");
        event.key = Input::KeyCode(name);
        if (event.key < 0) throw Fault{where, "unknown key " + Quoted(name)};
        break;
      }
      case Event::Kind::Axis:
        event.axis = String(*argument, where, "an axis name");
        if (std::find(axisNames.begin(), axisNames.end(), event.axis) == axisNames.end())
          throw Fault{where, "unknown axis " + Quoted(event.axis) +
                                 " (Horizontal, Vertical, Mouse X, Mouse Y, "
                                 "Mouse ScrollWheel)"};
        event.axisValue = Number(e["value"], path + "/value", "a number");
        break;
      case Event::Kind::Call:
        event.target = PathFrom(*argument, where);
        event.method = event.target.type->FindMethod(event.target.member);
        if (!event.method)
          throw Fault{where, event.target.type->name + " has no method " + Quoted(event.target.member)};
        // Apply passes an empty argument list, so a method that wants an argument could not be
        // called.
        if (event.method->Arity() != 0)
          throw Fault{where, event.target.type->name + "." + event.target.member +
                                 " takes an argument; a scenario calls methods without one"};
        break;
      case Event::Kind::Set:
        event.target = PathFrom(*argument, where);
        event.field = event.target.type->FindField(event.target.member);
        if (!event.field) throw Fault{where, event.target.type->name + " has no field " + Quoted(event.target.member)};
        // Apply calls the setter without testing it, so a field that has none must be stopped
        // here.
        if (!event.field->set)
          throw Fault{where, event.target.type->name + "." + event.target.member + " is read-only"};
        // Kept as a copy, because the document is gone when Read returns and a reference to an
        // object can only be resolved in Bind.
        event.valueJson = e["value"];
        break;
      case Event::Kind::Touch:
        event.touch = ReadTouch(*argument, where);
        break;
      case Event::Kind::Pointer:
        // A pointer event borrows the touch's position and leaves its finger id and phase at their
        // defaults.
        event.touch.position = ReadViewportPoint(*argument, where);
        break;
    }
    return event;
  }

  static Touch ReadTouch(const json& t, const std::string& path) {
    if (!t.is_object()) throw Fault{path, "expected {\"id\": n, \"phase\": \"began\", \"x\": 0.5, \"y\": 0.5}"};
    for (auto& [key, v] : t.items())
      if (key != "id" && key != "phase" && key != "x" && key != "y")
        throw Fault{path + "/" + key, "unknown key of a touch (id, phase, x, y)"};
    for (const char* key : {"id", "phase", "x", "y"})
      if (!t.contains(key)) throw Fault{path, std::string("expected \"") + key + "\""};
    Touch touch;
    touch.fingerId = IntegerFrom(t["id"], 0, INT_MAX, path + "/id", "a finger id, 0 or more");
    const std::string& phase = String(t["phase"], path + "/phase", "began, moved or ended");
    if (phase == "began")
      touch.phase = TouchPhase::Began;
    else if (phase == "moved")
      touch.phase = TouchPhase::Moved;
    else if (phase == "ended")
      touch.phase = TouchPhase::Ended;
    else
      throw Fault{path + "/phase", "expected began, moved or ended"};
    // Passes false because the keys have been checked above, and the pointer's own check would
    // refuse "id" and "phase".
    touch.position = ReadViewportPoint(t, path, false);
    return touch;
  }

  // With alone set, the object must hold x and y and nothing else; without it, other keys are the
  // caller's concern.
  static Vector2 ReadViewportPoint(const json& p, const std::string& path, bool alone = true) {
    if (alone) {
      if (!p.is_object()) throw Fault{path, "expected {\"x\": 0.5, \"y\": 0.5}"};
      for (auto& [key, v] : p.items())
        if (key != "x" && key != "y") throw Fault{path + "/" + key, "unknown key of a pointer (x, y)"};
    }
    for (const char* axis : {"x", "y"})
      if (!p.contains(axis)) throw Fault{path, std::string("expected \"") + axis + "\""};
    const char* viewport = "a number (viewport coordinates, 0 to 1)";
    return {Number(p["x"], path + "/x", viewport), Number(p["y"], path + "/y", viewport)};
  }

  void ReadTrace(const json& list) {
    if (!list.is_array()) throw Fault{"/trace", "expected a list of \"OBJECT:Component.field\" paths"};
    for (size_t i = 0; i < list.size(); ++i) {
      std::string path = "/trace/" + std::to_string(i);
      // Tested before PathFrom, which would try to read it as an object path.
      if (list[i] == "gui") {
        if (s.traceGui) throw Fault{path, "\"gui\" is traced already"};
        s.traceGui = true;
        continue;
      }
      TracedField traced{PathFrom(list[i], path)};
      traced.field = traced.path.type->FindField(traced.path.member);
      if (!traced.field) throw Fault{path, traced.path.type->name + " has no field " + Quoted(traced.path.member)};
      // Duplicates are found by comparing the paths as written.
      for (const TracedField& earlier : s.trace)
        if (earlier.path.text == traced.path.text) throw Fault{path, Quoted(traced.path.text) + " is traced already"};
      s.trace.push_back(std::move(traced));
    }
  }

  Scenario& s;
};

// Gives "a.json: /frames: expected ..." or, with an empty path, "a.json: cannot be read".
std::string Message(const std::filesystem::path& file, const Fault& f) {
  return file.string() + (f.path.empty() ? "" : ": " + f.path) + ": " + f.what;
}

// The type a reference value must reach: a component type (found on the named object), or
// null for a reference to the object itself.
const TypeInfo* ReferencedType(const ValueShape& shape) {
  // Lists are peeled down to their innermost element, so a list of references is resolved by the
  // same type as a single one.
  const ValueShape* s = &shape;
  while (s->kind == FieldKind::List && s->element) s = s->element.get();
  return s->kind == FieldKind::Ref ? registry::Find(s->cppType) : nullptr;
}

}  // namespace

bool Scenario::Read(const std::filesystem::path& path, Scenario& out, std::string* error) {
  // Starts from the defaults, so nothing from an earlier read survives. After a failure out holds
  // a partly read scenario and should not be run.
  out = Scenario{};
  out.file = path;
  try {
    std::ifstream in(path);
    if (!in) throw Fault{"", "cannot be read"};
    json doc;
    JsonFault fault;
    // Syntax complaints become a Fault too, so they reach the caller in the same "FILE: path:
    // what" form as the rest.
    if (!ParseStrictJson(in, doc, &fault)) throw Fault{fault.path, fault.what};
    Reader(out).Read(doc);
  } catch (const Fault& f) {
    *error = Message(path, f);
    return false;
  }
  return true;
}

// Call it after the scene has loaded and before the first Apply: a "set" event has no converted
// value until then. It stops at the first problem, so later events stay unbound when it returns
// false.
bool Scenario::Bind(World& world, std::string* error) {
  try {
    for (Event& e : events) {
      // The other kinds feed the input and name no object, so there is nothing to bind.
      if (e.kind != Event::Kind::Call && e.kind != Event::Kind::Set) continue;
      std::string where = e.where + "/" + KindName(e.kind), what;
      if (!e.target.Check(world, &what)) throw Fault{where, what};
      if (e.kind != Event::Kind::Set) continue;
      const TypeInfo* referenced = ReferencedType(e.field->shape);
      RefResolver byPath = [&](const json& j, Object** target, std::string* why) {
        if (!j.is_string()) {
          *why = "expected an object path or null";
          return false;
        }
        SceneObject* o = world.FindByPath(j.get<std::string>());
        if (!o) {
          *why = "no object " + j.dump() + " in the scene";
          return false;
        }
        *target = referenced ? static_cast<Object*>(o->GetComponent(*referenced)) : o;
        // The object itself was found above, so a null here can only come from the component
        // lookup, and referenced is not null when its name is used.
        if (!*target) *why = j.dump() + " has no " + referenced->name;
        return *target != nullptr;
      };
      if (!ValueFromJson(world, e.valueJson, e.field->shape, byPath, e.value, &what)) {
        // A list item's complaint starts with its own path: "/2: expected ...".
        std::string path = e.where + "/value";
        if (what.starts_with("/")) {
          size_t colon = what.find(": ");
          // For event 4, "/2: expected a number" becomes the path "/events/4/value/2" with the
          // text "expected a number".
          path += what.substr(0, colon);
          what = what.substr(colon + 2);
        }
        throw Fault{path, what};
      }
    }
    for (size_t i = 0; i < trace.size(); ++i) {
      std::string what;
      if (!trace[i].path.Check(world, &what)) throw Fault{"/trace/" + std::to_string(i), what};
    }
  } catch (const Fault& f) {
    *error = Message(file, f);
    return false;
  }
  return true;
}

// Input kinds are finished inside the switch; call and set leave it and share the target lookup
// and error report below.
void Apply(const Event& event, World& world) {
  Input& input = world.input;
  switch (event.kind) {
    case Event::Kind::Hold:
      input.PressKey(event.key);
      return;
    case Event::Kind::Release:
      input.ReleaseKey(event.key);
      return;
    case Event::Kind::Axis:
      input.SetAxis(event.axis, event.axisValue);
      return;
    case Event::Kind::Touch: {
      // Scaled in a copy, so the event keeps its viewport coordinates. The screen size is the one
      // at this moment: (0.5, 0.5) on a 1280 by 720 screen becomes (640, 360).
      Touch touch = event.touch;
      touch.position *= Vector2{static_cast<float>(input.ScreenWidth()), static_cast<float>(input.ScreenHeight())};
      input.AddTouch(touch);
      return;
    }
    case Event::Kind::Pointer:
      input.SetPointerPosition(event.touch.position * Vector2{static_cast<float>(input.ScreenWidth()),
                                                              static_cast<float>(input.ScreenHeight())});
      return;
    case Event::Kind::Call:
    case Event::Kind::Set:
      break;
  }
  // Looked up anew each time instead of being kept from Bind, since the game may have destroyed
  // the object or component in the meantime.
  Component* target = event.target.Find(world);
  if (!target) {
    world.log.Warning("scenario {}: {} is gone; skipped", event.where, event.target.text);
    return;
  }
  std::string error;
  bool done = event.kind == Event::Kind::Call ? event.method->call(*target, {}, &error)
                                              : event.field->set(*target, event.value, &error);
  // A failed call or set is logged and the run goes on; the caller gets no result to test.
  if (!done) world.log.Error("scenario {}: {}", event.where, error);
}

}  // namespace sg::sim

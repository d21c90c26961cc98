/*
 * Gives each live Object a slot in one process-wide table and turns an index and generation back
 * into a pointer. Construction takes a freed slot or appends one and raises its generation;
 * destruction empties the slot and queues it for reuse, so handles to the earlier occupant resolve
 * to null.
 */
#include "platform/core/Object.h"

namespace sg {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 0;
};

// The game runs on one thread; the table is shared by every world in the process.
struct HandleTable {
  std::vector<Slot> slots;
  std::vector<uint32_t> freeSlots;
};

HandleTable& Table() {
  static HandleTable table;
  return table;
}

}  // namespace

Object::Object() {
  HandleTable& t = Table();
  if (t.freeSlots.empty()) {
    t.slots.push_back({});
    handleIndex = static_cast<uint32_t>(t.slots.size() - 1);
  } else {
    handleIndex = t.freeSlots.back();
    t.freeSlots.pop_back();
  }
  Slot& slot = t.slots[handleIndex];
  slot.generation++;
  // Skips 0 when the counter wraps, because Ref reads generation 0 as empty without a lookup.
  if (slot.generation == 0) slot.generation = 1;
  slot.object = this;
  handleGeneration = slot.generation;
}

Object::~Object() {
  HandleTable& t = Table();
  t.slots[handleIndex].object = nullptr;
  t.freeSlots.push_back(handleIndex);
}

Object* handles::Resolve(uint32_t index, uint32_t generation) {
  HandleTable& t = Table();
  if (index >= t.slots.size()) return nullptr;
  const Slot& slot = t.slots[index];
  return slot.generation == generation ? slot.object : nullptr;
}

}  // namespace sg

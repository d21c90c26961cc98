#pragma once
// Content files are strict JSON: a key written twice, a number beyond a double's range or nesting
// deeper than `maxJsonNesting` is a fault of the file, reported with the JSON path where it is.
#include <istream>
#include <string>

#include <nlohmann/json.hpp>

namespace sg {

// Arrays and objects inside one another; real content stays far below, and everything that walks
// a document (loaders, messages quoting a value) stays safely within the stack.
constexpr int maxJsonNesting = 128;

struct JsonFault {
  std::string path;  // JSON pointer of the fault, empty for the whole document
  std::string what;
};

bool ParseStrictJson(std::istream& in, nlohmann::json& out, JsonFault* fault);

// A number a float holds: finite and within float range (not silently infinity).
bool JsonFloat(const nlohmann::json& j, float* out);
// An integer a 32-bit int holds, not wrapped.
bool JsonInt(const nlohmann::json& j, int* out);

}  // namespace sg

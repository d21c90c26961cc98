#pragma once
// Reaching game components by their reflected names: the desktop program needs no game headers.
#include <string>
#include <string_view>

namespace sg {
class Component;
class World;
}  // namespace sg

namespace sg::app {

// The first component of the named type on an active object, or null.
Component* FindComponent(const World& world, std::string_view typeName);
// The named type's component on the object called `objectName` (a name or a path), or null.
Component* FindComponent(const World& world, const std::string& objectName, std::string_view typeName);
// Calls a method without arguments by name; false with a message when there is none.
bool CallMethod(Component& component, const std::string& method, std::string* error);
// "Object:Type.Method": finds the object and its component and calls the method.
bool Call(World& world, const std::string& call, std::string* error);
// A field's value as text for people: enumerations by name, numbers briefly; "?" when unknown.
std::string FieldText(const Component& component, const std::string& field);

}  // namespace sg::app

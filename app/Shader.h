#pragma once
#include <string>

#include "app/Gl.h"
#include "platform/math/Math.h"

namespace sg::app {

// A linked vertex and fragment program. Sources carry no version line: the desktop build puts
// "#version 330 core" in front, the web build (OpenGL ES 3.0) "#version 300 es"; the bodies keep
// to what both languages share (precision statements included, which desktop GLSL ignores).
class Shader {
 public:
  Shader() = default;
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  // False with the compiler's or linker's message, prefixed by `name`. `defines` ("#define X\n"
  // lines) go in front of both bodies, for the variants of one source.
  bool Build(const char* name, const char* vertexBody, const char* fragmentBody, std::string* error,
             const std::string& defines = {});
  void Use() const { glUseProgram(program); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program, name); }

  void Set(const char* name, int v) const { glUniform1i(Uniform(name), v); }
  void Set(const char* name, float v) const { glUniform1f(Uniform(name), v); }
  void Set(const char* name, const Vector2& v) const { glUniform2f(Uniform(name), v.x, v.y); }
  void Set(const char* name, const Vector3& v) const { glUniform3f(Uniform(name), v.x, v.y, v.z); }
  void Set(const char* name, const Vector4& v) const { glUniform4f(Uniform(name), v.x, v.y, v.z, v.w); }
  void Set(const char* name, const glm::mat3& m) const;
  void Set(const char* name, const Matrix4& m) const;

#ifdef __EMSCRIPTEN__
  static constexpr const char* versionLine = "#version 300 es\n";
#else
  static constexpr const char* versionLine = "#version 330 core\n";
#endif

 private:
  GLuint program = 0;
};

}  // namespace sg::app

/*
 * Compiles a vertex and a fragment body and links them into one program. The two shader objects
 * are needed only while Build runs; the program lives until the destructor. A failure at any stage
 * puts the driver's message in the caller's string. The Set calls write to whichever program is in
 * use, so Use has to come before them.
 */
#include "app/Shader.h"

#include <glm/gtc/type_ptr.hpp>

namespace sg::app {

namespace {

GLuint Compile(GLenum kind, const std::string& defines, const char* body, std::string* log) {
  GLuint s = glCreateShader(kind);
  // GLSL takes #version only ahead of all other code, so the defines follow it and the body comes
  // last.
  const char* parts[] = {Shader::versionLine, defines.c_str(), body};
  glShaderSource(s, 3, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char text[2048];
    glGetShaderInfoLog(s, sizeof text, nullptr, text);
    *log = text;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

Shader::~Shader() {
  if (program) glDeleteProgram(program);
}

bool Shader::Build(const char* name, const char* vertexBody, const char* fragmentBody, std::string* error,
                   const std::string& defines) {
  std::string log;
  GLuint vs = Compile(GL_VERTEX_SHADER, defines, vertexBody, &log);
  if (!vs) {
    *error = std::string(name) + " vertex shader: " + log;
    return false;
  }
  GLuint fs = Compile(GL_FRAGMENT_SHADER, defines, fragmentBody, &log);
  if (!fs) {
    glDeleteShader(vs);
    *error = std::string(name) + " fragment shader: " + log;
    return false;
  }
  program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // An attached shader is only marked here; OpenGL frees it once the program is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char text[2048];
    glGetProgramInfoLog(program, sizeof text, nullptr, text);
    *error = std::string(name) + " program: " + text;
    return false;
  }
  return true;
}

void Shader::Set(const char* name, const glm::mat3& m) const {
  glUniformMatrix3fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

void Shader::Set(const char* name, const Matrix4& m) const {
  glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace sg::app

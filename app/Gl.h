#pragma once
// OpenGL 3.3 core on the desktop. Shaders keep to the subset that OpenGL ES 3.0 shares, so the
// same sources build there with only the version line changed (see Shader.h).
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

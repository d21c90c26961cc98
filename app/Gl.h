#pragma once
// OpenGL 3.3 core on the desktop, OpenGL ES 3.0 (WebGL 2) in the browser. Drawing keeps to the
// subset the two share, so the same sources build for both with only the version line of the
// shaders changed (see Shader.h).
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#endif

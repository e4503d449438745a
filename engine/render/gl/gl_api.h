#pragma once
// The OpenGL entry points: OpenGL 3.3 core through GLEW on the desktop, OpenGL ES 3.0
// (WebGL 2) in the browser. The renderer keeps to what both have.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <GL/glew.h>
#endif

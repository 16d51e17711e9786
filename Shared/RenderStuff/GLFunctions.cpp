/*
 * Fills the function table with the addresses of the linked OpenGL library, at start-up and again
 * whenever resetGLFunctions() is called.
 */
#include "RenderStuff/GLFunctions.h"

namespace Hollin {

namespace {
GLFunctionTable systemTable() {
  GLFunctionTable t;
#define HOLLIN_GL_SYSTEM(ret, name, params, args) t.name = &::gl##name;
  HOLLIN_GL_FUNCTIONS(HOLLIN_GL_SYSTEM)
#undef HOLLIN_GL_SYSTEM
  return t;
}
}  // namespace

GLFunctionTable gGL = systemTable();
std::uint64_t gGLCallCount = 0;

void resetGLFunctions() { gGL = systemTable(); }

}  // namespace Hollin

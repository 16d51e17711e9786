// The OpenGL calls of the DirectDraw and Direct3D emulation go through one
// table of function pointers, so that tests can script glGetError and count
// the calls a present makes. The `hgl::` wrappers count and forward.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
// Has to come before SDL_opengl.h: the OpenGL headers declare the later functions, such as
// glGenFramebuffers, as real prototypes only when this macro is set, and systemTable() takes their
// addresses by name. A source file that includes SDL_opengl.h earlier without the macro gets no
// prototypes from the include below, because the include guards skip it. The #ifndef lets a build
// set the macro itself without a redefinition.
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <SDL_opengl.h>

#include <cstdint>

// X(result, name, parameters, arguments)
#define HOLLIN_GL_FUNCTIONS(X)                                                                            \
  X(GLenum, GetError, (), ())                                                                              \
  X(const GLubyte*, GetString, (GLenum name), (name))                                                      \
  X(void, GetIntegerv, (GLenum p, GLint* v), (p, v))                                                       \
  X(void, GetFloatv, (GLenum p, GLfloat* v), (p, v))                                                       \
  X(void, GetTexLevelParameteriv, (GLenum t, GLint l, GLenum p, GLint* v), (t, l, p, v))                   \
  X(void, Enable, (GLenum cap), (cap))                                                                     \
  X(void, Disable, (GLenum cap), (cap))                                                                    \
  X(void, BlendFunc, (GLenum s, GLenum d), (s, d))                                                         \
  X(void, DepthFunc, (GLenum f), (f))                                                                      \
  X(void, DepthMask, (GLboolean m), (m))                                                                   \
  X(void, AlphaFunc, (GLenum f, GLclampf r), (f, r))                                                       \
  X(void, ActiveTexture, (GLenum unit), (unit))                                                            \
  X(void, ClientActiveTexture, (GLenum unit), (unit))                                                      \
  X(void, BindTexture, (GLenum t, GLuint n), (t, n))                                                       \
  X(void, DeleteTextures, (GLsizei n, const GLuint* names), (n, names))                                    \
  X(void, TexImage2D,                                                                                      \
    (GLenum t, GLint l, GLint inf, GLsizei w, GLsizei h, GLint b, GLenum f, GLenum ty, const void* p),     \
    (t, l, inf, w, h, b, f, ty, p))                                                                        \
  X(void, TexSubImage2D,                                                                                   \
    (GLenum t, GLint l, GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum ty, const void* p),       \
    (t, l, x, y, w, h, f, ty, p))                                                                          \
  X(void, CompressedTexImage2D,                                                                            \
    (GLenum t, GLint l, GLenum inf, GLsizei w, GLsizei h, GLint b, GLsizei size, const void* p),           \
    (t, l, inf, w, h, b, size, p))                                                                         \
  X(void, TexParameteri, (GLenum t, GLenum p, GLint v), (t, p, v))                                         \
  X(void, TexEnvi, (GLenum t, GLenum p, GLint v), (t, p, v))                                               \
  X(void, TexEnvf, (GLenum t, GLenum p, GLfloat v), (t, p, v))                                             \
  X(void, TexEnvfv, (GLenum t, GLenum p, const GLfloat* v), (t, p, v))                                     \
  X(void, PixelStorei, (GLenum p, GLint v), (p, v))                                                        \
  X(void, MatrixMode, (GLenum m), (m))                                                                     \
  X(void, LoadIdentity, (), ())                                                                            \
  X(void, LoadMatrixf, (const GLfloat* m), (m))                                                            \
  X(void, MultMatrixf, (const GLfloat* m), (m))                                                            \
  X(void, PushMatrix, (), ())                                                                              \
  X(void, PopMatrix, (), ())                                                                               \
  X(void, Ortho, (GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f),                 \
    (l, r, b, t, n, f))                                                                                    \
  X(void, Begin, (GLenum mode), (mode))                                                                    \
  X(void, End, (), ())                                                                                     \
  X(void, Vertex3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))                                          \
  X(void, TexCoord2f, (GLfloat s, GLfloat t), (s, t))                                                      \
  X(void, Color4f, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a))                             \
  X(void, Color3f, (GLfloat r, GLfloat g, GLfloat b), (r, g, b))                                           \
  X(void, Viewport, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))                                \
  X(void, ClearColor, (GLclampf r, GLclampf g, GLclampf b, GLclampf a), (r, g, b, a))                      \
  X(void, ClearDepth, (GLclampd d), (d))                                                                   \
  X(void, Clear, (GLbitfield mask), (mask))                                                                \
  X(void, Finish, (), ())                                                                                  \
  X(void, ReadPixels, (GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum t, void* p),               \
    (x, y, w, h, f, t, p))                                                                                 \
  X(void, GenVertexArrays, (GLsizei n, GLuint* names), (n, names))                                         \
  X(void, BindVertexArray, (GLuint name), (name))                                                          \
  X(void, DeleteVertexArrays, (GLsizei n, const GLuint* names), (n, names))                                \
  X(void, VertexPointer, (GLint s, GLenum t, GLsizei st, const void* p), (s, t, st, p))                    \
  X(void, TexCoordPointer, (GLint s, GLenum t, GLsizei st, const void* p), (s, t, st, p))                  \
  X(void, ColorPointer, (GLint s, GLenum t, GLsizei st, const void* p), (s, t, st, p))                     \
  X(void, EnableClientState, (GLenum a), (a))                                                              \
  X(void, DisableClientState, (GLenum a), (a))                                                             \
  X(void, DrawArrays, (GLenum m, GLint first, GLsizei count), (m, first, count))                           \
  X(void, GenFramebuffers, (GLsizei n, GLuint* names), (n, names))                                         \
  X(void, BindFramebuffer, (GLenum t, GLuint name), (t, name))                                             \
  X(void, DeleteFramebuffers, (GLsizei n, const GLuint* names), (n, names))                                \
  X(GLenum, CheckFramebufferStatus, (GLenum t), (t))                                                       \
  X(void, GenRenderbuffers, (GLsizei n, GLuint* names), (n, names))                                        \
  X(void, BindRenderbuffer, (GLenum t, GLuint name), (t, name))                                            \
  X(void, DeleteRenderbuffers, (GLsizei n, const GLuint* names), (n, names))                               \
  X(void, RenderbufferStorage, (GLenum t, GLenum f, GLsizei w, GLsizei h), (t, f, w, h))                   \
  X(void, FramebufferRenderbuffer, (GLenum t, GLenum a, GLenum rt, GLuint rb), (t, a, rt, rb))             \
  X(void, DeleteLists, (GLuint list, GLsizei range), (list, range))                                        \
  X(GLuint, GenLists, (GLsizei range), (range))                                                            \
  X(void, NewList, (GLuint list, GLenum mode), (list, mode))                                               \
  X(void, EndList, (), ())                                                                                 \
  X(void, CallList, (GLuint list), (list))                                                                 \
  X(GLboolean, IsList, (GLuint list), (list))                                                              \
  X(void, Normal3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))                                          \
  X(void, MultiTexCoord2f, (GLenum unit, GLfloat s, GLfloat t), (unit, s, t))

namespace Hollin {

// One pointer for each row of HOLLIN_GL_FUNCTIONS. The same list also produces the assignments in
// systemTable() and the wrappers in hgl, so a new call needs one new row and nothing else. The
// order of rows is free, since the fields are filled by name. The fields have no initialisers: a
// table declared as a plain local variable holds indeterminate pointers until each field is
// assigned, as systemTable() does.
struct GLFunctionTable {
// The row X(void, Enable, (GLenum cap), (cap)) becomes the field void(APIENTRY* Enable)(GLenum
// cap). APIENTRY sits inside the parentheses because it belongs to the function pointed to: on
// 32-bit Windows OpenGL uses another calling convention than plain C++ functions, and the address
// of glEnable would not fit the field without it. The result and parameter types must match the
// OpenGL declaration exactly, as function pointers do not convert to one another.
#define HOLLIN_GL_POINTER(ret, name, params, args) ret(APIENTRY* name) params;
  // The parameter and argument lists are wrapped in parentheses in each row, so their commas do
  // not split them and X receives exactly four macro arguments. A row without parameters still
  // passes () twice. The helper macro is undefined right after use, which keeps it out of the
  // files that include this header.
  HOLLIN_GL_FUNCTIONS(HOLLIN_GL_POINTER)
#undef HOLLIN_GL_POINTER
};

// The table in use; starts as the system's OpenGL. Tests may replace entries
// and put them back with resetGLFunctions().
extern GLFunctionTable gGL;
// Copies a complete fresh table over gGL, so one call undoes all replacements at once. It leaves
// gGLCallCount as it is: a test that counts calls compares the value before and after, or clears
// it itself. A replacement entry needs the same signature and APIENTRY as the field. The table is
// filled by an initialiser in GLFunctions.cpp, so static initialisers of other source files may
// run before it and should not call OpenGL through it.
void resetGLFunctions();
// Every call through the wrappers below adds one.
extern std::uint64_t gGLCallCount;

}  // namespace Hollin

namespace hgl {
// The pointer is read from gGL at each call, so a replaced entry takes effect at once. The count
// goes up before the call, whatever the entry then does. Returning the call's value also works for
// void rows, because C++ allows a void function to return a void expression. The argument list
// must repeat the parameter names in their order: two swapped arguments of the same type, such as
// width and height, would compile without a warning.
#define HOLLIN_GL_WRAPPER(ret, name, params, args) \
  inline ret name params {                         \
    ++::Hollin::gGLCallCount;                      \
    return ::Hollin::gGL.name args;                \
  }
// The wrappers are inline so that several source files can include this header without duplicate
// definitions. Only calls made through hgl are counted; calling an entry of gGL or a gl function
// directly leaves the count alone. Error checks count too, since getGLErrors_() reads through
// hgl::GetError(): hgl::BindVertexArray(0) followed by one check with no error pending adds 2. The
// counter is a plain integer without a lock, so the wrappers must not run on two threads at once.
HOLLIN_GL_FUNCTIONS(HOLLIN_GL_WRAPPER)
#undef HOLLIN_GL_WRAPPER
}  // namespace hgl

// Where a test program finds the source tree (goldens, fixtures, data
// sources) and the build tree (the assembled data folder, the programs).
//
// The build names each folder relative to one of the two roots
// (VT2_TEST_SOURCE_SUBDIR, VT2_DATA_SUBDIR, ...), and only the small
// vt2_test_paths library knows the roots themselves. So the test programs
// compile to the same objects in every clone of the repository, and the
// compiler cache serves a fresh clone's build (CI) instead of compiling
// every test file anew. Every test program and harness reads this header
// first (cmake/vt2.cmake, vt2_use_test_paths).
#pragma once

namespace vt2test {
// The path of `relative` below the root of the source tree / of the build
// tree, valid for the process's life.
const char* SourcePath(const char* relative);
const char* BuildPath(const char* relative);
}  // namespace vt2test

// The folder of the test program's own sources.
#ifdef VT2_TEST_SOURCE_SUBDIR
#define VT2_TEST_SOURCE_DIR (::vt2test::SourcePath(VT2_TEST_SOURCE_SUBDIR))
#endif
// The assembled data folder "GXII Data Files" beside the programs.
#ifdef VT2_DATA_SUBDIR
#define VT2_DATA_DIR (::vt2test::BuildPath(VT2_DATA_SUBDIR))
#endif
// The game program.
#ifdef VT2_PROGRAM_SUBPATH
#define VT2_PROGRAM_PATH (::vt2test::BuildPath(VT2_PROGRAM_SUBPATH))
#endif
// Folders of the source tree that a program reads whole.
#ifdef VT2_GRAPHICS_TEST_SUBDIR
#define VT2_GRAPHICS_TEST_DIR (::vt2test::SourcePath(VT2_GRAPHICS_TEST_SUBDIR))
#endif
#ifdef VT2_SOURCE_TREE_SUBDIR
#define VT2_SOURCE_TREE (::vt2test::SourcePath(VT2_SOURCE_TREE_SUBDIR))
#endif
#ifdef VT2_DATA_SOURCE_SUBDIR
#define VT2_DATA_SOURCE (::vt2test::SourcePath(VT2_DATA_SOURCE_SUBDIR))
#endif

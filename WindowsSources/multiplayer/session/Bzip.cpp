#include "multiplayer/session/Bzip.h"

int CBzip::CompressFile(const char*, bool) { return 0; }
int CBzip::DecompressFile(const char*) { return 0; }
char* CBzip::PatchPackedFileName(const char*) { return nullptr; }
int CBzip::SameFile(const char*, const char*, int) { return 0; }
namespace {
int64_t gMaxBytes = CBzip::kDefaultMaxBytes;
}
void CBzip::SetMaxBytes(int64_t bytes) { gMaxBytes = bytes; }
int64_t CBzip::MaxBytes() { return gMaxBytes; }

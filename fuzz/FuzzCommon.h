// Shared set-up of the fuzz targets: a private temporary folder as the data
// and user folder, and the input written there as a file, since every reader
// under test opens its files by game path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vt2fuzz {

// Creates the temporary folder (once) and points the game's file lookup at
// it; builds the keyword table.
void Init();

// The shipped tables of `dataFolder` (the source tree's) behind the
// temporary folder, which is looked up first: texts, the country table, a
// settings record, the local client, a clock, no country under control, the
// religion and stability tables. After Init.
void InitShippedTables(const char* dataFolder);

// Writes the bytes as the game file `name` in the temporary folder.
void WriteInput(const char* name, const uint8_t* data, size_t size);

// The temporary folder, ending with '/'.
const std::string& Folder();

} // namespace vt2fuzz

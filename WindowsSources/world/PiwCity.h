// City picture layouts of the province window: which building pictures
// stand where, read once per layout name from "GFX/Interface/PIW/<name>.txt"
// and shared by every province that names the layout.
#pragma once

#include <cstdint>

#include "foundation/List.h"
#include "foundation/Ternary.h"

class CGXParser;

struct CPiwEntry {
    int32_t kind;
    int32_t x;
    int32_t y;
    int32_t button;  // the interface button on the picture, -1 for none
    int32_t tree;    // 1..15 for a tree, 0 otherwise
};

class CPiwCity : public CList<CPiwEntry*> {
public:
    CPiwCity() = default;
    ~CPiwCity() override;
    // Reads the entries of a layout file; answers 0.
    int ParseFields(CGXParser& parser);
};

class CPiwCityDB : public CTernary<CPiwCity*> {
public:
    ~CPiwCityDB() override { DeleteAll(); }
    // The layout of a name: the loaded one, else read from its file and
    // kept. A name that is not a bare file name (a '/', '\\' or "..") is a
    // fatal error naming the table file and line given.
    CPiwCity* GetLayout(const char* name, const char* tableFile = "", int tableLine = 0);
};

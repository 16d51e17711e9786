// ======================================================================
// STAND-INS for the nations' culture table and constructions and for the
// military's unit list, as far as a province uses them. The countries'
// culture part (CGXCulture), their construction queue (CGXConstruction) and
// the armies and fleets (CGXUnitList) replace them under the same names.
// ======================================================================
#pragma once

#include <cstdint>

#include "foundation/List.h"

class CGXParser;
class CLScript;
class CGXEvent;

using GXCultureType = int32_t;

// The fixed table of culture tags (0 "none" to 108).
class CGXCulture {
public:
    static constexpr int kCount = 109;
    // The culture of a tag, without regard to case; 0 when unknown.
    static GXCultureType Which(const char* tag);
    // The tag of a culture; "none" outside the table.
    static const char* GetTag(GXCultureType culture);
};

// A construction under way in a province. Its record cannot be read yet: a
// province record that holds one stops the load.
class CGXConstruction {
public:
    virtual ~CGXConstruction() = default;
    virtual int ParseFields(CGXParser& parser);
    virtual CLScript* GetScript() const;
};

class CGXConstructionList : public CList<CGXConstruction*> {};

class CGXUnit;

// The units in a province or a port: a list that does not own them. Empty
// in a province until armies and fleets exist.
class CGXUnitList : public CList<CGXUnit*> {};

// CGXTimeID: a date and an id, the element of dated id lists
// ({ { year = 1500 month = may day = 0 } 12 ... } in scripts).
#pragma once

#include "foundation/Date.h"
#include "foundation/GXID.h"

struct CGXTimeID {
    CDate date;
    CGXID id;

    bool operator==(const CGXTimeID& o) const { return date == o.date && id == o.id; }
};

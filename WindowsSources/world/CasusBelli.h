// CGXCasusBelli: a stored reason for war that one country holds against
// another. It lives in the holder's relation towards the other country,
// which owns it; it is permanent or temporary and ends at its expiry date.
#pragma once

#include <cstdint>

#include "foundation/Script.h"
#include "session/Date.h"
#include "world/ObjectList.h"

class CGXParser;

class CGXCasusBelli : public CGXObj, public CLScripter {
public:
    CGXCasusBelli() = default;
    CGXCasusBelli(uint32_t temporary, int32_t further, const CDate& expiry)
        : temporary(temporary), further(further), expiryDate(expiry)
    {
    }
    ~CGXCasusBelli() override = default;

    // Copies the name, the kind, the further word and the expiry date.
    CGXCasusBelli& operator=(const CGXCasusBelli& other);

    // The record up to its closing brace: "type" permanent / temporary,
    // "expirydate" a date block; other keys are ignored.
    int ParseFields(CGXParser& parser) override;
    CLScript* GetScript() override { return static_cast<const CGXCasusBelli*>(this)->GetScript(); }
    CLScript* GetScript() const;
    void SetScript(CLScript*) override {}

    bool IsTemporary() const { return temporary != 0; }

    uint32_t temporary = 0;
    int32_t further = 0;
    CDate expiryDate;
};

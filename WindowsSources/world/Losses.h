// CGXLosses: the men and ships a country lost of one kind of loss.
#pragma once

#include <cstdint>

class CGXParser;
class CLScript;

// The kinds of loss the tallies keep apart.
enum GXLossesType : int32_t { GXLOSSES_ATTRITION = 0, GXLOSSES_COMBAT = 1, GXLOSSES_DISBAND = 2, GXLOSSES_KINDS = 3 };

class CGXLosses {
public:
    virtual ~CGXLosses() = default;
    virtual CLScript* GetScript() const;
    virtual void SetScript(CLScript*) {}
    // Never stops the load: unknown keys and values that are no number are
    // skipped. 0 at the closing brace, -1 at the end of the file.
    virtual int ParseFields(CGXParser& parser);

    float warships = 0.0f;
    float galleys = 0.0f;
    float transports = 0.0f;
    float infantry = 0.0f;
    float cavalry = 0.0f;
    float artillery = 0.0f;
};

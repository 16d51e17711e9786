// A country's named flags: booleans that historical events set and clear
// and that triggers test, kept with the country's computer personality and
// saved in its "ai" block as the "flags" block. Names compare without
// regard to case; a flag never named reads as clear.
#pragma once

#include <cstdint>

#include "foundation/Script.h"
#include "foundation/Ternary.h"

class CGXParser;

struct CAIFlag {
    static constexpr int kNameSize = 256;  // at most 255 characters and the NUL
    char name[kNameSize];
    int32_t value;
};

class CAIFlags : public CTernary<CAIFlag*>, public CLScripter {
public:
    CAIFlags() = default;
    // Deletes every record.
    ~CAIFlags() override;

    // A record of the name and value; an existing record of the name takes
    // the value instead of being replaced (so none is lost).
    CAIFlag* NewFlag(const char* name, bool value);
    void SetFlag(const char* name);
    void ClearFlag(const char* name);
    // The flag's value; a flag never named becomes a clear record.
    int IsFlagSet(const char* name);

    // The body of a "flags" block, its opening brace already read: name =
    // value statements up to the closing brace (or the end of the file);
    // a value is set exactly when it is "yes". Flags the block does not name
    // keep their values, and of two statements for one name the later one
    // holds. Answers 0.
    int ParseFields(CGXParser& parser) override;
    // One statement per record in case-insensitive name order, a name
    // before the longer names it begins.
    CLScript* GetScript() override;
    void SetScript(CLScript*) override {}

private:
    void AddForWrite(CLSList& list, const Node* node) const;
};

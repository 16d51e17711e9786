// The computer personality of a country: the "ai" block of the country
// record and the personality files under "AI/".
#pragma once

class CGXParser;
class CLScript;

// seam: computer players -- an empty personality: written as an empty
// block, and any key in a personality block or file is a parse error until
// the computer players read their keys.
class CGXPreferences {
public:
    CGXPreferences() = default;
    virtual ~CGXPreferences() = default;
    CGXPreferences(const CGXPreferences&) = delete;
    CGXPreferences& operator=(const CGXPreferences&) = delete;

    // Reads statements up to the closing brace (or the end of a file);
    // answers the parser's result (0 the brace, -1 the end of the file).
    virtual int ParseFields(CGXParser& parser);
    virtual CLScript* GetScript() const;
};

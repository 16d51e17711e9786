// The cultures: the fixed table of the 109 culture types (script tags and
// text keys) and a country's culture part, the list of cultures it accepts.
// The first accepted culture is the country's primary culture.
#pragma once

#include <cstdint>

#include "foundation/List.h"

class CGXParser;
class CLScript;

using GXCultureType = int32_t;

class CGXCulture {
public:
    static constexpr int kCount = 109;

    CGXCulture() = default;
    virtual ~CGXCulture() = default;
    CGXCulture(const CGXCulture&) = delete;
    CGXCulture& operator=(const CGXCulture&) = delete;

    // The record of the country's "culture" key: one "type" per accepted
    // culture, in list order.
    virtual CLScript* GetScript() const;
    virtual void SetScript(CLScript*) {}
    // Reads "type" statements up to the closing brace; an unknown tag is
    // culture 0, a repeated one is kept twice. Any other key is fatal.
    virtual int ParseFields(CGXParser& parser);

    // The culture of a tag, without regard to case; 0 when none matches.
    static GXCultureType Which(const char* tag);
    // The tag of a culture; "none" outside the table.
    static const char* GetTag(GXCultureType culture);
    // The text key of a culture ("CULTURE_" and the tag in capitals, but
    // "CULTURE_HAN" for "chihan"); "CULTURE_NONE" outside the table.
    static const char* GetKey(GXCultureType culture);
    // The localised name of a culture.
    static const char* GetName(GXCultureType culture);

    // The first accepted culture; 0 when none is accepted.
    GXCultureType GetPrimary() const;
    bool IsAccepted(GXCultureType culture) const;
    // The names of the accepted cultures joined by ", " (the text of
    // "CULTURE_NONE" for none), in one static buffer the next call overwrites.
    const char* GetCultures() const;

    // Event 285: appends a culture not yet accepted. Event 286: removes the
    // first entry equal to the culture.
    void Add(GXCultureType culture);
    void Remove(GXCultureType culture);

    const CList<GXCultureType>& GetList() const { return m_Cultures; }

private:
    CList<GXCultureType> m_Cultures;
};

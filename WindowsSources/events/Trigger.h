// The condition tree of a historical or random event: logical nodes (and,
// or, not) over leaf tests of the country the tree is evaluated for.
//
// Script form, inside an event's "trigger" block:
//   and = { ... }   or = { ... }   not = { ... }     (nested to any depth)
//   <leaf> = <token>                                 (value leaves)
//   <leaf> = { field = value ... }                   (block leaves)
// Keywords are matched without regard to case (the lexer's keyword table).
// Trees are read from event files only and never written back.
//
// A failing leaf explains itself through EventFeedBack (events/EventFeedback.h),
// which prints only while the console's feedback switch is on; a result
// never depends on it. Evaluation stops at the deciding child, so the
// children after it print nothing and (the flag leaf) create no flag.
#pragma once

#include <cstdint>

#include "foundation/List.h"
#include "foundation/Token.h"

class CGXParser;
class CGXCountry;
class CProvince;

using CGXCountryID = int32_t;

class CTrigger : public CList<CTrigger*> {
public:
    // The deepest nesting of blocks a trigger may have ("Trigger nested too
    // deeply" beyond it).
    static constexpr int kMaxDepth = 64;

    CTrigger() = default;
    // Deletes every child.
    ~CTrigger() override;

    // 1 true, 0 false, for `country` (which may be null: every leaf about
    // the evaluated country is then false).
    virtual int Evaluate(CGXCountry* country) = 0;
    // A value leaf takes its value from the token after '='.
    virtual void Assign(const CToken& token) { (void)token; }
    // Reads trigger statements into this node up to the closing brace
    // (consumed) or the end of the file; the opening brace is already read.
    // An unknown keyword is the fatal parse error "Unknown Trigger Type";
    // a statement without '=' is skipped; blocks nest at most kMaxDepth
    // deep. Answers 0.
    virtual int ParseFields(CGXParser& parser);

    // The node of a trigger keyword (and, or, not and the 33 leaves), or
    // null for any other token type.
    static CTrigger* Create(int keyword);
    // True when the keyword's node reads a braced block (logical nodes and
    // the block leaves); false for the value leaves.
    static bool TakesBlock(int keyword);
};

// --- Logical nodes ------------------------------------------------------

// True when every child holds (and when there is none).
class CAndTrigger : public CTrigger {
public:
    int Evaluate(CGXCountry* country) override;
};
// True at the first child that holds; false without children.
class COrTrigger : public CTrigger {
public:
    int Evaluate(CGXCountry* country) override;
};
// True when no child holds (and when there is none).
class CNotTrigger : public CTrigger {
public:
    int Evaluate(CGXCountry* country) override;
};

// --- Intermediate leaf classes -----------------------------------------

// A level compared with the country's: the token read as a number.
class CLevelTrigger : public CTrigger {
public:
    void Assign(const CToken& token) override;
    int32_t level = 0;
};

// Two country slots from a block of "country = TAG" statements: the first
// statement sets the first, every later one the second.
class CTwoCountryTrigger : public CTrigger {
public:
    int ParseFields(CGXParser& parser) override;
    // True when both slots hold a country; otherwise passes "Country %s does
    // not exist." for the first empty slot.
    bool DoesBothExist() const;
    CGXCountryID first = 0;
    CGXCountryID second = 0;
};

// A province and a datum from a block of "province = N" and "data = X"
// statements (the datum: a country tag, else a culture name, else a number).
class CProvinceTrigger : public CTrigger {
public:
    int ParseFields(CGXParser& parser) override;
    // The province object, or null outside the province table.
    CProvince* GetProvince() const;
    int32_t province = 0;
    int32_t data = 0;
};

// --- Value leaves -------------------------------------------------------

class CStabilityTrigger : public CLevelTrigger {
public:
    int Evaluate(CGXCountry* country) override;
};
class CLandTrigger : public CLevelTrigger {
public:
    int Evaluate(CGXCountry* country) override;
};
class CNavalTrigger : public CLevelTrigger {
public:
    int Evaluate(CGXCountry* country) override;
};
class CInfraTrigger : public CLevelTrigger {
public:
    int Evaluate(CGXCountry* country) override;
};
class CTradeTrigger : public CLevelTrigger {
public:
    int Evaluate(CGXCountry* country) override;
};

// yes/no leaves: the value is 1 exactly for the keyword "yes".
class CAITrigger : public CTrigger {
public:
    void Assign(const CToken& token) override;
    int Evaluate(CGXCountry* country) override;
    int32_t value = 0;
};
class CAtWarTrigger : public CAITrigger {
public:
    int Evaluate(CGXCountry* country) override;
};
class CEmperorTrigger : public CAITrigger {
public:
    int Evaluate(CGXCountry* country) override;
};
class CElectorTrigger : public CAITrigger {
public:
    int Evaluate(CGXCountry* country) override;
};

// Number leaves.
class CYearTrigger : public CTrigger {
public:
    void Assign(const CToken& token) override;
    int Evaluate(CGXCountry* country) override;
    int32_t value = 0;
};
class CLeaderExistTrigger : public CYearTrigger {
public:
    int Evaluate(CGXCountry* country) override;
};
class CEventOccurredTrigger : public CYearTrigger {
public:
    int Evaluate(CGXCountry* country) override;
};
class CDiscoveredTrigger : public CYearTrigger {
public:
    int Evaluate(CGXCountry* country) override;
};
class CCotTrigger : public CYearTrigger {
public:
    int Evaluate(CGXCountry* country) override;
};
class CCountrySizeTrigger : public CYearTrigger {
public:
    int Evaluate(CGXCountry* country) override;
};

class CContinentTrigger : public CTrigger {
public:
    void Assign(const CToken& token) override;
    int Evaluate(CGXCountry* country) override;
    int32_t continent = 0;  // GXContinent
};

// Tag leaves.
class CCountryExistTrigger : public CTrigger {
public:
    void Assign(const CToken& token) override;
    int Evaluate(CGXCountry* country) override;
    CGXCountryID target = 0;
};
class CNeighbourTrigger : public CCountryExistTrigger {
public:
    int Evaluate(CGXCountry* country) override;
};

class CReligionTrigger : public CTrigger {
public:
    // The parent's ParseFields refuses a word that is no religion before
    // it assigns (the fatal error names file and line).
    void Assign(const CToken& token) override;
    int Evaluate(CGXCountry* country) override;
    int32_t religion = 0;  // GXReligionType
};

class CBadBoyTrigger : public CTrigger {
public:
    void Assign(const CToken& token) override;
    int Evaluate(CGXCountry* country) override;
    float value = 0.0f;
};

class CFlagTrigger : public CTrigger {
public:
    static constexpr int kNameSize = 256;  // at most 255 characters
    void Assign(const CToken& token) override;
    int Evaluate(CGXCountry* country) override;
    char name[kNameSize] = {};
};

class CMonarchTrigger : public CTrigger {
public:
    void Assign(const CToken& token) override;
    int Evaluate(CGXCountry* country) override;
    uint16_t idType = 6;  // the monarch id type
    int32_t idNumber = 0;
};

// --- Block leaves -------------------------------------------------------

class CRelationTrigger : public CTrigger {
public:
    int ParseFields(CGXParser& parser) override;
    int Evaluate(CGXCountry* country) override;
    CGXCountryID target = 0;
    float data = 0.0f;
};

class CDomesticTrigger : public CTrigger {
public:
    int ParseFields(CGXParser& parser) override;
    int Evaluate(CGXCountry* country) override;
    int32_t policy = 0;
    int32_t value = 0;
};

class CAlliedTrigger : public CTwoCountryTrigger {
public:
    int Evaluate(CGXCountry* country) override;
};
class CWarTrigger : public CTwoCountryTrigger {
public:
    int Evaluate(CGXCountry* country) override;
};
class CDynasticTrigger : public CTwoCountryTrigger {
public:
    int Evaluate(CGXCountry* country) override;
};
class CVassalTrigger : public CTwoCountryTrigger {
public:
    int Evaluate(CGXCountry* country) override;
};

class COwnedTrigger : public CProvinceTrigger {
public:
    int Evaluate(CGXCountry* country) override;
};
class CControlTrigger : public CProvinceTrigger {
public:
    int Evaluate(CGXCountry* country) override;
};
class CCoreTrigger : public CProvinceTrigger {
public:
    int Evaluate(CGXCountry* country) override;
};
class CProvinceReligionTrigger : public CProvinceTrigger {
public:
    int ParseFields(CGXParser& parser) override;
    int Evaluate(CGXCountry* country) override;
};
class CProvinceCultureTrigger : public CProvinceTrigger {
public:
    int Evaluate(CGXCountry* country) override;
};

// The religion of a religion word (protestant ... hinduism, 0 to 10), or -1.
int TriggerReligionOfKeyword(int keyword);

// Monarchs (historical and random), the country's minister and the table of
// historical monarchs waiting for their turn.
#pragma once

#include <cstdint>

#include "foundation/List.h"
#include "military/Leader.h"

struct CGXCreateMonarchEventData;
class CGXEvent;

class CGXMonarch {
public:
    CGXMonarch() = default;
    virtual ~CGXMonarch() = default;
    virtual bool IsHistorical() const { return false; }
    virtual const CGXID& GetMonarchID() const { return NOID; }
    virtual void SetName(const char*) {}

    // The skill, back to its restore value from the restore date on, at
    // most 9.
    int GetADM();
    int GetDIP();
    int GetMIL();
    // Starts or extends a period of changed skills until `date`.
    void SetOrigDate(const CDate& date);

    int32_t eventToStart = 0;  // read, never used, never written
    int32_t MIL = 0;
    int32_t DIP = 0;
    int32_t ADM = 0;
    CDate restoreDate;
    int32_t restoreMIL = -1;
    int32_t restoreDIP = -1;
    int32_t restoreADM = -1;
};

class CGXHistoricalMonarch : public CGXMonarch, public CGXHistoricalLeader {
public:
    bool IsHistorical() const override { return true; }
    const CGXID& GetMonarchID() const override { return GetID(); }
    void SetName(const char* text) override { SetLeaderName(text); }
    virtual int ParseFields(CGXParser& parser);
    virtual CLScript* GetScript() const;

    int32_t monarchDormant = 0;
};

class CGXRandomMonarch : public CGXMonarch, public CGXRandomLeader {
public:
    const CGXID& GetMonarchID() const override { return GetID(); }
    void SetName(const char* text) override { SetLeaderName(text); }
    virtual int ParseFields(CGXParser& parser);
    virtual CLScript* GetScript() const;
    // Host: from today for 5 to 44 years, skills 7.
    void CreateRandom();
    // Another machine's copy from a create-monarch event.
    void Init(const CGXCreateMonarchEventData* data);
};

// Owns its monarchs.
class CGXMonarchTable : public COwningList<CGXMonarch> {
public:
    // A sequence of "historicalmonarch" blocks, up to the closing brace or
    // the end of the input.
    int ParseFields(CGXParser& parser);
    CLScript* GetScript() const;
};

class CGXMinister : public CGXMonarch {
public:
    static constexpr int kNameSize = 256;
    void SetName(const char* text) override;
    bool IsValid(CGXMonarch* monarch) const;
    CGXMonarch* GetMonarch(CGXMonarch* monarch);
    // Types 364 (set) and 365 (remove); 3 when a conditional set names
    // another monarch.
    int Update(CGXEvent* event);
    int ParseFields(CGXParser& parser);
    CLScript* GetScript() const;

    CGXID monarchId;
    char name[kNameSize] = "";
};

// The country's ruler statements: "monarch", "historicalmonarch",
// "minister", "monarchtable". Answers the block reader's result (-1 at the
// end of the file). `tableGiven` is set when the record names a table.
int ParseRulerField(CGXCountry& country, CGXParser& parser, int key, bool& tableGiven);
// After a country record: without a table statement and with an empty
// table, "DB/monarchs/monarchs.<tag>" is read when it exists.
void ReadDefaultMonarchTable(CGXCountry& country);
// Appends the ruler statements of the country's record.
void AppendRulerScript(const CGXCountry& country, CLSList* list);

// Leaders: the common fields, the effective skills, the record, the two kinds
// (historical, from data; random, generated) and a country's table of
// historical leaders. Monarchs share the record; the leader server
// registers historical leaders by their id number.
#pragma once

#include <cstdint>

#include "foundation/List.h"

#include "session/Date.h"
#include "session/Identity.h"

class CGXCountry;
class CGXParser;
class CGXUnit;
class CLScript;
class CLSList;

using CGXCountryID = int32_t;

enum CGXLeaderType : int32_t {
    GXLEADER_GENERAL = 0,
    GXLEADER_ADMIRAL = 1,
    GXLEADER_CONQUISTADOR = 2,
    GXLEADER_EXPLORER = 3,
    GXLEADER_MONARCH = 4,
    GXLEADER_PRIVATEER = 5,
};

class CGXLeader : public CIdentity {
public:
    static constexpr int kNameSize = 64;

    CGXLeader();
    ~CGXLeader() override;
    CGXLeader(const CGXLeader&) = delete;
    CGXLeader& operator=(const CGXLeader&) = delete;

    void SetCountry(CGXCountry* country);
    CGXCountry* GetCountry() const { return country; }
    // The leader of an id: type 6 by number in the leader server's table,
    // any other id in the identity registry. Null when there is none.
    static CGXLeader* GetLeader(const CGXID& id);

    // The skill plus the country's domestic-policy modifier (truncated),
    // at least 0. A conquistador leading a unit in Europe has no fire and
    // no shock: his skills count only overseas.
    virtual int GetFire() const;
    virtual int GetShock() const;
    virtual int GetSiege() const;
    virtual bool IsHistorical() const { return false; }

    // Serving: after the start date, before the death date, not dormant.
    bool IsAlive() const;
    // The unit he commands (kept by id, so a unit that is gone is none).
    void SetUnit(const CGXUnit* unit);
    // The localised name of his category.
    const char* GetTypeName() const;
    // Sends his death to his country (event 181 for today, every machine);
    // the country takes him off his unit and out of its lists.
    void Kill();
    // Draws 0..99 from the game generator and answers the index of the
    // percentage (of six) the draw falls into; 0 when it falls past them.
    static int GetValue(const int table[6]);

    // The leader record's statements (id, name, category, location, rank,
    // fire, shock, siege, movement, dormant, startdate, deathdate).
    void AppendLeaderScript(CLSList* list) const;
    // rank 25, movement 2 (3 for conquistadors and explorers), fire and shock
    // 2 and siege 0 plus the policy modifiers (siege 0 for admirals and
    // explorers), none below 0; from today for 15 years. Draws nothing.
    void Randomize(CGXCountryID country);
    void SetLeaderName(const char* text);
    const char* GetLeaderName() const { return name; }
    // The leader record up to its closing brace (id, name, rank, location,
    // dates, fire, shock, siege, movement, category, dormant). A leader that
    // is not historical and was read without an id gets a new dynamic id; a
    // start after the death moves the start to the year before the death.
    // The leader takes the country being read. -1 at the end of the file.
    // An id that is neither a leader id (type 6, inside the leader server's
    // table) nor a run-time id, a historical leader without a leader id and
    // a location that is no province are parse errors naming file and line.
    int ParseLeaderFields(CGXParser& parser);

    // The number of leaders alive.
    static inline int32_t _nLeaders = 0;

    char name[kNameSize] = "";
    CGXCountryID countryId = 0;
    CGXCountry* country = nullptr;
    CGXLeaderType leaderType = GXLEADER_GENERAL;
    int32_t rank = 100;
    int8_t movement = 0;
    int8_t fire = 0;
    int8_t shock = 0;
    int8_t siege = 0;
    CGXID unit;
    CDate startDate;
    CDate deathDate;
    int32_t location = 0;
    int32_t dormant = 0;
    int32_t arrivalScheduled = 0;

protected:
    // The effective skills from a base (the random leader's own bases).
    int FireFrom(int base) const;
    int ShockFrom(int base) const;
    int SiegeFrom(int base) const;

private:
    bool InEurope() const;
};

class CGXHistoricalLeader : public CGXLeader {
public:
    bool IsHistorical() const override { return true; }
    // Its identity clears its slot of the leader server's table.
    ~CGXHistoricalLeader() override;
};

struct CGXCreateLeaderEventData;

class CGXRandomLeader : public CGXLeader {
public:
    ~CGXRandomLeader() override;
    // Another machine's copy from a create-leader event: the values, the
    // name cut to its field, and the id given there.
    void Init(const CGXCreateLeaderEventData* data);
    // A generated leader's fire and shock start from 2, siege from 0.
    int GetFire() const override;
    int GetShock() const override;
    int GetSiege() const override;
};

// The keyword of a leader type ("general" .. "privateer").
int LeaderCategoryToken(CGXLeaderType type);

// The choices a unit makes among its leaders (its list holds no default
// leader; the unit's own generated leader stands in).
// The leader with the smallest rank number, the first of equals, moved to
// the front of the list; the stand-in when the list is empty.
CGXLeader* TakeHighestRanking(CList<CGXLeader*>& leaders, CGXLeader* standIn);
// The stand-in, replaced only by a leader of strictly greater siege skill.
CGXLeader* BestSiegeLeader(const CList<CGXLeader*>& leaders, CGXLeader* standIn);

// A country's historical leaders waiting to be used; owns them.
// Differs from the monarch table in what a refused record becomes: a
// leader whose id clashes is dropped, a monarch is kept.
class CGXLeaderTable : public COwningList<CGXLeader> {
public:
    // "historicalleader" records up to the closing brace or the end of the
    // input. With a leader server the table takes only a leader the server
    // accepts (a clashing id is refused and the leader dropped).
    int ParseFields(CGXParser& parser);
    CLScript* GetScript() const;
};

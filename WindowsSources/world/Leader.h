// Leaders as far as the monarchs and the leader server use them: the common
// fields, the record, the skill answers and the two kinds (historical, from
// data; random, generated). The military's leaders grow from these under the
// same names: units, combats and the leader table reader come with them.
#pragma once

#include <cstdint>

#include "foundation/List.h"

#include "session/Date.h"
#include "session/Identity.h"

class CGXCountry;
class CGXParser;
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

    // The skill plus the country's domestic-policy modifier, at least 0.
    virtual int GetFire() const;
    virtual int GetShock() const;
    virtual int GetSiege() const;
    virtual bool IsHistorical() const { return false; }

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
    int ParseLeaderFields(CGXParser& parser);

    // The number of leaders alive.
    static inline int32_t _nLeaders = 0;

    char name[kNameSize] = "";
    CGXCountryID countryId = 0;
    CGXCountry* country = nullptr;
    CGXLeaderType leaderType = GXLEADER_GENERAL;
    int32_t rank = 100;
    uint8_t movement = 0;
    uint8_t fire = 0;
    uint8_t shock = 0;
    uint8_t siege = 0;
    CGXID unit;
    CDate startDate;
    CDate deathDate;
    int32_t location = 0;
    int32_t dormant = 0;
    int32_t arrivalScheduled = 0;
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

// A country's historical leaders waiting to be used; owns them.
class CGXLeaderTable : public CList<CGXLeader*> {
public:
    CGXLeaderTable() = default;
    ~CGXLeaderTable() override;
    CGXLeaderTable(const CGXLeaderTable&) = delete;
    CGXLeaderTable& operator=(const CGXLeaderTable&) = delete;
    void DeleteAll();
    // "historicalleader" records up to the closing brace or the end of the
    // input. With a leader server the table takes only a leader the server
    // accepts (a clashing id is refused and the leader dropped).
    int ParseFields(CGXParser& parser);
    CLScript* GetScript() const;
};

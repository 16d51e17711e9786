// Missions: goals the game offers a country (eleven types), chosen from the
// historical missions table or at random on the host, completed or failed
// by their deadline; and the historical missions table itself.
#pragma once

#include <cstdint>

#include "foundation/List.h"
#include "session/Date.h"
#include "session/Identity.h"

class CGXCountry;
class CGXParser;
class CLScript;
class CExcelParse;

using CGXCountryID = int32_t;
using GXDynamicMissionType = int32_t;

// ------------------------------------------------------ historical table

class CGXHistoricalMission {
public:
    virtual ~CGXHistoricalMission() = default;
    virtual void ParseData(CExcelParse& table) = 0;
    // First year, last year, the class's target columns, then the rest of
    // the row is skipped.
    void Parse(CExcelParse& table);
    GXDynamicMissionType type = 0;
    int32_t firstYear = 0;
    int32_t lastYear = 0;
};

class CGXHistoricalProvinceMission : public CGXHistoricalMission {
public:
    void ParseData(CExcelParse& table) override;
    int32_t province = 0;
};

class CGXHistoricalCountryMission : public CGXHistoricalMission {
public:
    void ParseData(CExcelParse& table) override;
    CGXCountryID country = 0;
};

class CGXHistoricalCountryAreaMission : public CGXHistoricalCountryMission {
public:
    void ParseData(CExcelParse& table) override;
    int32_t region = 0;
};

class CGXHistoricalMissionDB {
public:
    static void Init();
    static void Shutdown();
    // The rows of the country and type whose span holds this year; valid
    // until the next call.
    static CList<CGXHistoricalMission*>* GetPotentialMissions(CGXCountryID country, GXDynamicMissionType type);
    static CList<CGXHistoricalMission*> _Database[340];
    static CList<CGXHistoricalMission*> _Result;
};

// --------------------------------------------------------------- missions

class CGXMission : public CGXDynamicObject {
public:
    static constexpr int kTitleSize = 256;
    static constexpr int kDescriptionSize = 1024;
    static constexpr int kTypes = 11;

    explicit CGXMission(GXDynamicMissionType type);
    CGXMission(GXDynamicMissionType type, const DynamicID& id);
    ~CGXMission() override = default;

    // Reads the record's statements: the common ones here, the rest through
    // ParseOwnField; -1 on a fatal error.
    int ParseFields(CGXParser& parser);
    virtual void Randomize() = 0;
    virtual bool Init(CGXHistoricalMission* row) = 0;
    virtual void ConstructStrings() = 0;
    virtual CLScript* GetScript() const;
    virtual int GetX() const { return 0; }
    virtual int GetY() const { return 0; }
    // 0 open, 1 failed, 2 completed.
    virtual int CheckCompletion() = 0;
    void Init();
    // Points and the five-year term from the type.
    void InitData();
    // Announces a failure (203) or completion (202).
    void UpdateStatus();

    static int PointsWon(GXDynamicMissionType type);
    static int PointsLost(GXDynamicMissionType type);
    static CGXMission* ConstructMission(GXDynamicMissionType type);
    // The host's offer for a request: from a historical row or at random.
    static CGXMission* CreateMission(CGXCountry* country, GXDynamicMissionType type);
    // The announced mission, on every machine.
    static CGXMission* CreateMission(CGXCountry* country, const DynamicID& id, GXDynamicMissionType type,
                                     const CDate& date, int pointsWon, int pointsLost, int x, int y);
    // One "mission" record; null when the record is empty.
    static CGXMission* CreateAndParse(CGXCountry* country, CGXParser& parser);

    bool IsActive() const { return date.year > 1000; }
    bool IsDue() const;

    CGXCountry* country = nullptr;
    GXDynamicMissionType type = 0;
    CDate date;
    int32_t pointsLost = 0;
    int32_t valid = 1;
    int32_t pointsWon = 0;
    char description[kDescriptionSize] = "";
    char title[kTitleSize] = "";

protected:
    // The statements every class reads; 1 when the key was one of them.
    int ParseCommonField(CGXParser& parser, int key);
    // One statement of the class's own; false when the key is none of them.
    virtual bool ParseOwnField(CGXParser& parser, int key) = 0;
    void AppendCommonScript(class CLSList* list) const;
    // A mission taken from the history rows is given only while it is
    // neither done nor failed; then it gets its texts.
    bool TakeIfOpen();
};

class CGXProvinceMission : public CGXMission {
public:
    using CGXMission::CGXMission;
    using CGXMission::Init;
    bool ParseOwnField(CGXParser& parser, int key) override;
    void Randomize() override;
    bool Init(CGXHistoricalMission* row) override;
    void ConstructStrings() override;
    CLScript* GetScript() const override;
    int GetX() const override { return province; }
    int CheckCompletion() override;
    int32_t province = 0;
};

class CGXCountryMission : public CGXMission {
public:
    using CGXMission::CGXMission;
    using CGXMission::Init;
    bool ParseOwnField(CGXParser& parser, int key) override;
    void Randomize() override;
    bool Init(CGXHistoricalMission* row) override;
    void ConstructStrings() override;
    CLScript* GetScript() const override;
    int GetX() const override { return target; }
    int CheckCompletion() override;
    CGXCountryID target = 0;
};

class CGXCountryAreaMission : public CGXCountryMission {
public:
    using CGXCountryMission::CGXCountryMission;
    using CGXMission::Init;
    bool ParseOwnField(CGXParser& parser, int key) override;
    void Randomize() override;
    bool Init(CGXHistoricalMission* row) override;
    void ConstructStrings() override;
    CLScript* GetScript() const override;
    int GetY() const override { return region; }
    int CheckCompletion() override;
    int32_t region = 0;
};

// A country's technology set (four fields, its stability and its technology
// group) with its saved record, and the technology groups: their factors,
// the tables' start-up reading and the count of countries per group.
#pragma once

#include <cstdint>

#include "world/Stability.h"
#include "world/Technology.h"

class CGXEvent;

// Which research a manufactory serves (RefreshKnowledge's counts).
enum GXResearchField : int32_t {
    GXRESEARCH_STABILITY = 0,
    GXRESEARCH_LAND,
    GXRESEARCH_NAVAL,
    GXRESEARCH_TRADE,
    GXRESEARCH_INFRA,
    GXRESEARCH_FIELDS
};

enum GXTechGroup : int32_t {
    GXTECH_LATIN = 0,
    GXTECH_ORTHODOX = 1,
    GXTECH_MUSLIM = 2,
    GXTECH_CHINA = 3,
    GXTECH_EXOTIC = 4,
    GXTECH_GROUPS = 5,
};

class CGXTechnologyBase {
public:
    CGXTechnologyBase();
    virtual ~CGXTechnologyBase() = default;
    virtual int Update(CGXEvent*) { return 0; }
    // The set's record after its opening brace.
    virtual int ParseFields(CGXParser& parser);
    virtual CLScript* GetScript() const;
    virtual void SetScript(CLScript*) {}

    void SetCountry(CGXCountry* owner);

    // What the current levels allow.
    bool MayBuildFortressLevel2() const { return land.level >= 2; }
    bool MayAssault() const { return land.level >= 5; }
    bool MayBuildArtillery() const { return land.level >= 7; }
    bool MayBuildFortressLevel3() const { return land.level >= 11; }
    bool MayBuildWeaponsManufactury() const { return land.level >= 18; }
    bool MayBuildFortressLevel4() const { return land.level >= 21; }
    bool MayBuildFortressLevel5() const { return land.level >= 26; }
    bool MayGeneralsExplore() const;
    bool MayBuildFortressLevel6() const { return land.level >= 41; }
    bool MayBuildConscriptionCenter() const { return land.level >= 41; }
    bool MayBuildTransports() const { return naval.level >= 4; }
    bool MayBuildShipyards() const { return naval.level >= 11; }
    bool MayBuildNavalSupplies() const { return naval.level >= 16; }
    bool MayInterception() const { return naval.level >= 18; }
    bool MayAdmiralsExplore() const;
    bool MayIgnoreStormy() const { return naval.level >= 38; }
    bool MayIgnoreTime() const { return naval.level >= 41; }
    bool MayIgnoreIce() const { return naval.level >= 41; }
    bool MayBlockade() const { return true; }
    bool MayBuildBailiff() const { return infra.level >= 1; }
    bool MayBuildFineArts() const { return infra.level >= 2; }
    bool MayBuildRefinery() const { return infra.level >= 3; }
    bool MayBuildCourthouse() const { return infra.level >= 4; }
    bool MayBuildCityRights() const { return infra.level >= 5; }
    bool MayBuildGoods() const { return infra.level >= 6; }
    bool MayPlaceMerchant() const { return trade.level >= 1; }
    bool MayPlaceTrader() const { return trade.level >= 2; }
    bool MayMonopoly() const { return trade.level >= 3; }
    bool MayRefuseTrade() const { return trade.level >= 4; }

    static CGXTechnologyTable _LandTable, _NavalTable, _InfraTable, _TradeTable;

    CGXTechnology land;
    CGXTechnology naval;
    CGXTechnology infra;
    CGXTechnology trade;
    CGXStability stability;
    int32_t group = GXTECH_LATIN;
    CGXCountry* country = nullptr;
};

inline const CGXLandTechnologyTableEntry& LandRow(int level)
{
    const CGXLandTechnologyTableEntry* row = CGXTechnologyBase::_LandTable.GetRowKinds(level).land;
    return row ? *row : EmptyLandRow();
}

// The technology groups. The global game state derives from it.
class CGXTechGroups : public CGXTechnologyBase {
public:
    static constexpr int kLandRows = 61, kNavalRows = 61, kInfraRows = 11, kTradeRows = 11;
    static constexpr int32_t kClosingCost = 99999999;

    // Reads the four tables (mod folder first) and zeroes the group counts.
    // The game does this once per run; a second call reads them anew from
    // empty tables, so tests may repeat it. A missing or short table, or a
    // row whose last read value is not followed by ';', is a fatal error
    // naming the file and line.
    virtual void Init();
    // Counts the existing countries of each group.
    static void CalcCounts();

    static float GetCostFactor(int group);
    static float GetNMR(int group);
    static float GetDelayCap(int group);
    // The saved keyword of a group ("latin" for any other value).
    static const char* GetKeyword(int group);

    static int32_t _nGroupCount[GXTECH_GROUPS];
};

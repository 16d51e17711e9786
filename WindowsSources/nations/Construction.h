// The construction markers: everything a country has under way in a province
// (an army or a fleet being raised, a fortress, a trading post or colony, a
// manufactory, shipyard, barrack or city improvement, a missionary) shows on
// the map as a small picture with a progress bar under it, a tooltip with
// the time left, and a record in the saved game. The marker carries no rule
// of its own: the real work lives in the unit under construction or in the
// scheduled outcome event, and the marker only mirrors it.
#pragma once

#include <cstdint>

#include "foundation/Date.h"
#include "foundation/List.h"
#include "foundation/Script.h"
#include "sprites/StatusBar.h"
#include "session/Identity.h"

class CGXParser;
class CGXEvent;


class CGXConstruction : public CGXDynamicObject, public CLScripter {
public:
    // The largest tooltip, terminator included; a longer text is cut.
    static constexpr int kTooltipSize = 256;
    // The sprite's unit type of every marker.
    static constexpr int kUnitType = 12;
    // The kinds of work a marker shows (the action of its picture).
    static constexpr int32_t kFortress = 3, kArmy = 6, kFleet = 7, kTradingPost = 8, kColony = 9, kManufactory = 10,
                             kShipyard = 12, kFleetAtShipyard = 13, kBarrack = 14, kImprovement = 15,
                             kMissionary = 27;

    CGXConstruction(int action, int mask, CDate endDate, int province, int32_t country, int level, bool success);
    // The empty marker a saved game's reader fills.
    CGXConstruction();
    ~CGXConstruction() override;
    CGXConstruction(const CGXConstruction&) = delete;
    CGXConstruction& operator=(const CGXConstruction&) = delete;

    // One of the eleven kinds above.
    static bool IsKnownAction(int action);
    // The tooltip title of a kind ("" for none).
    static const char* TitleKey(int action);

    // Every event goes to the picture, whose answer is returned. The bar
    // is brought up to date only where it is looked at (drawn or hit-tested),
    // so a day in which the marker is not shown draws nothing.
    int Update(CGXEvent* event) override;
    // Redraws the bar when the whole percentage of today's progress differs
    // from the one it shows.
    void RefreshBar();
    // The picture at the world point, the bar under it by the kind.
    void MoveTo(int x, int y);
    // Drawn only in map modes whose flag word shares a bit with the mask.
    int Draw(CGXDrawType type);
    bool Within(int x, int y);
    bool IsColonial() const { return action == kTradingPost || action == kColony; }
    // The tooltip (the shared buffer) when the point hits the marker, else
    // null.
    const char* GetInstantRollover(int x, int y);
    // The percentage of the work done at a date: 100 when the work has no
    // length.
    int ProgressAt(const CDate& today) const;
    // The title and the months left, as the tooltip shows them, into out.
    void FormatTooltip(char* out, size_t size, const CDate& today) const;

    // The "construction" block of the province record.
    int ParseFields(CGXParser& parser) override;
    CLScript* GetScript() override;
    CLScript* GetScript() const;
    void SetScript(CLScript*) override {}

    int32_t action = 0;  // the kind (mirrored by the picture's action)
    int32_t mask = 0;    // the map-mode bits in which it is drawn
    int32_t province = 0;
    int32_t country = 0;  // the owner of the work (slot)
    int32_t level = 0;    // the picture variant (0 not set)
    bool success = false; // colonial and missionary work: the sender's roll
    CDate startDate;
    CDate endDate;
    int32_t lastPercent = -1;  // the percentage last drawn
    int32_t barRedraws = 0;    // how often the bar was redrawn
    CUnitSprite* sprite = nullptr;  // owned
    CGXStatusBar bar;
    int32_t x = 0, y = 0;  // the world point of the picture

    static char tooltip[kTooltipSize];
};

// The markers of one province, front to back. It does not delete them:
// they leave through the province's expiry handling, which does.
class CGXConstructionList : public CList<CGXConstruction*> {
public:
    virtual ~CGXConstructionList() = default;
    // Creates a marker, moves it to the point and inserts it: fleets and
    // shipyards at the back, all other work at the front.
    CGXConstruction* Add(int action, int x, int y, int mask, CDate endDate, int province, int32_t country, int level,
                         bool success);
    int Update(CGXEvent* event);
    int Draw(CGXDrawType type);
    virtual const char* GetInstantRollover(int x, int y);
    bool IsColonial() const;
    // The marker registered under the id when it is in this list.
    CGXConstruction* Find(const CGXID& id) const;
};

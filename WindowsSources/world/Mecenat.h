// Travelling envoys: the colonist or trader walking (or sailing) across the
// map from the sending country's capital to its target province, arriving on
// the day the attempt resolves. Local decoration: every machine builds its
// own from the same events; only the host reschedules a loaded envoy's
// arrival.
#pragma once

#include <cstdint>

#include "foundation/List.h"
#include "foundation/Script.h"
#include "session/Date.h"
#include "world/DrawStandIns.h"

class CGXCountry;
class CGXParser;

struct CGXPathEntry {
    int32_t x;
    int32_t y;
    CDate date;
};

class CGXMovingMecenat : public CProvinceSprite, public CLScripter {
public:
    // (country, source, destination, travel time, success, traders)
    CGXMovingMecenat(CGXCountry* country, int source, int destination, CDate travel, bool success, bool traders);
    // Empty: the saved-game reader's, before ParseFields.
    CGXMovingMecenat() = default;
    ~CGXMovingMecenat() override;

    // Computes the route and joins the local player's envoy list.
    void Init(CGXCountry* country, int source, int destination, CDate travel);
    // 1 when the envoy has finished and must be removed.
    int Update(CGXEvent* event) override;
    int ParseFields(CGXParser& parser) override;
    int Draw(CGXDrawType type) override;
    CLScript* GetScript() override;
    void SetScript(CLScript*) override {}
    bool Within(int x, int y) const;

    CList<CGXPathEntry*> route;  // owned
    CList<CGXPathEntry*>::Iterator current;
    int32_t x = -1000, y = -1000;
    int32_t destination = 0;
    int32_t currentProvince = 0;
    CGXCountry* country = nullptr;
    CDate arrival;
    int32_t success = 0;
    int32_t traders = 0;
};

class CGXMovingMecenatList : public CList<CGXMovingMecenat*>, public CDrawable {
public:
    CGXMovingMecenatList() = default;
    // Deletes the envoys it still holds.
    ~CGXMovingMecenatList() override;
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    // "MECENATROLLOVER" with the country's and the destination's names for
    // the first envoy hit at the position; null when none is.
    const char* GetInstantRollover(int x, int y);
    // Removes and deletes the first envoy of the country for the province.
    void DestroyMecenat(CGXCountry* country, int province);
    // Deletes every envoy and empties the list.
    void DestroyAll();
};

// The top-level "mecenat" reader: a new envoy reads the block and sets out.
int ReadMecenatRecord(CGXParser& parser);

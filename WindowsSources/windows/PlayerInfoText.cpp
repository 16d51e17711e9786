// The information line under a province window's title.
#include "windows/Player.h"

#include "foundation/TextFormat.h"
#include "world/City.h"
#include "world/Province.h"
#include "world/TradingPost.h"

// The text lives in the object's own infoText buffer, so the next call overwrites what an earlier
// caller still points to.
const char* CGXPlayer::GetInfoText(const CProvince& p)
{
    // Stays empty for a province with neither trading post nor city.
    infoText[0] = '\0';
    if (p.tradingPost) {
        FormatLocalised(infoText, sizeof infoText, "HEAD_TP", {static_cast<int>(p.tradingPost->GetLevel())});
    } else if (const CGXCity* city = p.city) {
        const int population = static_cast<int>(city->GetPopulation());
        // Tested before isColony, so a capital shows its population, never a colony level.
        if (city->capital)
            FormatLocalised(infoText, sizeof infoText, "HEAD_CITY", {population});
        else if (city->isColony())
            FormatLocalised(infoText, sizeof infoText, "HEAD_COL", {static_cast<int>(city->colonyLevel)});
        else
            FormatLocalised(infoText, sizeof infoText, "HEAD_CITY", {population});
    }
    return infoText;
}

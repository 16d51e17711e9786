/*
 * Turns a player state into the window that serves it, by one switch over the state. Nothing is
 * shown or loaded at this point beyond what a window's constructor does.
 */
#include "windows/RealmWindows.h"

#include "windows/CoTWindow.h"
#include "windows/ColonistWindow.h"
#include "windows/CountryWindow.h"
#include "windows/DomesticWindow.h"
#include "windows/FinancialWindow.h"
#include "windows/MissionWindow.h"
#include "windows/MissionaryWindow.h"
#include "windows/ReligionWindow.h"
#include "windows/ResourceWindow.h"
#include "windows/TreasuryWindow.h"
#include "windows/VassalWindow.h"

// Each call makes a new window, which the caller then owns.
CInformationWindow* MakeRealmWindow(CGXPlayer* player, CGXPlayerState state)
{
    switch (state) {
    case STATE_TREASURY:
        return new CTreasuryWindow(player);
    case STATE_FINANCIAL:
        return new CFinancialWindow(player);
    case STATE_COUNTRY:
        return new CCountryWindow(player);
    case STATE_RELIGION:
        return new CReligionWindow(player);
    case STATE_MISSIONARY:
        return new CMissionaryWindow(player);
    case STATE_COLONIST:
        return new CColonistWindow(player);
    case STATE_VASSAL:
        return new CVassalWindow(player);
    case STATE_COT:
        return new CCoTWindow(player);
    case STATE_MERCHANT:
        return new CMerchantWindow(player);
    case STATE_MISSION:
        return new CMissionWindow(player);
    case STATE_RESOURCE:
        return new CResourceWindow(player);
    case STATE_DOMESTIC:
        return new CDomesticWindow(player);
    // A state with no window of its own here, such as STATE_NONE or STATE_HPROVINCE, gives null,
    // so the result has to be tested before use.
    default:
        return nullptr;
    }
}

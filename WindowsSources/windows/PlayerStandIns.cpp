/*
 * Builds, hands out and frees the pages of the end-of-year report. The report owns its pages:
 * InitEYR puts a fresh one in each slot, GetPage lends a pointer, and the destructor deletes them.
 */
#include "windows/PlayerStandIns.h"

#include "foundation/Parser.h"
#include "foundation/Script.h"
#include "interface/Interface.h"
#include "map/ShowDots.h"
#include "session/Event.h"
#include "interface/Chat.h"
#include "session/MessageLog.h"
#include "nations/LocalPlayer.h"
#include "nations/Country.h"

int CGXPage::ParseFields(CGXParser& parser)
{
    int r = parser.NextBlockStatement();
    if (r == 1)
        parser.ParseError("EYR page : Unexpected field");
    if (r == 0)
        filled = 1;
    return r;
}

CLScript* CGXPage::GetScript() const { return new CLSList; }

CGXEndOfYearReport::~CGXEndOfYearReport()
{
    for (CGXPage*& p : pages) {
        delete p;
        p = nullptr;
    }
}

void CGXEndOfYearReport::InitEYR()
{
    // Running this again replaces the pages, so pointers taken from GetPage earlier must not be
    // kept.
    for (CGXPage*& p : pages) {
        delete p;
        p = new CGXPage;
    }
    built = 1;
}

CGXPage* CGXEndOfYearReport::GetPage(int page)
{
    if (page < 0 || page >= kPages)
        return nullptr;  // "Array bounds violation."
    return pages[page];
}


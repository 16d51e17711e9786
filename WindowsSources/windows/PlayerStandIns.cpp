#include "windows/PlayerStandIns.h"

#include "foundation/Parser.h"
#include "foundation/Script.h"
#include "interface/Interface.h"
#include "map/ShowDots.h"
#include "session/Event.h"
#include "interface/Chat.h"
#include "session/MessageLog.h"

CGXPlayer* gpPlayer = nullptr;

CLScript* CPoint::GetScript() const
{
    auto* list = new CLSList;
    list->Append(new CLSymbol(TOK_X, new CLInteger(x)));
    list->Append(new CLSymbol(TOK_Y, new CLInteger(y)));
    return list;
}

int CPoint::ParseFields(CGXParser& parser)
{
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        int key = parser.GetLhs().type;
        int v = ScriptTextToInt(parser.GetRhs().text);
        if (key == TOK_X)
            x = v;
        else if (key == TOK_Y)
            y = v;
        // Another key is only traced and skipped.
    }
    return r;
}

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

CGXPlayer::~CGXPlayer()
{
    delete chatLine;
    chatLine = nullptr;
    delete chatShow;
    chatShow = nullptr;
    if (gpPlayer == this)
        gpPlayer = nullptr;
}

CShowDots* CGXPlayer::GetShowDots() const { return gpInterface ? gpInterface->showDots : nullptr; }

int CGXPlayer::Update(CGXEvent* event)
{
    if (event && event->GetType() == CShowDots::kEventShowNothing) {
        if (CShowDots* dots = GetShowDots())
            dots->SetMode(CShowDots::kModeWar);
        return 0;
    }
    return CGXCountry::Update(event);
}

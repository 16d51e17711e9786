/*
 * Ties a trading post to its province from both ends and moves its record between the save file
 * and memory. SetInProvince makes the link on the map, whether it is called directly or by
 * ParseFields on reaching the location field, and the destructor undoes it. A counter shared by
 * all posts follows how many live ones were built through the OtherKind constructor.
 */
#include "world/TradingPost.h"

#include "foundation/Parser.h"
#include "foundation/Text.h"
#include "world/GameMap.h"
#include "nations/Country.h"
#include "world/Province.h"

CGXTradingPost::CGXTradingPost() { sprite->SetAll(0, 5, 28, 10, 1); }

CGXTradingPost::CGXTradingPost(OtherKind) : CGXTradingPost()
{
    m_otherKind = true;
    // Delegation has already built the plain post; m_otherKind makes the destructor take back
    // exactly this one count.
    ++s_otherKinds;
}

CGXTradingPost::~CGXTradingPost()
{
    if (m_otherKind)
        --s_otherKinds;
    // The province is cleared only while it still points here, so destroying a replaced post
    // leaves its successor attached.
    if (CProvince* p = GetProvincePtr(); p && p->tradingPost == this)
        p->SetTradingPost(nullptr);
}

void CGXTradingPost::SetInProvince(int province)
{
    SetLocation(province);
    const CPoint centre = CGameMap::GetCenterPoint(province);
    sprite->MoveTo(centre.x, centre.y);
    if (CProvince* p = GetProvincePtr())
        p->SetTradingPost(this);
    InitFlag();
}

int CGXTradingPost::ParseFields(CGXParser& parser)
{
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        const CToken& value = parser.GetRhs();
        switch (parser.GetLhs().type) {
        case TOK_LEVEL:
            if (value.type == TOK_NUMBER)
                SetLevel(static_cast<float>(qln_atof(value.text)));
            break;
        case TOK_LOCATION:
            if (value.type == TOK_NUMBER) {
                const int id = ScriptTextToInt(value.text);
                if (!CProvince::IsMapProvince(id))
                    parser.ParseError("TradingPost : illegal location");
                SetInProvince(id);
            }
            break;
        case TOK_NAME:
            if (value.type == TOK_STRING)
                SetName(value.text);
            break;
        default:
            parser.ParseError("TradingPost : Unexpected field");
        }
    }
    return r;
}

CLScript* CGXTradingPost::GetScript()
{
    auto* list = new CLSList;
    list->Append(new CLSymbol(TOK_NAME, new CLString(GetName())));
    // Saved as a whole number: a level of 3.7 is written as 3.
    list->Append(new CLSymbol(TOK_LEVEL, new CLInteger(static_cast<int32_t>(level))));
    list->Append(new CLSymbol(TOK_LOCATION, new CLInteger(location)));
    return list;
}

/*
 * Keeps a port's picture in step with its fleets and province, and reads, bounds and writes a
 * fortress's level. Enter and Leave switch the picture as the ship list fills or empties; Draw
 * works out action, level and type again before painting. ParseFields and GetScript handle the
 * same three fortress keys.
 */
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "world/Fortress.h"

#include "foundation/Parser.h"
#include "foundation/Text.h"
#include "world/WorldStandIns.h"

CGXPort::CGXPort()
{
    SetAll(0, 7, 28, 10, 2);
    mapSprite->rectangleHit = 1;
}

CGXPort::~CGXPort()
{
    // The province slots may already be gone. The pointer is cleared only while it still names
    // this port, so another port set there stays.
    if (CGameMapProvince::Province && CProvince::IsMapProvince(province)) {
        CProvince* p = CProvince::GetProvince(province);
        if (p->port == this)
            p->SetPortA(nullptr);
    }
    ships.RemoveAll();
}

void CGXPort::Enter(CGXUnit* unit)
{
    // Tested before the insertion, so only the first arrival changes the picture.
    if (ships.IsEmpty())
        SetLevel(1);
    ships.Prepend(unit);
}

void CGXPort::Leave(CGXUnit* unit)
{
    ships.Remove(ships.Find(unit));
    if (ships.IsEmpty())
        SetLevel(2);
}

int CGXPort::Draw(CGXDrawType type)
{
    CProvince* p = CGameMapProvince::Province && CProvince::IsMapProvince(province)
                       ? CProvince::GetProvince(province)
                       : nullptr;
    const int action = p && p->blockade != 0 ? 11 : 28;
    if (this->action != action)
        SetAction(action);
    const int level = ships.IsEmpty() ? 2 : 1;
    if (this->level != level)
        SetLevel(level);
    if (p && p->HasShipyard() && this->type != 8)
        SetType(8);
    if (highlighted == 1 && mapSprite->light == 0)
        mapSprite->light = 2;
    if (shown)
        CUnitSprite::Draw(type);
    // A highlight lasts for one Draw, even a hidden one, and must be set again for the next.
    highlighted = 0;
    return 0;
}

void CGXFortress::SetLevel(float v)
{
    // Levels from a script pass here too: 9 is stored as 6.
    level = v < 0.0f ? 0.0f : (v > 6.0f ? 6.0f : v);
}

int CGXFortress::ParseFields(CGXParser& parser)
{
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        const CToken& value = parser.GetRhs();
        switch (parser.GetLhs().type) {
        case TOK_LEVEL:
            // Read as an integer: "2.000" gives 2.
            if (value.type == TOK_NUMBER)
                SetLevel(static_cast<float>(ScriptTextToInt(value.text)));
            break;
        case TOK_INCREASE:
            if (value.type == TOK_YES)
                increase = 1;
            break;
        case TOK_DATE:
            if (value.type != TOK_LBRACE)
                parser.ParseError("No left curly");
            if (increaseDate.ParseFields(parser) == -1)
                return -1;
            break;
        default:
            parser.ParseError("Fortress : Unexpected field");
        }
    }
    // 0 or -1 from the parser goes on to the caller.
    return r;
}

CLScript* CGXFortress::GetScript()
{
    auto* list = new CLSList;
    list->Append(new CLSymbol(TOK_LEVEL, new CLFloat(level)));
    // Without an increase the date is left out as well.
    if (increase) {
        list->Append(new CLSymbol(TOK_DATE, increaseDate.GetScript()));
        list->Append(new CLSymbol(TOK_INCREASE, new CLBool(true)));
    }
    return list;
}

/*
 * Writes and reads one tally of lost men and ships, and books a new loss against both a running
 * total and the tally of its kind. The reader takes more key names than the writer uses, and
 * numbers under keys it does not know are dropped.
 */
#include "world/Losses.h"

#include "foundation/Parser.h"
#include "foundation/Script.h"
#include "foundation/Text.h"
#include "world/WorldStandIns.h"

CLScript* CGXLosses::GetScript() const
{
    auto* list = new CLSList;
    list->Append(new CLSymbol(TOK_INF, new CLFloat(infantry)));
    list->Append(new CLSymbol(TOK_CAV, new CLFloat(cavalry)));
    list->Append(new CLSymbol(TOK_ART, new CLFloat(artillery)));
    list->Append(new CLSymbol(TOK_WARSHIPS, new CLFloat(warships)));
    list->Append(new CLSymbol(TOK_GALLEYS, new CLFloat(galleys)));
    list->Append(new CLSymbol(TOK_TRANSPORTS, new CLFloat(transports)));
    return list;
}

int CGXLosses::ParseFields(CGXParser& parser)
{
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        const CToken& value = parser.GetRhs();
        if (value.type == TOK_LBRACE) {
            // A block value under a key of ours or a foreign one: skipped
            // whole, the tally never stops the load.
            CGXLosses ignored;
            // The throwaway tally reads up to the block's own closing brace, recursing for deeper
            // blocks. Without it that brace would end this tally early.
            if (ignored.ParseFields(parser) == -1)
                return -1;
            continue;
        }
        if (value.type != TOK_NUMBER)
            continue;
        // Stays null for an unknown key, and the value is then ignored.
        float* field = nullptr;
        switch (parser.GetLhs().type) {
        case TOK_INF:
        case TOK_INFANTRY:
            field = &infantry;
            break;
        case TOK_CAV:
        case TOK_CAVALRY:
            field = &cavalry;
            break;
        case TOK_ART:
        case TOK_ARTILLERY:
            field = &artillery;
            break;
        case TOK_WARSHIPS:
            field = &warships;
            break;
        case TOK_GALLEYS:
            field = &galleys;
            break;
        case TOK_TRANSPORTS:
            field = &transports;
            break;
        default:
            break;
        }
        if (field)
            *field = qln_atof(value.text);
    }
    return r;
}

void CGXCountry::BookLoss(int32_t& total, float CGXLosses::*field, float amount, int type)
{
    // The kind selects the tally, so one out of range changes neither the tally nor the total.
    if (type < 0 || type >= GXLOSSES_KINDS)
        return;
    // The total loses whole units while the tally keeps the fraction: 12.7 takes 12 off the total
    // and adds 12.7 to the tally, even where the total stops at 0.
    total -= static_cast<int32_t>(amount);
    if (total < 0)
        total = 0;
    LossesOf(type)->*field += amount;
}

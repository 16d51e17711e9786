// A block reader for scripts of any content, shared by the parser's fuzz
// target and its benchmark: it knows a few keys of every value kind (number
// lists, country lists, id lists, dated id lists, date and id blocks), hands
// every other block to itself and drops plain values. Nesting deeper than 32
// blocks is a parse error.
#pragma once

#include "foundation/Parser.h"
#include "foundation/ParserHooks.h"
#include "foundation/TimeID.h"
#include "nations/CountryList.h"

namespace vt2fuzz {

inline int ReadAnyBlock(CGXParser& p, int depth = 0)
{
    if (depth > 32)
        p.ParseError("fuzz: blocks nested too deeply");
    for (;;) {
        int r = p.NextBlockStatement();
        if (r != 1)
            return r;
        if (p.GetRhs().type != TOK_LBRACE)
            continue;
        int rr = 0;
        switch (p.GetLhs().type) {
        case TOK_VALUES: {
            CList<int> l;
            rr = p.ParseListValues(l);
            break;
        }
        case TOK_LIST: {
            CList<float> l;
            rr = p.ParseListValues(l);
            break;
        }
        case TOK_NATIONS: {
            CList<CGXCountryID> l;
            rr = p.ParseCountryListValues(l);
            break;
        }
        case TOK_UNITS: {
            CList<CGXID> l;
            rr = p.ParseIDList(4712, l);
            break;
        }
        case TOK_WARDATES: {
            CList<CGXTimeID> l;
            rr = p.ParseTimeIDList(4713, l);
            break;
        }
        case TOK_DATE: {
            CDate d;
            rr = d.ParseFields(p);
            break;
        }
        case TOK_ID: {
            CGXID id;
            rr = id.ParseFields(p);
            break;
        }
        default:
            rr = ReadAnyBlock(p, depth + 1);
        }
        if (rr == -1)
            return -1;
    }
}

// The event lists a scenario's reader fills; a target empties them after
// each input.
inline CList<CGXID>& EventHistory()
{
    static CList<CGXID> list;
    return list;
}
inline CList<CGXID>& SleepingEvents()
{
    static CList<CGXID> list;
    return list;
}

// Every top-level object of a scenario stepped over by ReadAnyBlock; a target
// then puts in the real reader of the record it tests.
inline void StepOverTopLevelObjects()
{
    gParserHooks.MusicUpdate = [] {};
    gParserHooks.NetworkReceiveTick = [] {};
    gParserHooks.AdvanceLoadingBar = [] {};
    gParserHooks.ReadCountry = [](CGXParser& p, int) { return ReadAnyBlock(p); };
    gParserHooks.ReadProvince = [](CGXParser& p, int) { return ReadAnyBlock(p); };
    gParserHooks.ReadGlobalData = [](CGXParser& p) { return ReadAnyBlock(p); };
    gParserHooks.ReadEYR = [](CGXParser& p) { return ReadAnyBlock(p); };
    gParserHooks.ReadInterface = [](CGXParser& p) { return ReadAnyBlock(p); };
    gParserHooks.ReadMecenat = [](CGXParser& p) { return ReadAnyBlock(p); };
    gParserHooks.ReadHeader = [](CGXParser& p) { return ReadAnyBlock(p); };
    gParserHooks.ReadCOT = [](CGXParser& p) { return ReadAnyBlock(p); };
    gParserHooks.ParseCombat = [](CGXParser& p) { return ReadAnyBlock(p) == 0 ? 1 : 0; };
    gParserHooks.ReadEventDatabase = [](const char*) {};
    gParserHooks.EventHistoryList = [] { return &EventHistory(); };
    gParserHooks.SleepingEventList = [] { return &SleepingEvents(); };
    gParserHooks.ReadMission = [](CGXParser& p, int id) {
        return id == 0 ? CGXParserHooks::kNoSuchCountry : ReadAnyBlock(p);
    };
}

} // namespace vt2fuzz

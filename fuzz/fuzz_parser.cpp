// The script parser over an arbitrary script: the top level with stand-in
// readers for every object kind, which in turn use the statement reader,
// every list reader and the date and id blocks. Script errors end in the
// game's fatal error, the expected outcome for bad input.
//
// A second check writes a text taken from the input as a string value and
// reads it back: whatever a text holds, the written file must read as the
// same statement (quotes become apostrophes).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzCommon.h"
#include "foundation/Fatal.h"
#include "foundation/Lexer.h"
#include "foundation/Parser.h"
#include "foundation/ParserSeams.h"
#include "foundation/Script.h"
#include "foundation/TimeID.h"

namespace {

CList<CGXID> g_history;
CList<CGXID> g_sleeping;

// A block reader that knows a few keys of every value kind and reads
// nested blocks to a bounded depth.
int ReadBlock(CGXParser& p, int depth)
{
    if (depth > 32)
        p.ParseError("fuzz: blocks nested too deeply");
    for (;;) {
        int r = p.ParseSimpleStatement();
        if (r == 0) {
            p.ConsumeClosingBrace();
            return 0;
        }
        if (r == -1)
            return -1;
        if (r == -2)
            continue;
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
            CGXCountryList l;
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
            rr = ReadBlock(p, depth + 1);
        }
        if (rr == -1)
            return -1;
    }
}

int ReadAny(CGXParser& p) { return ReadBlock(p, 0); }
int ReadNumbered(CGXParser& p, int) { return ReadBlock(p, 0); }

void InstallStandIns()
{
    gParserSeams.MusicUpdate = [] {};
    gParserSeams.NetworkReceiveTick = [] {};
    gParserSeams.ReadCountry = ReadNumbered;
    gParserSeams.AdvanceLoadingBar = [] {};
    gParserSeams.ReadProvince = ReadNumbered;
    gParserSeams.ReadGlobalData = ReadAny;
    gParserSeams.ReadEYR = ReadAny;
    gParserSeams.ReadInterface = ReadAny;
    gParserSeams.ReadMecenat = ReadAny;
    gParserSeams.ReadHeader = ReadAny;
    gParserSeams.ReadCOT = ReadAny;
    gParserSeams.ParseCombat = [](CGXParser& p) { return ReadBlock(p, 0) == 0 ? 1 : 0; };
    gParserSeams.ReadEventDatabase = [](const char*) {};
    gParserSeams.EventHistoryList = [] { return &g_history; };
    gParserSeams.SleepingEventList = [] { return &g_sleeping; };
    gParserSeams.ReadMission = [](CGXParser& p, int id) {
        return id == 0 ? CGXParserSeams::kNoSuchCountry : ReadBlock(p, 0);
    };
}

// Writes name = "<text>" and checks that it reads back as that statement.
void CheckStringRoundTrip(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size < 1500 ? size : 1500);
    text = text.c_str();  // a text ends at its first zero byte
    {
        CLSymbol* sym = new CLSymbol(TOK_NAME, new CLString(text.c_str()));
        sym->AddRef();
        CGXParser writer("fuzz_out.txt", "w");
        if (sym->Write(writer, 0) != 0)
            __builtin_trap();
        CLScript::Release(sym);
    }
    if (text.size() > 1023)
        text.resize(1023);
    for (char& c : text)
        if (c == '"')
            c = '\'';
    CGXParser reader("fuzz_out.txt", "r");
    if (reader.ParseSimpleStatement() != 1 || reader.GetLhs().type != TOK_NAME ||
        reader.GetRhs().type != TOK_STRING || text != reader.GetRhs().text ||
        reader.ParseSimpleStatement() != -1)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vt2fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallStandIns();
    vt2fuzz::WriteInput("fuzz.txt", data, size);
    try {
        CGXParser parser("fuzz.txt", "r");
        parser.Parse();
    } catch (const CFatalError&) {
        // A script error: the game's fatal error, as it must be.
    }
    g_history.RemoveAll();
    g_sleeping.RemoveAll();
    CheckStringRoundTrip(data, size);
    return 0;
}

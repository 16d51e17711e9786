// The monarch chapter: the victory graph, the missions in progress, the base
// victory points and the former monarchs.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/Keywords.h"
#include "foundation/NewText.h"
#include "foundation/Parser.h"
#include "foundation/Script.h"
#include "foundation/Text.h"
#include "military/Leader.h"
#include "nations/Country.h"
#include "report/EndOfYearReport.h"
#include "report/ReportPages.h"
#include "session/Game.h"
#include "session/Identity.h"
#include "world/BaseVp.h"
#include "world/Mission.h"
#include "world/Monarch.h"

namespace {
const char* L(const char* key) { return TextStrings.GetString(key); }
// Read afresh on each call, so the pages follow the report's current country. It can be null, and
// the callers here test it before using it.
CGXCountry* Country() { return CGXEndOfYearReport::_pCountry; }
// A game type other than these two falls to the default case of GetData, which plots victory
// points.
constexpr int kGameTypeProvinces = 2, kGameTypeMissions = 3;
}  // namespace

CGXEYRVictoryStatusGraph::CGXEYRVictoryStatusGraph() : CGXMajorCountryGraph(L("EYRVP")) { pageNumber = 0; }

// Picks the plotted quantity by the running game's type: the number of owned provinces, the
// mission percentage, or the plain victory points. The country is dereferenced without a test, so
// the caller must pass a real one.
float CGXEYRVictoryStatusGraph::GetData(CGXCountry* c)
{
    switch (CGXGame::_nGameType) {
    case kGameTypeProvinces:
        return static_cast<float>(c->m_ownedProvinces.GetSize());
    case kGameTypeMissions:
        return c->m_fMissionPercentage;
    default:
        return c->m_fVP;
    }
}

CGXEYRHistoricalVPPage::CGXEYRHistoricalVPPage() : CGXTextPage(L("EYRHISTVP"))
{
    pageNumber = 1;
    whiteText = true;
}

void CGXEYRHistoricalVPPage::Show()
{
    // The base Show empties the page first. Without it a second opening would list the same
    // missions twice.
    CGXTextPage::Show();
    CGXCountry* c = Country();
    if (!c)
        return;
    for (const CGXID& id : c->m_aActiveMissions) {
        if (id == NOID)
            continue;
        // The heading goes in before the mission is looked up, so an id that finds no mission
        // still leaves its heading line.
        AddLine(L("EYRVPINPROGRESS"));
        // The cast gives null both when the id finds nothing and when it finds an object of
        // another type. The description is added as wrapped text, the heading as a single line.
        if (auto* m = dynamic_cast<CGXMission*>(CGXDynamicObject::GetObjectFromID(DynamicID(id))))
            AddString(m->description);
    }
}

CGXEYRBaseVPTable::CGXEYRBaseVPTable() : CGXTable(L("EYRBASEVP"), 140)
{
    pageNumber = 2;
    AddColumn(L("EYRVPSOURCE"), 200);
    AddColumn(L("EYRVPEARNED"), 100);
}

void CGXEYRBaseVPTable::Show()
{
    if (CGXCountry* c = Country())
        for (int s = 0; s < BVP_SOURCES; ++s) {
            // One index picks both the name and the value, so CGXBaseVP::GetName and the country's
            // values must keep the same order of sources. Without a country no rows are added.
            CGXTableEntry* row = NewRow();
            row->Add(new CGXStringColumn(CGXBaseVP::GetName(s)));
            row->Add(new CGXNumericalColumn(c->m_baseVP.values[s]));
        }
    CGXTable::Show();
}

// ---- Former monarchs -------------------------------------------------------------------

CLScript* COldMonarch::GetScript() const
{
    // ParseFields reads these same keys back, so a field added here needs a case there too, or
    // loading stops at an unexpected field.
    auto* list = new CLSList;
    list->Append(new CLSymbol(TOK_NAME, new CLString(name)));
    list->Append(new CLSymbol(TOK_ADM, new CLInteger(ADM)));
    list->Append(new CLSymbol(TOK_DIP, new CLInteger(DIP)));
    list->Append(new CLSymbol(TOK_MIL, new CLInteger(MIL)));
    list->Append(new CLSymbol(TOK_VP, new CLFloat(vp)));
    list->Append(new CLSymbol(TOK_STARTDATE, startdate.GetScript()));
    list->Append(new CLSymbol(TOK_DEATHDATE, deathdate.GetScript()));
    return list;
}

// Reads the record's statements up to the closing brace and returns the parser's last result. The
// fields may come in any order, a repeated one overwrites the earlier value, and an absent one
// keeps what the record already held.
int COldMonarch::ParseFields(CGXParser& parser)
{
    for (;;) {
        const int r = parser.NextBlockStatement();
        if (r == -1)
            parser.ParseError("EYRMonarch : the file ends inside the record");
        if (r != 1)
            return r;
        const CToken& rhs = parser.GetRhs();
        const int key = parser.GetLhs().type;
        const bool block = rhs.type == TOK_LBRACE;
        // The dates are the two fields that open a block of their own. The date parses its own
        // block, and the loop then goes on with the record's next statement.
        if (key == TOK_STARTDATE || key == TOK_DEATHDATE) {
            if (!block)
                parser.ParseError("EYRMonarch : a date must be a block");
            (key == TOK_STARTDATE ? startdate : deathdate).ParseFields(parser);
            continue;
        }
        if (block)
            parser.ParseError("EYRMonarch : Unexpected field");
        switch (key) {
        case TOK_NAME:
            std::snprintf(name, sizeof name, "%s", rhs.text);
            break;
        case TOK_VP:
            vp = qln_atof(rhs.text);
            // An infinite or NaN total would spread through the subtractions in Show and spoil the
            // next monarch's row as well as this one, so it is read as zero.
            if (!std::isfinite(vp))
                vp = 0.0f;
            break;
        case TOK_ADM:
            ADM = std::atoi(rhs.text);
            break;
        case TOK_DIP:
            DIP = std::atoi(rhs.text);
            break;
        case TOK_MIL:
            MIL = std::atoi(rhs.text);
            break;
        default:
            parser.ParseError("EYRMonarch : Unexpected field");
        }
    }
}

CGXEYRMonarchListingTable::CGXEYRMonarchListingTable() : CGXTable(L("EYRPREVMON"), 300)
{
    pageNumber = 3;
    // The order of the columns is the order in which Show fills a row: name, ADM, MIL, DIP, start,
    // end, points. DIP and MIL stand the other way round in the saved record.
    AddColumn(L("EYRMONNAME"), 120);
    AddColumn(L("EYRMONADM"), 80);
    AddColumn(L("EYRMONMIL"), 80);
    AddColumn(L("EYRMONDIP"), 80);
    AddColumn(L("EYRMONSTART"), 60);
    AddColumn(L("EYRMONEND"), 60);
    AddColumn(L("EYRMONVPS"), 40);
}

// The table owns its records, both those made by AddMonarch and those read by ParseFields.
CGXEYRMonarchListingTable::~CGXEYRMonarchListingTable()
{
    for (COldMonarch* m : monarchs)
        delete m;
}

// Turns a skill number into its word. The steps are uneven: 3 and below, negatives included, give
// the lowest word, 4 stands alone, 5 and 6 share one, 7 and 8 have their own, and 9 and above give
// the highest.
const char* CGXEYRMonarchListingTable::GetSkillName(int skill)
{
    if (skill < 4)
        return L("EYRVPOOR");
    if (skill == 4)
        return L("EYRPOOR");
    if (skill <= 6)
        return L("EYRAVERAGE");
    if (skill == 7)
        return L("EYRGOOD");
    if (skill == 8)
        return L("EYRVGOOD");
    return L("EYREXCELLENT");
}

// Records a monarch for the list and returns the record, which stays owned by the table. A null or
// non-historical monarch adds nothing and returns null. Records must be added in order of reign,
// because Show subtracts each total from the one after it.
COldMonarch* CGXEYRMonarchListingTable::AddMonarch(CGXMonarch* monarch)
{
    if (!monarch || !monarch->IsHistorical())
        return nullptr;
    CGXLeader* person = CGXLeader::GetLeader(monarch->GetMonarchID());
    auto* record = new COldMonarch;
    // Without a person the record is still kept, with its skills and points, and the name and
    // dates stay as the constructor left them.
    if (person) {
        std::snprintf(record->name, sizeof record->name, "%s", person->GetLeaderName());
        record->startdate = person->startDate;
        record->deathdate = person->deathDate;
    }
    record->ADM = monarch->GetADM();
    record->DIP = monarch->GetDIP();
    record->MIL = monarch->GetMIL();
    // This is the country's running total at the moment of the call, not the points of this reign,
    // so the call belongs at the reign's end, before the successor earns anything.
    record->vp = Country() ? Country()->m_fVP : 0.0f;
    monarchs.push_back(record);
    return record;
}

void CGXEYRMonarchListingTable::Show()
{
    // Holds the total at the end of the previous reign, zero for the first one. Stored totals of
    // 120 and 200 show as 120 and 80 points, and a present total of 260 gives the reigning monarch
    // 60.
    float before = 0.0f;
    for (const COldMonarch* m : monarchs) {
        CGXTableEntry* row = NewRow();
        row->Add(new CGXStringColumn(m->name));
        row->Add(new CGXStringColumn(GetSkillName(m->ADM)));
        row->Add(new CGXStringColumn(GetSkillName(m->MIL)));
        row->Add(new CGXStringColumn(GetSkillName(m->DIP)));
        row->Add(new CGXNumericalColumn(static_cast<float>(m->startdate.year)));
        char year[16];
        std::snprintf(year, sizeof year, "%d", m->deathdate.year);
        row->Add(new CGXStringColumn(year));
        row->Add(new CGXNumericalColumn(m->vp - before));
        before = m->vp;
    }
    // Without a reigning monarch or his person only the former ones show.
    CGXCountry* c = Country();
    // Each lookup is guarded by the one before it, so a person found below also proves that the
    // country is there.
    CGXMonarch* reigning = c ? c->GetMonarch() : nullptr;
    CGXLeader* person = reigning ? CGXLeader::GetLeader(reigning->GetMonarchID()) : nullptr;
    if (person) {
        CGXTableEntry* row = NewRow();
        row->Add(new CGXStringColumn(person->GetLeaderName()));
        // The reigning monarch's skills are read from the country, while the former ones show the
        // values stored in their records.
        row->Add(new CGXStringColumn(GetSkillName(c->GetADM())));
        row->Add(new CGXStringColumn(GetSkillName(c->GetMIL())));
        row->Add(new CGXStringColumn(GetSkillName(c->GetDIP())));
        row->Add(new CGXIntegerColumn(person->startDate.year));
        row->Add(new CGXStringColumn("---"));
        // The last former monarch's total is the base here, or zero when there is none. The cast
        // drops the fraction, so 60.7 shows as 60.
        row->Add(new CGXIntegerColumn(static_cast<int>(c->m_fVP - (monarchs.empty() ? 0.0f : monarchs.back()->vp))));
    }
    CGXTable::Show();
}

CLScript* CGXEYRMonarchListingTable::GetScript()
{
    // The records are written from oldest to newest, and ParseFields appends in the same order, so
    // the differences in Show come out the same after loading.
    auto* list = new CLSList;
    for (const COldMonarch* m : monarchs)
        list->Append(new CLSymbol(TOK_MONARCH, m->GetScript()));
    return list;
}

// Reads monarch blocks until the list's closing brace and adds them behind the records already
// held, without clearing the list.
int CGXEYRMonarchListingTable::ParseFields(CGXParser& parser)
{
    for (;;) {
        const int r = parser.NextBlockStatement();
        if (r == -1)
            parser.ParseError("EYRMonarchList : the file ends inside the list");
        if (r != 1)
            return r;
        if (parser.GetLhs().type != TOK_MONARCH || parser.GetRhs().type != TOK_LBRACE)
            parser.ParseError("EYRMonarchList : Unexpected field");
        auto* record = new COldMonarch;
        // The record joins the list before it is parsed, so the table already owns it if reading
        // its fields is broken off.
        monarchs.push_back(record);
        record->ParseFields(parser);
    }
}

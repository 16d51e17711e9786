// The diplomacy chapter: one country's ties and the hostility towards it,
// and the world's military alliances and wars.
#include <algorithm>
#include <cstdio>

#include "foundation/NewText.h"
#include "foundation/TextFormat.h"
#include "nations/Country.h"
#include "nations/Diplomacy.h"
#include "report/EndOfYearReport.h"
#include "report/ReportPages.h"
#include "world/Alliance.h"
#include "world/Global.h"
#include "world/War.h"

namespace {
const char* L(const char* key) { return TextStrings.GetString(key); }
CGXCountry* Country() { return CGXEndOfYearReport::_pCountry; }
const char* YesNo(bool yes) { return L(yes ? "EYRYES" : "EYRNOPES"); }

// A null alliance gives an empty list. A participant whose slot holds no country still adds an
// empty name, so the list keeps one entry for each participant.
std::vector<std::string> Names(const CGXAlliance* a)
{
    std::vector<std::string> names;
    if (a)
        for (CGXCountryID id : a->participants) {
            const CGXCountry* c = CGXCountry::AtSlot(id);
            names.emplace_back(c ? c->GetName() : "");
        }
    return names;
}
}  // namespace

// Appends to out and keeps what is already there, so the wars page can build its sentence piece by
// piece. The separator depends on how many names are still to come. With three names, two are left
// after the first, so a comma follows; one is left after the second, so the INVAND text follows;
// the last gets nothing.
void JoinNames(const std::vector<std::string>& names, std::string& out)
{
    for (size_t i = 0; i < names.size(); ++i) {
        out += names[i];
        const size_t left = names.size() - i - 1;
        if (left >= 2)
            out += ", ";
        else if (left == 1)
            out += L("INVAND");
    }
}

// Cut at blanks into lines of at most `width` characters; a word longer
// than a line is cut where the line ends.
std::vector<std::string> WrapLine(const std::string& text, size_t width)
{
    std::vector<std::string> lines;
    std::string rest = text;
    while (rest.size() > width) {
        // The search begins at index width, one past a full line, so a blank right behind that
        // line counts. With "aaa bbb ccc" and a width of 7, the blank at 7 is found and the line
        // is "aaa bbb". The width must be at least 1: a cut of zero takes nothing off the text and
        // the loop would not end.
        size_t cut = rest.rfind(' ', width);
        // A blank found only at the very start would give an empty line, so that case is cut at
        // the full width as well.
        if (cut == std::string::npos || cut == 0)
            cut = width;
        lines.push_back(rest.substr(0, cut));
        // The blank at the cut is dropped, so the next line does not start with it. A word cut in
        // the middle loses no character.
        rest.erase(0, cut < rest.size() && rest[cut] == ' ' ? cut + 1 : cut);
    }
    lines.push_back(rest);
    return lines;
}

// The direction matters: this is the claim a holds against b. The friends table passes the viewed
// country as a, the enemies table passes it as b.
std::string CasusBelliText(CGXCountry& a, CGXCountryID b)
{
    const CGXDiplomacy& d = *a.m_pDiplomacy;
    if (!d.DoWeHavePermanentCBAgainst(b) && !d.GetRelation(b).HasAnyCasusBelli())
        return L("EYRNOPES");
    const CDate expiry = d.GetExpiryDateOfCB(b);
    // A year after 2000 marks a claim without end; the year 2000 itself is still printed as a
    // date.
    if (expiry.year > 2000)
        return L("EYRPERMANENT");
    return FullMonthAndYear(expiry);
}

// ---- Relations -------------------------------------------------------------------------

CGXEYRRelationsTable::CGXEYRRelationsTable(const char* text) : CGXTable(text, 300)
{
    viewed = Country() ? Country()->GetCountryID() : 0;
}

// If the viewed slot no longer holds a country, the table falls back to the report's country and
// remembers it. The result is null when there is no report country either, so callers test it.
CGXCountry* CGXEYRRelationsTable::Viewed()
{
    if (CGXCountry* c = CGXCountry::AtSlot(viewed))
        return c;
    if (Country())
        viewed = Country()->GetCountryID();
    return Country();
}

void CGXEYRRelationsTable::SetTitle(const char* key)
{
    CGXCountry* v = Viewed();
    FormatLocalised(title, sizeof title, key, {v ? v->GetName() : ""});
}

// The id comes by value, so it stays valid whatever hiding the table does to the row it was read
// from. Show then fills the table for the new country.
void CGXEYRRelationsTable::Choose(CGXCountryID id)
{
    viewed = id;
    Hide();
    Show();
}

int CGXEYRRelationsTable::Update(CGXEvent* event)
{
    const int answer = CGXTable::Update(event);
    CNewListBox* list = GetListBox();
    if (list && list->GetSize() > 0 && list->selected) {
        auto* row = dynamic_cast<CGXRelationEntry*>(list->selected);
        // The selection is cleared before the switch, so the same click is not handled again on
        // the next event.
        list->selected = nullptr;
        if (row)
            Choose(row->country);
    }
    return answer;
}

CGXEYRFriendsTable::CGXEYRFriendsTable() : CGXEYRRelationsTable("")
{
    pageNumber = 16;
    AddColumn(L("EYRFRNATION"), 80);
    AddColumn(L("EYRFRVAS"), 32);
    AddColumn(L("EYRFRMIL"), 32);
    AddColumn(L("EYRFRRM"), 32);
    AddColumn(L("EYRFRTR"), 0);
    AddColumn(L("EYRFRMA"), 0);
    AddColumn(L("EYRFRTA"), 0);
    AddColumn(L("EYRFRCB"), 80);
    SetTitle("EYRFRIEND");
}

// The title is set again on each showing because the viewed country may have changed since. The
// cells must be added in the order of the constructor's columns.
void CGXEYRFriendsTable::Show()
{
    SetTitle("EYRFRIEND");
    if (CGXCountry* v = Viewed())
        for (CGXCountryID id = 0; id < CGXCountry::kSlots; ++id) {
            CGXCountry* r = CGXCountry::AtSlot(id);
            if (!r || r == v)
                continue;
            // Ties are read from the viewed country's own diplomacy, so each answer is its view of
            // the other one.
            const CGXDiplomacy& d = *v->m_pDiplomacy;
            const CGXDipRelation& rel = d.GetRelation(id);
            CGXTableEntry* row = NewRow(id);
            row->Add(new CGXStringColumn(r->GetName()));
            row->Add(new CGXStringColumn(YesNo(d.IsOurVassal(id))));
            row->Add(new CGXStringColumn(YesNo(rel.militaryAlliance != 0)));
            row->Add(new CGXStringColumn(YesNo(rel.dynastic != 0)));
            row->Add(new CGXStringColumn(YesNo(d.AmIRefusingTrade(id))));
            row->Add(new CGXStringColumn(YesNo(d.HasAccessWith(id))));
            row->Add(new CGXStringColumn(YesNo(d.HasTradeAgreementWith(id))));
            row->Add(new CGXStringColumn(CasusBelliText(*v, id).c_str()));
        }
    CGXTable::Show();
}

CGXEYREnemiesTable::CGXEYREnemiesTable() : CGXEYRRelationsTable("")
{
    pageNumber = 17;
    AddColumn(L("EYRENNATION"), 80);
    AddColumn(L("EYRENWAR"), 32);
    AddColumn(L("EYRENTRADE"), 0);
    AddColumn(L("EYRENCB"), 80);
    SetTitle("EYRNMY");
}

void CGXEYREnemiesTable::Show()
{
    SetTitle("EYRNMY");
    if (CGXCountry* v = Viewed()) {
        const CGXCountryID vid = v->GetCountryID();
        for (CGXCountryID id = 0; id < CGXCountry::kSlots; ++id) {
            CGXCountry* r = CGXCountry::AtSlot(id);
            if (!r || r == v)
                continue;
            // Here the other country's diplomacy is read, with the viewed country as the target:
            // the row tells who is at war with it, refuses it trade or has a claim against it.
            const CGXDiplomacy& d = *r->m_pDiplomacy;
            CGXTableEntry* row = NewRow(id);
            row->Add(new CGXStringColumn(r->GetName()));
            row->Add(new CGXStringColumn(YesNo(d.GetRelation(vid).atWar != 0)));
            row->Add(new CGXStringColumn(YesNo(d.AmIRefusingTrade(vid))));
            row->Add(new CGXStringColumn(CasusBelliText(*r, vid).c_str()));
        }
    }
    CGXTable::Show();
}

// ---- The world's alliances and wars ----------------------------------------------------------

CGXEYRAlliancesPage::CGXEYRAlliancesPage() : CGXTextPage(L("EYRALLIANCES"))
{
    pageNumber = 18;
    whiteText = true;
}

void CGXEYRAlliancesPage::Show()
{
    CGXTextPage::Show();
    for (CGXObj* o : gGlobal.m_AllianceList) {
        auto* a = dynamic_cast<CGXAlliance*>(o);
        if (!a || a->type != CGXAlliance::kMilitary)
            continue;
        AddLine("\n");
        char expiry[kBuffer];
        // The format takes the month's name and the year.
        std::string month = FullMonthAndYear(a->expiryDate);
        // FullMonthAndYear puts the year after the last blank, so cutting there leaves the month,
        // even if its name has blanks of its own.
        month = month.substr(0, month.rfind(' '));
        FormatLocalised(expiry, sizeof expiry, "EYRALEXPIRY", {month.c_str(), static_cast<int>(a->expiryDate.year)});
        AddString(expiry);
        std::string names;
        JoinNames(Names(a), names);
        for (const std::string& line : WrapLine(names, std::min(kBuffer - 1, kMaxLine)))
            AddString(line.c_str());
        AddLine("\n");
    }
}

CGXEYRWarsPage::CGXEYRWarsPage() : CGXTextPage(L("EYRWARS"))
{
    pageNumber = 19;
    whiteText = true;
}

void CGXEYRWarsPage::Show()
{
    CGXTextPage::Show();
    for (CGXObj* o : gGlobal.m_WarList) {
        auto* w = dynamic_cast<CGXWar*>(o);
        if (!w)
            continue;
        // Both sides go into one string before wrapping, so a line may break anywhere in the
        // sentence, not just between attackers and defenders.
        std::string line = std::string(L("EYRWAR")) + " ";
        JoinNames(Names(w->attackers), line);
        line += std::string(" ") + L("EYRALAGAINST") + " ";
        JoinNames(Names(w->defenders), line);
        for (const std::string& part : WrapLine(line, std::min(kBuffer - 1, kMaxLine)))
            AddString(part.c_str());
        AddLine("\n");
    }
}

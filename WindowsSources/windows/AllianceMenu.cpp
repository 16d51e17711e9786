/*
 * Turns a country's wars, alliances, casus belli and trade relations into the rows of a list box.
 * AddAlliances, AddCBs and AddTradeRefusals walk the game's lists, build one localised sentence
 * per finding and hand it to AddRow. The row made there wraps its text to the row width, appends
 * itself to the list box and makes a further row for each extra line. Rows therefore appear in the
 * order of the calls. Sentences are built in static buffers that the next one overwrites, which
 * works because a row copies its text while it is constructed.
 */
#include "windows/AllianceMenu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/NewText.h"
#include "foundation/TextFormat.h"
#include "foundation/countrydb.h"
#include "graphics/Font.h"
#include "graphics/Sprite.h"
#include "graphics/Video.h"
#include "interface/InterfaceFont.h"
#include "nations/Country.h"
#include "nations/Diplomacy.h"
#include "nations/LocalPlayer.h"
#include "session/MessageHandler.h"
#include "world/Alliance.h"
#include "world/CasusBelli.h"
#include "world/Global.h"
#include "world/War.h"

namespace {

constexpr const char* kIcons = "GFX/Interface/alliance_strip.bmp";
constexpr const char* kRowFont = "GFX/fonts/garamond14.bmp";

// Appends src to the bounded text (never past size, always terminated).
void Concat(char* text, int size, const char* src)
{
    if (!text || size <= 0 || !src)
        return;
    const size_t have = std::strlen(text);
    if (have + 1 >= static_cast<size_t>(size))
        return;
    const size_t n = std::min(std::strlen(src), static_cast<size_t>(size) - have - 1);
    std::memcpy(text + have, src, n);
    text[have + n] = '\0';
}

const char* MonthName(int month) { return TextStrings.GetString(MonthKey(month)); }

bool Takes(const CGXAlliance* a, CGXCountryID id) { return a && a->IsParticipant(id); }

// The partner of a two-country alliance: its last participant other than id.
CGXCountryID PartnerOf(const CGXAlliance* a, CGXCountryID id)
{
    CGXCountryID partner = -1;
    for (auto it = a->participants.Begin(); !it.IsEnd(); it = it.Next())
        if (*it != id)
            partner = *it;
    return partner;
}

const char* NameOf(CGXCountryID id)
{
    CGXCountry* c = CGXCountry::AtSlot(id);
    return c ? c->GetName() : "";
}

}  // namespace

// ---------------------------------------------------------------- the rows

CGXAllianceEntry::CGXAllianceEntry(CFont* f, const char* text, GXAllianceEntryType t, CNewListBox* list,
                                   CGXAlliance* alliance)
    : font(f), listBox(list), type(t)
{
    icon = std::make_unique<CSprite>(kIcons);
    icon->SetTotalFrames(kIconFrames);
    // A type without a frame of its own in the strip falls back to frame 0.
    icon->SetFrame(t >= 0 && t < kIconFrames ? t : 0);

    char word[kBufferSize] = {};
    char line[kBufferSize] = {};
    size_t w = 0;
    bool justClosed = false;
    int lineWidth = 0;  // the width of line, kept as words join it
    for (const char* c = text ? text : ""; *c; ++c) {
        if (*c == ' ') {
            // The blank stays at the end of its word. AddWord relies on this to add up widths
            // instead of measuring the whole line again.
            if (w + 1 < sizeof word)
                word[w++] = ' ';
            word[w] = 0;
            justClosed = AddWord(word, line, &lineWidth) != 0;
            w = 0;
            word[0] = 0;
        } else if (*c == '\n' || *c == '\r') {
            word[w] = 0;
            justClosed = AddWord(word, line, &lineWidth) != 0;
            w = 0;
            word[0] = 0;
            // The line[0] test drops empty lines: "A\n\nB" gives the two lines A and B, with no
            // gap between them.
            if (!justClosed && line[0])
                InsertLine(line);
        } else {
            // A word longer than the buffer is broken where the buffer ends.
            if (w + 1 >= sizeof word) {
                word[w] = 0;
                AddWord(word, line, &lineWidth);
                w = 0;
            }
            word[w++] = *c;
            word[w] = 0;
        }
    }
    // The last word has no blank or newline after it to hand it over, so it and the unfinished
    // line are stored here.
    word[w] = 0;
    AddWord(word, line, &lineWidth);
    if (line[0])
        InsertLine(line);

    if (alliance && (t == ALLIANCE_ENTRY_ROYAL_MARRIAGE || t == ALLIANCE_ENTRY_MILITARY || t == ALLIANCE_ENTRY_VASSAL)) {
        rollover = std::make_unique<char[]>(kBufferSize);
        // A vassalage shows the date it began, the other two kinds the date they run out. Rows
        // made without an alliance, such as continuation rows, get no rollover text.
        const CDate& d = t == ALLIANCE_ENTRY_VASSAL ? alliance->startDate : alliance->expiryDate;
        FormatLocalised(rollover.get(), kBufferSize, t == ALLIANCE_ENTRY_VASSAL ? "ALL_VASSAL" : "ALL_EXPIRE",
                        {MonthName(d.month), static_cast<int>(d.year)});
    }

    if (listBox) {
        destination = listBox->GetDestinationImage();
        // Appended before the continuation rows are made, so that they follow their first line in
        // the list.
        listBox->Append(this);
    }
    // The lines after the first flow into continuation rows.
    if (lines.size() > 1) {
        // The remaining lines are copied out first, because the resize destroys them. This row
        // keeps only its first line.
        std::vector<std::string> rest(lines.begin() + 1, lines.end());
        lines.resize(1);
        for (const std::string& l : rest)
            new CGXAllianceEntry(font, l.c_str(), ALLIANCE_ENTRY_CONTINUATION, listBox, nullptr);
    }
}

CGXAllianceEntry::~CGXAllianceEntry() = default;

int CGXAllianceEntry::Measure(const char* text) const { return font ? font->Length(text) : 0; }

// Stores the line and empties the caller's buffer, so the next word starts a new line.
void CGXAllianceEntry::InsertLine(char* line)
{
    lines.emplace_back(line);
    line[0] = 0;
}

int CGXAllianceEntry::AddWord(char* word, char* line) { return AddWord(word, line, nullptr); }

// Appends the word to the line, first storing the line if the two together are too wide or too
// long; returns 1 if it did. A line of width 180 and a word of 30 make 210: if that exceeds
// kLineWidth, the old line is stored and the width starts again at 30. The word must be terminated
// and shorter than kBufferSize.
int CGXAllianceEntry::AddWord(char* word, char* line, int* lineWidth)
{
    if (!word[0])
        return 0;
    const size_t lineLength = std::strlen(line), wordLength = std::strlen(word);
    // A line that ends with a blank ends with a whole text token (no colour
    // code or escape runs over a blank), so its width and the word's add
    // up; the width kept for it then spares measuring the line anew.
    int known = -1;
    if (lineLength == 0)
        known = 0;
    else if (lineWidth && *lineWidth >= 0 && line[lineLength - 1] == ' ')
        known = *lineWidth;
    int closed = 0;
    int width = -1;  // the line's width once the word has joined it
    // Only a line that already holds text can be closed, so a single word wider than kLineWidth
    // still gets a line of its own rather than an empty one before it.
    if (lineLength > 0) {
        int wordWidth = -1, bothWidth;
        if (known >= 0) {
            wordWidth = Measure(word);
            bothWidth = known + wordWidth;
        } else {
            // Line and word each hold less than kBufferSize bytes: both fit.
            char both[2 * kBufferSize];
            std::memcpy(both, line, lineLength);
            std::memcpy(both + lineLength, word, wordLength + 1);
            bothWidth = Measure(both);
        }
        // The byte limit matters as well as the width: it guarantees that Concat below has room
        // for the whole word and its terminator.
        if (bothWidth > kLineWidth || lineLength + wordLength >= static_cast<size_t>(kBufferSize)) {
            InsertLine(line);
            closed = 1;
            // After a close the line holds just this word. It is measured here only if that has
            // not been done and the caller keeps a width.
            width = wordWidth >= 0 ? wordWidth : (lineWidth ? Measure(word) : -1);
        } else {
            width = bothWidth;
        }
    } else if (lineWidth) {
        width = Measure(word);
    }
    Concat(line, kBufferSize, word);
    if (lineWidth)
        *lineWidth = width;
    return closed;
}

// Once constructed, a row holds at most one line, so this is one cell height, or 0 for a row
// without text or font.
int CGXAllianceEntry::GetHeight()
{
    return static_cast<int>(lines.size()) * (font ? font->GetCellHeight() : 0);
}

int CGXAllianceEntry::Draw(CGXDrawType t)
{
    // A row without an image of its own draws to the back buffer. The icon is drawn even when
    // there is no font.
    CImage* into = destination ? destination : CVideo::pBackBuffer;
    if (!into)
        return 0;
    icon->SetDestinationImage(into);
    icon->MoveTo(x, y);
    icon->Draw(t);
    if (!font)
        return 0;
    const unsigned short white = CVideo::TrueToHigh(255, 255, 255);
    int n = 0;
    for (const std::string& l : lines)
        font->PrintDrop(l.c_str(), x + kTextIndent, y + n++ * font->GetCellHeight(), into, white);
    return 0;
}

const char* CGXAllianceEntry::GetRollover(int px, int py)
{
    // Only the icon's rectangle answers, not the text beside it. The returned text belongs to the
    // row and lasts no longer than it does.
    if (!rollover || !icon->GetImage())
        return nullptr;
    if (px >= x && px < x + icon->GetWidth() && py >= y && py < y + icon->GetHeight())
        return rollover.get();
    return nullptr;
}

// ---------------------------------------------------------------- sentences

void CAllianceMenu::AddCountryList(char* text, int size, const CGXCountryList* list, CGXCountryID except, int width)
{
    if (!list)
        return;
    // n is the number of names still to be written, and it chooses the separator after each. For
    // A, B and C it runs 3, 2, 1: a comma after A, the "DIAND" text after B and nothing after C.
    // The excluded country must be taken off, or the last name would be followed by a separator.
    int n = 0;
    for (auto it = list->Begin(); !it.IsEnd(); it = it.Next())
        ++n;
    if (list->Contains(except))
        --n;
    int running = 0;
    for (auto it = list->Begin(); !it.IsEnd(); it = it.Next()) {
        if (*it == except)
            continue;
        const char* name = CCountryDB::IDToName(*it);
        // The width is estimated at 10 per character, without separators. With a limit of 140,
        // names of 8 and 7 letters make 80 and then 150, so the second goes on a new line. The
        // count then restarts at 0, leaving out the name that opens the line.
        running += 10 * static_cast<int>(std::strlen(name ? name : ""));
        if (running > width) {
            Concat(text, size, "\n");
            running = 0;
        }
        Concat(text, size, name);
        if (n > 2)
            Concat(text, size, ", ");
        else if (n == 2)
            Concat(text, size, TextStrings.GetString("DIAND"));
        --n;
    }
}

void CAllianceMenu::BuildAllianceString(char* text, int size, CGXAlliance* alliance, int width)
{
    if (!alliance)
        return;
    // The names are appended to what text already holds, so the caller must pass a terminated
    // string. The -1 means that no participant is left out.
    AddCountryList(text, size, &alliance->participants, -1, width);
    Concat(text, size, "\n");
}

void CAllianceMenu::AddRow(const char* text, GXAllianceEntryType t, CGXAlliance* alliance)
{
    if (!font)
        font = InterfaceFont(kRowFont);
    // The pointer is not kept here: the row appends itself to this list box in its constructor.
    new CGXAllianceEntry(InterfaceFont(kRowFont), text, t, this, alliance);
}

void CAllianceMenu::AddListRow(const char* headKey, const CGXCountryList& list, CGXCountryID except,
                               GXAllianceEntryType t)
{
    // Without this an empty list would leave a heading with no names after it.
    if (list.IsEmpty())
        return;
    static char text[kListText];
    std::snprintf(text, sizeof text, "%s", TextStrings.GetString(headKey));
    // A limit of 99999 is passed only after 9999 letters of names, so in practice no breaks are
    // put in and the row wraps by the real font width.
    AddCountryList(text, sizeof text, &list, except, 99999);
    AddRow(text, t, nullptr);
}

// ---------------------------------------------------------------- the rows of a country

void CAllianceMenu::AddAlliance(CGXCountry* country, CGXAlliance* alliance, const CGXCountryList* enemies)
{
    if (!country || !alliance)
        return;
    const CGXCountryID id = country->GetCountryID();
    if (!Takes(alliance, id))
        return;
    const int members = alliance->participants.GetSize();
    // A war side may consist of one country, which gets its own wording below; any other alliance
    // with a single member is not shown.
    if (alliance->type != CGXAlliance::kWar && members < 2)
        return;
    static char text[kAllianceText];
    text[0] = 0;
    GXAllianceEntryType t;
    switch (alliance->type) {
    case CGXAlliance::kVassal: {
        // The first participant of a vassal alliance is the lord, so the order of the list decides
        // which of the two sentences is used.
        const bool lord = *alliance->participants.Begin() == id;
        FormatLocalised(text, sizeof text, lord ? "DILORD" : "DIVASSAL", {NameOf(PartnerOf(alliance, id))});
        t = ALLIANCE_ENTRY_VASSAL;
        break;
    }
    case CGXAlliance::kDynastic:
        FormatLocalised(text, sizeof text, "DIRM", {NameOf(PartnerOf(alliance, id))});
        t = ALLIANCE_ENTRY_ROYAL_MARRIAGE;
        break;
    case CGXAlliance::kMilitary:
        std::snprintf(text, sizeof text, "%s", TextStrings.GetString("DIMIL"));
        AddCountryList(text, sizeof text, &alliance->participants, id, 99999);
        t = ALLIANCE_ENTRY_MILITARY;
        break;
    case CGXAlliance::kWar:
        if (members < 2) {
            std::snprintf(text, sizeof text, "%s", TextStrings.GetString("DIWARALONE"));
        } else {
            std::snprintf(text, sizeof text, "%s", TextStrings.GetString("DIWAR"));
            AddCountryList(text, sizeof text, &alliance->participants, id, 99999);
        }
        Concat(text, sizeof text, TextStrings.GetString("DIAGAINST"));
        // A missing enemy side passes null, which adds no names, so the sentence then ends after
        // "DIAGAINST".
        AddCountryList(text, sizeof text, enemies, id, 99999);
        t = ALLIANCE_ENTRY_WAR;
        break;
    default:
        // Other alliance types get no row; returning here also keeps t from being used unset.
        return;
    }
    AddRow(text, t, alliance);
}

void CAllianceMenu::AddAlliances(CGXCountry* country)
{
    if (!country)
        return;
    const CGXCountryID id = country->GetCountryID();
    // The truce shown is the one between the local player's country and the country displayed, not
    // the latter's truces with others.
    if (CGXCountry* me = LocalPlayer::Country(); me && me->DoWeHaveTruce(id)) {
        CDate end = me->m_adateTruce[id];
        // Works on a copy, so the stored date stays as it is. A truce dated January 1500 is shown
        // as ending in February 1505, 61 months later.
        end.AddMonths(61);
        char date[kShortText];
        ConvertToLocaleTime(date, sizeof date, end);
        char text[kShortText];
        FormatLocalised(text, sizeof text, "DITRUCE", {date});
        AddRow(text, ALLIANCE_ENTRY_WAR, nullptr);
    }
    for (CGXObj* o : gGlobal.m_WarList) {
        auto* war = dynamic_cast<CGXWar*>(o);
        if (!war)
            continue;
        // Both sides are offered, and AddAlliance drops a side that is null or does not include
        // the country. A country on one side thus gets one row for the war.
        AddAlliance(country, war->attackers, war->defenders ? &war->defenders->participants : nullptr);
        AddAlliance(country, war->defenders, war->attackers ? &war->attackers->participants : nullptr);
    }
    for (CGXObj* o : gGlobal.m_AllianceList)
        AddAlliance(country, dynamic_cast<CGXAlliance*>(o), nullptr);
    CGXCountryList ours, theirs;
    for (CGXCountryID k = 0; k < CGXCountry::kSlots; ++k) {
        CGXCountry* other = CGXCountry::AtSlot(k);
        if (!other || k == id)
            continue;
        // Access is held per direction, so each side's own diplomacy is asked and the two answers
        // go into separate lists.
        if (country->m_pDiplomacy->HasAccessWith(k))
            ours.Append(k);
        if (other->m_pDiplomacy->HasAccessWith(id))
            theirs.Append(k);
    }
    AddListRow("DIACCESS", ours, id, ALLIANCE_ENTRY_ACCESS);
    AddListRow("DIACCESS2", theirs, id, ALLIANCE_ENTRY_ACCESS);
}

void CAllianceMenu::AddCBs(CGXCountry* country)
{
    if (!country)
        return;
    const CGXCountryID id = country->GetCountryID();
    const CGXDiplomacy& d = *country->m_pDiplomacy;
    CGXCountryList list;
    // Refills the one shared list with the countries that pass the test, leaving out empty slots
    // and the country itself. Each result must be made into a row before the next call clears it.
    auto gather = [&](auto test) {
        list.RemoveAll();
        for (CGXCountryID k = 0; k < CGXCountry::kSlots; ++k)
            if (CGXCountry* other = CGXCountry::AtSlot(k); other && k != id && test(k, *other))
                list.Append(k);
    };
    gather([&](CGXCountryID k, CGXCountry&) { return d.AmIGuaranteeing(k); });
    AddListRow("DIGUAR", list, id, ALLIANCE_ENTRY_GUARANTEE);
    // The reverse question is put to the other country's diplomacy, which is why the test also
    // receives that country.
    gather([&](CGXCountryID, CGXCountry& o) { return o.m_pDiplomacy->AmIGuaranteeing(id); });
    AddListRow("DIGUAR2", list, id, ALLIANCE_ENTRY_GUARANTEE);
    gather([&](CGXCountryID k, CGXCountry&) { return d.AmIWarnedBy(k); });
    AddListRow("DIWARNEDBY", list, id, ALLIANCE_ENTRY_WARNED);
    gather([&](CGXCountryID k, CGXCountry&) { return CGXCountry::IsRealCountry(k) && d.DoWeHavePermanentCBAgainst(k); });
    AddListRow("DIWEPERMCB", list, id, ALLIANCE_ENTRY_PERMANENT_CB);
    for (CGXCountryID k = 0; k < CGXCountry::kSlots; ++k) {
        if (!CGXCountry::AtSlot(k) || k == id)
            continue;
        // Temporary claims get a row each rather than a joint list, because each has its own
        // expiry date; one country can therefore appear several times.
        for (CGXObj* o : d.GetRelation(k).casusBelli) {
            auto* cb = dynamic_cast<CGXCasusBelli*>(o);
            if (!cb || !cb->temporary)
                continue;
            static char text[kListText];
            FormatLocalised(text, sizeof text, "DIWETEMPCB",
                            {NameOf(k), MonthName(cb->expiryDate.month), static_cast<int>(cb->expiryDate.year)});
            AddRow(text, ALLIANCE_ENTRY_TEMPORARY_CB, nullptr);
        }
    }
}

void CAllianceMenu::AddTradeRefusals(CGXCountry* country)
{
    if (!country)
        return;
    const CGXCountryID id = country->GetCountryID();
    const CGXDiplomacy& d = *country->m_pDiplomacy;
    CGXCountryList list;
    // The same gathering as in AddCBs, but the test needs only the id, since all three questions
    // go to the displayed country's own diplomacy.
    auto gather = [&](auto test) {
        list.RemoveAll();
        for (CGXCountryID k = 0; k < CGXCountry::kSlots; ++k)
            if (CGXCountry::AtSlot(k) && k != id && test(k))
                list.Append(k);
    };
    gather([&](CGXCountryID k) { return d.HasTradeAgreementWith(k); });
    AddListRow("DITRADEAGREE", list, id, ALLIANCE_ENTRY_TRADE_AGREEMENT);
    gather([&](CGXCountryID k) { return d.AmIRefusingTrade(k); });
    AddListRow("DIWEREFTRADE", list, id, ALLIANCE_ENTRY_TRADE_REFUSAL);
    gather([&](CGXCountryID k) { return d.AmIRefusedTrade(k); });
    AddListRow("DITHEYREFTRADE", list, id, ALLIANCE_ENTRY_TRADE_REFUSAL);
}

const char* CAllianceMenu::GetInstantRollover(int px, int py)
{
    // The first alliance row under the point decides, even if its answer is null because the point
    // is off the icon or the row has no rollover text.
    for (CNewListBoxEntry* row : *this)
        if (auto* e = dynamic_cast<CGXAllianceEntry*>(row); e && e->Within(px, py))
            return e->GetRollover(px, py);
    return nullptr;
}

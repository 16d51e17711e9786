/*
 * Keeps the fixed table of country tags and fills the remaining fields of its entries from the
 * country file. The tags are compiled in, so lookups between tag and id work before the file is
 * read, and a row may name a country whose own row comes later. InitFrom goes row by row: the tag
 * picks the entry, a RowReader fetches the other fields, and the finished entry is stored back
 * into DBCountries. Colours, cultures and policies hold their defaults until that has run.
 */
#include "foundation/countrydb.h"

#include <cstring>

#include "Elements/Logging.h"
#include "WindowsCompat/Stricmp.h"
#include "foundation/ExcelParse.h"
#include "foundation/Fatal.h"
#include "foundation/NewText.h"

HX_FILE_LOGGER(s_log);

// The built-in tags by id; id 0 has none. Ids 336 to 339 are the special
// countries (mercenaries, pirates, natives, rebels).
CCountryDB DBCountries[CCountryDB::kCountries] = {
    {"", 0},
    {"ENG", 1}, {"FRA", 2}, {"HAB", 3}, {"HOL", 4}, {"POR", 5}, {"PRU", 6}, {"RUS", 7}, {"SPA", 8},
    {"SWE", 9}, {"TUR", 10}, {"VEN", 11}, {"MIN", 12}, {"POL", 13}, {"ADE", 14}, {"ALD", 15},
    {"ARA", 16}, {"AST", 17}, {"BAD", 18}, {"BAY", 19}, {"KLE", 20}, {"BOH", 21}, {"KNI", 22},
    {"CRI", 23}, {"CYR", 24}, {"DAN", 25}, {"GEN", 26}, {"HAN", 27}, {"HSA", 28}, {"HEL", 29},
    {"HEI", 30}, {"HES", 31}, {"HUN", 32}, {"HYD", 33}, {"IRA", 34}, {"KAZ", 35}, {"KOL", 36},
    {"LAT", 37}, {"LOR", 38}, {"MAM", 39}, {"MOR", 40}, {"MLO", 41}, {"MOL", 42}, {"MYS", 43},
    {"OHI", 44}, {"OMA", 45}, {"PAP", 46}, {"PAR", 47}, {"PER", 48}, {"PFA", 49}, {"SAC", 50},
    {"SAV", 51}, {"SCO", 52}, {"SIB", 53}, {"STE", 54}, {"SUD", 55}, {"THU", 56}, {"TOS", 57},
    {"TRI", 58}, {"TUN", 59}, {"WAL", 60}, {"WUR", 61}, {"CHI", 62}, {"NIP", 63}, {"MOG", 64},
    {"AZT", 65}, {"INC", 66}, {"USA", 67}, {"UKR", 68}, {"COR", 69}, {"EIR", 70}, {"SIC", 71},
    {"CAT", 72}, {"ROY", 73}, {"FPR", 74}, {"SPR", 75}, {"BAN", 76}, {"MAH", 77}, {"NAP", 78},
    {"KAL", 79}, {"ITA", 80}, {"NAV", 81}, {"GEO", 82}, {"BRA", 83}, {"SHL", 84}, {"SAR", 85},
    {"PSK", 86}, {"ARG", 87}, {"BRI", 88}, {"BUR", 89}, {"NOR", 90}, {"PRO", 91}, {"KUR", 92},
    {"GRA", 93}, {"MEC", 94}, {"BRE", 95}, {"POM", 96}, {"GEL", 97}, {"FRI", 98}, {"FLA", 99},
    {"MAG", 100}, {"OLD", 101}, {"MAI", 102}, {"MUN", 103}, {"WLS", 104}, {"ORL", 105},
    {"AQU", 106}, {"BOU", 107}, {"LUX", 108}, {"HAU", 109}, {"AUV", 110}, {"CAS", 111},
    {"NVG", 112}, {"RYA", 113}, {"LIT", 114}, {"TVE", 115}, {"PRM", 116}, {"NOG", 117},
    {"MOS", 118}, {"UZB", 119}, {"KZK", 120}, {"AFG", 121}, {"SUZ", 122}, {"MAN", 123},
    {"PIS", 124}, {"SIE", 125}, {"BYZ", 126}, {"RAG", 127}, {"GRE", 128}, {"SER", 129},
    {"BUL", 130}, {"BOS", 131}, {"ALB", 132}, {"ARM", 133}, {"AMI", 134}, {"TRE", 135},
    {"TIM", 136}, {"AKK", 137}, {"QAR", 138}, {"CYP", 139}, {"CAL", 140}, {"BAL", 141},
    {"HUR", 142}, {"CHE", 143}, {"CRE", 144}, {"APA", 145}, {"DAK", 146}, {"SHA", 147},
    {"DEL", 148}, {"QUE", 149}, {"HAI", 150}, {"MEX", 151}, {"ZAP", 152}, {"MAA", 153},
    {"COL", 154}, {"LAP", 155}, {"BRZ", 156}, {"CHM", 157}, {"ETH", 158}, {"KON", 159},
    {"SON", 160}, {"BEN", 161}, {"ZIM", 162}, {"ZAN", 163}, {"MAL", 164}, {"DAH", 165},
    {"ASH", 166}, {"KOR", 167}, {"MCH", 168}, {"TIB", 169}, {"BGL", 170}, {"VIJ", 171},
    {"KSH", 172}, {"ASS", 173}, {"AYU", 174}, {"DAI", 175}, {"ANN", 176}, {"VIE", 177},
    {"LUA", 178}, {"MYA", 179}, {"TAU", 180}, {"ARK", 181}, {"KHM", 182}, {"CAM", 183},
    {"ATJ", 184}, {"PUR", 185}, {"FUC", 186}, {"FEZ", 187}, {"ATH", 188}, {"KAR", 189},
    {"DUL", 190}, {"CAN", 191}, {"TEK", 192}, {"CRO", 193}, {"JER", 194}, {"XHO", 195},
    {"ZUL", 196}, {"MLW", 197}, {"GUJ", 198}, {"JAI", 199}, {"ALI", 200}, {"CHA", 201},
    {"PEG", 202}, {"FIN", 203}, {"DLH", 204}, {"ORI", 205}, {"STR", 206}, {"MLC", 207},
    {"CHG", 208}, {"SLZ", 209}, {"MTR", 210}, {"BEI", 211}, {"MKS", 212}, {"ABB", 213},
    {"ALE", 214}, {"ALM", 215}, {"ALT", 216}, {"ANH", 217}, {"ANJ", 218}, {"APU", 219},
    {"AMG", 220}, {"ART", 221}, {"ASU", 222}, {"AYY", 223}, {"BAE", 224}, {"BAS", 225},
    {"BEA", 226}, {"BUK", 227}, {"CMG", 228}, {"CRG", 229}, {"COI", 230}, {"CON", 231},
    {"CRD", 232}, {"CNW", 233}, {"CUM", 234}, {"DAM", 235}, {"DAU", 236}, {"EDE", 237},
    {"EGY", 238}, {"FAT", 239}, {"FRC", 240}, {"GER", 241}, {"GOT", 242}, {"HAM", 243},
    {"HLL", 244}, {"ICE", 245}, {"IST", 246}, {"JUT", 247}, {"KIE", 248}, {"KRE", 249},
    {"KUS", 250}, {"KRN", 251}, {"LAN", 252}, {"LGD", 253}, {"LEI", 254}, {"LEO", 255},
    {"LIV", 256}, {"LOU", 257}, {"MLL", 258}, {"MEA", 259}, {"MES", 260}, {"MSK", 261},
    {"MST", 262}, {"NRM", 263}, {"NAF", 264}, {"PAM", 265}, {"PEU", 266}, {"PET", 267},
    {"PIC", 268}, {"POD", 269}, {"POI", 270}, {"POK", 271}, {"PRT", 272}, {"ROM", 273},
    {"SEL", 274}, {"SEV", 275}, {"SIL", 276}, {"SKA", 277}, {"SLO", 278}, {"SMO", 279},
    {"SEI", 280}, {"STT", 281}, {"SWA", 282}, {"SYR", 283}, {"TAN", 284}, {"THE", 285},
    {"TOU", 286}, {"TOX", 287}, {"TYR", 288}, {"ULS", 289}, {"VAL", 290}, {"VER", 291},
    {"VOL", 292}, {"YOR", 293}, {"ZEE", 294}, {"U00", 295}, {"U01", 296}, {"U02", 297},
    {"U03", 298}, {"U04", 299}, {"U05", 300}, {"U06", 301}, {"U07", 302}, {"U08", 303},
    {"U09", 304}, {"U10", 305}, {"U11", 306}, {"U12", 307}, {"U13", 308}, {"U14", 309},
    {"U15", 310}, {"U16", 311}, {"U17", 312}, {"U18", 313}, {"U19", 314}, {"U20", 315},
    {"U21", 316}, {"U22", 317}, {"U23", 318}, {"U24", 319}, {"U25", 320}, {"U26", 321},
    {"U27", 322}, {"U28", 323}, {"U29", 324}, {"U30", 325}, {"U31", 326}, {"U32", 327},
    {"U33", 328}, {"U34", 329}, {"U35", 330}, {"U36", 331}, {"U37", 332}, {"U38", 333},
    {"U39", 334}, {"MUS", 335}, {"MER", 336}, {"PIR", 337}, {"NAT", 338}, {"REB", 339},
};

namespace {

// The position in this list is the colour index GetColor returns, so inserting or reordering names
// changes the colours of countries. LightOrange stands at 18, the same index as kFallbackColor, so
// that name and an unknown one give the same result.
const char* const kColorNames[] = {
    "Black", "Green", "Orange", "LightBlue", "LightGray", "LightBrown", "DarkYellow", "Yellow",
    "DarkGray", "LightYellow", "Gray", "DarkGreen", "Blue", "LightRed", "White", "DarkBrown",
    "Red", "LightGreen", "LightOrange", "Brown", "DarkBlue", "DarkRed", "DarkOrange",
};

// In the order of CultureGroup, because InitFrom stores the matching position as the culture. Its
// loop runs to a fixed 5, so a sixth name would need that bound raised too.
const char* const kCultureNames[] = {"latin", "orthodox", "muslim", "china", "exotic"};

// The reader of one row: every field after the first must still belong to
// the row, or the row is too short to be read.
class RowReader {
public:
    // Keeps a reference to the table, so the reader must not outlive it. The line number is fixed
    // here and used for messages about the whole row.
    RowReader(CExcelParse& table, int line) : m_table(table), m_line(line) {}

    void Text(char (&field)[CCountryDB::kTagSize])
    {
        // Checked before the read, not after: once the previous field has ended the row, another
        // parse would take its text from the next row.
        Require();
        m_table.parse_string(field);
    }
    int Number()
    {
        Require();
        int value = 0;
        m_table.parse_int(&value);
        return value;
    }
    // Turns a tag field into an id and refuses 0, which TagToID gives for an empty or unknown tag.
    // ENG gives 1; an empty cell ends in Fail instead of pointing the country at the untagged slot
    // 0.
    int Country()
    {
        char field[CCountryDB::kTagSize];
        Text(field);
        int n = CCountryDB::TagToID(field);
        if (n == 0)
            Fail("unknown country tag", field);
        return n;
    }
    // The place is logged first because _AssertRelease does not come back. Callers depend on that:
    // InitFrom uses n as an array index right after its check, with no return of its own.
    [[noreturn]] void Fail(const char* why, const char* field)
    {
        s_log.error("%s line %d: %s '%s'", m_table.GetPath(), m_line, why, field);
        _AssertRelease("Error in DB");
    }

private:
    void Require()
    {
        if (m_table.LastFieldEndedRow())
            Fail("row ends early", "");
    }

    CExcelParse& m_table;
    int m_line;
};

} // namespace

int CCountryDB::GetColor(const char* name)
{
    if (!name)
        return kFallbackColor;
    for (int i = 0; i < static_cast<int>(sizeof kColorNames / sizeof kColorNames[0]); ++i)
        if (Windows::stricmp(name, kColorNames[i]) == 0)
            return i;
    return kFallbackColor;
}

// Searches in row order, so the first of two equal tags would win. Row 0 is passed over for its
// empty tag, which leaves 0 free to mean not found; an empty text therefore gives 0 as well.
int CCountryDB::TagToID(const char* text)
{
    if (!text)
        return 0;
    // Scripts ask for tags by the ten thousand (event files try every
    // operand word as a tag): the first character rules most rows out
    // cheaply. Two characters equal without regard to case are also equal
    // with bit 5 set, so the test never rules a match out.
    const unsigned first = static_cast<unsigned char>(text[0]) | 0x20u;
    for (const CCountryDB& entry : DBCountries)
        if (entry.tag[0] && (static_cast<unsigned char>(entry.tag[0]) | 0x20u) == first &&
            Windows::stricmp(entry.tag, text) == 0)
            return entry.id;
    return 0;
}

// The result points into DBCountries and is not a copy. Id 7 passes the direct test and gives RUS
// from row 7. Id 0 fails it on the empty tag, finds nothing in the search, which also demands a
// tag, and ends at MIN.
const char* CCountryDB::IDToTag(int countryId)
{
    // The built-in table holds each id once, in row id: that row is the
    // answer, and the rows are searched only where it is not.
    if (countryId >= 0 && countryId < kCountries && DBCountries[countryId].id == countryId &&
        DBCountries[countryId].tag[0])
        return DBCountries[countryId].tag;
    for (const CCountryDB& entry : DBCountries)
        if (entry.tag[0] && entry.id == countryId)
            return entry.tag;
    return "MIN";
}

const char* CCountryDB::IDToName(int countryId)
{
    return TextStrings.GetString(IDToTag(countryId));
}

void CCountryDB::ResetData()
{
    // The constructor copies the tag into a temporary before the assignment overwrites the entry,
    // so the entry can serve as its own source. Not every default is zero: leaderCountry goes back
    // to 1 and culture to kExotic.
    for (CCountryDB& entry : DBCountries)
        entry = CCountryDB(entry.tag, entry.id);
}

int CCountryDB::Init()
{
    return InitFrom(kFileName);
}

// A row has 17 columns: tag, two colours, culture, four country tags, eight policies and empire.
// The result is 0 when the file cannot be opened or runs out before END. Rows stored before that
// point stay in the table, as do values from an earlier load; ResetData clears them.
int CCountryDB::InitFrom(const char* path)
{
    CExcelParse table(path);
    if (!table.IsOpen()) {
        HX_assert_failed("db.excel_stream", __FILE__, __LINE__);
        s_log.error("The country table %s cannot be read", path);
        return 0;
    }
    table.skip_rows(1); // column titles

    char field[kTagSize];
    while (!table.IsEOF()) {
        table.parse_string(field);
        // Noted as soon as the tag is read, so that an error further along the row reports this
        // same line.
        const int line = table.GetLine();
        // Tested before the tag lookup: END is not a country tag and would otherwise stop the load
        // as an unknown one.
        if (Windows::stricmp(field, "END") == 0)
            return 1;
        RowReader row(table, line);
        if (table.LastFieldCut())
            row.Fail("tag too long", field);
        const int n = TagToID(field);
        if (n == 0)
            row.Fail("unknown country tag", field);

        // The row is gathered in a copy and stored at the end, so the table does not hold half a
        // row. The copy also carries over the tag and id, which the assignments below leave alone.
        CCountryDB entry = DBCountries[n];
        row.Text(field);
        entry.color = GetColor(field);
        row.Text(field);
        entry.fantasyColor = GetColor(field);
        row.Text(field);
        // A name that matches none of the five is no error, unlike a bad tag: the culture stays as
        // it was, kExotic unless an earlier row or load set it.
        for (int g = 0; g < 5; ++g)
            if (Windows::stricmp(field, kCultureNames[g]) == 0)
                entry.culture = g;
        entry.leaderCountry = row.Country();
        entry.unitNationality = row.Country();
        entry.shipNationality = row.Country();
        entry.cityNationality = row.Country();
        for (int p = 0; p < kPolicies; ++p)
            entry.policy[p] = row.Number();
        entry.empire = row.Number();
        // Columns after empire are ignored. Without the test, a row that ends exactly at empire
        // would make the skip swallow the next country.
        if (!table.LastFieldEndedRow())
            table.skip_rows(1);
        // n is an id used as an index, which works because the built-in table lists its entries in
        // id order. A second row for the same tag replaces the values of the first.
        DBCountries[n] = entry;
    }
    // Empty or cut short: the countries after the cut would be missing.
    s_log.error("%s ends at line %d without its END row", table.GetPath(), table.GetLine());
    return 0;
}

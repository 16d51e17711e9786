// The readers of the campaign tables and of the parts of the game's own
// tables the campaigns take (the country table, the text keys).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "scenariogen/Campaign.h"
#include "worldgen/DivisionNames.h"

namespace scenariogen {

namespace {

// The rows of a ';' table with their line numbers: CR LF or LF line ends,
// blank rows and rows starting with '#' left out.
struct Row {
    // Counted from 1 over all lines of the text, skipped ones included, so that a message points
    // at the line an editor shows.
    int line;
    std::vector<std::string> fields;
};

// A plain split without quoting: a ';' always ends a field. Each row returned has at least one
// field, because empty lines are dropped, so the readers may look at fields[0] of a row without a
// test.
std::vector<Row> Rows(const std::string& text)
{
    std::vector<Row> rows;
    size_t at = 0;
    int line = 0;
    while (at < text.size()) {
        // The last line may lack its line end; it then runs to the end of the text.
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string s = text.substr(at, end - at);
        at = end + 1;
        ++line;
        // The CR goes before the test for a blank row, or an empty line with CR LF would count as
        // a row with one field.
        if (!s.empty() && s.back() == '\r')
            s.pop_back();
        if (s.empty() || s[0] == '#')
            continue;
        Row row{line, {}};
        size_t from = 0;
        for (;;) {
            const size_t semi = s.find(';', from);
            if (semi == std::string::npos) {
                // A closing ';' does not open another field: "A;1;" and "A;1" both give two. An
                // empty field counts only when a ';' ends it, so "A;;" gives "A" and an empty one.
                if (from < s.size())
                    row.fields.push_back(s.substr(from));
                break;
            }
            row.fields.push_back(s.substr(from, semi - from));
            from = semi + 1;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The whole field must be the number: "12x" fails because strtod stops before the x. An empty
// field has to be refused first, since strtod would stop at its end and it would pass as 0.
bool Number(const std::string& s, double& v)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return end && *end == '\0';
}

// Accepts what is whole in value, not only plain digits: "3.0" gives 3 and "3.5" fails. When it
// fails, v keeps what it held before.
bool Integer(const std::string& s, int& v)
{
    double d;
    if (!Number(s, d) || d != static_cast<int>(d))
        return false;
    v = static_cast<int>(d);
    return true;
}

std::string At(const std::string& name, int line) { return name + " line " + std::to_string(line) + ": "; }

// Exactly three characters, capital letters A to Z or digits; lower case is refused and not
// converted.
bool IsTag(const std::string& s)
{
    if (s.size() != 3)
        return false;
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// Both limits belong to the range. The outputs may already be written when the result is false, so
// use them only after a true.
bool Place(const std::string& lat, const std::string& lon, double& latitude, double& longitude)
{
    return Number(lat, latitude) && Number(lon, longitude) && latitude >= -90 && latitude <= 90 &&
           longitude >= -180 && longitude <= 180;
}

}  // namespace

// Starts from an empty list. On a failure rows keeps the entries read before the bad one, so a
// caller must not use it after a false.
bool ReadCountryTable(const std::string& text, const std::string& name, std::vector<CountryRow>& rows,
                      std::string& error)
{
    rows.clear();
    const std::vector<Row> table = Rows(text);
    if (table.empty() || table[0].fields.size() < 3 + kStartCount || table[0].fields[0] != "Tag") {
        error = name + ": the table needs its title row \"Tag;Latitude;Longitude;1419;1492;1700;\"";
        return false;
    }
    // The sizes are taken by position, size[k] for kStartYears[k], so the title must name the same
    // years in the same order. The message counts columns from 1: k = 0 is field 3 and therefore
    // column 4.
    for (int k = 0; k < kStartCount; ++k)
        if (table[0].fields[3 + k] != std::to_string(kStartYears[k])) {
            error = At(name, table[0].line) + "column " + std::to_string(4 + k) + " must be the year " +
                    std::to_string(kStartYears[k]);
            return false;
        }
    for (size_t i = 1; i < table.size(); ++i) {
        const Row& r = table[i];
        if (r.fields.size() != 3 + kStartCount) {
            error = At(name, r.line) + "a row holds " + std::to_string(3 + kStartCount) + " fields";
            return false;
        }
        CountryRow c;
        c.line = r.line;
        c.tag = r.fields[0];
        if (!IsTag(c.tag)) {
            error = At(name, r.line) + "\"" + c.tag + "\" is not a country tag";
            return false;
        }
        if (!Place(r.fields[1], r.fields[2], c.latitude, c.longitude)) {
            error = At(name, r.line) + c.tag + ": the capital's latitude and longitude are not degrees";
            return false;
        }
        for (int k = 0; k < kStartCount; ++k)
            if (!Integer(r.fields[3 + k], c.size[k]) || c.size[k] < 0 || c.size[k] > 5) {
                error = At(name, r.line) + c.tag + ": the size class of " + std::to_string(kStartYears[k]) +
                        " is not 0 to 5";
                return false;
            }
        // A tag may have several rows, for instance with another capital in another year, as long
        // as no year has a size above 0 in two of them. Sizes 3;0;0 and 0;2;0 pass together; 3;2;0
        // and 0;2;0 clash in the second year.
        for (const CountryRow& other : rows)
            if (other.tag == c.tag)
                for (int k = 0; k < kStartCount; ++k)
                    if (other.size[k] > 0 && c.size[k] > 0) {
                        error = At(name, r.line) + c.tag + " stands twice in " + std::to_string(kStartYears[k]) +
                                " (line " + std::to_string(other.line) + ")";
                        return false;
                    }
        rows.push_back(c);
    }
    return true;
}

// Checks each row by itself. Rows are not compared with one another, so a country may have many
// for the same year, and whether the tag is a known country is not tested here.
bool ReadHoldingTable(const std::string& text, const std::string& name, std::vector<HoldingRow>& rows,
                      std::string& error)
{
    rows.clear();
    const std::vector<Row> table = Rows(text);
    if (table.empty() || table[0].fields.size() != 6 || table[0].fields[0] != "Tag") {
        error = name + ": the table needs its title row \"Tag;Year;Latitude;Longitude;Kind;Provinces;\"";
        return false;
    }
    for (size_t i = 1; i < table.size(); ++i) {
        const Row& r = table[i];
        if (r.fields.size() != 6) {
            error = At(name, r.line) + "a row holds 6 fields";
            return false;
        }
        HoldingRow h;
        h.line = r.line;
        h.tag = r.fields[0];
        if (!IsTag(h.tag)) {
            error = At(name, r.line) + "\"" + h.tag + "\" is not a country tag";
            return false;
        }
        // Both results are needed: a failed Integer leaves h.year as it was, so the comparison
        // with the start years alone would say nothing about the field.
        bool year = Integer(r.fields[1], h.year);
        bool known = false;
        for (int y : kStartYears)
            known = known || y == h.year;
        if (!year || !known) {
            error = At(name, r.line) + h.tag + ": \"" + r.fields[1] + "\" is not a start year";
            return false;
        }
        if (!Place(r.fields[2], r.fields[3], h.latitude, h.longitude)) {
            error = At(name, r.line) + h.tag + ": the place's latitude and longitude are not degrees";
            return false;
        }
        const std::string& kind = r.fields[4];
        // The words must match exactly, in lower case.
        if (kind == "city")
            h.kind = Settlement::City;
        else if (kind == "colony")
            h.kind = Settlement::Colony;
        else if (kind == "post")
            h.kind = Settlement::Post;
        else {
            error = At(name, r.line) + h.tag + ": the kind \"" + kind + "\" is not city, colony or post";
            return false;
        }
        if (!Integer(r.fields[5], h.provinces) || h.provinces < 1 || h.provinces > 20) {
            error = At(name, r.line) + h.tag + ": the number of provinces is not 1 to 20";
            return false;
        }
        rows.push_back(h);
    }
    return true;
}

// A row gives a country a whole area or a number of provinces around a place, for one or more
// start years.
bool ReadLandTable(const std::string& text, const std::string& name, std::vector<LandRow>& rows,
                   std::string& error)
{
    rows.clear();
    const std::vector<Row> table = Rows(text);
    if (table.empty() || table[0].fields.size() != 6 || table[0].fields[0] != "Tag") {
        error = name + ": the table needs its title row \"Tag;Years;Area;Latitude;Longitude;Provinces;\"";
        return false;
    }
    // Sea and Lake close the list of areas.
    constexpr int kLandAreas = static_cast<int>(std::size(worldgen::kAreaNames)) - 2;
    // The bound leaves out the last two names, so that a row cannot claim Sea or Lake.
    for (size_t i = 1; i < table.size(); ++i) {
        const Row& r = table[i];
        if (r.fields.size() != 6) {
            error = At(name, r.line) + "a row holds 6 fields";
            return false;
        }
        LandRow l;
        l.line = r.line;
        l.tag = r.fields[0];
        if (!IsTag(l.tag)) {
            error = At(name, r.line) + "\"" + l.tag + "\" is not a country tag";
            return false;
        }
        // The field may hold several years parted by blanks: "1419 1700" marks those two and
        // leaves the others unset.
        std::istringstream years(r.fields[1]);
        std::string word;
        bool any = false;
        while (years >> word) {
            int y = 0, k = 0;
            // Ends at the index of the matching start year. A word that is no number or no start
            // year runs k up to kStartCount, which is the error case.
            while (k < kStartCount && !(Integer(word, y) && y == kStartYears[k]))
                ++k;
            if (k == kStartCount) {
                error = At(name, r.line) + l.tag + ": \"" + word + "\" is not a start year";
                return false;
            }
            l.years[k] = any = true;
        }
        if (!any) {
            error = At(name, r.line) + l.tag + ": the row names no start year";
            return false;
        }
        // Area 0 stands for "not found", so the search begins at 1 and stops at the first name
        // that matches.
        for (int a = 1; a < kLandAreas && !l.area; ++a)
            if (r.fields[2] == worldgen::kAreaNames[a])
                l.area = a;
        if (!l.area) {
            error = At(name, r.line) + l.tag + ": \"" + r.fields[2] + "\" is not an area of the map";
            return false;
        }
        // One filled coordinate is enough to make the row name a place. Place then needs both, so
        // a latitude without a longitude is an error and not a row without a place.
        l.near = !r.fields[3].empty() || !r.fields[4].empty();
        if (l.near && !Place(r.fields[3], r.fields[4], l.latitude, l.longitude)) {
            error = At(name, r.line) + l.tag + ": the place's latitude and longitude are not degrees";
            return false;
        }
        // The word "all" is stored as the count 0. A written 0 is refused, so 0 has this one
        // meaning.
        if (r.fields[5] == "all") {
            l.count = 0;
        } else if (!Integer(r.fields[5], l.count) || l.count < 1 || l.count > 200) {
            error = At(name, r.line) + l.tag + ": the number of provinces is not \"all\" or 1 to 200";
            return false;
        }
        // The whole area can stand without a place; a part of it cannot, as nothing would tell
        // which provinces are meant.
        if (l.count > 0 && !l.near) {
            error = At(name, r.line) + l.tag + ": a part of an area needs the place it lies around";
            return false;
        }
        rows.push_back(l);
    }
    return true;
}

// The first row is skipped without a look at its titles, and a row whose first field is END closes
// the table, so nothing after it is read. Columns beyond the 17 used are allowed. A later row with
// the same tag replaces the earlier one.
bool ReadCountryDb(const std::string& text, const std::string& name, std::map<std::string, CountryEntry>& db,
                   std::string& error)
{
    db.clear();
    const std::vector<Row> table = Rows(text);
    for (size_t i = 1; i < table.size(); ++i) {
        const Row& r = table[i];
        if (!r.fields.empty() && r.fields[0] == "END")
            break;
        if (r.fields.size() < 17) {
            error = At(name, r.line) + "a country row holds 17 fields";
            return false;
        }
        CountryEntry e;
        // The group is kept in lower case, so that spelling with capitals in the table makes no
        // difference. Only A to Z are changed, whatever the locale.
        e.group = r.fields[3];
        for (char& c : e.group)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        e.cityNationality = r.fields[7];
        // Fields 8 to 15 are the eight policy values and field 16 is the empire membership, which
        // is why a row needs at least 17.
        for (int k = 0; k < 8; ++k)
            if (!Integer(r.fields[8 + k], e.policy[k])) {
                error = At(name, r.line) + "the policy values are numbers";
                return false;
            }
        if (!Integer(r.fields[16], e.empire)) {
            error = At(name, r.line) + "the empire membership is a number";
            return false;
        }
        db[r.fields[0]] = e;
    }
    return true;
}

// Takes the first field of each row as the key, with its case unchanged. Keys of a single
// character are left out. CheckCampaign looks up the description, country and _DESC keys in this
// set.
std::set<std::string> ReadTextKeys(const std::string& text)
{
    std::set<std::string> keys;
    for (const Row& r : Rows(text))
        if (!r.fields.empty() && r.fields[0].size() > 1)
            keys.insert(r.fields[0]);
    return keys;
}

// Rulers and commanders share one id space with the game's own monarch and
// leader files (ids below 3000): each table has its own range, so that a
// longer ruler table never takes a commander's id.
constexpr int kFirstRulerId = 3001;
// It also closes the rulers' range: they have the ids 3001 to 6000, 3000 in all, and
// ReadRulerTable fails when it would pass that. Commanders count on from 6001 with no upper limit
// tested.
constexpr int kFirstCommanderId = 6001;

// Adds to monarchs and does not clear it: the map must already hold the game's own monarch files,
// both for the overlap test and so that the new records follow the old ones. After a failure the
// map may hold part of the table.
bool ReadRulerTable(const std::string& text, const std::string& name, std::map<std::string, std::string>& monarchs,
                    std::string& error)
{
    const std::vector<Row> table = Rows(text);
    if (table.empty() || table[0].fields.size() != 7 || table[0].fields[0] != "Tags") {
        error = name + ": the table needs its title row \"Tags;Name;From;To;ADM;DIP;MIL;\"";
        return false;
    }
    // A reign runs from the year from up to, but not including, the year to, so that a successor
    // can start in the year his predecessor ends.
    struct Reign {
        int from, to;
        std::string who;
    };
    std::map<std::string, std::vector<Reign>> reigns;
    // The reigns already in the files are gathered first, so the table is tested against them as
    // well as against itself. The words "of its file" tell a reader of the message where the other
    // ruler stands.
    for (const auto& [tag, file] : monarchs)
        for (const std::string& r : Records(file, "historicalmonarch")) {
            const size_t at = r.find("name = \"");
            // The search text is 8 characters long, so the name starts 8 after the match and runs
            // up to the next quote. A record without a name still takes part in the overlap test,
            // as "a ruler".
            const std::string who = at == std::string::npos ? "a ruler" : r.substr(at + 8, r.find('"', at + 8) - at - 8);
            reigns[tag].push_back({YearAfter(r, "startdate"), YearAfter(r, "deathdate"), who + " of its file"});
        }
    // One below the first id, because the number is raised just before it is written.
    int id = kFirstRulerId - 1;
    for (size_t i = 1; i < table.size(); ++i) {
        const Row& r = table[i];
        if (r.fields.size() != 7) {
            error = At(name, r.line) + "a row holds 7 fields";
            return false;
        }
        const std::string& who = r.fields[1];
        int from = 0, to = 0, rating[3] = {0, 0, 0};
        // The name is written between quotes into the record below; a quote inside it would end it
        // early.
        if (who.empty() || who.find('"') != std::string::npos) {
            error = At(name, r.line) + "the ruler's name is empty or holds a quote";
            return false;
        }
        if (!Integer(r.fields[2], from) || !Integer(r.fields[3], to) || from < 1000 || to <= from || to > 2000) {
            error = At(name, r.line) + who + ": the reign is not two years, the first before the second";
            return false;
        }
        for (int k = 0; k < 3; ++k)
            if (!Integer(r.fields[4 + k], rating[k]) || rating[k] < 1 || rating[k] > 9) {
                error = At(name, r.line) + who + ": the ratings are 1 to 9";
                return false;
            }
        std::istringstream tags(r.fields[0]);
        std::string tag;
        bool any = false;
        // One row can serve several countries: with the tags "AAA BBB" each gets its own record
        // with its own id, so the row uses up two ids.
        while (tags >> tag) {
            any = true;
            if (!IsTag(tag)) {
                error = At(name, r.line) + "\"" + tag + "\" is not a country tag";
                return false;
            }
            // Two reigns overlap when each starts before the other ends. 1400-1420 and 1420-1440
            // pass, since 1420 is not below 1420; had the second started in 1419, it would be
            // refused.
            for (const Reign& other : reigns[tag])
                if (from < other.to && other.from < to) {
                    error = At(name, r.line) + tag + ": the reign of " + who + " (" + std::to_string(from) + "-" +
                            std::to_string(to) + ") overlaps that of " + other.who + " (" +
                            std::to_string(other.from) + "-" + std::to_string(other.to) + ")";
                    return false;
                }
            // Added at once, so that later rows, and the same tag repeated in this row, are tested
            // against it.
            reigns[tag].push_back({from, to, who});
            // Tested before the id is used: once 6000 is given out, the next would be 6001, the
            // first commander's.
            if (id + 1 >= kFirstCommanderId) {
                error = At(name, r.line) + "more rulers than the " + std::to_string(kFirstCommanderId - kFirstRulerId) +
                        " ids kept for them";
                return false;
            }
            // A country without a monarch file gets an empty text here, and only then the opening
            // remark; otherwise the records follow the text of its file.
            std::string& file = monarchs[tag];
            if (file.empty())
                file = "# The rulers of " + tag + " from " + name + ".\n";
            file += "historicalmonarch = {\n    id = { type = 6 id = " + std::to_string(++id) + " }\n    name = \"" + who +
                    "\"\n    ADM = " + std::to_string(rating[0]) + "\n    DIP = " + std::to_string(rating[1]) +
                    "\n    MIL = " + std::to_string(rating[2]) + "\n    startdate = { year = " + std::to_string(from) +
                    " month = january day = 0 }\n    deathdate = { year = " + std::to_string(to) +
                    " month = january day = 0 }\n}\n";
        }
        // A first field of blanks only gives no tag, and the row would otherwise vanish without a
        // word.
        if (!any) {
            error = At(name, r.line) + who + ": the row names no country";
            return false;
        }
    }
    return true;
}

// Works like ReadRulerTable and also adds to the texts already in the map, but does not compare
// the times of service: several commanders may serve one country at once.
bool ReadGeneralTable(const std::string& text, const std::string& name, std::map<std::string, std::string>& leaders,
                      std::string& error)
{
    const std::vector<Row> table = Rows(text);
    if (table.empty() || table[0].fields.size() != 9 || table[0].fields[0] != "Tags") {
        error = name + ": the table needs its title row \"Tags;Name;Category;From;To;Movement;Fire;Shock;Siege;\"";
        return false;
    }
    int id = kFirstCommanderId - 1;
    for (size_t i = 1; i < table.size(); ++i) {
        const Row& r = table[i];
        if (r.fields.size() != 9) {
            error = At(name, r.line) + "a row holds 9 fields";
            return false;
        }
        const std::string& who = r.fields[1];
        const std::string& kind = r.fields[2];
        if (who.empty() || who.find('"') != std::string::npos) {
            error = At(name, r.line) + "the commander's name is empty or holds a quote";
            return false;
        }
        // The word goes into the record without quotes, just as it stands, so nothing but these
        // four is let through.
        if (kind != "general" && kind != "admiral" && kind != "explorer" && kind != "conquistador") {
            error = At(name, r.line) + who + ": \"" + kind + "\" is not general, admiral, explorer or conquistador";
            return false;
        }
        int from = 0, to = 0, rating[4] = {0, 0, 0, 0};
        if (!Integer(r.fields[3], from) || !Integer(r.fields[4], to) || from < 1000 || to <= from || to > 2000) {
            error = At(name, r.line) + who + ": the service is not two years, the first before the second";
            return false;
        }
        // Unlike a ruler's ratings, these may be 0.
        for (int k = 0; k < 4; ++k)
            if (!Integer(r.fields[5 + k], rating[k]) || rating[k] < 0 || rating[k] > 6) {
                error = At(name, r.line) + who + ": the ratings are 0 to 6";
                return false;
            }
        std::istringstream tags(r.fields[0]);
        std::string tag;
        bool any = false;
        while (tags >> tag) {
            any = true;
            if (!IsTag(tag)) {
                error = At(name, r.line) + "\"" + tag + "\" is not a country tag";
                return false;
            }
            std::string& file = leaders[tag];
            // A siege rating of 0 is left out of the record, while the other three are written
            // even when they are 0. As with the rulers, each tag of the row gets a record and an
            // id of its own.
            file += "historicalleader = {\n    id = { type = 6 id = " + std::to_string(++id) + " }\n    name = \"" + who +
                    "\"\n    category = " + kind + "\n    movement = " + std::to_string(rating[0]) +
                    "\n    fire = " + std::to_string(rating[1]) + "\n    shock = " + std::to_string(rating[2]) +
                    (rating[3] ? "\n    siege = " + std::to_string(rating[3]) : std::string()) +
                    "\n    rank = 10\n    startdate = { year = " + std::to_string(from) +
                    " month = january day = 0 }\n    deathdate = { year = " + std::to_string(to) +
                    " month = january day = 0 }\n}\n";
        }
        if (!any) {
            error = At(name, r.line) + who + ": the row names no country";
            return false;
        }
    }
    return true;
}

std::unique_ptr<worldgen::WorldLayout> DataBuildWorld(const std::string& source, std::string& error)
{
    // The campaigns are made from the provinces' cells, not their drawn shapes.
    return worldgen::WorldLayout::FromGlobe(source + "/geo", error, false);
}

// The order matters. The country table comes before the files per country, since its tags say
// which files to look for. Those files come before rulers.csv and generals.csv, whose readers add
// to the same texts; read later, the files would overwrite the added records. It stops at the
// first failure, with tables filled in part.
bool LoadTables(const std::string& source, Tables& tables, std::string& error)
{
    namespace fs = std::filesystem;
    // Reads the bytes as they are; Rows deals with both kinds of line end. The message gives the
    // full path, while the readers' messages use the short name passed to them.
    auto read = [&error](const fs::path& path, std::string& text) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = "cannot read " + path.string();
            return false;
        }
        std::ostringstream s;
        s << in.rdbuf();
        text = s.str();
        return true;
    };
    const fs::path root(source);
    // One buffer serves all the files: each read replaces its content, so it has to be parsed or
    // copied before the next one.
    std::string text;
    if (!read(root / "campaigns/countries.csv", text) ||
        !ReadCountryTable(text, "campaigns/countries.csv", tables.countries, error))
        return false;
    if (!read(root / "campaigns/holdings.csv", text) ||
        !ReadHoldingTable(text, "campaigns/holdings.csv", tables.holdings, error))
        return false;
    if (!read(root / "campaigns/lands.csv", text) || !ReadLandTable(text, "campaigns/lands.csv", tables.lands, error))
        return false;
    if (!read(root / "files/DB/country.csv", text) || !ReadCountryDb(text, "DB/country.csv", tables.db, error))
        return false;
    if (!read(root / "files/Config/text.csv", text))
        return false;
    tables.textKeys = ReadTextKeys(text);
    // A country may lack any of the three files, and then has no entry in that map. A file that
    // exists but cannot be opened fails the load. With the error code, exists reports trouble as
    // false and does not throw.
    for (const auto& [tag, entry] : tables.db) {
        std::error_code ec;
        const fs::path monarchs = root / "files/DB/monarchs" / ("monarchs." + tag);
        if (fs::exists(monarchs, ec)) {
            if (!read(monarchs, text))
                return false;
            tables.monarchs[tag] = text;
        }
        const fs::path leaders = root / "files/DB/leaders" / ("leaders." + tag);
        if (fs::exists(leaders, ec)) {
            if (!read(leaders, text))
                return false;
            tables.leaders[tag] = text;
        }
        // The campaigns' own leaders are kept apart from the game's in tables.leaders; the records
        // from generals.csv are added to these and not to the game's.
        const fs::path own = root / "campaigns" / ("leaders." + tag);
        if (fs::exists(own, ec)) {
            if (!read(own, text))
                return false;
            tables.campaignLeaders[tag] = text;
        }
    }
    // The tags in this table need only have the form of a tag, so it can add an entry for one that
    // is not in the country table.
    if (!read(root / "campaigns/rulers.csv", text) ||
        !ReadRulerTable(text, "campaigns/rulers.csv", tables.monarchs, error))
        return false;
    if (!read(root / "campaigns/generals.csv", text) ||
        !ReadGeneralTable(text, "campaigns/generals.csv", tables.campaignLeaders, error))
        return false;
    return true;
}

}  // namespace scenariogen

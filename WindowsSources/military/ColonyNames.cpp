/*
 * Loads colonial names into three static lists per country and picks from them when a settlement
 * needs a name. ParseCityNames fills the lists, ChooseName searches them from the most specific to
 * the most general, and GenerateName sends the result out as a rename event. The lists are indexed
 * by country slot, so each slot is range-checked before use. Names are cut to the length the event
 * can hold before they are compared, so a comparison sees the text that will really be stored.
 */
#include "military/ColonyNames.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "Elements/Logging.h"
#include "foundation/ExcelParse.h"
#include "foundation/countrydb.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Timer.h"
#include "world/Divisions.h"
#include "world/Province.h"
#include "world/Settlement.h"

HX_FILE_LOGGER(s_log);

// Entries in the first two tables carry a province id or a region number as their location;
// entries in the third carry 0.
CGXCityNameBase CGXColonyNames::_ProvinceNameBase[CGXColonyNames::kCountries];
CGXCityNameBase CGXColonyNames::_RegionNameBase[CGXColonyNames::kCountries];
CGXCityNameBase CGXColonyNames::_AnyNameBase[CGXColonyNames::kCountries];

namespace {

constexpr int kFirstProvince = 1;
constexpr int kLastProvince = 2019;
constexpr const char* kTableFile = "DB/colonynames.csv";

// Counts bytes: a name of 40 is reduced to its first 31, and one of 31 or fewer is returned whole.
std::string Cut(const char* name)
{
    const size_t n = std::strlen(name);
    return std::string(name, n > CGXColonyNames::kNameLength ? CGXColonyNames::kNameLength : n);
}

// A whole number written out (an optional sign, then digits only).
bool IsNumber(const char* text, long* value)
{
    const char* p = text;
    if (*p == '-' || *p == '+')
        ++p;
    // A lone sign is no number, so the caller goes on to look it up as a region name.
    if (!*p)
        return false;
    // The cast matters for accented letters: isdigit is undefined for negative char values.
    for (const char* q = p; *q; ++q)
        if (!std::isdigit(static_cast<unsigned char>(*q)))
            return false;
    // strtol sets errno on overflow but does not clear it, so an old error would reject a good
    // number. Digits too large for a long give false here and are then tried as a region name.
    errno = 0;
    *value = std::strtol(text, nullptr, 10);
    return errno == 0;
}

// Province 0 lies outside the range and gives null; ChooseName uses this for a missing settlement.
CProvince* ProvinceOf(int id)
{
    return id >= kFirstProvince && id <= kLastProvince ? CProvince::GetProvince(id) : nullptr;
}

}  // namespace

void CGXColonyNames::FreeCityNames()
{
    for (int i = 0; i < kCountries; ++i) {
        _ProvinceNameBase[i].Clear();
        _RegionNameBase[i].Clear();
        _AnyNameBase[i].Clear();
    }
}

void CGXColonyNames::ParseCityNames() { ParseCityNames(kTableFile); }

void CGXColonyNames::ParseCityNames(const char* path)
{
    // Emptied before the file is opened, so a second load does not add to the first and a file
    // that cannot be opened leaves no names at all.
    FreeCityNames();
    CExcelParse table(path);
    if (!table.IsOpen())
        return;
    const int rows = table.CountRows();
    for (int row = 0; row < rows || !table.IsEOF(); ++row) {
        // Zeroed for every row, so a field that is not read stays an empty string instead of
        // keeping the last row's text.
        char tag[256] = {};
        char name[256] = {};
        char where[256] = {};
        // A failed read with nothing in the tag ends the table; a failed read that still brought
        // text is handled as a row.
        if (!table.parse_string(tag) && !tag[0])
            break;
        // Taken once, before the other fields are read, so each message about this row gives the
        // same line.
        const int line = table.GetLine();
        // The row ended after its first field. A blank row passes silently; one with a tag is
        // reported.
        if (table.LastFieldEndedRow()) {
            if (tag[0])
                s_log.error("%s line %d: a row needs a tag, a name and a place; skipped", table.GetPath(), line);
            continue;
        }
        table.parse_string(name);
        if (table.LastFieldEndedRow()) {
            s_log.error("%s line %d: a row needs a tag, a name and a place; skipped", table.GetPath(), line);
            continue;
        }
        table.parse_string(where);
        if (!table.LastFieldEndedRow())
            table.skip_rows(1);  // fields beyond the third mean nothing
        if (!name[0]) {
            s_log.error("%s line %d: empty name; skipped", table.GetPath(), line);
            continue;
        }
        // A tag that belongs to no usable slot is skipped without a message.
        const int slot = CCountryDB::TagToID(tag);
        if (slot < 0 || slot >= kCountries)
            continue;
        CGXCityNameBase* entry = nullptr;
        int32_t location = 0;
        long number = 0;
        // Tested before the number and the region, so no region can be called "any", in upper or
        // lower case.
        if (strcasecmp(where, "any") == 0) {
            entry = &_AnyNameBase[slot];
        } else if (IsNumber(where, &number)) {
            if (number < kFirstProvince || number > kLastProvince) {
                s_log.error("%s line %d: province %s is not on the map; skipped", table.GetPath(), line, where);
                continue;
            }
            entry = &_ProvinceNameBase[slot];
            location = static_cast<int32_t>(number);
        } else {
            location = CGXAreaDB::WhichRegion(where);
            // Zero and below count as no region found.
            if (location <= 0) {
                s_log.error("%s line %d: unknown region '%s'; skipped", table.GetPath(), line, where);
                continue;
            }
            entry = &_RegionNameBase[slot];
        }
        // A refused Append means the list is full; the rows before it keep their places.
        if (!entry->Append(Cut(name).c_str(), location))
            s_log.info("%s line %d: %s holds %d names of this kind already; '%s' skipped", table.GetPath(), line,
                       tag, CGXCityNameBase::kCapacity, name);
    }
}

// Walks all the provinces on each call, and ChooseName calls it once per candidate, so long name
// lists cost time. Null counts as not existing.
bool CGXColonyNames::DoNameExist(const char* name)
{
    if (!name)
        return false;
    for (int id = kFirstProvince; id <= kLastProvince; ++id) {
        const CProvince* p = CProvince::GetProvince(id);
        const CGXSettlement* s = p ? p->GetSettlementPtr() : nullptr;
        if (s && s->GetName() && strcasecmp(s->GetName(), name) == 0)
            return true;
    }
    return false;
}

// Returns string literals, so the pointer stays valid and must not be freed.
const char* CGXColonyNames::GetPrefix(int slot)
{
    switch (slot) {
    case 2: return "Nouwelle";
    case 3: return "Neu";
    case 4: return "Nieuw";
    case 5: return "Nova";
    case 6: return "Neu";
    case 7: return "Novij";
    case 8: return "Nova";
    case 9: return "Nya";
    case 11: return "Nova";
    case 25: return "Nye";
    default: return "New";
    }
}

// Tries five sources in turn: names for the province, unused names for its region, unused names
// for anywhere, a prefix with a home province's name, and last the province's own name. It changes
// nothing and draws no random numbers, so the same state gives the same answer.
std::string CGXColonyNames::ChooseName(const CGXSettlement* settlement)
{
    const int province = settlement ? settlement->GetLocation() : 0;
    CProvince* p = ProvinceOf(province);
    if (!p)
        return {};
    // The controller's names come before the province owner's. GenerateName picks the country in
    // the same order, so the event goes to the country whose names were searched.
    CGXCountry* owner = settlement->GetController();
    if (!owner)
        owner = p->owner;
    const int slot = owner ? owner->GetCountryID() : -1;
    if (slot < 0 || slot >= kCountries)
        return {};

    // A name bound to the province is its own, even when used elsewhere.
    // Names are compared and given as the renaming will store them (cut).
    const CGXCityNameBase& byProvince = _ProvinceNameBase[slot];
    // The first match wins, so the order of rows in the table matters.
    for (int i = 0; i < byProvince.GetCount(); ++i)
        if (byProvince[i].GetLocation() == province)
            return Cut(byProvince[i].GetName());
    const CGXCityNameBase& byRegion = _RegionNameBase[slot];
    for (int i = 0; i < byRegion.GetCount(); ++i) {
        const std::string name = Cut(byRegion[i].GetName());
        if (byRegion[i].GetLocation() == p->region && !DoNameExist(name.c_str()))
            return name;
    }
    const CGXCityNameBase& anywhere = _AnyNameBase[slot];
    for (int i = 0; i < anywhere.GetCount(); ++i) {
        const std::string name = Cut(anywhere[i].GetName());
        if (!DoNameExist(name.c_str()))
            return name;
    }
    // "New" and a home province's name; compared as it will be stored.
    for (int home : owner->m_ownedProvinces) {
        const CProvince* h = ProvinceOf(home);
        if (!h || h->continent != kEurope)
            continue;
        // Room for 31 + 1 + 31 characters and the terminator; snprintf cuts anything longer.
        char composed[2 * kNameLength + 2];
        std::snprintf(composed, sizeof composed, "%s %s", GetPrefix(slot), h->GetName() ? h->GetName() : "");
        // The prefix uses up part of the limit: "Nouwelle " takes 9 characters and leaves 22 for
        // the home name.
        std::string name = Cut(composed);
        if (!DoNameExist(name.c_str()))
            return name;
    }
    // The last resort is taken even when the name is in use. It is empty if the province has no
    // name, and GenerateName then does nothing.
    return Cut(p->GetName() ? p->GetName() : "");
}

void CGXColonyNames::GenerateName(CGXSettlement* settlement)
{
    const std::string name = ChooseName(settlement);
    // This return also covers a null settlement, a place off the map and a missing owner, so the
    // pointers below can be used without further tests.
    if (name.empty())
        return;
    CGXCountry* owner = settlement->GetController();
    if (!owner)
        owner = ProvinceOf(settlement->GetLocation())->owner;
    auto* rename = new CGXRenameObjectEvent(_CGXEVT_RENAME_OBJECT_, owner->GetID());
    CGXRenameObjectEventData& d = *rename->GetData();
    // The settlement is named by its province, not by an id of its own.
    d.object = CGXID(kIdTypeProvince, static_cast<uint32_t>(settlement->GetLocation()));
    // The zero fill supplies the terminator, since memcpy copies only the characters of the name.
    std::memset(d.name, 0, sizeof d.name);
    std::memcpy(d.name, name.data(), name.size());
    // Without a timer the count starts from a default CDate.
    CDate tomorrow = gpTimer ? gpTimer->GetDate() : CDate();
    tomorrow.AddDays(1);
    ScheduleGlobalEvent(rename, tomorrow);
}

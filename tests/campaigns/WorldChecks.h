// What must hold of a running game's world, read from the game's own
// objects, each answered as a list of faults (empty when all holds) that
// names the country, province or unit:
// - RunningFaults: what holds on every day of a game (the books, owners,
//   controllers and unit lists agree; every value is a finite number);
// - StartFaults: what holds of a campaign as it starts (every owned land
//   province has a city or a trading post, each country's home provinces are
//   one block around a capital it owns (its holdings abroad apart), at
//   least 60 countries hold land, ids are unique, the header offers at least
//   twelve countries).
// And what the campaigns' runs report: a one-line summary of the world.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

class CGXCountry;

namespace worldchecks {

// The three campaigns the data build writes: the game path and start year.
struct Campaign {
    const char* name;
    const char* file;
    int startYear;
};
const std::vector<Campaign>& Campaigns();
// How a failing case names its campaign.
void PrintTo(const Campaign& campaign, std::ostream* out);

std::vector<std::string> RunningFaults();
// `apart` answers how many of a country's provinces (by tag) may lie apart
// from the block around its capital: its holdings abroad.
std::vector<std::string> StartFaults(const std::function<int(const std::string&)>& apart);

// The real countries that exist (slots 1 to 334).
std::vector<CGXCountry*> RealCountries();
// The real countries that hold land.
int CountriesWithLand();

// One line: countries with land, units, wars, combats, provinces the rebels
// hold, the treasuries (lowest, middle, highest) and the countries in debt.
std::string Summary();

// The faults as one text for a failure message, at most `limit` of them.
std::string Describe(const std::vector<std::string>& faults, size_t limit = 20);

// The first line where two saved texts differ, with its number and the tag of
// the country record it stands in, from each text ("none" if they are alike):
// a whole diff of two saved games takes more memory than the machine has.
std::string FirstDifference(const std::string& a, const std::string& b);

}  // namespace worldchecks

// The sample scenario changed so that Spain's player meets two fights
// on the opening view, for the naval battle and siege windows' tests:
//
// - a naval battle in the sea off Coraburg (1043), whose coast Spain
//   holds: a pirate fleet of level-3 ships (naval technology 30) attacks
//   Spain's Armada of Queneodor (level-1 ships), which has the wind (the
//   sample's other countries hold no land and keep no units; the pirates
//   do); Spain knows that sea, so that a click on it opens its window;
// - the siege of Norurum (105) as a siege, not an assault, with two
//   Spanish besiegers (the Army of Castile joins the Army of Norurum) and
//   its two breaches; Spain's land technology of 5 allows assaults;
// - the siege of Coraburg (102) laid by a rebel army instead of the French
//   one, a siege Spain takes no part in.
//
// Every `from` text occurs once in the sample (a test fails otherwise).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace situations {

inline constexpr int kBattleSea = 1043;
inline constexpr int kBesieged = 105;
inline constexpr int kRebelSiege = 102;
// DynamicIDs (type 4712) of the units.
inline constexpr int kArmada = 65;
inline constexpr int kCorsairs = 60;
inline constexpr int kNorurumArmy = 63;
inline constexpr int kCastileArmy = 61;

inline std::vector<std::pair<std::string, std::string>> Changes()
{
    return {
        {"land = { date = { year = 1492 month = june day = 0 } level = 4 value = 120.000 }",
         "land = { date = { year = 1492 month = june day = 0 } level = 5 value = 120.000 }"},
        {"knownprovinces = { 102 103 105 106 }", "knownprovinces = { 102 103 105 106 1043 }"},
        {"name = \"Armada of Queneodor\" location = 66", "name = \"Armada of Queneodor\" location = 1043"},
        {"# A centre of trade in Spanish Coraburg",
         "country = {\n    tag = PIR\n"
         "    technology = { land = { level = 5 } naval = { level = 30 } stability = { level = 0 } trade = { level = 0 } "
         "infra = { level = 0 } group = latin }\n"
         "    navalunit = { id = { type = 4712 id = 60 } name = \"Corsairs of the Strait\" location = 1043 morale = 3.000 "
         "warships = 6.000 galleys = 2.000 transports = 0.000 }\n}\n\n"
         "# A centre of trade in Spanish Coraburg"},
        {"type = naval province = 1464", "type = naval province = 1043"},
        {"attackers = { { type = 4712 id = 76 } } defenders = { { type = 4712 id = 77 } }",
         "attackers = { { type = 4712 id = 60 } } defenders = { { type = 4712 id = 65 } }"},
        {"type = assault province = 105", "type = siege province = 105"},
        {"attackers = { { type = 4712 id = 63 } }", "attackers = { { type = 4712 id = 63 } { type = 4712 id = 61 } }"},
        {"name = \"Army of Castile\" location = 106", "name = \"Army of Castile\" location = 105"},
        {"    controlledprovinces = { 105 }\n",
         "    controlledprovinces = { 105 }\n"
         "    landunit = { id = { type = 4712 id = 59 } name = \"Rebels of Coraburg\" location = 102 morale = 3.000 "
         "inf = 9000.000 cav = 500.000 art = 0.000 }\n"},
        {"attackers = { { type = 4712 id = 72 } }", "attackers = { { type = 4712 id = 59 } }"},
    };
}

// The text with every change made; false when a `from` is missing or
// occurs more than once.
inline bool Apply(std::string& text, const std::vector<std::pair<std::string, std::string>>& changes)
{
    for (const auto& [from, to] : changes) {
        const size_t at = text.find(from);
        if (at == std::string::npos || text.find(from, at + 1) != std::string::npos)
            return false;
        text.replace(at, from.size(), to);
    }
    return true;
}

}  // namespace situations

// The countries of a list by name, as the player's messages and boxes show
// them.
#pragma once

#include <cstdint>
#include <string>

using CGXCountryID = int32_t;
class CGXCountryList;

// Appends the names of the list's countries that exist (each a country slot
// with a country) and that are neither skip1 nor skip2: ", " between them,
// the "INVAND" text before the last. 1 when skip1 or skip2 is in the list.
int AddCountryNames(std::string& out, const CGXCountryList* list, CGXCountryID skip1, CGXCountryID skip2);

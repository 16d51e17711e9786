// The armies and fleets of a country's record: one "landunit" or
// "navalunit" record per unit, the armies aboard inside their fleet's.
#pragma once

class CGXCountry;
class CGXParser;
class CGXUnit;
class CLSList;

// Reads one unit record (its opening brace read) and makes the unit: a unit
// under construction joins the country's list of those, any other its units,
// placed in its province and counted.
CGXUnit* ReadCountryUnit(CGXParser& parser, CGXCountry& country, bool naval);
// Appends the country's units and units under construction to its record.
void AppendCountryUnits(const CGXCountry& country, CLSList& record);
// A fleet read in a land province before the city that makes its port
// waits: once every record is read, the waiting fleets enter their ports.
// A load that fails forgets them.
void PlaceFleetsAwaitingPorts();
void ForgetFleetsAwaitingPorts();

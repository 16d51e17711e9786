// The close of a game year. On the host the clock posts the year event and
// right after it the new-year event (session/Timer.h) to everybody, so every
// machine closes the year at the same point of the same event stream: the
// local player's report first records the closing year's totals, then every
// country's ledger rolls over to the new year. Ledgers roll nowhere else, so
// each machine rolls each ledger exactly once a year, whether or not it shows
// a report.
#pragma once

// Every country slot that holds a country: this year's totals become last
// year's and this year starts from zero.
void RollLedgersToNewYear();

// The whole year end: the report's yearly record (when there is a local
// player), then RollLedgersToNewYear.
void CloseGameYear();

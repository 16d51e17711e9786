// CDate: the game calendar of 12 months of exactly 30 days (360 days a year,
// no leap years). Day and month are 0-based everywhere except in the date
// text shown to the player. Arithmetic goes through a day ordinal and back;
// results may leave the usual ranges and nothing clamps them.
#pragma once

#include <cstdint>

class CGXParser;
class CLScript;

class CDate {
public:
    int8_t day;    // 0 to 29
    int8_t month;  // 0 to 11
    int16_t year;  // calendar year

    constexpr CDate() : day(0), month(0), year(0) {}
    constexpr CDate(int d, int m, int y)
        : day(static_cast<int8_t>(d)), month(static_cast<int8_t>(m)), year(static_cast<int16_t>(y))
    {
    }

    static int32_t _nMonthsPerYear;  // 12
    static int32_t _nDaysPerMonth;   // 30

    // (year x 12 + month) x 30 + day, in signed 32-bit arithmetic.
    int32_t GetDayOrdinal() const;

    void ConvertFromDays(int32_t days);
    void AddDays(int32_t n);
    void AddMonths(int32_t n);
    void AddYears(int32_t n);

    CDate operator+(const CDate& other) const;
    CDate& operator+=(const CDate& other);
    CDate operator-(const CDate& other) const;
    CDate& operator-=(const CDate& other);
    // Inline: the scheduler's date heap compares dates at every step.
    int operator>(const CDate& other) const
    {
        if (year != other.year)
            return year > other.year ? 1 : 0;
        if (month != other.month)
            return month > other.month ? 1 : 0;
        return day > other.day ? 1 : 0;
    }
    int operator>=(const CDate& other) const
    {
        if (year != other.year)
            return year > other.year ? 1 : 0;
        if (month != other.month)
            return month > other.month ? 1 : 0;
        return day >= other.day ? 1 : 0;
    }
    bool operator==(const CDate& other) const
    {
        return day == other.day && month == other.month && year == other.year;
    }
    bool operator!=(const CDate& other) const { return !(*this == other); }

    // Ticks since the scenario's start date at the clock's ticks per day.
    // Defined by the session (session/Date.cpp), which owns the clock.
    int32_t ConvertToTicks() const;
    void ConvertFromTicks(int32_t ticks);

    // Day of the real month for display: day x JulianTable[month] / 30.
    int32_t GetJulianDays() const;

    // The date block { year = 1419 month = january day = 0 }. Reads the
    // statements after the opening brace up to and including the closing
    // brace: answers 0, or -1 at the end of the file. A month value that is
    // not one of the twelve month keywords ("Unknown month") and any key
    // other than year, month and day ("Date : Unexpected field") are fatal
    // parse errors. Fields the block does not name keep their values.
    int ParseFields(CGXParser& parser);
    // The block as a script list: year, month (by keyword; a month outside
    // 0..11 is written as january), day. The caller owns it.
    CLScript* GetScript() const;
    void SetScript(CLScript*) {}
};

static_assert(sizeof(CDate) == 4, "a date is 4 bytes in every record");

// Month lengths of the real (non-leap) calendar, by 0-based month.
extern const int32_t JulianTable[12];

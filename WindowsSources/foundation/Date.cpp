/*
 * Does date arithmetic by turning a date into a single day count and back, and converts dates from
 * and to their script block. Day and month steps and the operators add or subtract ordinals in 64
 * bits, wrap the result to 32 and let Normalise rebuild the fields. AddYears alone changes its
 * field directly.
 */
#include "foundation/Date.h"

#include "foundation/Parser.h"
#include "foundation/Script.h"

// Normalise divides by both values, so neither may become zero.
int32_t CDate::_nMonthsPerYear = 12;
int32_t CDate::_nDaysPerMonth = 30;

const int32_t JulianTable[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

namespace {

// Wrapping signed 32-bit arithmetic, as the calendar has always computed it.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// Splits a day count into year, month and day: 510875 / 360 gives year 1419, the remaining 35
// gives month 1, day 5. Division truncates toward zero, so -1 becomes year 0, month 0, day -1.
CDate Normalise(int32_t t)
{
    const int32_t perYear = CDate::_nMonthsPerYear * CDate::_nDaysPerMonth;
    const int32_t y = t / perYear;
    const int32_t r = t - y * perYear;
    const int32_t m = r / CDate::_nDaysPerMonth;
    const int32_t d = r - m * CDate::_nDaysPerMonth;
    CDate out;
    out.year = static_cast<int16_t>(y);
    out.month = static_cast<int8_t>(m);
    out.day = static_cast<int8_t>(d);
    return out;
}

}  // namespace

int32_t CDate::GetDayOrdinal() const
{
    return Wrap((static_cast<int64_t>(year) * _nMonthsPerYear + month) * _nDaysPerMonth + day);
}

void CDate::ConvertFromDays(int32_t days) { *this = Normalise(days); }

void CDate::AddDays(int32_t n) { *this = Normalise(Wrap(static_cast<int64_t>(GetDayOrdinal()) + n)); }

void CDate::AddMonths(int32_t n)
{
    *this = Normalise(Wrap(static_cast<int64_t>(GetDayOrdinal()) + static_cast<int64_t>(_nDaysPerMonth) * n));
}

void CDate::AddYears(int32_t n) { year = static_cast<int16_t>(year + n); }

// The other date acts as a span: year 0, month 2, day 10 adds 70 days.
CDate CDate::operator+(const CDate& other) const
{
    return Normalise(Wrap(static_cast<int64_t>(GetDayOrdinal()) + other.GetDayOrdinal()));
}

CDate& CDate::operator+=(const CDate& other)
{
    *this = *this + other;
    return *this;
}

// The difference is a span in date form: year 1420, month 0, day 0 minus year 1419, month 11, day
// 20 gives day 10 of month 0, year 0.
CDate CDate::operator-(const CDate& other) const
{
    return Normalise(Wrap(static_cast<int64_t>(GetDayOrdinal()) - other.GetDayOrdinal()));
}

CDate& CDate::operator-=(const CDate& other)
{
    *this = *this - other;
    return *this;
}

int32_t CDate::GetJulianDays() const
{
    // A month outside the table has no real length; show the day as it is.
    if (month < 0 || month > 11)
        return day;
    // Multiplying first keeps the precision: day 29 of February gives 29 * 28 / 30 = 27, still
    // inside the 28-day month.
    return day * JulianTable[month] / 30;
}

int CDate::ParseFields(CGXParser& parser)
{
    for (;;) {
        const int r = parser.NextBlockStatement();
        if (r != 1)
            return r;
        const CToken& value = parser.GetRhs();
        switch (parser.GetLhs().GetType()) {
        case TOK_YEAR:
            if (value.GetType() == TOK_NUMBER)
                year = static_cast<int16_t>(ScriptTextToInt(value.GetText()));
            break;
        case TOK_MONTH:
            // The range test and the subtraction below both need the month tokens to be
            // consecutive and in calendar order.
            if (value.GetType() < TOK_JANUARY || value.GetType() > TOK_DECEMBER)
                parser.ParseError("Unknown month");
            month = static_cast<int8_t>(value.GetType() - TOK_JANUARY);
            break;
        case TOK_DAY:
            if (value.GetType() == TOK_NUMBER)
                day = static_cast<int8_t>(ScriptTextToInt(value.GetText()));
            // Whatever the value was, the day ends within the month.
            if (day >= 30)
                day = 29;
            if (day < 0)
                day = 0;
            break;
        default:
            parser.ParseError("Date : Unexpected field");
        }
    }
}

CLScript* CDate::GetScript() const
{
    auto* list = new CLSList;
    list->Append(new CLSymbol(TOK_YEAR, new CLInteger(year)));
    // Keeps TOK_JANUARY + m within the twelve month keywords.
    const int m = (month >= 0 && month < 12) ? month : 0;
    list->Append(new CLSymbol(TOK_MONTH, new CLIdentifier(static_cast<CGXTokenType>(TOK_JANUARY + m))));
    list->Append(new CLSymbol(TOK_DAY, new CLInteger(day)));
    return list;
}

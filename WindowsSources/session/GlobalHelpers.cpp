/*
 * Resets the table of who plays each country slot, takes losses out of arrays of values and sorts
 * years into periods. Both loss functions change the caller's array in place.
 */
#include "session/GlobalHelpers.h"

int32_t gCountryControl[kCountrySlots];

void ClearCountryControl()
{
    for (int i = 0; i < kCountrySlots; ++i)
        gCountryControl[i] = 0;
    gCountryControl[336] = 7;
    gCountryControl[337] = 6;
    gCountryControl[338] = 5;
    gCountryControl[339] = 4;
}

float SubstractOrdered(float* values, int count, float amount)
{
    // Put as !(amount > 0) so that a NaN amount is handed back untouched as well.
    if (count <= 0 || !(amount > 0.0f))
        return amount;
    for (int i = 0; i < count && amount > 0.0f; ++i) {
        if (values[i] > amount) {
            values[i] -= amount;
            amount = 0.0f;
        } else {
            amount -= values[i];
            values[i] = 0.0f;
        }
    }
    return amount;
}

float SubstractEvenly(float* values, int count, float amount)
{
    if (!(amount > 0.0f) || count <= 0)
        return amount;
    int z = 0;
    // Each round either empties a value or takes the whole rest; rounding can
    // leave a crumb of the amount, so the number of rounds is bounded.
    for (int round = 0; round < 4096; ++round) {
        // z counts the values found empty in the round before, so only the others share the rest.
        // Taking 6 from 1, 5, 5: the share is 2, leaving 0, 3, 3 and a rest of 1; then 1 / 2
        // leaves 0, 2.5, 2.5.
        float share = amount / static_cast<float>(count - z);
        z = 0;
        for (int i = 0; i < count; ++i) {
            if (share < values[i]) {
                values[i] -= share;
                amount -= share;
            } else {
                amount -= values[i];
                values[i] = 0.0f;
                ++z;
            }
        }
        // Stopping at z == count also keeps the next division from being by zero.
        if (!(amount > 0.0f) || z >= count)
            break;
    }
    return amount;
}

int GetTimePeriodOfYear(int year)
{
    if (year < 1520) return 0;
    if (year < 1560) return 1;
    if (year < 1615) return 2;
    if (year < 1665) return 3;
    if (year < 1700) return 4;
    if (year < 1760) return 5;
    return 6;
}

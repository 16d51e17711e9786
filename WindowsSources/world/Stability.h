// Stability: a country's level from -3 to +3, researched like a technology
// field without a table of levels, and the income modifiers per level from
// "DB/tax_stab.csv".
#pragma once

#include "world/Technology.h"

class CGXStability : public CGXTechnology {
public:
    static constexpr const char* kTableFile = "DB/tax_stab.csv";
    static constexpr int kModifiers = 10;

    static int InRange(int n) { return n < -3 ? -3 : n > 3 ? 3 : n; }
    // Reads the modifier table from the user or the data folder (never the
    // mod folder: the game opens it before the mod folder is known). A row
    // with a third field is a fatal error naming the file and line; a short
    // table keeps 1.0 for the levels not read and is reported.
    static void ReadDB();

    bool CanResearch() const override { return level <= 2; }
    const char* GetName(int) const override { return " "; }
    const char* GetInfoText() const override { return " "; }
    int GetCost() const override;
    void SetLevel(int n) override { level = InRange(n); }
    void Increase(int n) { level = InRange(level + n); }
    void Decrease(int n) { level = InRange(level - n); }
    float GetModifier() const { return _vModifiers[InRange(level) + 4]; }

    static float _vModifiers[kModifiers];
};

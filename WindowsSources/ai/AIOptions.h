// The player settings the computer players read: AI aggressiveness (580),
// difficulty (581), conquering capitals (584) and missions (585). One
// accessor for all four keeps each within 0 to 4, the range the options
// page offers, whatever a settings file holds (formulas divide by values
// made from them).
#pragma once

enum : int {
    kAIOptionAggressiveness = 580,
    kAIOptionDifficulty = 581,
    kAIOptionConquerCapitals = 584,
    kAIOptionMissions = 585,
};

// The option word clamped to 0..4; 0 without settings.
int AIOption(int word);

// CGXBaseVP: a country's base victory points by the source that earned
// them. Booking is a game option (settings word 586); every booking also
// reaches the country's victory point total.
#pragma once

#include <cstdint>

class CGXParser;
class CLScript;
class CGXCountry;

enum BaseVPSource : int32_t {
    BVP_ECO = 0,
    BVP_PEACE = 1,
    BVP_BATTLE = 2,
    BVP_DIP = 3,
    BVP_EST = 4,
    BVP_DISC = 5,
    BVP_MISS = 6,
    BVP_SOURCES = 7,
};

class CGXBaseVP {
public:
    virtual ~CGXBaseVP() = default;
    virtual CLScript* GetScript() const;
    virtual void SetScript(CLScript*) {}
    virtual int ParseFields(CGXParser& parser);

    static bool IsOn();
    void Add(int source, float amount);
    static const char* GetName(int source);
    void AddMonthly();

    float values[BVP_SOURCES] = {};
    CGXCountry* country = nullptr;
};

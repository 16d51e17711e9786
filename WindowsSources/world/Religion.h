// Religions: the effect table "DB/religion.csv", the defenders of the faith,
// the fixed rules between religions and a country's religion record (its
// state religion and its tolerance of each religion).
#pragma once

#include <cstdint>

class CGXParser;
class CLScript;

using CGXCountryID = int32_t;

// Religion numbers (GXReligionType); 0 to 4 are the Christian ones.
enum GXReligionType : int32_t {
    GXRELIGION_PROTESTANT = 0,
    GXRELIGION_REFORMED = 1,
    GXRELIGION_COUNTERREFORM = 2,
    GXRELIGION_CATHOLIC = 3,
    GXRELIGION_ORTHODOX = 4,
    GXRELIGION_SUNNI = 5,
    GXRELIGION_SHIITE = 6,
    GXRELIGION_PAGAN = 7,
    GXRELIGION_CONFUCIANISM = 8,
    GXRELIGION_BUDDHISM = 9,
    GXRELIGION_HINDUISM = 10,
    GXRELIGION_COUNT = 11,
};

class CGXReligion {
public:
    static constexpr int kCount = GXRELIGION_COUNT;
    static constexpr const char* kTableFile = "DB/religion.csv";

    CGXReligion() = default;
    virtual ~CGXReligion() = default;

    // Reads the effect table (the file name is fixed; the argument is kept
    // for the callers) and clears every defender. A row whose ninth number
    // is not followed by ';' is a fatal error naming the file and line.
    static void InitReligionDB(const char* unused = kTableFile);

    static const char* GetName(int religion);
    static GXReligionType GetHeretic(int religion);
    static bool IsDifferent(int a, int b);
    static bool DoesReligionExist(int religion);
    static CGXCountryID GetDefender(int religion);
    static void SetDefender(int religion, CGXCountryID country);
    static bool CanBecomeDefender(int religion);
    static bool CanHaveDefender(int religion);
    static void ClearDefenders();
    static CGXReligion GetDefaultTolerance(int religion);
    // The keyword of a religion in saved games, null outside 0 to 10.
    static const char* GetKeyword(int religion);

    // Copies the catholic tolerance into the counter-reformation one.
    void Fix();

    virtual CLScript* GetScript() const;
    virtual void SetScript(CLScript*) {}
    // The record after its opening brace: 0 at its closing brace, -1 at the
    // end of the file (which ends the record like its brace).
    int ParseFields(CGXParser& parser);

    float tolerance[kCount] = {};
    GXReligionType religion = GXRELIGION_PAGAN;

    // The effects of a state religion, by religion (value x 0.01).
    static float _vTechSpeed[kCount], _vStability[kCount], _vPE[kCount], _vTE[kCount], _vTax[kCount],
        _vMorale[kCount], _vColonists[kCount], _vDiplomats[kCount], _vMissionaries[kCount];
    static CGXCountryID _Defender[kCount];
};

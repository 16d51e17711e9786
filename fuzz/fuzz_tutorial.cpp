// The tutorial script (as "DB/tutorial.csv") over arbitrary bytes: the rows
// of commands with their flags, numbers and entries (text keys, provinces,
// country tags, button names, screen points), read by a tutorial player of
// the shipped country table and texts. Whatever the bytes, every part read
// must hold what the script's commands may use: a command of the table or
// -1, provinces on the map, country slots, buttons of the table, whole
// pairs of screen points and the two keys of a text; resuming a saved
// tutorial past the parts read drops them all and no more.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "FuzzCommon.h"
#include "foundation/Fatal.h"
#include "foundation/countrydb.h"
#include "session/Identity.h"
#include "windows/Player.h"

namespace {

constexpr int kLastProvince = 2019;
constexpr int kCountrySlots = 340;

void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

bool Named(const SPart& part, std::initializer_list<std::string_view> names)
{
    if (part.token < 0)
        return false;
    for (std::string_view n : names)
        if (n == CGXTutorial::_Tokens[part.token])
            return true;
    return false;
}

void CheckPart(const SPart& part)
{
    Check(part.token >= -1 && part.token < CGXTutorial::kCommands);
    Check(part.all == 0 || part.all == 1);
    Check(part.ids.GetSize() <= CGXTutorial::kEntryColumns);
    const bool text = Named(part, {"ShowMessage", "AddMessage"});
    Check(text ? part.texts.size() == 2 : part.texts.empty());
    const bool provinces = Named(part, {"SetNatives", "Discover", "Colonization", "NativesCleared", "AlwaysSuccess",
                                        "AddArrowsPid", "CreateCot", "AddMerchants", "CheckMerchant",
                                        "SetProvinceIW", "CheckForCities", "BuildArmy"});
    const bool countries =
        Named(part, {"CheckMilAlliance", "DiscoverCapital", "DeclareWar", "OfferRoyalMarriage", "OfferAlliance"});
    const bool buttons = Named(part, {"AddArrows", "DisableButtons", "EnableButtons", "IsButtonPress"});
    const bool points = Named(part, {"AddArrowsPos"});
    if (!provinces && !countries && !buttons && !points)
        Check(part.ids.IsEmpty());
    for (auto it = part.ids.Begin(); !it.IsEnd(); it = it.Next()) {
        const int id = *it;
        if (provinces)
            Check(id >= 1 && id <= kLastProvince);
        if (countries)
            Check(id >= 1 && id < kCountrySlots);
        if (buttons)
            Check(id >= 0);
        if (points)
            Check(id != 0);
    }
    if (points)
        Check(part.ids.GetSize() % 2 == 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vt2fuzz::Init();
    vt2fuzz::InitShippedTables(VT2_FUZZ_DATA_DIR);
    CGXID nobody;
    CIdentity::TotalInit(nobody);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vt2fuzz::WriteInput("fuzz_tutorial.csv", data, size);
    CGXTutorial tutorial(CCountryDB::TagToID("ENG"));
    try {
        tutorial.ParseTutorial("fuzz_tutorial.csv");
    } catch (const CFatalError&) {
        // A table the reader gives up on is the game's fatal error.
        return 0;
    }
    const int parts = tutorial.PartsLeft();
    for (int i = 0; i < parts; ++i)
        CheckPart(*tutorial.GetPart(i));
    Check(tutorial.GetPart(parts) == nullptr);
    // Resuming at a part number: the parts begun before it go.
    const int resume = size > 0 ? data[0] % 8 : 0;
    tutorial.SetRemoved(resume);
    Check(tutorial.PartsLeft() == (resume <= 1 ? parts : parts > resume - 1 ? parts - (resume - 1) : 0));
    tutorial.SetRemoved(parts + 10);
    Check(tutorial.PartsLeft() == 0);
    return 0;
}

#include "DiplomacyFixture.h"

#include "nations/Country.h"
#include "session/Game.h"
#include "session/GlobalHelpers.h"

namespace worldtest {
namespace {

class RequestsTest : public DiplomacyFixture {
protected:
    ~RequestsTest() override
    {
        for (int c = 0; c < 3; ++c)
            gCountryControl[kCountries[c]] = saved[c];
    }
    static constexpr int kCountries[3] = {5, 8, 9};
    int32_t saved[3] = {gCountryControl[5], gCountryControl[8], gCountryControl[9]};
};

// The rules that make requests (a computer country's answer to an alliance
// offer, leaving an alliance for a new faith, disbanding rebels) run on every
// machine. The host asks for every country; a client only for the one its
// player plays, else the host would refuse the client's copy as not its own.
TEST_F(RequestsTest, AClientAsksTheHostOnlyForTheCountryItsPlayerPlays)
{
    gCountryControl[5] = kControlLocalHuman;
    gCountryControl[8] = kControlRemoteHuman;
    gCountryControl[9] = kControlComputer;
    ASSERT_TRUE(CGXGame::IsHost());
    for (int c : {5, 8, 9})
        EXPECT_TRUE(CGXCountry::RequestsGoFromHere(c)) << "the host asks for country " << c;
    BecomeClient();
    ASSERT_FALSE(CGXGame::IsHost());
    EXPECT_TRUE(CGXCountry::RequestsGoFromHere(5)) << "the client's own player";
    EXPECT_FALSE(CGXCountry::RequestsGoFromHere(8)) << "another machine's player";
    EXPECT_FALSE(CGXCountry::RequestsGoFromHere(9)) << "a computer country";
    EXPECT_FALSE(CGXCountry::RequestsGoFromHere(-1));
    EXPECT_FALSE(CGXCountry::RequestsGoFromHere(5000));
}

}  // namespace
}  // namespace worldtest

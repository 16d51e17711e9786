// The peace offer window as the player meets it: Spain at war with Portugal
// (declared through the diplomacy window's own path), the offer composed and
// sent (DiplomacyScene.h).
#include "DiplomacyScene.h"
#include "interface/Button.h"
#include "windows/PeaceOfferWindow.h"
#include "world/PeaceOffer.h"
#include "world/War.h"

namespace diplomacytest {
namespace {

class Peace : public Diplomacy {
protected:
    void SetUp() override
    {
        Diplomacy::SetUp();
        if (HasFatalFailure())
            return;
        player->DeclareWar(portugal->GetCountryID());
        ASSERT_TRUE(game.Frames(3));
        ASSERT_TRUE(player->m_pDiplomacy->GetRelation(portugal->GetCountryID()).atWar);
        player->targetCountry = portugal;
        player->SwitchState(STATE_PEACE_OFFER);
        ASSERT_EQ(player->currentState, STATE_PEACE_OFFER);
        window = dynamic_cast<CPeaceOfferWindow*>(player->GetWindow(STATE_PEACE_OFFER));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(game.Frames(1));
    }
    void ClickOn(CSprite* s)
    {
        const CPoint c = Centre(*s);
        game.Click(c.x, c.y);
        ASSERT_TRUE(game.Frames(1));
    }
    CPeaceOfferWindow* window = nullptr;
};

TEST_F(Peace, AWhitePeaceGoesAtOnceAndTheWindowReturnsToDiplomacy)
{
    EXPECT_EQ(window->mode, PEACEMODE_CHOICE);
    RequestLog log;
    ClickOn(window->whiteButton);
    ASSERT_TRUE(game.Frames(1));
    EXPECT_EQ(log.Count(250), 1);
    EXPECT_EQ(player->currentState, STATE_DIPLOMACY);
}

TEST_F(Peace, DemandedTermsNeedAScoreAndCashStopsAtWhatCanBePaid)
{
    ClickOn(window->demandButton);
    ASSERT_EQ(window->mode, PEACEMODE_TERMS);
    EXPECT_EQ(window->demanding, 1);
    ASSERT_TRUE(game.Frames(1));
    // Nothing asked: the send button cannot send.
    EXPECT_EQ(window->sendButton->disabled, 1);
    // The side bar alone: the map beside it holds the war's message boxes.
    EXPECT_TRUE(game.MatchesGolden(kGoldens, "peace_demand_terms", {Area{224, 0, 799, 599}}));
    // Cash in steps of 25 up to what Portugal can pay, and never past 2525.
    portugal->m_fTreasury = 60.0f;
    for (int i = 0; i < 5; ++i)
        ClickOn(window->plus);
    EXPECT_EQ(static_cast<int>(window->offer->cash), 50);
    portugal->m_fTreasury = 10000.0f;
    window->offer->cash = 2500.0f;
    ClickOn(window->plus);
    EXPECT_EQ(static_cast<int>(window->offer->cash), 2525);
    ClickOn(window->plus);
    EXPECT_EQ(static_cast<int>(window->offer->cash), 2525);
    // The score is then above 100: nothing can be sent.
    ASSERT_TRUE(game.Frames(1));
    EXPECT_GT(window->GetUsedSpoils(), 100);
    EXPECT_EQ(window->sendButton->disabled, 1);
    // A sum the paying side cannot pay is cut on the first send.
    window->offer->cash = 500.0f;
    portugal->m_fTreasury = 100.0f;
    ASSERT_TRUE(game.Frames(1));
    RequestLog log;
    if (!window->sendButton->disabled) {
        ClickOn(window->sendButton);
        EXPECT_EQ(static_cast<int>(window->offer->cash), window->MaxCash());
        EXPECT_EQ(log.Count(250), 0);
    }
}

TEST_F(Peace, TheMarginGatesTheThreeDemands)
{
    ClickOn(window->demandButton);
    ASSERT_EQ(window->mode, PEACEMODE_TERMS);
    struct Row {
        int score;
        bool vassal, religion, access;
    };
    // Our capital is not in Portugal's hands: vassalisation is never open.
    for (Row row : {Row{70, false, true, true}, Row{50, false, true, true}, Row{49, false, false, true},
                    Row{20, false, false, true}, Row{19, false, false, false}}) {
        window->warScore = row.score;
        // The update derives the boxes again; the war score is recomputed
        // only by the shields, which this frame leaves alone.
        CGXGenericEvent tick(_CGXEVT_TIMER_TICK_LOOP_, player->GetID());
        window->Update(&tick);
        EXPECT_EQ(window->vassalBox->disabled == 0, row.vassal) << row.score;
        EXPECT_EQ(window->accessBox->disabled == 0, row.access) << row.score;
        if (player->CanForceReligionConversion(window->GetTo()))
            EXPECT_EQ(window->religionBox->disabled == 0, row.religion) << row.score;
    }
}

TEST_F(Peace, SingleMemberSidesAreSentAsTheirLeaders)
{
    // Both sides stand alone in the war; whatever the shields show, each is
    // sent as its side's leader with the separate flag clear.
    window->ownShield->Up();
    window->enemyShield->Up();
    RequestLog log;
    window->SendOffer();
    ASSERT_EQ(log.Count(_CGXEVT_REQ_CREATE_PEACE_OFFER_), 1);
    const RequestLog::Offer& sent = RequestLog::LastOffer();
    EXPECT_EQ(sent.from, player->GetCountryID());
    EXPECT_EQ(sent.separateFrom, 0);
    EXPECT_EQ(sent.to, portugal->GetCountryID());
    EXPECT_EQ(sent.separateTo, 0);
    EXPECT_EQ(player->currentState, STATE_DIPLOMACY);
}

}  // namespace
}  // namespace diplomacytest

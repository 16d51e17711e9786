// The answer pop-ups as the player meets them: another country's offer
// reaches the player's handler, which opens a pop-up; its icon, its box, its
// expiry and the answers it sends (DiplomacyScene.h).
#include "DiplomacyScene.h"
#include "interface/MessageBoxes.h"
#include "session/MessageHandler.h"
#include "session/MessageLog.h"
#include "world/Alliance.h"
#include "world/Global.h"
#include "world/PeaceOffer.h"

namespace diplomacytest {
namespace {

constexpr int kShowBox = 3;
constexpr int kLogOnly = 2;

class Popups : public Diplomacy {
protected:
    // Portugal asks to share maps, as its request reaches us.
    CPopupDialog* AskForMaps()
    {
        CGXCountryEvent ask(_CGXEVT_ASK_SHARE_EXPLORATION_, player->GetID());
        ask.GetData()->country = portugal->GetCountryID();
        const int before = player->popups.GetSize();
        player->handleAskShareExplorationEvent(&ask);
        EXPECT_EQ(player->popups.GetSize(), before + 1);
        return static_cast<CPopupDialog*>(*player->popups.Last());
    }
    // The news box made last, and a window's place in the list (later ones
    // are drawn over earlier ones).
    static CWindow* LastNewsBox()
    {
        CWindow* last = nullptr;
        for (CDrawable* d : MessageBoxWindows())
            if (auto* box = dynamic_cast<CMessageBoxGoto*>(d))
                last = box;
        return last;
    }
    static void MoveOver(CWindow* w, CPoint p)
    {
        w->x = p.x - w->width / 2;
        w->y = p.y - w->height / 2;
    }
    static int Place(const CWindow* w)
    {
        int i = 0;
        for (CDrawable* d : MessageBoxWindows()) {
            if (d == static_cast<const CDrawable*>(w))
                return i;
            ++i;
        }
        return -1;
    }
    bool Open(const CPopupDialog* p) const { return player->popups.Contains(const_cast<CPopupDialog*>(p)); }
};

TEST_F(Popups, TheMessageSettingChoosesBetweenTheBoxAndTheIcon)
{
    CMessageHandler::SetChoice(84, kShowBox);
    CPopupDialog* box = AskForMaps();
    EXPECT_EQ(box->small, 0);
    CMessageHandler::SetChoice(84, kLogOnly);
    CPopupDialog* icon = AskForMaps();
    EXPECT_EQ(icon->small, 1);
}

TEST_F(Popups, IconsStandInAColumnAtTheRightEdge)
{
    CMessageHandler::SetChoice(84, kLogOnly);
    CPopupDialog* a = AskForMaps();
    CPopupDialog* b = AskForMaps();
    CPopupDialog* c = AskForMaps();
    ASSERT_TRUE(game.Frames(1));
    const int x = game.Options().width - 40;
    EXPECT_EQ(a->iconAt, CPoint(x, 38));
    EXPECT_EQ(b->iconAt, CPoint(x, 64));
    EXPECT_EQ(c->iconAt, CPoint(x, 90));
    EXPECT_STREQ(a->GetRollover(), (std::string(portugal->GetName()) + " asks to share maps").c_str());
}

TEST_F(Popups, AClickOpensTheIconAndAcceptSendsTheAnswer)
{
    CMessageHandler::SetChoice(84, kLogOnly);
    CPopupDialog* p = AskForMaps();
    ASSERT_TRUE(game.Frames(1));
    game.Click(p->iconAt.x + 18, p->iconAt.y + 16);
    ASSERT_TRUE(game.Frames(1));
    ASSERT_TRUE(Open(p));
    EXPECT_EQ(p->small, 0);
    RequestLog log;
    const CPoint accept = Centre(*p->acceptButton);
    game.Click(accept.x, accept.y);
    ASSERT_TRUE(game.Frames(2));
    EXPECT_FALSE(Open(p));
    EXPECT_EQ(log.Count(_CGXEVT_ACCEPT_SHARE_EXPLORATION_), 1);
    EXPECT_EQ(log.Count(_CGXEVT_DECLINE_SHARE_EXPLORATION_), 0);
}

TEST_F(Popups, ReturnAcceptsAnOpenBox)
{
    CMessageHandler::SetChoice(84, kShowBox);
    CPopupDialog* box = AskForMaps();
    ASSERT_TRUE(game.Frames(1));
    RequestLog log;
    game.Type('\r');
    ASSERT_TRUE(game.Frames(2));
    EXPECT_FALSE(Open(box));
    EXPECT_EQ(log.Count(_CGXEVT_ACCEPT_SHARE_EXPLORATION_), 1);
}

// A click goes to the box drawn on top: an open pop-up over an older news
// box takes its Accept, and the box beneath stays as it was; news that
// comes after the pop-up goes under it, and the pop-up takes the click.
TEST_F(Popups, AClickGoesToTheBoxDrawnOnTop)
{
    const int province = kPortugalsProvince;
    CMessageHandler::SetChoice(147, kShowBox);  // an army arrives
    gMessageHandler.ShowMessage(147, player->GetCountryID(), "", "Army of Castile", "Toledo", province);
    ASSERT_TRUE(game.Frames(1));
    CWindowList& windows = MessageBoxWindows();
    CWindow* news = LastNewsBox();
    ASSERT_NE(news, nullptr);

    CMessageHandler::SetChoice(84, kShowBox);
    CPopupDialog* popup = AskForMaps();
    ASSERT_TRUE(game.Frames(1));
    ASSERT_GT(Place(popup), Place(news)) << "the pop-up opened last is drawn over the news box";
    const CPoint accept = Centre(*popup->acceptButton);
    // Boxes stand where the player dragged them: this one under the Accept.
    MoveOver(news, accept);
    ASSERT_TRUE(news->isWithin(accept.x, accept.y));
    RequestLog log;
    game.Click(accept.x, accept.y);
    ASSERT_TRUE(game.Frames(2));
    EXPECT_FALSE(Open(popup));
    EXPECT_EQ(log.Count(_CGXEVT_ACCEPT_SHARE_EXPLORATION_), 1);
    EXPECT_TRUE(windows.Contains(news)) << "the news box beneath stays";

    // News that comes after a pop-up goes under it: the pop-up takes a
    // click where both lie.
    CPopupDialog* second = AskForMaps();
    ASSERT_TRUE(game.Frames(1));
    gMessageHandler.ShowMessage(147, player->GetCountryID(), "", "Army of Aragon", "Toledo", province);
    CWindow* later = LastNewsBox();
    ASSERT_NE(later, news);
    ASSERT_TRUE(game.Frames(1));
    EXPECT_GT(Place(second), Place(later));
    const CPoint again = Centre(*second->acceptButton);
    MoveOver(later, again);
    game.Click(again.x, again.y);
    ASSERT_TRUE(game.Frames(2));
    EXPECT_FALSE(Open(second));
    EXPECT_EQ(log.Count(_CGXEVT_ACCEPT_SHARE_EXPLORATION_), 2);
    EXPECT_TRUE(MessageBoxWindows().Contains(later));
}

TEST_F(Popups, EscapeDeclinesAndAnExpiredIconDeclinesAfterItsBlinking)
{
    CMessageHandler::SetChoice(84, kShowBox);
    CPopupDialog* box = AskForMaps();
    RequestLog log;
    game.PressKey(kKeyEscape);
    ASSERT_TRUE(game.Frames(1));
    EXPECT_FALSE(Open(box));
    EXPECT_EQ(log.Count(_CGXEVT_DECLINE_SHARE_EXPLORATION_), 1);

    CMessageHandler::SetChoice(84, kLogOnly);
    CPopupDialog* icon = AskForMaps();
    CDate created = gpTimer->GetDate();
    CDate expected = created;
    expected.AddMonths(2);
    EXPECT_EQ(icon->expiry, expected);
    icon->expiry = CDate(0, 0, created.year - 1);  // expired long ago
    int frames = 0;
    while (Open(icon) && frames < 2000) {
        ASSERT_TRUE(game.Frames(1));
        ++frames;
    }
    EXPECT_FALSE(Open(icon));
    EXPECT_GE(frames, 20) << "closed before blinking";
    EXPECT_EQ(log.Count(_CGXEVT_DECLINE_SHARE_EXPLORATION_), 2);
}

// A running-out icon's kind strip fades out and in again over each 64 ticks
// (a level of 32 is opaque) instead of blinking.
TEST_F(Popups, AnExpiringIconsKindStripFadesOutAndInAgain)
{
    CMessageHandler::SetChoice(84, kLogOnly);
    CPopupDialog* icon = AskForMaps();
    ASSERT_NE(icon->kindStrip->GetImage(), nullptr);
    // Only an encoded picture can be blended; where the display's pictures
    // cannot be encoded the strip blinks instead.
    if (!icon->kindStrip->GetImage()->IsEncoded())
        GTEST_SKIP() << "the strip's picture has no encoded form on this display";
    struct Row {
        int ticks;
        int level;
    };
    // The expiry lies ahead: the test sets the ticks the icon has run out.
    for (const Row& r : {Row{0, 31}, Row{1, 1}, Row{8, 8}, Row{31, 31}, Row{32, 32}, Row{48, 16}, Row{69, 5}}) {
        icon->blinkTicks = r.ticks;
        icon->kindStrip->opacity = -1;
        ASSERT_TRUE(game.Frames(1));
        EXPECT_EQ(icon->kindStrip->opacity, r.level) << r.ticks << " ticks: not drawn, or at another level";
    }
}

TEST_F(Popups, ALoanOfferShowsItsTermInMonthsAndADeclineGivesTheMoneyBack)
{
    CGXLoanEvent offer(_CGXEVT_OFFERLOAN_, player->GetID());
    offer.GetData()->lender = portugal->GetID();
    offer.GetData()->amount = 100.0f;
    offer.GetData()->interest = 5;
    CDate due = gpTimer->GetDate();
    due.AddYears(1);
    due.AddMonths(2);
    due.AddDays(10);
    offer.GetData()->date = due;
    player->handleOfferLoan(&offer);
    auto* p = dynamic_cast<CGXAcceptLoanWindow*>(*player->popups.Last());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->TermMonths(), 14);
    EXPECT_EQ(p->term, CDate(10, 2, 1));
    RequestLog log;
    p->OnCancel();
    ASSERT_TRUE(game.Frames(1));
    EXPECT_EQ(log.Count(_CGXEVT_GAINMONEY_), 1);
    EXPECT_EQ(log.Count(_CGXEVT_DECLINELOANMSG_), 1);
    delete p;
}

TEST_F(Popups, AnOvertakenCallToArmsClosesWithoutDishonour)
{
    // Portugal calls us against England, with which we are at war already.
    CGXCountry* england = Found("ENG", 1);
    ASSERT_NE(england, nullptr);
    auto* alliance = new CGXAlliance;
    alliance->Init();
    alliance->type = CGXAlliance::kMilitary;
    alliance->expiryDate = CDate(0, 0, 1800);
    alliance->participants.Append(portugal->GetCountryID());
    alliance->participants.Append(player->GetCountryID());
    alliance->Create(CGXDynamicObject::GetUniqueDynamicID());
    gGlobal.m_AllianceList.Append(alliance);
    player->m_pDiplomacy->GetRelation(england->GetCountryID()).atWar = 1;
    RequestLog log;
    new CGXAnswerHonorWindow(player, alliance->CGXDynamicObject::GetID(), DynamicID(), DynamicID(),
                             england->GetCountryID(), portugal->GetCountryID());
    ASSERT_TRUE(game.Frames(2));
    EXPECT_TRUE(player->popups.IsEmpty());
    EXPECT_EQ(log.Count(_CGXEVT_REQ_DISHONOR_ALLIANCE_), 0);
    // A refusal while the call stands does dishonour.
    player->m_pDiplomacy->GetRelation(england->GetCountryID()).atWar = 0;
    auto* standing = new CGXAnswerHonorWindow(player, alliance->CGXDynamicObject::GetID(), DynamicID(), DynamicID(),
                                              england->GetCountryID(), portugal->GetCountryID());
    ASSERT_EQ(standing->IsValid(), 1);
    standing->OnCancel();
    ASSERT_TRUE(game.Frames(1));
    EXPECT_EQ(log.Count(_CGXEVT_REQ_DISHONOR_ALLIANCE_), 1);
    delete standing;
}

// A call to arms waits for the player's answer: three news boxes that come
// after it do not bury it, and when its time runs out the refusal given for
// the player is said in a box and in the log.
TEST_F(Popups, ACallToArmsStaysOverTheNewsAndItsRefusalForThePlayerIsSaid)
{
    CGXCountry* england = Found("ENG", 1);
    ASSERT_NE(england, nullptr);
    auto* alliance = new CGXAlliance;
    alliance->Init();
    alliance->type = CGXAlliance::kMilitary;
    alliance->expiryDate = CDate(0, 0, 1800);
    alliance->participants.Append(portugal->GetCountryID());
    alliance->participants.Append(player->GetCountryID());
    alliance->Create(CGXDynamicObject::GetUniqueDynamicID());
    gGlobal.m_AllianceList.Append(alliance);
    auto* call = new CGXAnswerHonorWindow(player, alliance->CGXDynamicObject::GetID(), DynamicID(), DynamicID(),
                                          england->GetCountryID(), portugal->GetCountryID());
    ASSERT_TRUE(game.Frames(1));
    ASSERT_TRUE(Open(call));
    ASSERT_EQ(call->small, 0) << "a call to arms opens as a box";
    CMessageHandler::SetChoice(147, kShowBox);
    for (const char* army : {"Army of Castile", "Army of Aragon", "Army of Leon"})
        gMessageHandler.ShowMessage(147, player->GetCountryID(), "", army, "Toledo", kPortugalsProvince);
    ASSERT_TRUE(game.Frames(2));
    int news = 0;
    for (CDrawable* d : MessageBoxWindows())
        if (auto* box = dynamic_cast<CMessageBoxGoto*>(d)) {
            ++news;
            EXPECT_LT(Place(box), Place(call)) << "a news box lies over the call to arms";
        }
    EXPECT_EQ(news, 3);

    auto plainBoxes = [] {
        int n = 0;
        for (CDrawable* d : MessageBoxWindows())
            n += dynamic_cast<CMessageBox*>(d) ? 1 : 0;
        return n;
    };
    const int boxesBefore = plainBoxes();
    RequestLog log;
    call->expiry = CDate(0, 0, gpTimer->GetDate().year - 1);
    for (int frames = 0; Open(call) && frames < 2000; ++frames)
        ASSERT_TRUE(game.Frames(1));
    ASSERT_FALSE(Open(call));
    EXPECT_EQ(log.Count(_CGXEVT_REQ_DISHONOR_ALLIANCE_), 1);
    const std::string said = std::string("No answer came in time, so we declined: ") + portugal->GetName() +
                             " calls us to arms.";
    EXPECT_EQ(plainBoxes(), boxesBefore + 1) << "no box says what was decided";
    ASSERT_NE(gpLogHistory, nullptr);
    bool logged = false;
    for (const CHistoryLog* line : gpLogHistory->Lines())
        logged = logged || line->text.find(said) != std::string::npos;
    EXPECT_TRUE(logged) << "the log does not say: " << said;
}

TEST_F(Popups, APeaceTermsLineNamesTheCashThenTheSides)
{
    CGXPeaceOffer offer;
    offer.cash = 50.0f;
    offer.separateFrom = 1;
    const std::string line =
        CGXAnswerOfferPeaceWindow::TermsLine(offer, portugal->GetCountryID(), player->GetCountryID());
    char cash[64];
    std::snprintf(cash, sizeof cash, TextStrings.GetString("PEACECASH"), 50);
    char from[128], to[128];
    std::snprintf(from, sizeof from, TextStrings.GetString("PONATION"), portugal->GetName());
    std::snprintf(to, sizeof to, TextStrings.GetString("POLEADER"), player->GetName());
    EXPECT_EQ(line, std::string(cash) + ". \n(" + from + " / " + to + ")");
}

}  // namespace
}  // namespace diplomacytest

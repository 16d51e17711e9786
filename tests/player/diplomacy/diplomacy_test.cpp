// The diplomacy window as a player uses it: Spain's game of the sample
// scenario in the game harness (DiplomacyScene.h). The clicks go through the
// program's window procedure and the interface root; the world changes only
// through the game's own events.
#include "DiplomacyScene.h"
#include "interface/MessageBoxes.h"
#include "session/Game.h"

namespace diplomacytest {
namespace {

TEST_F(Diplomacy, AForeignCountryDeclaredWarOnByClicksComesBackOfferingPeace)
{
    ChoosePortugal();
    CDiplomacyWindow* w = Window();
    ASSERT_EQ(w->target, portugal);
    ASSERT_NE(w->actionList, nullptr);
    EXPECT_EQ(Entries(w->actionList).front(), TextStrings.GetString("DIPWAR"));

    RequestLog log;
    const CPoint war = EntryPoint("DIPWAR");
    game.Click(war.x, war.y);
    ASSERT_TRUE(game.Frames(1));
    ASSERT_EQ(w->mode, DIPMODE_CONFIRM);
    EXPECT_EQ(log.Count(_CGXEVT_REQ_SETUP_WAR_), 0) << "war was declared before the confirmation";
    // The pop-up covers the map: a click on it is not a click on the map.
    EXPECT_TRUE(player->IsOverSideBar(Centre(*w->popup)));
    EXPECT_TRUE(game.MatchesGolden(kGoldens, "diplomacy_confirm_war", {kMapRight}));

    const CPoint ok = Centre(*w->okButton);
    game.Click(ok.x, ok.y);
    ASSERT_TRUE(game.Frames(3));
    EXPECT_EQ(log.Count(_CGXEVT_REQ_SETUP_WAR_), 1);
    EXPECT_EQ(player->currentState, STATE_DIPLOMACY);
    EXPECT_EQ(w->mode, DIPMODE_NORMAL);
    ASSERT_EQ(w->target, portugal);
    EXPECT_TRUE(player->m_pDiplomacy->GetRelation(portugal->GetCountryID()).atWar);
    ASSERT_NE(w->actionList, nullptr);
    EXPECT_EQ(Entries(w->actionList).front(), TextStrings.GetString("DIPPEACE"));
    ASSERT_TRUE(game.Frames(1));
    EXPECT_TRUE(game.MatchesGolden(kGoldens, "diplomacy_at_war", {kMapRight}));

    // The click on the offer leaves the diplomacy window for the peace
    // offer's, which deletes the action list the click is still going
    // through: the list must be done with the click before. The war's news
    // boxes are read and gone, and the war's diplomat waits a month before
    // the next may go: the month has passed.
    CloseAllMessageBoxWindows();
    player->m_fDiplomats = 2.0f;
    player->m_adateAllowedToSend[portugal->GetCountryID()] = CGXGame::GetCurrentDate();
    w->ReInitDRW(portugal);
    const CPoint peace = EntryPoint("DIPPEACE");
    game.Click(peace.x, peace.y);
    ASSERT_TRUE(game.Frames(1));
    EXPECT_EQ(player->currentState, STATE_PEACE_OFFER);
    EXPECT_EQ(w->actionList, nullptr);
}

TEST_F(Diplomacy, CancelOnlyClosesThePopupAndBackClosesTheWindow)
{
    ChoosePortugal();
    CDiplomacyWindow* w = Window();
    RequestLog log;
    const CPoint war = EntryPoint("DIPWAR");
    game.Click(war.x, war.y);
    ASSERT_TRUE(game.Frames(1));
    ASSERT_EQ(w->mode, DIPMODE_CONFIRM);
    const CPoint cancel = Centre(*w->cancelButton);
    game.Click(cancel.x, cancel.y);
    ASSERT_TRUE(game.Frames(2));
    EXPECT_EQ(w->mode, DIPMODE_NORMAL);
    EXPECT_EQ(player->currentState, STATE_DIPLOMACY);
    EXPECT_EQ(log.Count(_CGXEVT_REQ_SETUP_WAR_), 0);
    game.PressKey(kKeyEscape);
    ASSERT_TRUE(game.Frames(2));
    EXPECT_EQ(player->currentState, STATE_NONE);
}

TEST_F(Diplomacy, TheDeclarationFromTheRightClickMenuReturnsThroughTheEmptyWindow)
{
    // The menu's entry hands the button to the window with the province the
    // menu was opened on.
    player->actionProvince = kPortugalsProvince;
    player->menuOpenAtSwitch = 0;
    Window()->HandleButtonPressed(BUTTON_DECLARE_WAR);
    ASSERT_EQ(player->currentState, STATE_DIPLOMACY);
    player->menuOpenAtSwitch = 1;  // as when the menu was open at the switch
    RequestLog log;
    ASSERT_TRUE(game.Frames(1));
    CDiplomacyWindow* w = Window();
    ASSERT_EQ(w->mode, DIPMODE_CONFIRM);
    const CPoint ok = Centre(*w->okButton);
    game.Click(ok.x, ok.y);
    ASSERT_TRUE(game.Frames(2));
    EXPECT_EQ(log.Count(_CGXEVT_REQ_SETUP_WAR_), 1);
    EXPECT_EQ(player->previousState, STATE_NONE);
    EXPECT_EQ(player->currentState, STATE_DIPLOMACY);
}

TEST_F(Diplomacy, TheActionListFollowsTheRelation)
{
    ChoosePortugal();
    CDiplomacyWindow* w = Window();
    CGXDipRelation& ours = player->m_pDiplomacy->GetRelation(portugal->GetCountryID());
    CGXDipRelation& theirs = portugal->m_pDiplomacy->GetRelation(player->GetCountryID());
    struct Row {
        const char* what;
        void (*set)(CGXDipRelation& ours, CGXDipRelation& theirs);
        std::vector<const char*> present, absent;
    };
    const Row rows[] = {
        {"peace", [](CGXDipRelation&, CGXDipRelation&) {}, {"DIPWAR", "DIPOFFDYN", "DIPOFFVAS", "DIPAACCESS", "DIPRTRADE"},
         {"DIPPEACE", "DIPBRKDYN", "DIPRACCESS", "DIPCANVAS"}},
        {"war", [](CGXDipRelation& o, CGXDipRelation&) { o.atWar = 1; }, {"DIPPEACE"}, {"DIPWAR"}},
        {"royal marriage", [](CGXDipRelation& o, CGXDipRelation&) { o.dynastic = 1; }, {"DIPBRKDYN"}, {"DIPOFFDYN"}},
        {"access both ways",
         [](CGXDipRelation& o, CGXDipRelation& t) {
             o.access = 1;
             t.access = 1;
         },
         {"DIPCACCESS", "DIPRACCESS"},
         {"DIPAACCESS"}},
        {"trade agreement", [](CGXDipRelation& o, CGXDipRelation&) { o.trade = 1; }, {"DIPCANTRADE"}, {"DIPOFFTRADE"}},
    };
    for (const Row& row : rows) {
        ours.atWar = ours.dynastic = ours.access = ours.trade = 0;
        theirs.access = 0;
        row.set(ours, theirs);
        w->ReInitDRW(portugal);
        const std::vector<std::string> shown = Entries(w->actionList);
        for (const char* key : row.present)
            EXPECT_NE(std::find(shown.begin(), shown.end(), TextStrings.GetString(key)), shown.end())
                << row.what << ": " << key;
        for (const char* key : row.absent)
            EXPECT_EQ(std::find(shown.begin(), shown.end(), TextStrings.GetString(key)), shown.end())
                << row.what << ": " << key;
    }
    ours.atWar = ours.dynastic = ours.access = ours.trade = 0;
    theirs.access = 0;
    // The relations view: the gifts and the rest with their prices.
    w->viewSelector->SetSelected(CDiplomacyWindow::kViewRelations);
    w->ReInitDRW(portugal);
    const std::vector<std::string> relations = Entries(w->actionList);
    ASSERT_EQ(relations.size(), 7u);
    char gift[256];
    std::snprintf(gift, sizeof gift, TextStrings.GetString("DIP_STATE_GIFT"),
                  static_cast<int>(player->GetStateGiftCost(portugal->GetCountryID())));
    EXPECT_EQ(relations.front(), gift);
    w->viewSelector->SetSelected(CDiplomacyWindow::kViewAlliances);
}

// A click on the view selector is also handled by the mode: the goto button
// is set for the target the moment the lists change.
TEST_F(Diplomacy, AClickOnTheViewSelectorGoesOnToTheModesHandling)
{
    ChoosePortugal();
    CDiplomacyWindow* w = Window();
    ASSERT_EQ(w->mode, DIPMODE_NORMAL);
    ASSERT_NE(w->actionList, nullptr);
    ASSERT_EQ(w->viewSelector->GetSize(), 2);
    const int before = w->viewSelector->selected;
    CGXMenuBtn* other = nullptr;
    for (CDrawable* d : *w->viewSelector->buttons)
        if (auto* b = dynamic_cast<CGXMenuBtn*>(d); b && b->id != before)
            other = b;
    ASSERT_NE(other, nullptr);
    const CPoint at = Centre(*other);
    CGXInputEvent press(_CGXEVT_MOUSELBDOWN_, ALLID), release(_CGXEVT_MOUSELBUP_, ALLID);
    for (CGXInputEvent* e : {&press, &release}) {
        e->GetData()->x = at.x;
        e->GetData()->y = at.y;
    }
    w->Update(&press);
    w->gotoButton->disabled = 1;
    EXPECT_NE(w->Update(&release), 0);
    ASSERT_NE(w->viewSelector->selected, before) << "the click missed the selector";
    EXPECT_EQ(w->gotoButton->disabled, 0) << "the click ended at the selector";
    w->viewSelector->SetSelected(before);
}

TEST_F(Diplomacy, TheWarLossAddsItsReasonsInOrder)
{
    CGXDipRelation& r = player->m_pDiplomacy->GetRelation(portugal->GetCountryID());
    r.casusBelli.DestroyAll();
    r.permanentCB = 0;
    r.dynastic = 1;
    r.militaryAlliance = 0;
    r.SetValue(120.0f);
    player->m_adateTruce[portugal->GetCountryID()] = gpTimer->GetDate();
    std::vector<const char*> reasons;
    const int religious = player->IsReligionStabilityAffecting(portugal) ? 1 : 0;
    EXPECT_EQ(CDiplomacyWindow::WarStabilityLoss(player, portugal, &reasons), 9 + religious);
    std::vector<std::string> keys(reasons.begin(), reasons.end());
    std::vector<std::string> expected{"AWDWCB", "AWDWRM"};
    if (religious)
        expected.push_back("AWDWREL");
    expected.insert(expected.end(), {"AWDWQUAT", "AWDWFRIE1"});
    EXPECT_EQ(keys, expected);
    // The confirmation text names the loss and the reasons after the question.
    CDiplomacyWindow* w = Window();
    w->target = portugal;
    w->action = DIP_WAR;
    const std::string text = w->ComposeConfirmText();
    EXPECT_NE(text.find(TextStrings.GetString("AWDWQUAT")), std::string::npos) << text;
    EXPECT_LT(text.find(TextStrings.GetString("AWDWRM")), text.find(TextStrings.GetString("AWDWFRIE1")));
    // The last reason ends the sentence: "... they are our friends."
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '.') << text;
}

// A war declared on a friend without a cause costs stability for each of
// its reasons (liked above 150, above 100, no casus belli): the player
// reads "Stability falls" once for the declaration, not once for each
// reason or point (before: four boxes). A later fall is a change of its
// own and has its own box.
TEST_F(Diplomacy, AWarDeclarationsStabilityFallIsOneBox)
{
    CGXDipRelation& r = player->m_pDiplomacy->GetRelation(portugal->GetCountryID());
    r.casusBelli.DestroyAll();
    r.permanentCB = 0;
    r.dynastic = 0;
    r.militaryAlliance = 0;
    r.SetValue(160.0f);
    player->SetStability(3);
    auto fallBoxes = [] {
        int n = 0;
        for (CDrawable* d : MessageBoxWindows())
            if (auto* box = dynamic_cast<CNiceMsgBoxBasePause*>(d); box && box->type == 15)
                ++n;
        return n;
    };
    CloseAllMessageBoxWindows();
    ASSERT_TRUE(game.Frames(1));
    ASSERT_EQ(fallBoxes(), 0);

    ChoosePortugal();
    CDiplomacyWindow* w = Window();
    const CPoint war = EntryPoint("DIPWAR");
    game.Click(war.x, war.y);
    ASSERT_TRUE(game.Frames(1));
    ASSERT_EQ(w->mode, DIPMODE_CONFIRM);
    const CPoint ok = Centre(*w->okButton);
    game.Click(ok.x, ok.y);
    ASSERT_TRUE(game.Frames(3));
    ASSERT_TRUE(player->m_pDiplomacy->GetRelation(portugal->GetCountryID()).atWar);
    EXPECT_LE(player->GetStability(), -1) << "the declaration cost its four points";
    EXPECT_EQ(fallBoxes(), 1);

    CGXGenericEvent fall(_CGXEVT_DECREASE_STABILITY_, player->GetID());
    player->handleDecreaseStability(&fall);
    ASSERT_TRUE(game.Frames(1));
    EXPECT_EQ(fallBoxes(), 2);
}

TEST(DiplomacyRelations, BandsFollowTheShownValue)
{
    struct Row {
        float value;
        int shown;
        uint32_t band;
    } rows[] = {{174.9f, 174, 0x00A400}, {174.1f, 174, 0x00A400}, {175.0f, 175, 0x006000},
                {0.0f, 0, 0xE0E000},     {-74.0f, -74, 0xE08000}, {-175.0f, -175, 0x800000}};
    for (const Row& r : rows) {
        const int shown = static_cast<int>(r.value);
        EXPECT_EQ(shown, r.shown);
        EXPECT_EQ(CGXIWRelationEntry::BandColour(shown), r.band) << r.value;
    }
    EXPECT_STREQ(CDiplomacyWindow::StandingKey(0.0f, 10), "BADBOY0");
    EXPECT_STREQ(CDiplomacyWindow::StandingKey(1.0f, 10), "BADBOY2");
    EXPECT_STREQ(CDiplomacyWindow::StandingKey(14.0f, 10), "BADBOY9");
}

TEST_F(Diplomacy, TheRelationsViewPutsMajorsFirstInATotalOrder)
{
    CGXCountry* england = Found("ENG", 1);
    ASSERT_NE(england, nullptr);
    portugal->m_nCityIncome = england->m_nCityIncome = 10;
    portugal->m_bMajor = 0;
    england->m_bMajor = 1;
    player->m_pDiplomacy->GetRelation(portugal->GetCountryID()).SetValue(150.0f);
    player->m_pDiplomacy->GetRelation(england->GetCountryID()).SetValue(-50.0f);
    for (bool byName : {false, true})
        for (bool up : {false, true}) {
            const std::vector<CGXCountryID> order = CDiplomacyWindow::RelationOrder(player, byName, up);
            ASSERT_EQ(order.size(), 2u);
            EXPECT_EQ(order.front(), england->GetCountryID()) << byName << up;
        }
    england->m_bMajor = 0;
    EXPECT_EQ(CDiplomacyWindow::RelationOrder(player, false, true).front(), portugal->GetCountryID());
    EXPECT_EQ(CDiplomacyWindow::RelationOrder(player, false, false).front(), england->GetCountryID());
    // By name, A to Z when the flag is down ("England" before "Portugal").
    EXPECT_EQ(CDiplomacyWindow::RelationOrder(player, true, false).front(), england->GetCountryID());
    EXPECT_EQ(CDiplomacyWindow::RelationOrder(player, true, true).front(), portugal->GetCountryID());
}

TEST_F(Diplomacy, SentencesJoinNamesAndLongRowsFlow)
{
    CGXCountryList list;
    char text[1024] = "";
    list.Append(portugal->GetCountryID());
    CAllianceMenu::AddCountryList(text, sizeof text, &list, -1, 99999);
    EXPECT_STREQ(text, portugal->GetName());
    const CGXCountryID eng = CCountryDB::TagToID("ENG"), fra = CCountryDB::TagToID("FRA");
    list.Append(eng);
    text[0] = 0;
    CAllianceMenu::AddCountryList(text, sizeof text, &list, -1, 99999);
    EXPECT_EQ(std::string(text),
              std::string(portugal->GetName()) + TextStrings.GetString("DIAND") + CCountryDB::IDToName(eng));
    list.Append(fra);
    text[0] = 0;
    CAllianceMenu::AddCountryList(text, sizeof text, &list, -1, 99999);
    EXPECT_EQ(std::string(text), std::string(portugal->GetName()) + ", " + CCountryDB::IDToName(eng) +
                                     TextStrings.GetString("DIAND") + CCountryDB::IDToName(fra));
    // A short buffer keeps the sentence's beginning, terminated.
    char small[12] = "";
    CAllianceMenu::AddCountryList(small, sizeof small, &list, -1, 99999);
    EXPECT_EQ(std::string(small), std::string(text).substr(0, sizeof small - 1));

    CAllianceMenu menu(158, 139, LISTBOX_MENU, 0);
    std::string longText;
    for (int i = 0; i < 12; ++i)
        longText += "Portugal ";
    new CGXAllianceEntry(InterfaceFont("GFX/fonts/garamond14.bmp"), longText.c_str(), ALLIANCE_ENTRY_MILITARY, &menu,
                         nullptr);
    ASSERT_GT(menu.GetSize(), 1);
    bool first = true;
    for (CNewListBoxEntry* row : menu) {
        auto* e = static_cast<CGXAllianceEntry*>(row);
        EXPECT_EQ(e->type, first ? ALLIANCE_ENTRY_MILITARY : ALLIANCE_ENTRY_CONTINUATION);
        EXPECT_EQ(e->lines.size(), 1u);
        first = false;
    }
}

// A row breaks before the word that would take the line past 135 pixels,
// measured as the line prints: colour codes and escapes take no width.
TEST_F(Diplomacy, RowsBreakBeforeTheWordThatNoLongerFits)
{
    CFont* font = InterfaceFont("GFX/fonts/garamond14.bmp");
    ASSERT_NE(font, nullptr);
    std::string text;
    for (int i = 0; i < 6; ++i)
        text += "%777Portugal, Castile%070 and \\ the%7 Holy\\nRoman Empire \xA7YVenice%1 ";
    CAllianceMenu menu(158, 139, LISTBOX_MENU, 0);
    new CGXAllianceEntry(font, text.c_str(), ALLIANCE_ENTRY_MILITARY, &menu, nullptr);
    std::vector<std::string> want;
    std::string line;
    for (size_t at = 0; at < text.size();) {
        const size_t blank = text.find(' ', at);
        const std::string word = text.substr(at, blank == std::string::npos ? std::string::npos : blank + 1 - at);
        if (!line.empty() && font->Length((line + word).c_str()) > CGXAllianceEntry::kLineWidth) {
            want.push_back(line);
            line.clear();
        }
        line += word;
        at += word.size();
    }
    want.push_back(line);
    std::vector<std::string> rows;
    for (CNewListBoxEntry* row : menu)
        for (const std::string& l : static_cast<CGXAllianceEntry*>(row)->lines)
            rows.push_back(l);
    ASSERT_GT(want.size(), 6u);
    EXPECT_EQ(rows, want);
}

TEST_F(Diplomacy, TheLoansWindowKeepsItsValuesInBounds)
{
    auto* loans = dynamic_cast<CLoansWindow*>(player->GetWindow(STATE_LOANS));
    ASSERT_NE(loans, nullptr);
    player->targetCountry = portugal;
    player->m_fTreasury = 250.7f;
    player->SwitchState(STATE_LOANS);
    ASSERT_TRUE(game.Frames(1));
    EXPECT_EQ(loans->values[CLoansWindow::kRate], 10);
    EXPECT_EQ(loans->values[CLoansWindow::kAmount], 100);
    EXPECT_EQ(loans->AmountFrame(), 2);
    loans->values[CLoansWindow::kAmount] = 120;
    const CPoint up = Centre(*loans->up[CLoansWindow::kAmount]);
    game.Click(up.x, up.y);
    ASSERT_TRUE(game.Frames(1));
    EXPECT_EQ(loans->values[CLoansWindow::kAmount], 125);
    loans->values[CLoansWindow::kLength] = 400;
    ASSERT_TRUE(game.Frames(1));
    EXPECT_EQ(loans->values[CLoansWindow::kLength], 300);
    EXPECT_EQ(loans->LengthFrame(), CLoansWindow::kGlassFrames - 1);
    // No diplomat, or more than the treasury holds: nothing to send.
    player->m_fDiplomats = 0.0f;
    EXPECT_FALSE(loans->CanOffer());
    player->m_fDiplomats = 2.0f;
    EXPECT_TRUE(loans->CanOffer());
    player->m_fTreasury = 1.0f;
    ASSERT_TRUE(game.Frames(1));
    EXPECT_EQ(loans->values[CLoansWindow::kAmount], 1);
    player->m_fTreasury = 250.7f;
    RequestLog log;
    loans->HandleButtonPressed(BUTTON_OFFER_LOAN);
    ASSERT_TRUE(game.Frames(1));
    EXPECT_EQ(player->currentState, STATE_DIPLOMACY);
}

}  // namespace
}  // namespace diplomacytest

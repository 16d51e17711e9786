// CGXPlayer (gpPlayer): the country of the human who plays on this machine
// and the hub of the in-game screen. It is at once a country of the world
// (it gets every country event), the yearly report, an object that takes
// input and the handler of the side-bar buttons. It owns the 28 information
// windows, one per CGXPlayerState, built once and switched, never rebuilt;
// the selection of units, the right-click menu, the help box, the pause
// handler and the chat.
//
// The country factory builds it for the local human's slot (a CGXTutorial
// in a tutorial). The country part is built by the constructor; the screen
// part (pictures, buttons, windows, the registrations with the interface and
// the display list) by BuildInterface, which the factory calls when the
// interface exists, so that the world's own tests can hold a player country
// without a screen.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "foundation/List.h"
#include "foundation/Stack.h"
#include "foundation/Point.h"
#include "graphics/SpriteList.h"
#include "session/Identity.h"
#include "session/MessageHandler.h"
#include "nations/Country.h"
#include "world/Mecenat.h"
#include "sprites/GameMapBase.h"
#include "world/GameMap.h"
#include "interface/Button.h"
#include "interface/Input.h"
#include "interface/Slider.h"
#include "windows/PlayerStandIns.h"

class CGXEvent;
class CGXInputEvent;
class CChat;
class CChatShowText;
class CRightClickMenu;
class CGXButtonDB;
class CShowDots;
class CNewListBox;
class CConfirmDialog;
class CInformationWindow;
class CWindow;
class CSprite;
class CSpriteWorld;
class CFont;
class CGXUnit;
class CGXLandUnit;
class CGXNavalUnit;
class CGXSelectedUnitList;
class CGXConstruction;
class CPopupDialog;
class CProvince;
class CPlayerInfoArrow;

// What lies under a screen point for the player (GetSelectionAt).
enum GXSelectionKind : int32_t {
    SELECTION_NOTHING = 0,
    SELECTION_OWN_UNIT = 1,
    SELECTION_FOREIGN_UNIT = 2,
    SELECTION_OWN_STATUSBAR = 3,
    SELECTION_FOREIGN_STATUSBAR = 4,
    SELECTION_OWN_TRADING_POST = 5,
    SELECTION_OWN_CITY = 6,
    SELECTION_OWN_PROVINCE = 7,
    SELECTION_NO_OWNER = 8,
    SELECTION_FOREIGN_PROVINCE = 9,
    SELECTION_PORT = 10,
    SELECTION_SEA = 11,
    SELECTION_COT = 12,
    SELECTION_COT_SHIELD = 13,
    SELECTION_CAPITAL = 14,
    SELECTION_CONSTRUCTION = 15,
    SELECTION_UNLOAD = 16,
    SELECTION_UNDISCOVERED = 17,
};

// The kinds of travelling patrons whose counts the status bar shows.
enum CGXMecenatType : int32_t {
    MECENAT_MERCHANT = 0,
    MECENAT_COLONIST = 1,
    MECENAT_MISSIONARY = 2,
    MECENAT_DIPLOMAT = 3,
    MECENAT_TYPES = 4,
};

// A saved map mode (colour coding, flag word, country) on the player's
// map-mode stack.
struct CGXMapMode : MapModeWords {};

class CGXPlayer : public CGXCountry, public CGXEndOfYearReport, public CInputable, public CButtonHandler {
public:
    explicit CGXPlayer(CGXCountryID id);
    ~CGXPlayer() override;
    CGXPlayer(const CGXPlayer&) = delete;
    CGXPlayer& operator=(const CGXPlayer&) = delete;

    // The screen part of the construction (pictures, buttons, windows,
    // registrations); needs the interface, the display list and the data.
    void BuildInterface();
    bool HasInterface() const { return interfaceBuilt != 0; }
    // The drawable part the display list draws (the country's).
    CDrawable* AsDrawable() { return static_cast<CGXCountry*>(this); }

    // --- the country's slots ------------------------------------------------
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    // The country's rules, and a colonisation path from the capital.
    int CanWeSendColonists(int province) override;
    int CanWeSendTraders(int province) override;
    int GetProvincialLimitAlreadyUsed(int province) override;
    int SendDiplomaticEvent(CGXEvent* event, CGXCountryID to) override
    {
        return CGXCountry::SendDiplomaticEvent(event, to);
    }
    void DeselectUnit(CGXUnit* unit) override;
    void RefreshFogOfWar() override;
    // ===== outcomes told to the human (windows/PlayerAnswers.cpp) ============
    // A sound and a message, then the country's handler.
    int handleColonisationSuccess(CGXColonisationEvent* e) override;
    // A change of monarch: the outgoing one joins the report's former
    // monarchs, then the country's handler crowns the new one.
    int handleActivateMonarch(CGXMonarchEvent* e) override;
    int handleColonisationFailed(CGXColonisationEvent* e) override;
    int handleColonisationBounced(CGXColonisationEvent* e) override;
    int handleEstablishTradePost(CGXColonisationEvent* e) override;
    int handleEstablishTradePostFailed(CGXColonisationEvent* e) override;
    int handleEstablishTradePostBounced(CGXColonisationEvent* e) override;
    int handleAcceptShareExplorationEvent(CGXCountryEvent* e) override;
    int handleDeclineShareExplorationEvent(CGXCountryEvent* e) override;
    int handleDiscoverCountryEvent(CGXCountryEvent* e) override;
    // The sound, message, fog and map of a colonist's or trader's end;
    // nothing (but a log line) when the event names no province of the map.
    void ShowExpansionOutcome(CGXColonisationEvent* e, int sound, int type);
    // Leaders and monarchs coming and going, manufactories finished or
    // failed, missions ended, provinces discovered or maps stolen, trading
    // posts burnt: a sound and a message, the country's handler around them.
    // An event naming a province off the map or no country slot shows
    // nothing; the country's handler, which every machine runs alike, still
    // judges it.
    int handleLeaderKilled(CGXLeaderEvent* e) override;
    int handleActivateLeader(CGXActivateLeaderEvent* e) override;
    int handleFinishedBuildFacility(CGXProvEvent* e) override;
    int handleBuildFacilityFailed(CGXBuildEvent* e) override;
    int handleMissionCompleted(CGXMissionEvent* e) override;
    int handleMissionFailed(CGXMissionEvent* e) override;
    int handleDiscoverProvince(CGXProvEvent* e) override;
    int handleStealExplorationEvent(CGXCountryEvent* e) override;
    int handleDestroyTPost(CGXProvEvent* e) override;
    // Another country's request to share discoveries opens the pop-up; the
    // other kinds are for computer countries.
    int handleDiplomaticRequest(CGXDipRequestEvent* e) override;
    // A merchant's success, as the country's own handler of it.
    int handleMerchantSuccess(CGXMerchantEvent* e);
    // The mission's end in the message log, its detail box opening the
    // mission window; what ShowMessage answers (0 for no such mission).
    int ShowMissionEnd(CGXMissionEvent* e, bool completed);
    // How many provinces the country has discovered.
    int DiscoveredCount() const;
    // ===== end of outcomes ======================================================
    // Offers and requests of other countries open an answer pop-up, which
    // the player's list keeps; then the country's handler.
    int handleOfferLoan(CGXLoanEvent* e) override;
    int handleAskExtendLoan(CGXLoanEvent* e) override;
    int handleOfferAnnexation(CGXAnnexationEvent* e) override;
    int handleOfferMilitaryAccess(CGXTwoCountryEvent* e) override;
    int handleOfferTradeAgreement(CGXTwoCountryEvent* e) override;
    int handleAskShareExplorationEvent(CGXCountryEvent* e) override;
    int handleInviteAlliance(CGXAllianceEvent* e) override;
    int handleAskJoinAlliance(CGXAllianceEvent* e) override;
    int handleRequestHonorAlliance(CGXHonorAllianceEvent* e) override;
    // Opens the pop-up, or accepts at once when the country can no longer
    // act (no province, no core it holds and no hold on its capital's area).
    int handleOfferPeace(CGXPeaceOfferEvent* e) override;
    void ConsiderCallAllies(CGXCountryID enemy, DynamicID warSide, DynamicID war, bool weDeclared) override;
    // Whether the country still holds enough to answer a peace offer.
    bool CanStillAct() const;

    // --- appended ----------------------------------------------------------
    int HandleInput(CGXInputEvent* event) override;
    void HandleButtonPressed(int id) override;
    virtual void SelectUnit(CGXUnit* unit);

    // The province slot of an id; null for an id outside the slots or
    // before the map has them.
    static CProvince* ProvinceAt(int id);

    // --- state machine -----------------------------------------------------
    void SwitchState(CGXPlayerState state);
    void SwitchState(int32_t state) { SwitchState(static_cast<CGXPlayerState>(state)); }
    void RestoreState() { SwitchState(previousState); }
    void RefreshIW();
    void HideExtra();
    static bool IsUnitState(CGXPlayerState state);
    // The province whose siege the siege window shows; 0 for none.
    int SiegeWindowProvince() const;
    CInformationWindow* GetWindow(CGXPlayerState state) const
    {
        return state >= 0 && state < STATE_COUNT ? informationWindows[state] : nullptr;
    }
    // How deep switches made from inside a window's InitState may nest
    // before the machine stops on STATE_NONE.
    static constexpr int kMaxSwitchNesting = 8;

    // --- side-bar buttons --------------------------------------------------
    void RemoveAllButtons();
    void AddButtons();
    void RefreshButtons();
    // The parameter a right-click entry stored in the button; 0 without one.
    int ButtonData(int id) const;
    // The pause button and key: a pause event to every machine.
    void PostPause();
    // The country window shows this country (the caller has switched to it);
    // shownCountry records the country last shown.
    void ShowCountry(CGXCountry* country);
    CGXCountry* shownCountry = nullptr;

    // --- selection, cursor and map picking ------------------------------------
    int GetSelectionAt(int x, int y);
    int GetWhichProvince(CPoint point);
    CGXUnit* GetBiggestArmyAt(int province);
    int IsOverSideBar(CPoint point);
    int IsTrulyDragBoxing();
    void SetCursor();
    int HandleUnitShortcuts(CGXEvent* event);
    int CanSelectUnit(CGXUnit* unit);
    void SwitchToCorrectUnitState();
    CGXUnit* GetActionUnit();
    void SetActionUnit(CGXUnit* unit);
    void PushCurrentMapMode();
    void PopCurrentMapMode();
    CGXLandUnit* GetCreatedArmy();
    CGXNavalUnit* GetCreatedNavy();
    void AddPopup(CPopupDialog* popup);
    void RemovePopup(CPopupDialog* popup);
    void ShowMecenat(int value, CGXMecenatType type, CPoint at);

    // --- fog of war -----------------------------------------------------------
    void GenerateFogOfWar();

    // ===== picking: the cursor's choice (windows/PlayerPicking.cpp) ===========
    // The CursorType that SetCursor hands to the interface for the mouse
    // position; the picking runs first, so the fields under the mouse are
    // current afterwards.
    int ChooseCursor();
    // The same for the kind a picking at the mouse position has just found.
    int ChooseCursor(int kind);
    // Once per tick loop: the help texts and the cursor (handed to the
    // interface and answered) from one picking at the mouse position.
    int SetHelpTextAndCursor();
    // ===== end of picking =======================================================

    // --- update and input -------------------------------------------------------
    // The autosave countdown an autosave option starts from (construction,
    // the year end's reload) and the one the tick loop's option check holds
    // it to.
    static int AutosaveCountdownFor(int option);
    static int AutosaveReloadFor(int option);
    void AutoSave();
    void CheckAutosaveOption();
    void AutomaticMerchants();
    void UpdateCotCaptions();
    // A centre of trade's caption, "value (our level)", written as
    // snprintf's "%d (%d)" writes it into the buffer of `size` bytes (cut
    // short and ended there; the bytes past the end left as they were).
    static void FormatCotCaption(char* out, size_t size, int value, int level);
    void GameStarted();
    int MapInput(CGXEvent* event);
    int LeftClick(CGXEvent* event);
    int DoubleClick(CGXEvent* event);
    int DragBox();
    int ClickOwnUnit(CPoint point);
    void ReenterProvince(CGXUnit* unit);
    CGXUnit* LastSelectableInStack(CGXUnit* unit);
    int UpdateInOrder(CGXEvent* event);
    // Keeps the last automatic save as "oldautosave.gxg"; false when there
    // was none or the copy failed (the save goes on either way).
    bool KeepPreviousAutosave();
    void AnimationTick(CGXEvent* event);

    // --- drawing ----------------------------------------------------------
    int DrawSelectionMarks(CGXDrawType type);
    int DrawMapObjects(CGXDrawType type);
    int DrawSideBar(CGXDrawType type);
    int DrawReport(CGXDrawType type);
    int DrawTopLayer(CGXDrawType type);
    void DrawStatusBar();
    void DrawHelpBox();
    // Where the help box stands and how large it is: the instant text's
    // width, the delayed text's (-1 when it does not show), the lines'
    // height, the mouse and the screen.
    struct HelpBox {
        int x = 0, y = 0, width = 0, height = 0;
    };
    static HelpBox HelpBoxGeometry(int instantWidth, int delayedWidth, int listHeight, CPoint mouse, int screenWidth,
                                   int screenHeight);
    // The status bar is laid out for 800 pixels and centred.
    static int StatusBarOffset(int screenWidth) { return (screenWidth - 800) / 2; }
    // The stability as the status bar prints it ("+3", "+0", "0").
    static std::string StabilityText(float stability);
    // What the status bar prints: the six counts, the date and the stability.
    struct StatusBarValues {
        float merchants = 0, colonists = 0, diplomats = 0, missionaries = 0, manpower = 0, treasury = 0;
        float stability = 0;
        std::string date;
    };
    // One text of the status bar: its left edge and top, in the small
    // letters or the large ones.
    struct StatusBarText {
        std::string text;
        int x = 0, y = 0;
        bool small = false;
        bool date = false;
    };
    // The status bar's texts for these values on a bar that starts at x0, in
    // the large letters `big` and, for a date too long for its room, the
    // small ones `small`. The date is centred on x0 + 512 where it stands
    // clear of the missionaries' count on its left and the flags at x0 + 604
    // on its right; else it is centred between the two, in the small letters
    // when the large ones do not fit there.
    static std::vector<StatusBarText> StatusBarTexts(int x0, const StatusBarValues& values, const CFont& big,
                                                     const CFont& small);
    CShowDots* GetShowDots() const;

    // --- keyboard, chat, messages ---------------------------------------------
    // The keyboard commands of a running game (windows/PlayerKeys.cpp):
    // Home, the unit cycling of Page Up and Down, the chat line (Tab), the
    // pause request ('/'), the scenario information box (F1), the
    // screenshot (F11) and the unit groups on the digits. 3 when the key
    // was taken; 0 lets the player's own handling go on with it.
    int HandleKeyPress(int key);
    // The answer to a question box (events 370 and 371): the confirmed
    // question to leave the game (answer id 0) ends it, for every machine
    // on the host of a session, else on this one. Always 3.
    int QuestionHandler(CGXEvent* event);
    static constexpr int kQuestionLeaveGame = 0;
    // Opens the game type's information box for the country (key
    // "STANDARDGAME_INFO" and so on) and answers it; the game's boxes
    // install it (InstallGameBoxes), tests set their own.
    static inline CWindow* (*OpenInfoBox)(CGXCountryID country, const char* key) = nullptr;
    // The information box's text key for a game type.
    static const char* InfoBoxKey(int gameType);
    // The message upkeep of each event: the log trimmed to 100 lines on the
    // tick loop, the received chat lines kept up.
    void UpdateMessages(CGXEvent* event);
    // Time stops while any holder keeps a stop (the search box, pausing
    // boxes, the event window, the tutorial): the clock reads timeStopped
    // as "non-zero stops time", and each holder gives back only its own.
    void HoldTimeStop() { ++timeStopped; }
    void ReleaseTimeStop()
    {
        if (timeStopped > 0)
            --timeStopped;
    }
    // ===== right-click menus (windows/PlayerMenus.cpp) ========================
    // The open menu's turn at every event the interface routes, before the
    // windows: 0 with no menu open, 3 when it closed (menu and frame deleted,
    // the action context back on the selection), else the menu's answer.
    int UpdateRCDM(CGXEvent* event);
    // The right button's release at a screen point: the report's pages while
    // it is shown, the locate menu over the minimap, the map's menus by what
    // lies under the point. 3 over the report and the side bar, else 0.
    int RightClick(CPoint at);
    // The menu and its frame go together; the action context is left as it
    // is (the destructor and a new game's start).
    void DeleteRightClickMenu();
    // ===== end of right-click menus ==============================================
    // The costly actions that ask first (GXConfirmedPlayerAction).
    static constexpr int kConfirmManufactory = 0;
    static constexpr int kConfirmFortress = 1;
    static constexpr int kConfirmMerchant = 2;
    static constexpr int kConfirmDisband = 3;
    static constexpr int kConfirmReligion = 4;
    static constexpr int kConfirmBailiff = 5;
    static constexpr int kConfirmCourthouse = 6;
    static constexpr int kConfirmCityRights = 7;
    static constexpr int kConfirmBarracks = 8;
    static constexpr int kConfirmShipyard = 9;
    // ===== confirmed actions (windows/PlayerConfirm.cpp) =========================
    // Opens the dialog that names the action and its price; nothing while
    // one is open. What the action needs is stored first: the action
    // province, the chosen manufactory or religion, the action unit and
    // list.
    void ConfirmAction(int action);
    // The dialog's OK: the country's request for the action.
    void PerformConfirmedAction(int action);
    // The text ConfirmAction shows, without opening anything (0 for an
    // action outside the ten).
    const char* ConfirmationText(int action);
    static constexpr int kConfirmTextSize = 1024;
    CGXProductionFacility chosenManufactory = 0;  // stored by the province window
    int32_t chosenReligion = 0;                   // stored by the religion window
    int32_t fortressProvince = 0;                 // fixed when the fortress dialog opens
    // ===== end of confirmed actions ===============================================
    // ===== victory, rank and mission checks (windows/PlayerVictory.cpp) =====
    // The host's races of game types 1 (victory points) and 2 (provinces):
    // the leader at the goal wins, announced once to every machine.
    void CheckVpWinner();
    // A mission game (type 3) is won by the player whose mission is done.
    void CheckIfMissionDone();
    // At the game's end (81): the winner, or none (-1), for every machine.
    void PostWinner();
    void PostWinner(bool surrendered);
    // At the very end of a game: the front end's winner page when the
    // game's winner is this player's country, else the loser page.
    void AreYouTheWinner();
    void ShowEndOfGame(int winner, bool surrendered);
    // Tells the player of a rise or fall of a rank (a band of 100 points).
    void UpdateRank();
    // The end text of AreYouTheWinner (bounded, overwritten by each call).
    static constexpr int kEndTextSize = 1024;
    const char* EndText(bool winner, bool surrendered) const;
    // The strongest country of the race (slots 1..339, strictly higher than
    // the start, the lower slot among equals); -1 when none passes the start.
    static int RaceLeader(bool byProvinces, int* score);
    // The header of a province's window: its trading post, city or colony.
    static constexpr int kInfoTextSize = 256;
    static char* GetInfoText(CProvince& province);
    // The relations between two countries as the help text shows them (a
    // null first country is the player).
    static constexpr int kAlliancesTextSize = 4096;
    char* GetAlliancesRollover(CGXCountry* a, CGXCountry* b);
    // The side-bar shield and the small flag take the country's pictures.
    void SetShield();
    void InitSmallFlag();
    // The ticks a frame of the status bar's two flags, which wave in step:
    // 10, or 0 (still) while the map's looping pictures are held still.
    static int FlagPeriod();
    // 1 once this player has announced a winner.
    int32_t winnerPosted = 0;
    // The points at the last rank check (from the country record's rank
    // reference at the first check).
    float vpAtLastRankCheck = 0.0f;
    int32_t rankReferenceSet = 0;
    // ===== side-bar help text (windows/PlayerHelpText.cpp) ========================
    // Both help texts and the help shield for the point under the mouse,
    // once per tick loop.
    void SetHelpText();
    // The same for the kind a picking at the mouse position has just found.
    void SetHelpText(int kind);
    // The country whose small shield the help box shows; 0 for none.
    void SetHelpShield(CGXCountryID country);
    // The side bar's two title lines, each cut to 255 characters.
    void SetHeader(const char* header, const char* subHeader);
    // The help box's frame for a box of that size (rounded down to whole
    // 8-pixel tiles); kept while the size stays.
    void SetHelpWindow(int width, int height);
    // The rules of SetHelpText after its picking: the status bar's icons,
    // the map by the picked kind, and a province by the map mode.
    void StatusBarHelp(CPoint mouse, std::string& instant, std::string& delayed);
    void MapHelp(int kind, CPoint mouse, std::string& instant, std::string& delayed);
    void ProvinceHelp(CProvince& province, int mode, CPoint mouse, std::string& instant, std::string& delayed);
    CGXCountryID helpShieldCountry = 0;
    CGXCountryID helpShieldLoaded = 0;  // the country whose shield the picture holds
    // ===== end of side-bar help text ==============================================
    // The tutorial's SetRemoved (a tutorial also drops its parts begun).
    virtual void SetRemoved(int part) { tutorialPart = part; }

    // ===== data ===============================================================
    CGXButtonDB* buttonDB = nullptr;  // owned: the 102 interface buttons
    CShowDots* dots = nullptr;        // the dot overlay the interface keeps
    int32_t tradeProvince = 0;
    CWindow* informationBox = nullptr;  // the scenario information box
    int32_t menuOpenAtSwitch = 0;
    CNewListBox* helpList = nullptr;  // owned
    CGXConstruction* constructionUnderMouse = nullptr;
    CGXConstruction* constructionToCancel = nullptr;
    int32_t actionProvince = 0;
    CGXSelectedUnitList* actionUnitList = nullptr;  // not owned
    DynamicID actionUnit;
    CGXSelectedUnitList* rightClickUnits = nullptr;  // owned
    CRightClickMenu* rightClickMenu = nullptr;       // owned, the open one
    CSpriteList popups;                              // answer pop-ups, first to see input
    CPoint popupAnchor;                              // where the pop-ups place themselves from
    CConfirmDialog* confirmDialog = nullptr;         // owned, the open one
    CGXMovingMecenatList mecenats;                   // the travelling envoys, owned
    CGXPauseHandler pauseHandler{this};
    CChat* chatLine = nullptr;          // owned, the open chat line
    CChatShowText* chatShow = nullptr;  // owned, received chat lines
    CSprite* extraPicture = nullptr;    // owned
    CWindow* helpFrame = nullptr;       // owned
    int32_t mecenatShown[MECENAT_TYPES] = {-1, -1, -1, -1};
    int32_t mecenatCounter[MECENAT_TYPES] = {};
    int32_t timeStopped = 0;
    CGXCountry* targetCountry = nullptr;  // the player itself when none
    static constexpr int kHelpTextSize = 8192;
    char instantHelp[kHelpTextSize] = {};
    char delayedHelp[kHelpTextSize] = {};
    CSprite* helpShield = nullptr;  // owned
    CInformationWindow* informationWindows[STATE_COUNT] = {};  // owned
    CWindow* statusBarFrame = nullptr;  // owned, held in the interface's windows
    CSprite* smallFlag = nullptr;       // owned
    CSprite* warFlag = nullptr;         // owned
    CSprite* soldierIcon = nullptr;     // the six status icons, owned
    CSprite* merchantIcon = nullptr;
    CSprite* colonistIcon = nullptr;
    CSprite* missionaryIcon = nullptr;
    CSprite* diplomatIcon = nullptr;
    CSprite* treasuryIcon = nullptr;
    CSpriteWorld* stackHighlight = nullptr;   // owned
    CGXSelectedUnitList* selection = nullptr;  // owned
    CFont* statusFont = nullptr;
    CGXPlayerState currentState = STATE_NONE;
    CGXPlayerState previousState = STATE_NONE;
    CGXUnit* unitUnderMouse = nullptr;
    int32_t provinceUnderMouse = 0;
    CStack<CGXMapMode*> mapModes;  // saved map modes, newest on top, owned
    int32_t fogRequest = 0;
    int32_t dragStartX = 0;
    int32_t dragStartY = 0;
    int32_t dragFlag = 0;
    int32_t cotUnderMouse = 0;
    int32_t merchantToggle = 0;  // the automatic merchants
    CList<CGXID> groups[10];
    int32_t lastRecalledGroup = -1;
    CSpriteWorld* navyMark = nullptr;  // the three selection marks, owned
    CSpriteWorld* armyMark = nullptr;
    CSpriteWorld* portMark = nullptr;
    static constexpr int kHeaderSize = 256;
    char header[kHeaderSize] = {};
    char subHeader[kHeaderSize] = {};
    CSprite* sidebarBanner = nullptr;  // owned
    CSprite* sidebarMask = nullptr;    // owned
    int32_t autosaveNotice = 0;
    int32_t quickLoadNotice = 0;
    int32_t quickSaveNotice = 0;
    int32_t autosaveCountdown = 0;

    // The sliders of the religion window (one per religion) and of the
    // treasury window (by the country's share order): the player keeps them,
    // so that the saved interface holds their knob locks before and after
    // the windows exist.
    CSlider religionSliders[11];
    CSlider treasurySliders[6];
    // Tutorial and chat state the interface reads.
    int32_t tutorialPart = 0;
    int32_t chatOpen = 0;
    CList<int> tutorialLockedButtons;  // stay disabled in a tutorial
    int32_t lastPressedButton = -1;    // recorded in a tutorial
    // World map: the map does not scroll while locked; a tutorial counts
    // the player's scroll actions.
    int32_t scrollLock = 0;
    int32_t scrollCount = 0;

    // The state machine's bookkeeping: how deep switches nest inside
    // InitState calls now.
    int32_t switchNesting = 0;
    // The state last asked of SwitchState, before the selection rule may
    // have turned it into STATE_NONE; -1 before the first switch.
    int32_t lastRequestedState = -1;
    int32_t interfaceBuilt = 0;

    // The map position editor (windows/PosEditor.cpp, built only with
    // VT2_POS_EDITOR): a development tool that places the positions of every
    // province on the map and writes "positions.csv" after each placing
    // click. It takes the player's events first when it is switched on.
    void InitPosEditor();
    int Editor(CGXEvent* e);
    void WritePositionTable();
    void ShutPosEditor();
    // Switched on for this run: the environment's VT2_POS_EDITOR (or a test)
    // asks for it, and never in a network game.
    static bool PosEditorWanted();
    static inline int32_t posEditorRequested = -1;  // -1: ask the environment
    int32_t editorStarted = 0;
    int32_t editorTerrainVariant = 0;
    int32_t editorLastTerrainProvince = 0;
    int32_t editorPendingPort = -1;
    int32_t editorLitProvince = 0;
    int32_t editorWriteRefused = 0;  // a table that could not be read is never replaced
    std::vector<int32_t> editorUnload;  // x, y of provinces 0..2019, written back unchanged
    std::vector<CSpriteWorld*> editorAnchors;  // owned, by province id
};

// The local player's country in a tutorial game: a player that also runs a
// script of steps (parts), one after another, each doing something at once
// or waiting for a condition of the game. No warships or galleys, cavalry
// only once the script allows it, no declarations of war. Lives in
// windows/Tutorial.cpp.
struct SPart {
    int32_t token = -1;  // the command; -1 for a name outside the table
    CList<int> ids;      // provinces, countries, buttons or x, y in turn
    int32_t all = 0;     // counting commands: every listed id must qualify
    int32_t number1 = 0;
    std::vector<std::string> texts;  // the message commands' two keys
    int32_t number2 = 0;
    // ShowMessage: its box was opened and its closing is awaited. Apart
    // from the row's numbers, which a script may set to anything.
    int32_t messageShown = 0;
};

class CTutorialWindow;

class CGXTutorial : public CGXPlayer {
public:
    static constexpr int kCommands = 50;
    static constexpr int kEntryColumns = 19;
    static const char* const _Tokens[kCommands];

    explicit CGXTutorial(CGXCountryID id) : CGXPlayer(id) {}
    ~CGXTutorial() override;
    // The province overloads stay visible beside the overrides.
    using CGXCountry::CanBuildCavalry;
    using CGXCountry::CanBuildWarships;
    using CGXCountry::CanBuildGalleys;
    int CanBuildCavalry() override { return cavalryAllowed != 0 ? 1 : 0; }
    int CanBuildWarships() override { return 0; }
    int CanBuildGalleys() override { return 0; }
    int GetColonialChance(int province) override;
    int CanWeDeclareWar(CGXCountryID) override { return 0; }
    int handleExecMerchantSuccess(CGXMerchantEvent* e) override;
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;

    // Reads the script (DB/tutorial.csv for an empty name). A missing file
    // is logged with its name; the tutorial then has no parts.
    int ParseTutorial(const char* file = "");
    // Resuming a saved tutorial: the part number becomes n and the parts
    // already begun are dropped.
    void SetRemoved(int n) override;
    // One step of the script (once per clock tick loop).
    void CheckPart();
    static int FindPart(const char* name);
    static int FindButton(const char* name);

    int PartsLeft() const { return static_cast<int>(parts.size()); }
    const SPart* GetPart(int n) const { return n >= 0 && n < PartsLeft() ? parts[n].get() : nullptr; }
    const SPart* CurrentPart() const { return current.get(); }

    int32_t cityProvince = 0;
    CWindow* awaitedMessage = nullptr;  // not owned: the window list's
    int32_t alwaysSucceed = 0;
    int32_t cavalryAllowed = 0;
    int32_t tookTimeStop = 0;
    // The awaited message paused the game itself (it was running): closing
    // the box lifts that pause, and only that one.
    int32_t messagePaused = 0;
    std::vector<CTutorialWindow*> windows;  // owned
    std::vector<CPlayerInfoArrow*> arrows;  // owned

private:
    // Runs the current part's command; true when it completed.
    bool RunCommand(SPart& part);
    bool Counted(const SPart& part, int qualifying) const;
    void PlaceArrows(SPart& part);
    void DeleteArrows();
    void DeleteWindows();

    std::deque<std::unique_ptr<SPart>> parts;
    std::unique_ptr<SPart> current;
};

extern CGXPlayer* gpPlayer;

// Gives the world the local player (gpPlayer) and the parts of its screen
// that the world's changes reach (nations/LocalPlayer.h). The program's
// start-up installs them; so do the tests that set a player.
void InstallPlayerHooks();

// CPopupDialog: the base of the answer pop-ups with which the player
// answers another country's offer (a loan, an alliance, peace, access ...).
// While it lives it stands in the player's list of open pop-ups. It starts
// as a small icon in the column at the right edge of the screen (unless the
// player's setting for its kind of message shows a box at once); a click
// opens it as a decorated box with an accept and a decline button. An
// unanswered offer expires: two months after it came, it declines by itself
// three days later when open, or after 320 animation ticks of blinking
// when still small.
//
// The player's list hands it every event and draws it; an open pop-up is
// also in the interface's window list, which draws it as the window it is
// (in front to back order) but leaves its events to the player's list.
#pragma once

#include <cstdint>
#include <memory>

#include "interface/MessageBoxes.h"
#include "session/Date.h"
#include "session/Identity.h"

class CGXPlayer;
class CGXGenericButton;
class CGXLoanEvent;
class CSprite;
using CGXCountryID = int32_t;

class CPopupDialog : public CNiceMsgBoxBase {
public:
    static constexpr int kBlinkTicks = 320;
    // The kind strip's blend level (32 opaque) after that many ticks of
    // running out: nearly opaque before, then fading out and in again over
    // each 64 ticks.
    static int StripOpacity(int blinkTicks)
    {
        if (blinkTicks == 0)
            return 31;
        const int t = blinkTicks % 64;
        return t <= 31 ? t : 64 - t;
    }
    static constexpr int kIconStep = 26;
    static constexpr int kRolloverSize = 256;
    static constexpr int kAcceptKey = 13;
    static constexpr int kDeclineKey = 14;

    CPopupDialog(CGXPlayer* player, int messageType, CGXCountryID country);
    ~CPopupDialog() override;
    CPopupDialog(const CPopupDialog&) = delete;
    CPopupDialog& operator=(const CPopupDialog&) = delete;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    void Init() override;
    virtual void OnOk() {}
    virtual void OnCancel() {}
    virtual int IsValid() { return 0; }

    // Whether the pop-up's small form lies at the point; its rollover text.
    virtual bool WithinSmall(int x, int y) const;
    virtual const char* GetRollover() const { return nullptr; }

    // Part 0 "POPDIPLO" and part 1 the country's name, when it exists.
    void PrintDiplomatFromCountry(CGXCountryID country);
    // The icon's strip frame and the shields of the box.
    void Finish(int stripFrame, CGXCountryID shieldsOf);
    // Opens the small form as a box.
    void Open();

    // While the player's own list hands the pop-ups an event or draws them.
    // An open pop-up stands in the interface's window list too, which draws
    // it and hands it the pointer and the keys in the order the windows are
    // drawn, so that a click goes to the box drawn on top, pop-up or not;
    // everything else (the ticks of its expiry) it takes from the player's
    // list.
    static inline int32_t fromPlayer = 0;
    class PlayerPass {
    public:
        PlayerPass() { ++fromPlayer; }
        ~PlayerPass() { --fromPlayer; }
        PlayerPass(const PlayerPass&) = delete;
        PlayerPass& operator=(const PlayerPass&) = delete;
    };

    // Whether this pass (the player's list or the window list) hands the
    // pop-up the event.
    bool TakesEvent(CGXEvent* e) const;
    // An open pop-up comes back over the news boxes opened after it.
    void KeepOverTheNews();
    // The box and log line that say the pop-up declined for the player.
    void TellDeclined();

    CGXPlayer* player;
    std::unique_ptr<CSprite> iconBackground;
    std::unique_ptr<CSprite> kindStrip;
    std::unique_ptr<CGXGenericButton> acceptButton;
    std::unique_ptr<CGXGenericButton> declineButton;
    int32_t small = 1;
    CDate expiry;
    int32_t blinkTicks = 0;
    int32_t messageType;
    int32_t firstUpdate = 1;
    int32_t inWindowList = 0;
    CPoint iconAt;  // where the icon was last drawn

protected:
    // The text of the key with the title filled in, as a format.
    static std::string Titled(const char* key);
    static char rollover[kRolloverSize];
};

// War has been declared on or by the player: call the military alliance's
// members to arms?
class CGXAnswerCallAlliesWindow : public CPopupDialog {
public:
    CGXAnswerCallAlliesWindow(CGXPlayer* player, DynamicID warSide, DynamicID war, CGXCountryID enemy, bool weDeclared);
    void OnOk() override;
    const char* GetRollover() const override;
    int IsValid() override;
    DynamicID war, warSide;
    CGXCountryID enemy;
};

class CGXAnswerOfferPeaceWindow : public CPopupDialog {
public:
    CGXAnswerOfferPeaceWindow(CGXPlayer* player, DynamicID offer, CGXCountryID offerer);
    void OnOk() override;
    void OnCancel() override;
    const char* GetRollover() const override;
    int IsValid() override;
    // The terms line of an offer that is not white peace.
    static std::string TermsLine(const class CGXPeaceOffer& offer, CGXCountryID offerer, CGXCountryID receiver);
    DynamicID offer;
    CGXCountryID offerer;
};

class CGXAnswerExchangeDiscoveriesWindow : public CPopupDialog {
public:
    CGXAnswerExchangeDiscoveriesWindow(CGXPlayer* player, CGXCountryID asker);
    void OnOk() override;
    void OnCancel() override;
    const char* GetRollover() const override;
    int IsValid() override { return 1; }
    CGXCountryID asker;
};

class CGXExtendLoanWindow : public CPopupDialog {
public:
    CGXExtendLoanWindow(CGXPlayer* player, DynamicID& loan);
    int Update(CGXEvent* event) override;
    void OnOk() override;
    void OnCancel() override;
    const char* GetRollover() const override;
    int IsValid() override;
    DynamicID loan;
    int32_t bank = 0;
};

class CGXAcceptLoanWindow : public CPopupDialog {
public:
    CGXAcceptLoanWindow(CGXPlayer* player, CGXLoanEvent* offer);
    void OnOk() override;
    void OnCancel() override;
    const char* GetRollover() const override;
    // Only while the lender exists: nothing goes to an empty slot.
    int IsValid() override;
    // The term in whole months (its days not counted).
    int TermMonths() const { return term.year * 12 + term.month; }
    StaticID lender;
    int32_t amount = 0;
    int32_t interest = 0;
    CDate term;
};

class CGXAnswerOfferAnnexationWindow : public CPopupDialog {
public:
    CGXAnswerOfferAnnexationWindow(CGXPlayer* player, CGXCountryID lord);
    void OnOk() override;
    void OnCancel() override;
    const char* GetRollover() const override;
    int IsValid() override;
    CGXCountryID lord;
};

class CGXAnswerOfferTradeAgreementWindow : public CPopupDialog {
public:
    CGXAnswerOfferTradeAgreementWindow(CGXPlayer* player, CGXCountryID offerer);
    void OnOk() override;
    void OnCancel() override;
    const char* GetRollover() const override;
    int IsValid() override;
    CGXCountryID offerer;
};

class CGXAnswerOfferMilitaryAccessWindow : public CPopupDialog {
public:
    CGXAnswerOfferMilitaryAccessWindow(CGXPlayer* player, CGXCountryID offerer);
    void OnOk() override;
    void OnCancel() override;
    const char* GetRollover() const override;
    int IsValid() override;
    CGXCountryID offerer;
};

class CGXAnswerHonorWindow : public CPopupDialog {
public:
    CGXAnswerHonorWindow(CGXPlayer* player, DynamicID militaryAlliance, DynamicID warSide, DynamicID war,
                         CGXCountryID enemy, CGXCountryID caller);
    void OnOk() override;
    void OnCancel() override;
    const char* GetRollover() const override;
    int IsValid() override;
    DynamicID alliance, warSide, war;
    CGXCountryID enemy, caller;
    // Set when the call was overtaken (the player fights the enemy already,
    // the alliance or the caller is gone): the pop-up closes without a
    // refusal, which would dishonour a player who honours anyway.
    int32_t overtaken = 0;
};

class CGXAnswerInvitationWindow : public CPopupDialog {
public:
    CGXAnswerInvitationWindow(CGXPlayer* player, DynamicID alliance);
    void OnOk() override;
    void OnCancel() override;
    const char* GetRollover() const override;
    int IsValid() override;
    DynamicID alliance;
};

class CGXAnswerJoinWindow : public CPopupDialog {
public:
    CGXAnswerJoinWindow(CGXPlayer* player, DynamicID alliance, CGXCountryID asker);
    void OnOk() override;
    void OnCancel() override;
    const char* GetRollover() const override;
    int IsValid() override;
    DynamicID alliance;
    CGXCountryID asker;
};

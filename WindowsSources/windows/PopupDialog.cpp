/*
 * Puts diplomatic questions and loan decisions to the player as small icons that open into windows
 * with an accept and a decline button. A constructor fills the text parts and ends in Finish,
 * which picks the strip picture, runs Init and sets the shield. From then on Update drives the
 * dialog: it tests IsValid, lets the offer expire, opens the icon on a click and turns a button
 * press into OnOk or OnCancel, which pass the answer to the player object. Dialogs keep ids and
 * country slots instead of pointers and look them up again at each step, since the world may
 * change while a question waits.
 */
#include "windows/PopupDialog.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/NewText.h"
#include "foundation/Text.h"
#include "foundation/TextFormat.h"
#include "foundation/countrydb.h"
#include "graphics/Font.h"
#include "graphics/Palette.h"
#include "graphics/Sprite.h"
#include "graphics/Video.h"
#include "interface/GenericButton.h"
#include "interface/Interface.h"
#include "interface/InterfaceFont.h"
#include "interface/InterfaceHooks.h"
#include "nations/Country.h"
#include "nations/Diplomacy.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "session/MessageHandler.h"
#include "session/MessageLog.h"
#include "session/Timer.h"
#include "windows/Player.h"
#include "world/Alliance.h"
#include "world/Loans.h"
#include "world/PeaceOffer.h"
#include "world/Province.h"

// One buffer serves every dialog's GetRollover, so a returned text holds only until the next call.
// Whoever needs it longer must copy it, as TellDeclined does.
char CPopupDialog::rollover[CPopupDialog::kRolloverSize] = {};

namespace {

constexpr const char* kBold = "GFX/fonts/garamond14bold.bmp";
constexpr int kSoundArrived = 53;
constexpr int kDefaultType = 9;

CGXCountry* At(CGXCountryID id) { return CGXCountry::AtSlot(id); }

// A slot without a country gives an empty name, so the texts can be formatted without a test
// first.
const char* NameOf(CGXCountryID id)
{
    CGXCountry* c = At(id);
    return c ? c->GetName() : "";
}

// The cast also turns an id that now belongs to another kind of object into null, so callers need
// just one test.
template <class T>
T* Find(const CGXID& id)
{
    return dynamic_cast<T*>(CGXDynamicObject::GetObjectFromID(id));
}

// The first participant counts as the leader. A missing or empty alliance gives -1, which must not
// be used as an index.
CGXCountryID LeaderOf(const CGXAlliance* a)
{
    return a && !a->participants.IsEmpty() ? *a->participants.Begin() : -1;
}

std::string Upper(const char* text)
{
    std::string s = text ? text : "";
    // The step through unsigned char is needed: toupper is undefined for negative values, which
    // accented letters have where char is signed.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The rollover of a key naming one country; empty when it does not exist.
const char* Named(char* out, size_t size, const char* key, CGXCountryID id)
{
    // Cleared first because the buffer is shared: without this a vanished country would show the
    // previous dialog's text.
    out[0] = 0;
    if (At(id))
        FormatLocalised(out, size, key, {NameOf(id)});
    return out;
}

}  // namespace

// ---------------------------------------------------------------- the base

CPopupDialog::CPopupDialog(CGXPlayer* p, int type, CGXCountryID c) : CNiceMsgBoxBase(c), player(p), messageType(type)
{
    if (messageType < 0)
        messageType = kDefaultType;
    // The offer stands for two months of game time. After that Update answers for the player.
    expiry = Today();
    expiry.AddMonths(2);
    held = 1;  // the player's list owns it
    iconBackground = std::make_unique<CSprite>("GFX/Interface/diplopup.bmp");
    kindStrip = std::make_unique<CSprite>("GFX/Interface/dipstrip.bmp");
    if (kindStrip->GetImage()) {
        kindStrip->SetTotalFrames(13);
        kindStrip->SetLocalPalette(CPalette::FindPalette("dipstrip.bmp"));
        // Encoded, the strip can be blended: an expiring icon fades in and
        // out instead of blinking.
        if (!kindStrip->GetImage()->IsEncoded())
            kindStrip->RLEEncond();
    }
    // Faceless buttons where the interface's fonts are not loaded.
    acceptButton = CaptionButton(TextStrings.GetString("INVACCEPT"), kBold, kAcceptKey, 0);
    declineButton = CaptionButton(TextStrings.GetString("INVDECLINE"), kBold, kDeclineKey, 0);
    // The player's list receives the pointer while only the base part exists, so a virtual call
    // made through it at this point would not reach a derived class's IsValid or GetRollover.
    if (player)
        player->AddPopup(this);
    // A new pop-up is an icon, not a window.
    RemoveMessageBoxWindow(this);
    if (gpInterface)
        gpInterface->RemoveWindow(this);
}

// Takes the dialog out of both lists that may still point to it, the player's and the interface's.
CPopupDialog::~CPopupDialog()
{
    if (player)
        player->RemovePopup(this);
    if (gpInterface)
        gpInterface->RemoveWindow(this);
}

// Works on a copy, because InsertTitle edits the string it is given and the text table's entry
// must stay as it is.
std::string CPopupDialog::Titled(const char* key)
{
    std::string text = TextStrings.GetString(key);
    CMessageHandler::InsertTitle(text);
    return text;
}

// Fills the two heading parts, or neither when the country does not exist. The constructors call
// it before Finish, while the parts are still being gathered.
void CPopupDialog::PrintDiplomatFromCountry(CGXCountryID c)
{
    if (!At(c))
        return;
    parts[0].AddText(TextStrings.GetString("POPDIPLO"));
    parts[1].AddText(NameOf(c));
}

// Meant to run once per dialog, through Finish: AddText appends, so a second run would put the
// text of part 7 there twice.
void CPopupDialog::Init()
{
    parts[7].AddText(TextStrings.GetString("POPRESP"));
    CNiceMsgBoxBase::Init();
    for (CGXGenericButton* b : {acceptButton.get(), declineButton.get()})
        if (b && picture)
            b->SetDestinationImage(picture);
    // Decides between window and icon from messageType, so a constructor that changes the type has
    // to do it before Finish.
    if (CMessageHandler::IsTab(messageType))
        Open();
}

// The country given here replaces the one from the constructor. The loan dialog relies on this: it
// starts with slot 0 and learns its lender only after looking the loan up.
void CPopupDialog::Finish(int stripFrame, CGXCountryID shieldsOf)
{
    if (kindStrip->GetImage())
        kindStrip->SetFrame(stripFrame);
    Init();
    country = shieldsOf;
    InitShield(shieldsOf);
}

// The inWindowList test keeps a second call from entering the same window twice.
void CPopupDialog::Open()
{
    small = 0;
    if (gpInterface && !inWindowList) {
        gpInterface->AddWindow(this);
        inWindowList = 1;
    }
}

// The background sprite lies where the last Draw moved it, so the hit test follows the icon as it
// moves within the column.
bool CPopupDialog::WithinSmall(int px, int py) const
{
    return small && iconBackground && iconBackground->GetImage() && iconBackground->Within(px, py);
}

namespace {

// These are the events an open dialog takes through the window list. All others reach it through
// the player's list; see TakesEvent.
bool PointerOrKey(int type)
{
    switch (type) {
    case 12:  // the wheel
    case _CGXEVT_MOUSEMOVE_:
    case _CGXEVT_MOUSELBUP_:
    case _CGXEVT_MOUSERBUP_:
    case _CGXEVT_MOUSELBDOWN_:
    case _CGXEVT_MOUSELBHELD_:
    case _CGXEVT_MOUSELBDOUBLECLICK_:
    case _CGXEVT_KEYUP_:
        return true;
    default:
        return false;
    }
}

}  // namespace

void CPopupDialog::KeepOverTheNews()
{
    if (small || !inWindowList || !gpInterface)
        return;
    // A question waits for the player's answer: news boxes that came after it
    // must not bury it. Other windows (the menu, the report) may cover it.
    bool after = false, buried = false;
    // Other pop-ups do not count as burying. If they did, two open questions A and B would change
    // places at every tick. With A, news, B in the list, A is moved to give news, B, A; B then has
    // only A after it and stays.
    for (CDrawable* d : gpInterface->windows) {
        if (d == static_cast<CDrawable*>(this))
            after = true;
        else if (after && (dynamic_cast<CMessageBox*>(d) ||
                           (dynamic_cast<CNiceMsgBoxBase*>(d) && !dynamic_cast<CPopupDialog*>(d))))
            buried = true;
    }
    if (!buried)
        return;
    // Moved only after the walk is over, so the list does not change under the loop.
    gpInterface->RemoveWindow(this);
    gpInterface->AddWindow(this);
}

// Update calls this before OnCancel, while the country or alliance that the rollover names can
// still be looked up.
void CPopupDialog::TellDeclined()
{
    // The answer given for the player must not pass unseen: a refused call
    // to arms costs the realm its honour.
    const char* what = GetRollover();
    // Room for the longest rollover plus 128 bytes for the sentence around it.
    char text[kRolloverSize + 128];
    FormatWith(text, sizeof text, "POPUP_EXPIRED", TextStrings.GetString("POPUP_EXPIRED"), {what ? what : ""});
    new CMessageBox(text, 666);
    char date[128];
    ConvertToLocaleTime(date, sizeof date, Today());
    if (gpLogHistory)
        gpLogHistory->LogText(new CHistoryLog((std::string(date) + " : " + text).c_str()), MessageType(-1));
}

// An open dialog stands in two lists and could see one event twice. With fromPlayer set it refuses
// pointer and key events, without it everything else, so an animation tick is counted once. An
// icon is not a window yet and takes all its events from the player.
bool CPopupDialog::TakesEvent(CGXEvent* e) const
{
    if (!e)
        return false;
    if (!small && inWindowList && PointerOrKey(static_cast<int>(e->GetType())))
        return fromPlayer == 0;
    return fromPlayer != 0;
}

// Returns 1 once the dialog is finished, 3 when it has used a click on its icon or a right click
// on its window, and 0 when the event was not for it. Otherwise the result comes from a button or
// from CWindow.
int CPopupDialog::Update(CGXEvent* e)
{
    if (!TakesEvent(e))
        return 0;
    // Tested before anything else, so no button can answer an offer that has lost its ground.
    // OnCancel runs here too, so an override that needs a living country, loan or alliance has to
    // test for it itself.
    if (!IsValid()) {
        OnCancel();
        return 1;
    }
    // The sound waits for the first event the dialog takes while valid, so an offer that lapsed
    // before then stays silent.
    if (firstUpdate) {
        InterfaceHooks::PlaySound(kSoundArrived);
        firstUpdate = 0;
    }
    const int type = static_cast<int>(e->GetType());
    const CDate today = Today();
    // An expired icon first blinks for kBlinkTicks animation ticks; an open window gets three more
    // days instead. A question put on 1 March expires on 1 May, and its open window is answered on
    // the first date after 4 May.
    if (today > expiry) {
        if (small) {
            // Only animation ticks carry a tick count, so the cast is valid for this type alone.
            if (type == _CGXEVT_TICK_ANIMATIONS_)
                blinkTicks += static_cast<CGXAnimTickEvent*>(e)->GetData()->ticks;
            if (blinkTicks > kBlinkTicks) {
                TellDeclined();
                OnCancel();
                return 1;
            }
        } else {
            CDate grace = expiry;
            grace.AddDays(3);
            if (today > grace) {
                TellDeclined();
                OnCancel();
                return 1;
            }
        }
    }
    if (type == _CGXEVT_TICK_ANIMATIONS_)
        KeepOverTheNews();
    // Without a shield of more than one frame the dialog counts as unusable and is declined, with
    // no notice to the player.
    if (!smallShield || smallShield->totalFrames <= 1) {
        OnCancel();
        return 1;
    }
    const bool mouse = type == _CGXEVT_MOUSELBUP_ || type == _CGXEVT_MOUSERBUP_;
    int mx = 0, my = 0;
    // The event data may be read as input data only for these mouse events.
    if (mouse) {
        auto* d = static_cast<CGXInputEventData*>(e->GetEventData());
        mx = d->x;
        my = d->y;
    }
    // A right click on the open window offers the settings for this message type and leaves the
    // question unanswered.
    if (!small && type == _CGXEVT_MOUSERBUP_ && isWithin(mx, my)) {
        if (gMessageDisplay.OpenProperties)
            gMessageDisplay.OpenProperties(messageType, mx, my);
        return 3;
    }
    // An icon reacts to a left click only. Leaving here also keeps the hidden window's buttons
    // from being pressed.
    if (small) {
        if (type == _CGXEVT_MOUSELBUP_ && WithinSmall(mx, my)) {
            Open();
            return 3;
        }
        return 0;
    }
    // Screen positions: the buttons are centred 254 and 58 pixels from the window's left edge. An
    // accept button 100 wide starts at x + 204. Computed on each event, since the window may have
    // moved or a derived class may have exchanged the buttons.
    const int top = y + height - acceptButton->GetHeight() - 16;
    acceptButton->MoveTo(x + 254 - acceptButton->GetWidth() / 2, top);
    declineButton->MoveTo(x + 58 - declineButton->GetWidth() / 2, top);
    int r = acceptButton->Update(e);
    // The press is tested before the return value, so it counts whatever Update returned. Nothing
    // more is handled after the answer.
    if (acceptButton->fired) {
        OnOk();
        return 1;
    }
    if (r != 0)
        return r;
    r = declineButton->Update(e);
    if (declineButton->fired) {
        OnCancel();
        return 1;
    }
    if (r != 0)
        return r;
    return CWindow::Update(e);
}

int CPopupDialog::Draw(CGXDrawType t)
{
    // A lapsed offer disappears from the screen at once. Removing it is left to the next Update.
    if (!IsValid())
        return 0;
    if (small) {
        if (!fromPlayer || !player)
            return 0;
        // The anchor is a running position shared by all icons: each one moves it a step down and
        // draws there, which forms the column. It has to be set back before every pass, or the
        // column would creep downwards.
        player->popupAnchor.y += kIconStep;
        const CPoint at = player->popupAnchor;
        iconAt = at;
        CImage* back = CVideo::pBackBuffer;
        // Skips a sprite whose picture is missing, so one absent file does not cost the rest of
        // the icon.
        auto put = [&](CSprite* s, int px, int py) {
            if (!s || !s->GetImage() || !back)
                return;
            s->SetDestinationImage(back);
            s->MoveTo(px, py);
            s->Draw(t);
        };
        put(iconBackground.get(), at.x, at.y);
        if (smallShield)
            put(smallShield.get(), at.x + 8, at.y + 3);
        // The ticks stay at 0 until the offer has expired, so the strip does not change before
        // that. Without blending, ticks 0 to 7 show it, 8 to 15 hide it and 16 to 23 show it
        // again.
        if (kindStrip && kindStrip->GetImage() && kindStrip->GetImage()->IsEncoded()) {
            kindStrip->opacity = StripOpacity(blinkTicks);
            put(kindStrip.get(), at.x + 22, at.y + 3);
        } else if (!(blinkTicks & 8)) {
            // Without blending the strip blinks by leaving out every other
            // stretch of eight ticks.
            put(kindStrip.get(), at.x + 22, at.y + 3);
        }
        return 0;
    }
    // The open window is drawn from the window list alone. Drawing it from the player's list as
    // well would paint it twice.
    if (fromPlayer || !picture)
        return 0;
    // Positions within the picture, so x and y are left out. The buttons have to be painted into
    // the picture before CWindow::Draw runs.
    const int top = height - acceptButton->GetHeight() - 16;
    acceptButton->MoveTo(254 - acceptButton->GetWidth() / 2, top);
    declineButton->MoveTo(58 - declineButton->GetWidth() / 2, top);
    for (CGXGenericButton* b : {acceptButton.get(), declineButton.get()}) {
        b->SetDestinationImage(picture);
        b->Draw(t);
    }
    CWindow::Draw(t);
    // Back to the screen, where their hit tests expect them.
    acceptButton->MoveTo(x + 254 - acceptButton->GetWidth() / 2, y + top);
    declineButton->MoveTo(x + 58 - declineButton->GetWidth() / 2, y + top);
    return 0;
}

// ---------------------------------------------------------------- call to allies

CGXAnswerCallAlliesWindow::CGXAnswerCallAlliesWindow(CGXPlayer* p, DynamicID side, DynamicID w, CGXCountryID e, bool)
    : CPopupDialog(p, 61, p ? p->GetCountryID() : 0), war(w), warSide(side), enemy(e)
{
    // Without a military alliance there is nothing to ask. The dialog stays unfinished, and
    // IsValid, which makes the same test, lets the first Update end it.
    CGXAlliance* ours = p ? Find<CGXAlliance>(p->m_pDiplomacy->GetMilitaryAllianceID()) : nullptr;
    if (!ours)
        return;
    char text[1024];
    parts[2].AddText(Titled("ANCALL1").c_str());
    parts[3].AddText(Upper(NameOf(enemy)).c_str());
    parts[4].AddText(TextStrings.GetString("ANCALL2"));
    std::string names;
    AddCountryList(names, &ours->participants, p->GetCountryID(), -1);
    // A list of allies longer than 1023 bytes is cut here.
    std::snprintf(text, sizeof text, "%s", names.c_str());
    parts[5].AddText(text);
    Finish(1, p->GetCountryID());
}

void CGXAnswerCallAlliesWindow::OnOk()
{
    if (player)
        player->RequestCallAllies(enemy, warSide, war);
}

const char* CGXAnswerCallAlliesWindow::GetRollover() const
{
    std::snprintf(rollover, sizeof rollover, "%s", TextStrings.GetString("CALL_ROLL"));
    return rollover;
}

// The question falls away when the player's country leaves its military alliance.
int CGXAnswerCallAlliesWindow::IsValid()
{
    return player && Find<CGXAlliance>(player->m_pDiplomacy->GetMilitaryAllianceID()) ? 1 : 0;
}

// ---------------------------------------------------------------- peace

std::string CGXAnswerOfferPeaceWindow::TermsLine(const CGXPeaceOffer& o, CGXCountryID from, CGXCountryID receiver)
{
    char part[1024];
    std::string line;
    // Holds the count to the size of the offer's arrays, so a larger number cannot lead the loop
    // past their end.
    const int count = o.provinceCount < CGXPeaceOffer::kMaxProvinces ? o.provinceCount : CGXPeaceOffer::kMaxProvinces;
    // Cash is shown in whole units, cut and not rounded: 250.9 reads as 250.
    if (o.cash > 0.0f) {
        FormatLocalised(part, sizeof part, "PEACECASH", {static_cast<int>(o.cash)});
        line += part;
        if (count > 0)
            line += TextStrings.GetString("INVAND");
    }
    for (int i = 0; i < count; ++i) {
        const int id = o.provinces[i];
        CProvince* p = CGXPlayer::ProvinceAt(id);
        const char* name = p && p->GetName() ? p->GetName() : "";
        const CGXCountryID owner = o.newOwners[i];
        // A new owner is named only when it is a third country. The receiver itself, or a slot
        // without a country, gets the plain wording.
        if (owner == receiver || !At(owner))
            FormatLocalised(part, sizeof part, "PEACEPROV", {name});
        else
            FormatLocalised(part, sizeof part, "PEACETERM_PROV", {name, NameOf(owner)});
        line += part;
        // The joining word stands between terms and never after the last: cash and two provinces
        // give cash, and, first, and, second.
        if (i + 1 < count)
            line += TextStrings.GetString("INVAND");
    }
    // The full stop closes the list of cash and provinces, so it is left out when neither was
    // written.
    if (o.cash > 0.0f || count > 0)
        line += ". ";
    if (o.access)
        line += TextStrings.GetString("PEACE_ACCESS");
    if (o.vassalisation)
        line += TextStrings.GetString("PEACE_VASSAL");
    if (o.religion)
        line += TextStrings.GetString("PEACE_DEMAND");
    // The second line names both sides. Each is worded as a nation when it makes peace separately,
    // and otherwise as a leader.
    line += "\n(";
    FormatLocalised(part, sizeof part, o.separateFrom ? "PONATION" : "POLEADER", {NameOf(from)});
    line += part;
    line += " / ";
    FormatLocalised(part, sizeof part, o.separateTo ? "PONATION" : "POLEADER", {NameOf(receiver)});
    line += part;
    line += ")";
    return line;
}

// When the offer or the player is missing the texts stay empty; IsValid fails for the same reason
// and Update closes the dialog.
CGXAnswerOfferPeaceWindow::CGXAnswerOfferPeaceWindow(CGXPlayer* p, DynamicID id, CGXCountryID from)
    : CPopupDialog(p, 40, from), offer(id), offerer(from)
{
    CGXPeaceOffer* o = Find<CGXPeaceOffer>(offer);
    if (!o || !p)
        return;
    char text[1024];
    // The string from Titled is a temporary. It lives until this call ends, long enough for the
    // formatter to read it.
    FormatWith(text, sizeof text, "ANSWERPEACE1", Titled("ANSWERPEACE1").c_str(), {NameOf(offerer)});
    parts[2].AddText(text);
    parts[3].AddText(TextStrings.GetString("ANSWERPEACE2"));
    // A white peace has no terms to list, so TermsLine is not asked for any.
    if (o->IsWhitePeace()) {
        parts[4].AddText(TextStrings.GetString("ANSWERPEACEOFF"));
        parts[5].AddText(TextStrings.GetString("ANSWERPEACEWHI"));
    } else {
        parts[4].AddText(TextStrings.GetString(o->demanding ? "ANSWERPEACEDEM" : "ANSWERPEACEOFF"));
        parts[5].AddText(TermsLine(*o, offerer, p->GetCountryID()).c_str());
        if (o->isBetter)
            parts[5].AddText(TextStrings.GetString("PEACEBETTER"));
    }
    PrintDiplomatFromCountry(offerer);
    Finish(5, offerer);
    acceptButton->shortcut = 0;  // Return does not accept a peace
}

void CGXAnswerOfferPeaceWindow::OnOk()
{
    if (player)
        player->AcceptPeace(offerer, offer);
}

void CGXAnswerOfferPeaceWindow::OnCancel()
{
    if (player)
        player->DeclinePeace(offerer, offer);
}

const char* CGXAnswerOfferPeaceWindow::GetRollover() const
{
    return Named(rollover, sizeof rollover, "PEACE_ROLL", offerer);
}

// The offer stands only while the two countries are at war; a peace reached in some other way ends
// the question.
int CGXAnswerOfferPeaceWindow::IsValid()
{
    return player && Find<CGXPeaceOffer>(offer) && At(offerer) &&
                   player->m_pDiplomacy->GetRelation(offerer).atWar
               ? 1
               : 0;
}

// ---------------------------------------------------------------- maps

CGXAnswerExchangeDiscoveriesWindow::CGXAnswerExchangeDiscoveriesWindow(CGXPlayer* p, CGXCountryID a)
    : CPopupDialog(p, 84, a), asker(a)
{
    char text[1024];
    FormatWith(text, sizeof text, "ANSWEREXCHANGE1", Titled("ANSWEREXCHANGE1").c_str(), {NameOf(asker)});
    parts[2].AddText(text);
    parts[3].AddText(TextStrings.GetString("ANSWEREXCHANGE2"));
    Finish(6, asker);
}

void CGXAnswerExchangeDiscoveriesWindow::OnOk()
{
    // The asker may have vanished since the question was put, so both answers look the slot up
    // before they are sent.
    if (player && At(asker))
        player->AcceptExchangeDiscoveries(asker);
}

void CGXAnswerExchangeDiscoveriesWindow::OnCancel()
{
    if (player && At(asker))
        player->DeclineExchangeDiscoveries(asker);
}

const char* CGXAnswerExchangeDiscoveriesWindow::GetRollover() const
{
    return Named(rollover, sizeof rollover, "EXCHANGE_ROLL", asker);
}

// ---------------------------------------------------------------- a loan falls due

CGXExtendLoanWindow::CGXExtendLoanWindow(CGXPlayer* p, DynamicID& id) : CPopupDialog(p, 9, 0), loan(id)
{
    parts[0].AddText(TextStrings.GetString("LOANEXPIRED1"));
    parts[1].AddText(TextStrings.GetString("LOANEXPIRED2"));
    parts[2].AddText(TextStrings.GetString("LOANEXPIRED3"));
    parts[4].AddText(TextStrings.GetString("LOANEXPIRED4"));
    CGXLoan* l = p ? p->GetLoan(loan) : nullptr;
    if (!l)
        return;
    bank = l->IsBankLoan() ? 1 : 0;
    char text[1024];
    // The lender's number is its country slot. It is used only for a loan from another country,
    // never for a bank loan.
    const CGXCountryID lenderSlot = static_cast<CGXCountryID>(l->lender.number);
    if (bank)
        FormatLocalised(text, sizeof text, "EXTBANKLOAN", {l->amount});
    else
        FormatLocalised(text, sizeof text, "PAYLOANTO", {NameOf(lenderSlot), l->amount});
    parts[3].AddText(text);
    // A bank has no shield, so a bank loan shows the player's own.
    Finish(7, bank ? p->GetCountryID() : lenderSlot);
    // Finish has already tied the first pair of buttons to the picture, so these replacements need
    // it set again. They have no shortcut keys: neither paying nor refusing happens by a key
    // press.
    acceptButton = CaptionButton(TextStrings.GetString("BPAYLOAN"), kBold, 0, 0);
    declineButton = CaptionButton(TextStrings.GetString(bank ? "BEXTENDLOAN" : "BCANCELLOAN"), kBold, 0, 0);
    if (picture) {
        acceptButton->SetDestinationImage(picture);
        declineButton->SetDestinationImage(picture);
    }
}

int CGXExtendLoanWindow::Update(CGXEvent* e)
{
    if (!TakesEvent(e))
        return 0;
    CGXLoan* l = player ? player->GetLoan(loan) : nullptr;
    // A loan that is gone needs no answer, so the dialog ends without calling OnCancel.
    if (!l)
        return 1;
    // Returning here means the base's expiry is never reached: a due loan has no blinking, no days
    // of grace and no notice.
    if (Today() > expiry) {
        OnCancel();
        return 1;
    }
    // Enabled anew on every event and then barred if the money is short, so the button follows the
    // treasury. With a loan of 200, 199.5 bars it and exactly 200 does not.
    acceptButton->Enable();
    if (player->m_fTreasury < static_cast<float>(l->amount)) {
        // A button held down when the money runs out is let up first, so it does not stay pressed
        // while disabled.
        if (acceptButton->isDown())
            acceptButton->Up();
        acceptButton->SetDisableFrame();
        acceptButton->disabled = 1;
    }
    return CPopupDialog::Update(e);
}

void CGXExtendLoanWindow::OnOk()
{
    if (player && player->GetLoan(loan))
        player->PayLoan(loan);
}

// Declining means different things, as the button's caption says: a bank loan is extended, a loan
// from another country is cancelled.
void CGXExtendLoanWindow::OnCancel()
{
    CGXLoan* l = player ? player->GetLoan(loan) : nullptr;
    if (!l)
        return;
    if (l->IsBankLoan())
        player->ExtendLoan(loan);
    else
        player->CancelLoan(loan);
}

const char* CGXExtendLoanWindow::GetRollover() const
{
    std::snprintf(rollover, sizeof rollover, "%s", TextStrings.GetString("EXTENDLOAN_ROLL"));
    return rollover;
}

int CGXExtendLoanWindow::IsValid() { return player && player->GetLoan(loan) ? 1 : 0; }

// ---------------------------------------------------------------- a loan offered

CGXAcceptLoanWindow::CGXAcceptLoanWindow(CGXPlayer* p, CGXLoanEvent* e)
    : CPopupDialog(p, 43, e ? static_cast<CGXCountryID>(e->GetData()->lender.number) : 0)
{
    if (!e)
        return;
    const CGXLoanEventData& d = *e->GetData();
    lender = d.lender;
    amount = static_cast<int32_t>(d.amount);
    interest = d.interest;
    // Kept as a length of time, not a date. OnOk adds it to the day of the answer, so an offer
    // accepted ten days later also falls due ten days later than the event said.
    term = d.date - Today();
    const CGXCountryID from = static_cast<CGXCountryID>(lender.number);
    char text[1024];
    FormatLocalised(text, sizeof text, "OFRLOAN1", {NameOf(from)});
    parts[2].AddText(text);
    parts[2].AddText(TextStrings.GetString("OFRLOAN2"));
    parts[3].AddText(TextStrings.GetString("OFRLOAN3"));
    char rate[32];
    // An interest of 5 gives the text 5\%, with the backslash still in it when it goes into the
    // loan sentence.
    std::snprintf(rate, sizeof rate, "%d\\%%", interest);
    FormatLocalised(text, sizeof text, "OFRLOAN4", {amount, TermMonths(), rate});
    parts[4].AddText(text);
    PrintDiplomatFromCountry(from);
    Finish(8, from);
}

// The whole id is compared, not just the slot: if another country has taken the lender's slot, the
// offer is void.
int CGXAcceptLoanWindow::IsValid()
{
    CGXCountry* c = At(static_cast<CGXCountryID>(lender.number));
    return c && c->GetID() == lender ? 1 : 0;
}

void CGXAcceptLoanWindow::OnOk()
{
    // The lender is checked again here because the slot number alone would not show that its
    // country has changed.
    if (!player || !IsValid())
        return;
    CDate due = Today() + term;
    player->AcceptLoan(lender, static_cast<float>(amount), interest, due);
}

void CGXAcceptLoanWindow::OnCancel()
{
    if (player && IsValid())
        player->DeclineLoan(lender, static_cast<float>(amount));
}

const char* CGXAcceptLoanWindow::GetRollover() const
{
    return Named(rollover, sizeof rollover, "OFRLOAN_ROLL", static_cast<CGXCountryID>(lender.number));
}

// ---------------------------------------------------------------- two-country offers

CGXAnswerOfferAnnexationWindow::CGXAnswerOfferAnnexationWindow(CGXPlayer* p, CGXCountryID l)
    : CPopupDialog(p, 102, l), lord(l)
{
    char text[1024];
    FormatWith(text, sizeof text, "AOW_ANNEX", Titled("AOW_ANNEX").c_str(), {NameOf(lord)});
    parts[2].AddText(text);
    parts[3].AddText(TextStrings.GetString("AOW_ANNEX2"));
    parts[4].AddText(TextStrings.GetString("AOW_ANNEX3"));
    PrintDiplomatFromCountry(lord);
    Finish(10, lord);
}

void CGXAnswerOfferAnnexationWindow::OnOk()
{
    if (player)
        player->AcceptAnnexation(lord);
}

void CGXAnswerOfferAnnexationWindow::OnCancel()
{
    if (player && At(lord))
        player->DeclineAnnexation(lord);
}

const char* CGXAnswerOfferAnnexationWindow::GetRollover() const
{
    return Named(rollover, sizeof rollover, "ANNEX_ROLL", lord);
}

// Only the player's overlord can annex, so the offer lapses as soon as the country stops being its
// vassal.
int CGXAnswerOfferAnnexationWindow::IsValid()
{
    CGXCountry* l = At(lord);
    return player && l && l->m_pDiplomacy->IsOurVassal(player->GetCountryID()) ? 1 : 0;
}

// The trade and access offers take the same course as the annexation and differ in message type,
// text keys and strip frame.
CGXAnswerOfferTradeAgreementWindow::CGXAnswerOfferTradeAgreementWindow(CGXPlayer* p, CGXCountryID o)
    : CPopupDialog(p, 103, o), offerer(o)
{
    char text[1024];
    FormatWith(text, sizeof text, "AOW_TRADE1", Titled("AOW_TRADE1").c_str(), {NameOf(offerer)});
    parts[2].AddText(text);
    parts[3].AddText(TextStrings.GetString("AOW_TRADE2"));
    parts[4].AddText(TextStrings.GetString("AOW_TRADE3"));
    PrintDiplomatFromCountry(offerer);
    Finish(11, offerer);
}

void CGXAnswerOfferTradeAgreementWindow::OnOk()
{
    if (player)
        player->AcceptTradeAgreement(offerer);
}

void CGXAnswerOfferTradeAgreementWindow::OnCancel()
{
    if (player && At(offerer))
        player->DeclineTradeAgreement(offerer);
}

const char* CGXAnswerOfferTradeAgreementWindow::GetRollover() const
{
    return Named(rollover, sizeof rollover, "TRADEAGR_ROLL", offerer);
}

// Once an agreement exists there is nothing left to accept, so a second offer from the same
// country closes itself.
int CGXAnswerOfferTradeAgreementWindow::IsValid()
{
    CGXCountry* o = At(offerer);
    return player && o && !o->m_pDiplomacy->HasTradeAgreementWith(player->GetCountryID()) ? 1 : 0;
}

CGXAnswerOfferMilitaryAccessWindow::CGXAnswerOfferMilitaryAccessWindow(CGXPlayer* p, CGXCountryID o)
    : CPopupDialog(p, 104, o), offerer(o)
{
    char text[1024];
    FormatWith(text, sizeof text, "AOW_MILACC1", Titled("AOW_MILACC1").c_str(), {NameOf(offerer)});
    parts[2].AddText(text);
    parts[3].AddText(TextStrings.GetString("AOW_MILACC2"));
    // Added to part 3 as well, so it continues the text before it instead of starting a part of
    // its own.
    parts[3].AddText(TextStrings.GetString("AOW_MILACC3"));
    PrintDiplomatFromCountry(offerer);
    Finish(12, offerer);
}

void CGXAnswerOfferMilitaryAccessWindow::OnOk()
{
    if (player)
        player->AcceptMilitaryAccess(offerer);
}

void CGXAnswerOfferMilitaryAccessWindow::OnCancel()
{
    if (player && At(offerer))
        player->DeclineMilitaryAccess(offerer);
}

const char* CGXAnswerOfferMilitaryAccessWindow::GetRollover() const
{
    return Named(rollover, sizeof rollover, "MILACC_ROLL", offerer);
}

// Tested from the offerer's side: the question lapses once its diplomacy has access with the
// player's country.
int CGXAnswerOfferMilitaryAccessWindow::IsValid()
{
    CGXCountry* o = At(offerer);
    return player && o && !o->m_pDiplomacy->HasAccessWith(player->GetCountryID()) ? 1 : 0;
}

// ---------------------------------------------------------------- an ally calls

CGXAnswerHonorWindow::CGXAnswerHonorWindow(CGXPlayer* p, DynamicID a, DynamicID side, DynamicID w, CGXCountryID e,
                                           CGXCountryID c)
    : CPopupDialog(p, 62, c), alliance(a), warSide(side), war(w), enemy(e), caller(c)
{
    // A call from an alliance that is already gone gets no text and no shield; IsValid then ends
    // it as overtaken.
    if (!Find<CGXAlliance>(alliance))
        return;
    char text[1024];
    FormatWith(text, sizeof text, "ANSWERHONOR1", Titled("ANSWERHONOR1").c_str(), {NameOf(caller)});
    parts[2].AddText(text);
    parts[3].AddText(TextStrings.GetString("ANSWERHONOR2"));
    parts[4].AddText(TextStrings.GetString("ANSWERHONOR3"));
    parts[5].AddText(Upper(NameOf(enemy)).c_str());
    PrintDiplomatFromCountry(caller);
    Finish(1, caller);
}

void CGXAnswerHonorWindow::OnOk()
{
    if (player)
        player->HonorAlliance(alliance, warSide, war, enemy, caller);
}

void CGXAnswerHonorWindow::OnCancel()
{
    // Refusing breaks the alliance's word, so it is sent only for a call that still stood. When
    // events overtook the call, closing the dialog costs nothing.
    if (player && !overtaken)
        player->DisHonorAlliance(alliance, warSide, war, enemy, caller);
}

const char* CGXAnswerHonorWindow::GetRollover() const
{
    return Named(rollover, sizeof rollover, "HONOR_ROLL", caller);
}

int CGXAnswerHonorWindow::IsValid()
{
    // The range of enemy is tested before its relation is read, as the slot serves as the index.
    // Being at war with that enemy already also settles the call.
    const bool stands = player && Find<CGXAlliance>(alliance) && At(caller) && enemy >= 0 &&
                        enemy < CGXCountry::kSlots && !player->m_pDiplomacy->GetRelation(enemy).atWar;
    // Never cleared again: a call that failed this test once, even while being drawn, can no
    // longer be declined with dishonour.
    if (!stands)
        overtaken = 1;
    return stands ? 1 : 0;
}

// ---------------------------------------------------------------- alliances

CGXAnswerInvitationWindow::CGXAnswerInvitationWindow(CGXPlayer* p, DynamicID a)
    : CPopupDialog(p, 53, 0), alliance(a)
{
    CGXAlliance* al = Find<CGXAlliance>(alliance);
    if (!al || al->participants.IsEmpty())
        return;
    const CGXCountryID leader = LeaderOf(al);
    // The base was built with the type for a military invitation. The other kinds have to change
    // it before Finish, which uses it to choose between window and icon.
    if (al->type == CGXAlliance::kDynastic)
        messageType = 50;
    else if (al->type == CGXAlliance::kVassal)
        messageType = 101;
    char text[4096];
    FormatWith(text, sizeof text, "ANSWERINVITATION", Titled("ANSWERINVITATION").c_str(), {NameOf(leader)});
    parts[2].AddText(text);
    parts[3].AddText(TextStrings.GetString(al->type == CGXAlliance::kVassal     ? "INVVAS"
                                           : al->type == CGXAlliance::kMilitary ? "INVMIL"
                                                                                 : "INVDYN"));
    if (al->type == CGXAlliance::kMilitary) {
        // A sole participant is the leader, whom the text has named already, so the list starts at
        // two.
        if (al->participants.GetSize() > 1) {
            std::string s = TextStrings.GetString("INVALONG");
            AddCountryList(s, &al->participants, -1, -1);
            parts[4].AddText(s.c_str());
        }
        CGXCountry* l = At(leader);
        // An invitation to a military alliance also shows the leader's current enemies, the wars
        // the player would be joining up with. They follow the list of members in the same part.
        if (l && l->AmIAtWar()) {
            CGXCountryList enemies;
            for (CGXCountryID k = 0; k < CGXCountry::kSlots; ++k)
                if (At(k) && l->m_pDiplomacy->GetRelation(k).atWar)
                    enemies.Append(k);
            std::string s = TextStrings.GetString("INWARWITH");
            AddCountryList(s, &enemies, -1, -1);
            parts[4].AddText(s.c_str());
        }
    }
    PrintDiplomatFromCountry(leader);
    Finish(al->type == CGXAlliance::kDynastic ? 2 : al->type == CGXAlliance::kVassal ? 9 : 0, leader);
}

void CGXAnswerInvitationWindow::OnOk()
{
    CGXAlliance* al = Find<CGXAlliance>(alliance);
    if (player && al && !al->participants.IsEmpty())
        player->JoinAlliance(alliance, LeaderOf(al));
}

void CGXAnswerInvitationWindow::OnCancel()
{
    CGXAlliance* al = Find<CGXAlliance>(alliance);
    // LeaderOf would give -1 for an empty alliance, so neither answer is sent when nobody is left
    // to receive it.
    if (player && al && !al->participants.IsEmpty())
        player->DeclineAlliance(alliance, LeaderOf(al));
}

const char* CGXAnswerInvitationWindow::GetRollover() const
{
    rollover[0] = 0;
    CGXAlliance* al = Find<CGXAlliance>(alliance);
    if (!al)
        return rollover;
    return Named(rollover, sizeof rollover,
                 al->type == CGXAlliance::kMilitary ? "INV_M_ROLL"
                 : al->type == CGXAlliance::kVassal ? "INV_V_ROLL"
                                                    : "INV_D_ROLL",
                 LeaderOf(al));
}

// A vassal invitation stands as long as its alliance exists; the two other kinds have further
// conditions.
int CGXAnswerInvitationWindow::IsValid()
{
    CGXAlliance* al = Find<CGXAlliance>(alliance);
    if (!al || !player)
        return 0;
    const CGXCountryID me = player->GetCountryID();
    if (al->type == CGXAlliance::kDynastic) {
        const CGXCountryID leader = LeaderOf(al);
        // The leader is tested first, since -1 must not reach GetRelation. A dynastic tie that
        // already exists makes the offer pointless.
        return leader >= 0 && !player->m_pDiplomacy->GetRelation(leader).dynastic ? 1 : 0;
    }
    if (al->type == CGXAlliance::kMilitary) {
        // A country can hold one military alliance, so joining another in the meantime voids the
        // invitation.
        if (player->m_pDiplomacy->DoWeHaveAMilitaryAlliance())
            return 0;
        // A single member at war with the player is enough to void it, not just the leader.
        for (auto it = al->participants.Begin(); !it.IsEnd(); it = it.Next())
            if (CGXCountry* c = At(*it); c && c->m_pDiplomacy->GetRelation(me).atWar)
                return 0;
    }
    return 1;
}

CGXAnswerJoinWindow::CGXAnswerJoinWindow(CGXPlayer* p, DynamicID a, CGXCountryID who)
    : CPopupDialog(p, 59, who), alliance(a), asker(who)
{
    if (!Find<CGXAlliance>(alliance))
        return;
    char text[1024];
    FormatWith(text, sizeof text, "ANSWERJOIN1", Titled("ANSWERJOIN1").c_str(), {NameOf(asker)});
    parts[2].AddText(text);
    parts[3].AddText(TextStrings.GetString("ANSWERJOIN2"));
    parts[4].AddText(TextStrings.GetString("ANSWERJOIN3"));
    PrintDiplomatFromCountry(asker);
    Finish(3, asker);
}

void CGXAnswerJoinWindow::OnOk()
{
    if (player && Find<CGXAlliance>(alliance))
        player->AllowToJoinAlliance(alliance, asker);
}

void CGXAnswerJoinWindow::OnCancel()
{
    // The asker is looked up here too, because OnCancel also runs when IsValid has failed over a
    // vanished country.
    if (player && Find<CGXAlliance>(alliance) && At(asker))
        player->DeclineToJoinAlliance(alliance, asker);
}

const char* CGXAnswerJoinWindow::GetRollover() const
{
    rollover[0] = 0;
    if (!Find<CGXAlliance>(alliance))
        return rollover;
    return Named(rollover, sizeof rollover, "JOIN_ROLL", asker);
}

// The request lapses when the asker has found a military alliance elsewhere, or when the one it
// asked to join is gone.
int CGXAnswerJoinWindow::IsValid()
{
    CGXCountry* a = At(asker);
    return player && Find<CGXAlliance>(alliance) && a && !a->m_pDiplomacy->DoWeHaveAMilitaryAlliance() ? 1 : 0;
}

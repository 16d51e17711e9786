/*
 * Runs one peace proposal from the choice of its kind to the sent offer. InitState builds the
 * side's controls and, through RefreshData, finds the war, its two alliances and a fresh offer; if
 * there is no war the window hands over to diplomacy. Update then routes each event by mode, edits
 * the shared offer object and ends in SendOffer, which fills in the two parties and passes the
 * offer to the player. The state of the two shields decides whether a country or its whole
 * alliance makes peace, and the war score, the offer and the eligible provinces depend on that.
 * Draw and the rollover read what Update left behind.
 */
#include "windows/PeaceOfferWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/NewText.h"
#include "foundation/TextFormat.h"
#include "graphics/Font.h"
#include "graphics/Palette.h"
#include "graphics/Sprite.h"
#include "graphics/Video.h"
#include "interface/Button.h"
#include "interface/ConfirmDialog.h"
#include "interface/GenericButton.h"
#include "interface/InterfaceFont.h"
#include "nations/Country.h"
#include "nations/Diplomacy.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "windows/Player.h"
#include "world/Alliance.h"
#include "world/Province.h"
#include "world/Religion.h"
#include "world/War.h"

namespace {

constexpr const char* kChoicePicture = "GFX/Interface/iw_peace.bmp";
constexpr const char* kTermsPicture = "GFX/Interface/iw_peace2.bmp";
constexpr const char* kPlain = "GFX/fonts/garamond14.bmp";
constexpr const char* kBold = "GFX/fonts/garamond14bold.bmp";
constexpr const char* kLarge = "GFX/fonts/garamond24bold.bmp";
constexpr const char* kCheckBox = "GFX/Interface/btn_kryssruta_small.bmp";
constexpr int kEscape = 14;
// War score that must still be free before the matching box can be ticked; Update compares these
// with the margin left after the terms already chosen.
constexpr int kVassalPrice = 70, kReligionPrice = 50, kAccessPrice = 20;
// Both ends are valid ids. The helpers and list builders test this range before they ask for a
// province, so an id outside it yields an empty name or is skipped.
constexpr int kFirstProvince = 1, kLastProvince = 2019;

uint16_t Colour(int r, int g, int b) { return static_cast<uint16_t>(CVideo::TrueToHigh(r, g, b)); }

CGXCountry* At(CGXCountryID id) { return CGXCountry::AtSlot(id); }

// Gives an empty string instead of null for an empty slot, so the result can go straight into a
// list row or a text format.
const char* NameOf(CGXCountryID id)
{
    CGXCountry* c = At(id);
    return c ? c->GetName() : "";
}

const char* ProvinceName(int id)
{
    CProvince* p = id >= kFirstProvince && id <= kLastProvince ? CGXPlayer::ProvinceAt(id) : nullptr;
    return p && p->GetName() ? p->GetName() : "";
}

// The leader is the first participant of the alliance. The result is 0 for a null or empty
// alliance, which matches no real leader in the comparisons made by Update.
CGXCountryID LeaderOf(const CGXAlliance* a)
{
    return a && !a->participants.IsEmpty() ? *a->participants.Begin() : 0;
}

// A toggle goes down or up on each press of the mouse.
CGXBtn* Toggle(const char* bitmap)
{
    auto* b = new CGXBtn(bitmap, 0, 0);
    b->popsUp = 0;
    return b;
}

// The destination has to be set before Draw. Either pointer may be null, and then nothing is
// drawn.
void Put(CSprite* s, int x, int y, CImage* into, CGXDrawType t)
{
    if (!s || !into)
        return;
    s->SetDestinationImage(into);
    s->MoveTo(x, y);
    s->Draw(t);
}

// Sets the flag and the picture together. Update calls Enable first on each event and then
// disables again where a rule demands it, so a button's state is worked out anew and never carried
// over.
void Disable(CGXBtn* b)
{
    b->disabled = 1;
    b->SetDisableFrame();
}

}  // namespace

// ---------------------------------------------------------------- the rows

CGXSpoil::CGXSpoil(CFont* f, const char* province, const char* r, int p, int w, int id, unsigned short c)
    : CSelectableListBoxString(f, province, w, id, true, NOID), rowColour(c), receiver(r), price(p)
{
}

int CGXSpoil::Draw(CGXDrawType)
{
    // A row without a destination of its own falls back to the back buffer. Draw of the window
    // sets the destination of the rows before it draws a list.
    CImage* into = destination ? destination : CVideo::pBackBuffer;
    if (!font || !into)
        return 0;
    const unsigned short c = highlighted ? Colour(255, 255, 255) : rowColour;
    char text[32];
    // The text holds a backslash before the percent sign: a price of 12 gives 12\%.
    std::snprintf(text, sizeof text, "%d\\%%", price);
    font->PrintDrop(full.c_str(), x, y, into, c);
    font->PrintDrop(text, x + 70, y, into, c);
    font->PrintDrop(receiver ? receiver : "", x + 100, y, into, c);
    return 0;
}

// ---------------------------------------------------------------- the window

CPeaceOfferWindow::CPeaceOfferWindow(CGXPlayer* owner) : CInformationWindow(owner, kChoicePicture)
{
    CFont* plain = InterfaceFont(kPlain);
    cancelButton = new CGXCancelButton(TextStrings.GetString("CANCEL"), InterfaceFont(kBold), 0);
    cancelButton->shortcut = kEscape;
    sendButton = new CGXGenericButton(TextStrings.GetString("PCSEND"), plain, 0);
    plus = new CGXBtn("GFX/Interface/button area/btn_plus.bmp", 0, '+');
    minus = new CGXBtn("GFX/Interface/button area/btn_minus.bmp", 0, '-');
    vassalBox = Toggle(kCheckBox);
    religionBox = Toggle(kCheckBox);
    accessBox = Toggle(kCheckBox);
    ownShield = new CGXBtn();
    ownShield->popsUp = 0;
    enemyShield = new CGXBtn();
    enemyShield->popsUp = 0;
    meter = new CSprite("GFX/Interface/peace resolution/heavens.bmp");
    marker = new CSprite("GFX/Interface/peace resolution/peace_meter.bmp");
    offerButton = new CGXBtn("GFX/Interface/peace resolution/btn_offer.bmp", 0, 0);
    whiteButton = new CGXBtn("GFX/Interface/peace resolution/btn_notribute.bmp", 0, 0);
    demandButton = new CGXBtn("GFX/Interface/peace resolution/btn_demand.bmp", 0, 0);
    offer = std::make_unique<CGXPeaceOffer>();
}

CPeaceOfferWindow::~CPeaceOfferWindow()
{
    // Some of these may still be null, such as annexButton when InitState never ran; delete
    // accepts that.
    for (CDrawable* d : std::initializer_list<CDrawable*>{plus, minus, annexButton, cancelButton, sendButton, vassalBox,
                                                          religionBox, accessBox, ownShield, enemyShield, meter,
                                                          marker, offerButton, whiteButton, demandButton})
        delete d;
    delete eligible;
    delete chosen;
    delete annexText;
}

// Looked up by id on each call instead of keeping a pointer, so a war that has ended shows up as
// null here. Callers must test the result each time.
CGXWar* CPeaceOfferWindow::War() const { return dynamic_cast<CGXWar*>(CGXDynamicObject::GetObjectFromID(war)); }

void CPeaceOfferWindow::ChangeMode(GXPeaceOfferMode m)
{
    mode = m;
    SetBitmap(m == PEACEMODE_TERMS ? kTermsPicture : kChoicePicture);
}

// A shield that is down stands for the whole alliance and gives 0; a shield that is up gives the
// single country. GetTo follows the same rule for the enemy.
CGXCountryID CPeaceOfferWindow::GetFrom() const
{
    return ownShield->isDown() ? 0 : (player ? player->GetCountryID() : 0);
}

CGXCountryID CPeaceOfferWindow::GetTo() const { return enemyShield->isDown() ? 0 : enemy; }

int CPeaceOfferWindow::ShowWarScore(CGXCountryID from, CGXCountryID to)
{
    CGXWar* w = War();
    // Measured from the player's point of view, so a positive score favours the player. The value
    // is kept in warScore for the meter, the margins and the sent offer; without a war it is 0.
    warScore = w && player ? w->GetWarScore(player->GetCountryID(), from, to) : 0;
    return warScore;
}

int CPeaceOfferWindow::GetUsedSpoils()
{
    // The score is recalculated on each call, so call this after changing the terms; offer->score
    // alone is only as fresh as the last call.
    offer->CalculateScore();
    return offer->score;
}

void CPeaceOfferWindow::ClearPeaceOffer()
{
    // Setting the count to 0 is enough to empty the province arrays, since their readers stop at
    // the count. Raising the boxes clears the three special terms as well, because Update copies
    // the boxes into the offer while demanding.
    offer->provinceCount = 0;
    offer->cash = 0.0f;
    for (CGXBtn* b : {vassalBox, religionBox, accessBox})
        b->Up();
}

void CPeaceOfferWindow::RemoveProvince(int index)
{
    if (index < 0 || index >= offer->provinceCount)
        return;
    // Closes the gap in both arrays together, because an entry's province and its new owner share
    // one index. Removing index 1 of 5, 8, 9 leaves 5, 9 with their owners still matched.
    for (int i = index; i + 1 < offer->provinceCount; ++i) {
        offer->provinces[i] = offer->provinces[i + 1];
        offer->newOwners[i] = offer->newOwners[i + 1];
    }
    --offer->provinceCount;
}

void CPeaceOfferWindow::InitState()
{
    if (!player)
        return;
    player->SetHeader(TextStrings.GetString("HEAD_PEA"), "");
    enemy = player->targetCountry ? player->targetCountry->GetCountryID() : 0;
    const CPoint at = GetPosition();
    // The annexation button and text are built again on every entry, since the text names the
    // current enemy. The old ones are deleted first.
    delete annexButton;
    delete annexText;
    // The list height is kept at 1 or more, even if the window picture is 190 pixels high or less.
    annexText = new CNewListBox(GetWidth() - 40, GetHeight() - 190 > 0 ? GetHeight() - 190 : 1, LISTBOX_MENU, 0);
    annexText->font = InterfaceFont(kPlain);
    annexText->textColour = Colour(255, 255, 255);
    annexText->MoveTo(at.x + 20, at.y + 191);
    annexButton = new CGXGenericButton(TextStrings.GetString("PCANNEX"), InterfaceFont(kPlain), 0);
    if (CGXCountry* e = At(enemy)) {
        char text[1024];
        FormatLocalised(text, sizeof text, "PCAMSG", {e->GetName(), CGXReligion::GetName(e->GetReligion())});
        annexText->AddText(text);
    }
    sendButton->Up();
    cancelButton->Up();
    // This may switch the player to another state, so the state is checked before the rest of the
    // layout goes on.
    RefreshData();
    if (player->currentState != STATE_PEACE_OFFER)
        return;  // no war: the diplomacy window took over
    annexButton->MoveTo(at.x + 158 - annexButton->GetWidth() / 2, at.y + 319);
    sendButton->MoveTo(at.x + 158 - sendButton->GetWidth() / 2, at.y + 319);
    plus->MoveTo(at.x + 152, at.y + 293);
    minus->MoveTo(at.x + 180, at.y + 293);
    demanding = 0;
    // Annexation is put forward first when the rules allow it. Cancel in that mode leads back to
    // the ordinary choice, which is why the three choice buttons are placed below in either case.
    ChangeMode(player->CanWeAnnexFromWar(enemy) ? PEACEMODE_ANNEXATION : PEACEMODE_CHOICE);
    SetBitmap(kChoicePicture);
    demandButton->MoveTo(at.x + 20, at.y + 191);
    whiteButton->MoveTo(at.x + 20, at.y + 232);
    offerButton->MoveTo(at.x + 20, at.y + 274);
}

// Replaces the offer instead of releasing it, so that the pointer stays valid for code that runs
// after the window closes.
void CPeaceOfferWindow::EndState() { offer = std::make_unique<CGXPeaceOffer>(); }

void CPeaceOfferWindow::RefreshData()
{
    war = player->m_pDiplomacy->GetWarID(enemy);
    CGXWar* w = War();
    if (!w) {
        player->SwitchState(STATE_DIPLOMACY);
        return;
    }
    // A player who is not among the attackers is taken to be a defender. Both alliance pointers
    // come from the war, so they may be used only while that war exists.
    const bool attacker = w->attackers && w->attackers->IsParticipant(player->GetCountryID());
    ownAlliance = attacker ? w->attackers : w->defenders;
    enemyAlliance = attacker ? w->defenders : w->attackers;
    offer = std::make_unique<CGXPeaceOffer>();
    offer->war = war;
    for (CGXBtn* b : {vassalBox, religionBox, accessBox})
        b->Up();
    RefreshSides();
}

void CPeaceOfferWindow::RefreshSides()
{
    if (!War())
        return;
    const CPoint at = GetPosition();
    // Zero for both sides means alliance against alliance, which agrees with the two shields being
    // put down just below.
    ShowWarScore(0, 0);
    ClearPeaceOffer();
    // Gives a shield button its country's picture and starts it down. Frames and palette are set
    // only if a picture was loaded.
    auto shield = [&](CGXBtn* b, CGXCountryID id, int y) {
        b->SetBitmap(CGXCountry::GetSmallShieldName(id));
        if (b->GetImage()) {
            b->SetTotalFrames(4);
            b->SetLocalPalette(CPalette::FindPalette("shield palette.bmp"));
        }
        b->SetFrame(0);
        b->popsUp = 0;
        b->Enable();
        b->Down();
        b->MoveTo(at.x + 24, at.y + y);
    };
    shield(ownShield, player->GetCountryID(), 14);
    shield(enemyShield, enemy, 49);
    RefreshListBoxes();
}

void CPeaceOfferWindow::RefreshListBoxes()
{
    const CPoint at = GetPosition();
    // Both lists are thrown away and rebuilt from the offer. Any row pointer taken from them
    // before this call is dead afterwards.
    delete chosen;
    delete eligible;
    CFont* plain = InterfaceFont(kPlain);
    chosen = new CNewListBox(100, 74, LISTBOX_MENU, 0);
    chosen->font = plain;
    chosen->MoveTo(at.x + 20, at.y + 240);
    // Each row carries the province id as its value, which is how Update finds the entry again
    // when the row is clicked.
    for (int i = 0; i < offer->provinceCount && i < CGXPeaceOffer::kMaxProvinces; ++i) {
        const int id = offer->provinces[i];
        CProvince* p = id >= kFirstProvince && id <= kLastProvince ? CGXPlayer::ProvinceAt(id) : nullptr;
        chosen->Append(new CSelectableListBoxString(plain, ProvinceName(id), 100, id, true, p ? p->GetID() : NOID));
    }
    eligible = new CNewListBox(168, 83, LISTBOX_MENU, 0);
    eligible->font = plain;
    eligible->MoveTo(at.x + 20, at.y + 147);
    AddEligibleProvinces(eligible);
}

CGXPeaceSide CPeaceOfferWindow::Side(bool receiving) const
{
    // The receiving side is ours when demanding, the enemy's when offering.
    const bool ours = receiving == (demanding != 0);
    const CGXCountryID country = ours ? player->GetCountryID() : enemy;
    // A raised shield means that this side makes peace alone, without its allies; the same reading
    // as in GetFrom and GetTo.
    const bool alone = ours ? !ownShield->isDown() : !enemyShield->isDown();
    CGXPeaceSide side;
    side.country = country;
    side.updateSideFromWar(War());
    side.separate = alone ? 1 : 0;
    return side;
}

void CPeaceOfferWindow::AddEligibleProvinces(CNewListBox* list)
{
    CGXWar* w = War();
    if (!w || !list)
        return;
    const CGXPeaceSide receiving = Side(true), giving = Side(false);
    CList<int>* provinces = offer->GetEligibleProvinces(receiving, giving);
    if (!provinces)
        return;
    const unsigned short colour = Colour(255, 192, 0);
    for (auto it = provinces->Begin(); !it.IsEnd(); it = it.Next()) {
        const int id = *it;
        if (id < kFirstProvince || id > kLastProvince)
            continue;
        CProvince* p = CGXPlayer::ProvinceAt(id);
        if (!p)
            continue;
        const CGXCountryID owner = CGXPeaceOffer::GetPotentialNewOwner(receiving, *p);
        newOwners[id] = owner;
        // A province still held by its owner costs twice as much as an occupied one. With a war
        // value of 3 it costs 12 when the owner controls it and 6 when someone else does.
        const int price = (p->controller == p->owner ? 4 : 2) * p->GetWarValue();
        list->Append(new CGXSpoil(list->font, ProvinceName(id), NameOf(owner), price, list->width, id, colour));
    }
    // The list returned by the offer belongs to this method, and the rows have already copied what
    // they need from it.
    delete provinces;
}

int CPeaceOfferWindow::MaxCash() const
{
    return CGXPeaceOffer::GetMaxCashFromPeaceSide(Side(false));
}

void CPeaceOfferWindow::Leave()
{
    player->SwitchState(player->menuOpenAtSwitch ? STATE_NONE : STATE_DIPLOMACY);
}

void CPeaceOfferWindow::EnterTerms(bool demand)
{
    // Must be set before the lists are rebuilt, because Side reads it to decide who receives and
    // who gives.
    demanding = demand ? 1 : 0;
    RefreshListBoxes();
    ClearPeaceOffer();
    ChangeMode(PEACEMODE_TERMS);
}

void CPeaceOfferWindow::SendOffer()
{
    CGXPeaceOffer& o = *offer;
    o.to = GetTo();
    o.separateTo = 1;
    // An alliance of one has nobody to separate from, so it is treated like the whole alliance:
    // the offer goes to its leader and is not marked separate. The sending side below is handled
    // in the same way.
    if (o.to == 0 || (enemyAlliance && enemyAlliance->participants.GetSize() == 1)) {
        o.to = LeaderOf(enemyAlliance);
        o.separateTo = 0;
    }
    o.from = GetFrom();
    o.separateFrom = 1;
    if (o.from == 0 || (ownAlliance && ownAlliance->participants.GetSize() == 1)) {
        o.from = LeaderOf(ownAlliance);
        o.separateFrom = 0;
    }
    o.demanding = demanding;
    o.value = warScore;
    // Fills in provinces added without a new owner, as Update does for colonies. They go to the
    // player when demanding and to the other party when offering, so o.to has to be settled before
    // this loop.
    for (int i = 0; i < o.provinceCount && i < CGXPeaceOffer::kMaxProvinces; ++i)
        if (o.newOwners[i] == 0)
            o.newOwners[i] = demanding ? player->GetCountryID() : o.to;
    // The offer is handed over before Leave, because leaving the state may replace the offer
    // object.
    player->OfferPeace(&o);
    Leave();
}

int CPeaceOfferWindow::Update(CGXEvent* event)
{
    if (!player || !event)
        return CInformationWindow::Update(event);
    // The enemy country may vanish while the window is open. Then no state tied to it makes sense,
    // whereas a war that has merely ended leads to diplomacy.
    if (!At(enemy)) {
        player->SwitchState(STATE_NONE);
        return 0;
    }
    CGXWar* w = War();
    // The war is tested first: the alliance pointers were taken from it and are looked into only
    // once it is known to exist still.
    if (!w || !ownAlliance || !enemyAlliance || ownAlliance->participants.IsEmpty() ||
        enemyAlliance->participants.IsEmpty()) {
        player->SwitchState(STATE_DIPLOMACY);
        return 0;
    }
    GetUsedSpoils();
    int r = 0;
    bool taken = false;
    if (mode == PEACEMODE_CHOICE) {
        r = offerButton->Update(event);
        if (offerButton->fired) {
            offerButton->Up();
            EnterTerms(false);
            return 3;
        }
        if (r == 0) {
            // A white peace needs no terms, so it is sent at once with the empty offer.
            r = whiteButton->Update(event);
            if (whiteButton->isDown()) {
                whiteButton->Up();
                SendOffer();
                return 3;
            }
        }
        if (r == 0) {
            r = demandButton->Update(event);
            if (demandButton->fired) {
                demandButton->Up();
                EnterTerms(true);
                return 3;
            }
        }
        taken = r != 0;
    } else if (mode == PEACEMODE_ANNEXATION) {
        // Checked again on every event, since the war can change while the window stands open.
        annexButton->Enable();
        if (!player->CanOfferPeace(GetFrom(), GetTo(), ownAlliance, enemyAlliance, war) ||
            !player->CanWeAnnexFromWar(enemy))
            Disable(annexButton);
        r = annexButton->Update(event);
        if (annexButton->fired) {
            annexButton->Up();
            demanding = 1;
            offer->annexation = 1;
            SendOffer();
            return 3;
        }
        taken = r != 0;
    } else {
        if (demanding) {
            // The boxes are copied into the offer before they receive the event, so a tick made
            // now enters the offer at the next Update.
            offer->vassalisation = vassalBox->isDown() ? 1 : 0;
            offer->religion = religionBox->isDown() ? 1 : 0;
            offer->access = accessBox->isDown() ? 1 : 0;
            for (CGXBtn* b : {vassalBox, religionBox, accessBox})
                b->Enable();
            // The margin is asked only of boxes that are up, as a ticked box is already part of
            // the offer. With a war score of 80 and terms worth 40 the margin is 40: access at 20
            // can be ticked, religion at 50 and vassalage at 70 cannot.
            const int margin = warScore - GetUsedSpoils();
            if (religionBox->isUp() && margin < kReligionPrice)
                Disable(religionBox);
            if (!player->CanForceReligionConversion(GetTo()))
                Disable(religionBox);
            // Vassalage further requires that the player controls the enemy's capital and that the
            // enemy is nobody's vassal already.
            CGXCountry* e = At(enemy);
            CProvince* capital = e ? CGXPlayer::ProvinceAt(e->m_nCapital) : nullptr;
            if ((vassalBox->isUp() && margin < kVassalPrice) || (e && e->m_pDiplomacy->AmIAVassal()) || !capital ||
                capital->controller != player)
                Disable(vassalBox);
            if (accessBox->isUp() && margin < kAccessPrice)
                Disable(accessBox);
        } else {
            // These three terms can only be demanded, never offered.
            for (CGXBtn* b : {vassalBox, religionBox, accessBox})
                Disable(b);
        }
        for (CGXBtn* b : {vassalBox, accessBox, religionBox}) {
            if ((r = b->Update(event)) != 0)
                break;
        }
        if (r == 0 && chosen)
            r = chosen->Update(event);
        // When a box or a chosen row took the event, the send button is still brought up to date
        // below, but the remaining controls do not see the event.
        const bool stepThreeTook = r != 0;
        sendButton->Enable();
        const int score = GetUsedSpoils();
        // Terms worth 0 or more than 100 cannot be sent from here; a peace without terms has its
        // own button in the choice mode.
        if (!player->CanOfferPeace(GetFrom(), GetTo(), ownAlliance, enemyAlliance, war) || score == 0 || score > 100)
            Disable(sendButton);
        if (!stepThreeTook) {
            const int most = MaxCash();
            r = sendButton->Update(event);
            if (sendButton->fired) {
                sendButton->Up();
                // The paying side's limit is worked out afresh for each event and may have dropped
                // below the sum chosen earlier. The sum is then lowered and nothing is sent, so
                // the player sees the new figure and has to press again.
                if (offer->cash > static_cast<float>(most)) {
                    offer->cash = static_cast<float>(most);
                    return 3;
                }
                SendOffer();
                return 3;
            }
            if (r == 0) {
                plus->Enable();
                // A step must fit whole under the limit. With at most 60 to pay, 25 can still rise
                // to 50, but 50 cannot rise to 75.
                if (most < static_cast<int>(offer->cash) + kCashStep || offer->cash > kCashCeiling)
                    Disable(plus);
                r = plus->Update(event);
                if (plus->repeatDue) {
                    offer->cash += kCashStep;
                    plus->Up();
                }
            }
            if (r == 0) {
                minus->Enable();
                if (offer->cash <= 0.0f)
                    Disable(minus);
                r = minus->Update(event);
                // The lower bound of 0 absorbs a last step that is larger than the remaining sum,
                // as can happen after the sum was cut to an uneven limit.
                if (minus->repeatDue)
                    offer->cash = std::max(0.0f, offer->cash - kCashStep);
            }
            if (r == 0 && eligible) {
                r = eligible->Update(event);
                if (auto* row = dynamic_cast<CGXSpoil*>(eligible->selected)) {
                    // The id is copied out because RefreshListBoxes below destroys the row. The
                    // test for a present province keeps it from entering the offer twice.
                    const int id = row->value;
                    bool present = false;
                    for (int i = 0; i < offer->provinceCount; ++i)
                        present = present || offer->provinces[i] == id;
                    if (!present && offer->provinceCount < CGXPeaceOffer::kMaxProvinces && id >= kFirstProvince &&
                        id <= kLastProvince) {
                        CProvince* p = CGXPlayer::ProvinceAt(id);
                        // Provinces without a city and colonies get owner 0, which SendOffer later
                        // replaces with the receiving country.
                        const bool colony = !p || !p->city || p->IsColony();
                        offer->AddProvince(id, colony ? 0 : newOwners[id]);
                    }
                    RefreshListBoxes();
                    r = 3;
                }
            }
            if (r == 0 && chosen) {
                r = chosen->Update(event);
                if (CNewListBoxEntry* row = chosen->selected) {
                    // The cast holds because RefreshListBoxes puts only this type of row into the
                    // chosen list. The id is read before the row is deleted, and selected is
                    // cleared so that it does not point at the deleted row.
                    const int id = static_cast<CSelectableListBoxString*>(row)->value;
                    auto at = chosen->Find(row);
                    if (!at.IsEnd())
                        chosen->RemoveEntry(at);
                    delete row;
                    chosen->selected = nullptr;
                    chosen->ResetPos();
                    for (int i = 0; i < offer->provinceCount; ++i)
                        if (offer->provinces[i] == id) {
                            RemoveProvince(i);
                            break;
                        }
                    r = 3;
                }
            }
        }
        taken = r != 0 || stepThreeTook;
    }
    // The shields get the event only if no control of the current mode used it.
    if (!taken) {
        ownShield->Enable();
        // Only a leader can make peace for the whole alliance. For any other country the shield is
        // forced up and locked, and the score is taken again for the country alone. The enemy's
        // shield follows the same rule.
        if (LeaderOf(ownAlliance) != player->GetCountryID()) {
            ownShield->Up();
            Disable(ownShield);
            ShowWarScore(GetFrom(), GetTo());
        }
        r = ownShield->Update(event);
        if (r == 0) {
            enemyShield->Enable();
            if (LeaderOf(enemyAlliance) != enemy) {
                enemyShield->Up();
                Disable(enemyShield);
                ShowWarScore(GetFrom(), GetTo());
            }
            r = enemyShield->Update(event);
        }
        if (r != 0)
            ShowWarScore(GetFrom(), GetTo());
    }
    // Cancel receives the event even when another control has used it, and its answer goes before
    // theirs.
    const int c = cancelButton->Update(event);
    if (cancelButton->fired) {
        cancelButton->Up();
        if (mode == PEACEMODE_ANNEXATION)
            ChangeMode(PEACEMODE_CHOICE);
        else
            Leave();
        return 3;
    }
    if (c != 0)
        return c;
    return r != 0 ? r : CInformationWindow::Update(event);
}

int CPeaceOfferWindow::Draw(CGXDrawType type)
{
    CImage* back = CVideo::pBackBuffer;
    SetDestinationImage(back);
    CInformationWindow::Draw(type);
    if (!back || !player || !At(enemy))
        return 0;
    const CPoint at = GetPosition();
    CFont* plain = InterfaceFont(kPlain);
    CFont* bold = InterfaceFont(kBold);
    CFont* large = InterfaceFont(kLarge);
    const uint16_t gold = Colour(255, 189, 0), white = Colour(255, 255, 255), amber = Colour(255, 192, 0);
    // Skips null sprites and aims the others at the back buffer.
    auto draw = [&](CSprite* s) {
        if (s) {
            s->SetDestinationImage(back);
            s->Draw(type);
        }
    };
    auto list = [&](CNewListBox* l) {
        if (!l)
            return;
        l->SetDestinationImage(back);
        // Rows draw themselves, so each needs the destination as well as the list.
        for (CNewListBoxEntry* row : *l)
            row->destination = back;
        l->Draw(type);
    };
    if (mode == PEACEMODE_TERMS) {
        // Cancel is placed on every draw because it shares the bottom row with a second button
        // here and in annexation, but stands alone in the middle in the choice mode.
        cancelButton->MoveTo(at.x + 66 - cancelButton->GetWidth() / 2, at.y + 319);
        for (CSprite* s : {static_cast<CSprite*>(sendButton), static_cast<CSprite*>(plus), static_cast<CSprite*>(minus)})
            draw(s);
        list(eligible);
        const int boxY[3] = {62, 84, 107};
        CGXBtn* boxes[3] = {vassalBox, religionBox, accessBox};
        const char* keys[3] = {"PO_VASSAL", "PO_RELIGION", "PO_ACCESS"};
        for (int i = 0; i < 3; ++i) {
            Put(boxes[i], at.x + 20, at.y + boxY[i], back, type);
            if (bold)
                bold->PrintDrop(TextStrings.GetString(keys[i]), at.x + 41, at.y + boxY[i] + 4, back, gold);
        }
        list(chosen);
        if (plain) {
            plain->PrintDrop(TextStrings.GetString("POPROVINCE"), at.x + 20, at.y + 128, back, white);
            plain->PrintDrop(TextStrings.GetString("POSCORE"), at.x + 88, at.y + 128, back, white);
            plain->PrintDrop(TextStrings.GetString("PORECIVER"), at.x + 118, at.y + 128, back, white);
        }
        back->lineColor = gold;
        back->DrawLine16(CPoint(at.x + 20, at.y + 145), CPoint(at.x + 196, at.y + 145));
        back->DrawLine16(CPoint(at.x + 20, at.y + 232), CPoint(at.x + 196, at.y + 232));
        char text[32];
        if (bold) {
            std::snprintf(text, sizeof text, "%d", static_cast<int>(offer->cash));
            bold->PrintDropCenter(text, at.x + 174, at.y + 276, back, amber);
            std::snprintf(text, sizeof text, "%d\\%%", offer->score);
            bold->PrintDropCenter(text, at.x + 174, at.y + 240, back, white);
        }
    } else if (mode == PEACEMODE_ANNEXATION) {
        cancelButton->MoveTo(at.x + 66 - cancelButton->GetWidth() / 2, at.y + 319);
        draw(annexButton);
        list(annexText);
        draw(ownShield);
        draw(enemyShield);
    } else {
        cancelButton->MoveTo(at.x + 112 - cancelButton->GetWidth() / 2, at.y + 319);
        CGXBtn* buttons[3] = {offerButton, whiteButton, demandButton};
        const char* keys[3] = {"POOFFER", "PONO", "PODEMAND"};
        for (int i = 0; i < 3; ++i) {
            draw(buttons[i]);
            if (plain)
                plain->PrintDrop(TextStrings.GetString(keys[i]), at.x + 80,
                                 buttons[i]->GetPosition().y + buttons[i]->GetHeight() / 2 - plain->GetCellHeight() / 2,
                                 back, white);
        }
        draw(ownShield);
        draw(enemyShield);
    }
    draw(cancelButton);
    const int m = mode == PEACEMODE_TERMS ? 14 : 117;
    Put(meter, at.x + 20, at.y + m, back, type);
    // Maps a score of -100 to 100 onto 182 pixels: -100 gives 0, 0 gives 91 and 100 gives 182.
    const int p = static_cast<int>(static_cast<float>(warScore + 100) * 182.0f / 200.0f);
    Put(marker, at.x + 20 + p, at.y + m, back, type);
    char label[32];
    // The plus sign is added for positive scores only; a negative number brings its own sign and 0
    // has none.
    std::snprintf(label, sizeof label, "%s%d\\%%", warScore > 0 ? "+" : "", warScore);
    if (large && bold) {
        const int w = bold->Length(label);
        // Keeps the label within the meter while it follows the marker. A label 40 wide may be
        // centred from 40 to 182, so at a score of 100 the wanted 202 becomes 182. The inner max
        // keeps the upper bound from falling below the lower one, which std::clamp does not allow.
        const int cx = std::clamp(20 + p, w / 2 + 20, std::max(w / 2 + 20, 202 - w / 2));
        large->PrintDropCenter(label, at.x + cx, at.y + m + 10, back, amber);
    }
    if (mode != PEACEMODE_TERMS && bold && plain) {
        // The wording follows the shields: one text for a country acting alone, the other for the
        // head of its alliance.
        char text[256];
        FormatLocalised(text, sizeof text,
                        !ownShield->isDown() && player->GetCountryID() != 0 ? "PONATION" : "POLEADER",
                        {player->GetName()});
        bold->PrintDropCenter(text, at.x + 112, at.y + 24, back, amber);
        plain->PrintDropCenter(TextStrings.GetString("PONEGBLABLA"), at.x + 112, at.y + 41, back, amber);
        FormatLocalised(text, sizeof text, !enemyShield->isDown() && enemy != 0 ? "PONATION" : "POLEADER",
                        {NameOf(enemy)});
        bold->PrintDropCenter(text, at.x + 112, at.y + 58, back, amber);
    }
    return 0;
}

char* CPeaceOfferWindow::GetInstantRollover(int px, int py)
{
    CGXWar* w = War();
    if (w && meter->GetImage() && meter->Within(px, py)) {
        // The texts are written into one member buffer, so a returned pointer holds its text only
        // until the next call. Null means that there is nothing to show at this point.
        std::snprintf(peaceroll, sizeof peaceroll, "%s",
                      w->GetWarScoreDescription(player->GetCountryID(), GetFrom(), GetTo()));
        return peaceroll;
    }
    if (mode != PEACEMODE_TERMS)
        return nullptr;
    const char* word = TextStrings.GetString(demanding ? "POROLLDEMAND" : "POROLLOFFER");
    const CPoint at = GetPosition();
    if (chosen && px > at.x + 24 && px < at.x + 144 && py >= at.y + 262 && py <= at.y + 311) {
        int y = chosen->y;
        for (CNewListBoxEntry* row : *chosen) {
            if (py >= y && py < y + row->GetHeight()) {
                FormatLocalised(peaceroll, sizeof peaceroll, "POROLLPROV", {row->GetString(), word});
                return peaceroll;
            }
            y += row->GetHeight();
        }
    }
    if (plus->Within(px, py)) {
        FormatLocalised(peaceroll, sizeof peaceroll, "POROLLPLUS", {word});
        return peaceroll;
    }
    if (minus->Within(px, py)) {
        FormatLocalised(peaceroll, sizeof peaceroll, "POROLLMINUS", {word});
        return peaceroll;
    }
    if (eligible && eligible->Within(px, py))
        for (CNewListBoxEntry* row : *eligible)
            if (auto* s = dynamic_cast<CGXSpoil*>(row); s && s->Within(px, py)) {
                FormatLocalised(peaceroll, sizeof peaceroll, demanding ? "POROLLDEMPROV" : "POROLLOFFPROV",
                                {s->full.c_str()});
                return peaceroll;
            }
    return nullptr;
}

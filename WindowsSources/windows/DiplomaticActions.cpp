// The diplomacy window's list of actions towards the chosen country, the
// explanations shown over its entries and the texts of the confirmation
// pop-up.
#include <cstdio>
#include <cstring>

#include "foundation/NewText.h"
#include "foundation/TextFormat.h"
#include "graphics/Font.h"
#include "graphics/Sprite.h"
#include "graphics/Video.h"
#include "interface/InterfaceFont.h"
#include "interface/MessageBoxes.h"
#include "interface/Slider.h"
#include "nations/Country.h"
#include "nations/Diplomacy.h"
#include "session/MessageHandler.h"
#include "session/Timer.h"
#include "windows/AllianceMenu.h"
#include "windows/DiplomacyWindow.h"
#include "windows/Player.h"
#include "world/Alliance.h"
#include "world/Global.h"
#include "world/Province.h"
#include "world/Religion.h"
#include "world/War.h"

namespace {

constexpr const char* kPlain = "GFX/fonts/garamond14.bmp";
constexpr const char* kLarge = "GFX/fonts/garamond24bold.bmp";
constexpr int kDividerHeight = 8;
// Both ends count: the discovery count walks ids 1 to 2019 inclusive, and skips an id that yields
// no province.
constexpr int kFirstProvince = 1;
constexpr int kLastProvince = 2019;

uint16_t Colour(int r, int g, int b) { return static_cast<uint16_t>(CVideo::TrueToHigh(r, g, b)); }

CGXCountry* At(CGXCountryID id) { return CGXCountry::AtSlot(id); }

// An id that yields no country gives an empty string rather than null, so the result can go
// straight into a formatted text. LeaderOf's -1 relies on this.
const char* NameOf(CGXCountryID id)
{
    CGXCountry* c = At(id);
    return c ? c->GetName() : "";
}

const char* Text(const char* key) { return TextStrings.GetString(key); }

const char* MonthName(int month) { return TextStrings.GetString(MonthKey(month)); }

// Today moved on by whole months, used for the dates named in the explanations: 12 months is a
// year from now, 300 months is twenty-five years.
CDate InMonths(int months)
{
    CDate d = Today();
    d.AddMonths(months);
    return d;
}

// Adds src behind what the bounded text already holds. The size passed on is what is left after
// the existing characters, so an overlong text is cut and stays terminated. A full buffer or a
// null src leaves the text as it was. The text must already be terminated, since its length is
// measured first.
void Append(char* text, size_t size, const char* src)
{
    const size_t have = std::strlen(text);
    if (have + 1 < size && src)
        std::snprintf(text + have, size - have, "%s", src);
}

// Gives null both when the id leads to no object and when the object it leads to is not an
// alliance, so callers need only the one test.
CGXAlliance* AllianceOf(const DynamicID& id)
{
    return dynamic_cast<CGXAlliance*>(CGXDynamicObject::GetObjectFromID(id));
}

CGXAlliance* MilitaryAllianceOf(const CGXCountry* c)
{
    return c ? AllianceOf(c->m_pDiplomacy->GetMilitaryAllianceID()) : nullptr;
}

// The first participant in the list counts as the leader, so the order of that list matters here.
// A null or empty alliance gives -1.
CGXCountryID LeaderOf(const CGXAlliance* a)
{
    return a && !a->participants.IsEmpty() ? *a->participants.Begin() : -1;
}

// The names of the alliance's participants but one, into the bounded text.
void AllianceNames(char* text, size_t size, const CGXAlliance* a, CGXCountryID except)
{
    if (a)
        CNiceMsgBoxBase::AddCountryList(text, static_cast<int>(size), &a->participants, except, -1);
}

// The divider takes the list's width at this moment, so the list must have its final width before
// dividers are added.
void AddDivider(CNewListBox* list)
{
    auto* d = new CNewListBoxDivider;
    d->height = kDividerHeight;
    d->width = list->width;
    d->colour = Colour(255, 192, 0);
    list->Append(d);
}

}  // namespace

// ---------------------------------------------------------------- entries

CDiplomaticAction::CDiplomaticAction(GXDipAction a, const char* t, bool on)
    : action(a), enabled(on ? 1 : 0), text(t ? t : "")
{
    font = InterfaceFont(kPlain);
    selectable = 1;
}

int CDiplomaticAction::GetHeight() { return font ? font->GetCellHeight() : 0; }

int CDiplomaticAction::Draw(CGXDrawType)
{
    CImage* into = destination ? destination : CVideo::pBackBuffer;
    if (!font || !into)
        return 0;
    // The disabled test comes before the highlight test, so a greyed entry stays grey under the
    // mouse.
    uint16_t c = Colour(255, 198, 0);
    if (!enabled)
        c = Colour(127, 127, 127);
    else if (highlighted)
        c = Colour(255, 255, 255);
    font->PrintDrop(text.c_str(), x, y, into, c);
    return 0;
}

CDRW::CDRW(int w, int h, CDiplomacyWindow* owner, CGXCountry* t) : CNewListBox(w, h, LISTBOX_MENU, 0), window(owner), target(t)
{
    font = InterfaceFont(kPlain);
}

// Rows that are not actions, such as dividers, fail the cast and are ignored, as are disabled
// actions. A second pick before the window collects the first one replaces it.
void CDRW::OnSelected(CNewListBoxEntry* row)
{
    auto* entry = dynamic_cast<CDiplomaticAction*>(row);
    if (!entry || !entry->enabled || !window || !target)
        return;
    picked = true;
    pickedAction = entry->action;
}

// Hands the marked action over once: the mark is cleared first, so one release cannot carry out an
// action twice. When it returns false, the caller's variable is left untouched.
bool CDRW::TakePicked(GXDipAction* action)
{
    if (!picked)
        return false;
    picked = false;
    *action = pickedAction;
    return true;
}

// ---------------------------------------------------------------- the action list

bool CDiplomacyWindow::JoinTest(CGXCountry* t) const
{
    if (!t || !player)
        return false;
    int theyCould = 0;
    {
        // The waiver object lives only for this inner block, around the single question put to the
        // target. It is gone before the player's own ability to send a diplomat is tested below,
        // which is why the answer is kept in a variable outside the block.
        CGXCountry::EnvoyWaiver waiver(*t);
        theyCould = t->CanInviteToOneOfOurAlliances(player->GetCountryID());
    }
    return theyCould != 0 && player->CanWeSendDiplomats(t->GetCountryID()) != 0;
}

// Rebuilds the whole action list for a target. Each entry's enabled state and price are worked out
// here and then kept, so a change in the world shows only after another call. A null target just
// removes the list. As the old list is deleted at once, this must not run while that list is still
// handling an event.
void CDiplomacyWindow::ReInitDRW(CGXCountry* t)
{
    target = t;
    delete actionList;
    // Cleared before the early return, because the rollover methods test this pointer and would
    // otherwise reach the deleted list.
    actionList = nullptr;
    if (!t || !player)
        return;
    CSprite* extra = player->extraPicture;
    const CPoint at = GetPosition();
    // The list is fitted to the extra panel's picture, or to this window's own height when there
    // is none. It starts 72 below the top and is 112 shorter than the panel, which leaves 40 free
    // at the bottom: a panel 500 high gives a list 388 high.
    const int panelHeight = extra && extra->GetImage() ? extra->GetHeight() : GetHeight();
    actionList = new CDRW(148, panelHeight - 112, this, t);
    actionList->MoveTo(at.x + GetWidth() + 32, at.y + 72);
    if (extra)
        extra->MoveTo(at.x + GetWidth(), at.y);

    CGXCountry& me = *player;
    const CGXCountryID k = t->GetCountryID();
    auto add = [&](GXDipAction a, const char* key, int enabled) {
        auto* e = new CDiplomaticAction(a, Text(key), enabled != 0);
        actionList->Append(e);
    };
    // The relations view offers the priced actions that work on the relation value, and the
    // alliances view offers all the others. Changing the view therefore needs a rebuilt list.
    if (view() == kViewRelations) {
        // The price is cut to a whole number for display, so 12.9 is shown as 12. The local buffer
        // may go out of scope afterwards because the entry keeps its own copy of the text.
        auto priced = [&](GXDipAction a, const char* key, float price, int enabled) {
            char text[kRolloverSize];
            FormatLocalised(text, sizeof text, key, {static_cast<int>(price)});
            actionList->Append(new CDiplomaticAction(a, text, enabled != 0));
        };
        priced(DIP_STATE_GIFT, "DIP_STATE_GIFT", me.GetStateGiftCost(k), me.CanTryToModifyRelation(DIP_STATE_GIFT, k));
        priced(DIP_PERSONAL_GIFT, "DIP_PERSONAL_GIFT", me.GetPersonalGiftCost(k),
               me.CanTryToModifyRelation(DIP_PERSONAL_GIFT, k));
        priced(DIP_INTRODUCTION, "DIP_INTRODUCTION", me.GetIntroductionCost(k),
               me.CanTryToModifyRelation(DIP_INTRODUCTION, k));
        AddDivider(actionList);
        priced(DIP_WARNING, "DIP_WARNING", me.GetWarningCost(k), me.CanWarning(k));
        priced(DIP_INSULT, "DIP_INSULT", me.GetInsultCost(k), me.CanInsult(k));
        priced(DIP_CLAIM, "DIP_CLAIM", me.GetClaimThroneCost(k), me.CanClaimThrone(k));
        priced(DIP_GUARANTEE, "DIP_GUARANTEE", me.GetGuaranteeCost(k), me.CanGuarantee(k));
    } else {
        const CGXDipRelation& r = me.m_pDiplomacy->GetRelation(k);
        const CGXCountryID mine = me.GetCountryID();
        // Here and in the pairs below, the current state decides which of two opposite actions is
        // listed, so war and peace never stand in the list together. Whether the listed one is
        // possible now is a separate question, answered by the enabled flag.
        if (r.atWar)
            add(DIP_PEACE, "DIPPEACE", me.CanWeOfferPeace(k));
        else
            add(DIP_WAR, "DIPWAR", me.CanWeDeclareWar(k));
        AddDivider(actionList);
        if (r.dynastic)
            add(DIP_BREAK_DYNASTIC, "DIPBRKDYN", me.CanWeSendDiplomats(k));
        else
            add(DIP_OFFER_DYNASTIC, "DIPOFFDYN", me.CanWeOfferDynastic(k));
        // The question is put to the target's diplomacy: is the player its vassal? Only then is
        // there a bond for the player to cancel, and otherwise no entry appears. The next test
        // asks the same thing the other way round, whether the target is the player's vassal.
        if (t->m_pDiplomacy->IsOurVassal(mine))
            add(DIP_CANCEL_VASSAL, "DIPCANVAS", me.CanCancelVassalization(k));
        if (me.m_pDiplomacy->IsOurVassal(k))
            add(DIP_RELEASE_VASSAL, "DIPBRKVAS", me.CanWeSendDiplomats(k));
        else
            add(DIP_OFFER_VASSAL, "DIPOFFVAS", me.CanWeVassalize(k));
        add(DIP_ANNEX, "DIPANNEX", me.CanWeAnnex(k));
        if (me.m_pDiplomacy->HasAccessWith(k))
            add(DIP_CANCEL_ACCESS, "DIPCACCESS", me.CanCancelMilitaryAccess(k));
        else
            add(DIP_ASK_ACCESS, "DIPAACCESS", me.CanAskForMilitaryAccess(k));
        // This is the reverse of the test above: here the target holds access with the player, and
        // the player may revoke it. Above, the player holds the access and may give it up.
        if (t->m_pDiplomacy->HasAccessWith(mine))
            add(DIP_REVOKE_ACCESS, "DIPRACCESS", me.CanRevokeMilitaryAccess(k));
        AddDivider(actionList);
        add(DIP_OFFER_MILITARY, "DIPCNALL", me.CanWeOfferMilitary(k));
        add(DIP_LEAVE_MILITARY, "DIPBRKALL", me.CanBreakMilitaryAlliance(k));
        {
            // A ban needs an alliance that both countries share. Without one the entry still
            // appears, but greyed, and the empty id is never passed on.
            CGXAlliance* with = me.m_pDiplomacy->GetMilitaryAllianceWith(k);
            const DynamicID id = with ? with->CGXDynamicObject::GetID() : DynamicID();
            add(DIP_BAN, "DIPBANALL", with ? me.CanBanFromAlliance(id, k) : 0);
        }
        add(DIP_INVITE, "DIPINVAL", me.CanInviteToOneOfOurAlliances(k));
        add(DIP_JOIN, "DIPJOINALL", JoinTest(t) ? 1 : 0);
        AddDivider(actionList);
        if (me.m_pDiplomacy->AmIRefusingTrade(k))
            add(DIP_ALLOW_TRADE, "DIPATRADE", me.CanAllowTrade(k));
        else
            add(DIP_REFUSE_TRADE, "DIPRTRADE", me.CanRefuseTrade(k));
        if (me.m_pDiplomacy->HasTradeAgreementWith(k))
            add(DIP_CANCEL_TRADE, "DIPCANTRADE", me.CanCancelTradeAgreement(k));
        else
            add(DIP_OFFER_TRADE, "DIPOFFTRADE", me.CanOfferTradeAgreement(k));
        add(DIP_EXCHANGE, "DIPEXCDIS", me.CanWeSendDiplomats(k));
        add(DIP_LOAN, "DIPOLOAN", me.CanWeSendDiplomats(k));
    }
    // The country header is drawn directly into the panel's image. The bitmap is therefore set and
    // the sprite individualized first, and the image is asked for again afterwards instead of
    // using a pointer from before those calls.
    if (extra && extra->GetImage()) {
        extra->SetBitmap("GFX/Interface/iw_draw.bmp");
        extra->Individualize();
        if (CImage* image = extra->GetImage())
            ShowCountryHeader(k, CPoint(112, 17), image, Text("DIP_SENDDIPLO"),
                              Text(view() == kViewRelations ? "DIP_MODREL" : "DIP_MODALL"));
    }
}

// ---------------------------------------------------------------- explanations

const char* CDiplomacyWindow::GetCurrentRollover(GXDipAction a)
{
    // Emptied first because AllianceNames writes nothing for a null alliance, and names from an
    // earlier call would otherwise show up again.
    countryNames[0] = 0;
    if (!target || !player)
        return nullptr;
    CGXCountry& me = *player;
    const CGXCountryID k = target->GetCountryID();
    const char* tn = target->GetName();
    auto fill = [&](const char* key, std::initializer_list<TextArg> args) -> const char* {
        FormatLocalised(explanation, sizeof explanation, key, args);
        return explanation;
    };
    // The date from which the player may send this country an envoy again. The id is checked
    // against the array first, and an id outside it gives a default date.
    const CDate envoy = k >= 0 && k < CGXCountry::kSlots ? me.m_adateAllowedToSend[k] : CDate();
    CGXAlliance* theirs = MilitaryAllianceOf(target);
    CGXAlliance* ours = MilitaryAllianceOf(&me);
    switch (a) {
    case DIP_OFFER_DYNASTIC:
        // Religion is tested before the vassal case, so a target of another faith that is also a
        // vassal gets the religion text.
        if (me.GetReligion() != target->GetReligion())
            return fill("DIPROL_RELIGION0", {CGXReligion::GetName(me.GetReligion())});
        if (!me.CanWeOfferDynastic(k) && target->m_pDiplomacy->AmIAVassal()) {
            CGXCountry* lord = target->m_pDiplomacy->GetLordCountry();
            return fill("DIPROL_DYN_VASSAL", {tn, lord ? lord->GetName() : ""});
        }
        {
            const CDate d = InMonths(300);
            return fill("DIPROL_RELIGION1", {MonthName(d.month), static_cast<int>(d.year)});
        }
    case DIP_BREAK_DYNASTIC:
    case DIP_RELEASE_VASSAL: {
        const CDate d = InMonths(12);
        return fill(a == DIP_BREAK_DYNASTIC ? "DIPROL_DYNBRK0" : "DIPROL_VASBRK0",
                    {tn, MonthName(d.month), static_cast<int>(d.year)});
    }
    case DIP_OFFER_VASSAL:
        return Text(me.CanWeVassalize(k) ? "DIPROL_VASSAL0" : "DIPROL_VASSAL1");
    case DIP_ANNEX:
        return Text(me.CanWeAnnex(k) ? "DIPROL_ANNEX0" : "DIPROL_ANNEX1");
    case DIP_WAR:
        if (me.CanWeDeclareWar(k))
            return Text("DIPROL_WAR0");
        // The obstacles are tested in a fixed order and only the first one found is told: with a
        // shared alliance and a stability of -3, the alliance is named. The stability text starts
        // below -2, so -2 itself does not bring it up.
        if (me.m_pDiplomacy->GetMilitaryAllianceWith(k))
            return fill("DIPROL_WAR2", {tn});
        if (me.GetStability() < -2)
            return Text("DIPROL_WAR3");
        if (!me.m_pDiplomacy->HasAccessWith(k))
            return fill("DIPROL_WAR1", {tn, MonthName(envoy.month), static_cast<int>(envoy.year)});
        return Text("DIPROL_WAR4");
    case DIP_PEACE: {
        if (me.CanWeOfferPeace(k))
            return Text("DIPROL_PEACE0");
        CGXWar* war = me.m_pDiplomacy->GetWarWith(k);
        if (!war)
            return nullptr;
        // The player's side is the attackers if the player takes part there, and otherwise the
        // defenders; the enemy is whichever side remains.
        CGXAlliance* own = war->attackers && war->attackers->IsParticipant(me.GetCountryID()) ? war->attackers
                                                                                               : war->defenders;
        CGXAlliance* enemy = own == war->attackers ? war->defenders : war->attackers;
        if (!me.IsPeaceOfferBetween(me.GetCountryID(), k, enemy, own, war->CGXDynamicObject::GetID()))
            return fill("DIPROL_PEACE1", {MonthName(envoy.month), static_cast<int>(envoy.year)});
        return Text("DIPROL_PEACE2");
    }
    case DIP_INVITE:
        if (me.CanInviteToOneOfOurAlliances(k))
            return fill("DIPROL_INV0", {tn});
        if (theirs) {
            // The target's own name is left out of the list because it already fills the first
            // place in the text.
            AllianceNames(countryNames, sizeof countryNames, theirs, k);
            return fill("DIPROL_INV1", {tn, countryNames});
        }
        if (!ours)
            return fill("DIPROL_INV2", {tn});
        if (me.m_pDiplomacy->GetRelation(k).atWar)
            return fill("DIPROL_INV3", {tn});
        return nullptr;
    case DIP_OFFER_MILITARY:
        if (theirs) {
            AllianceNames(countryNames, sizeof countryNames, theirs, k);
            return fill("DIPROL_CNA0", {tn, countryNames});
        }
        if (ours) {
            AllianceNames(countryNames, sizeof countryNames, ours, me.GetCountryID());
            return fill("DIPROL_CNA1", {countryNames, tn});
        }
        return Text("DIPROL_CNA2");
    case DIP_JOIN:
        if (JoinTest(target)) {
            AllianceNames(countryNames, sizeof countryNames, theirs, k);
            return fill("DIPROL_JOIN0", {tn, countryNames});
        }
        if (ours)
            return Text("DIPROL_JOIN1");
        if (theirs) {
            // A member at war with the player is the more exact reason, so it is looked for before
            // the general text about the leader. Only the first such member is named.
            for (auto it = theirs->participants.Begin(); !it.IsEnd(); it = it.Next())
                if (CGXCountry* c = At(*it); c && c->m_pDiplomacy->GetRelation(me.GetCountryID()).atWar)
                    return fill("DIPROL_JOIN2", {c->GetName()});
            const char* leader = NameOf(LeaderOf(theirs));
            return fill("DIPROL_JOIN3", {leader, leader});
        }
        return nullptr;
    case DIP_BAN: {
        CGXAlliance* with = me.m_pDiplomacy->GetMilitaryAllianceWith(k);
        const bool can = with && me.CanBanFromAlliance(with->CGXDynamicObject::GetID(), k);
        return fill(can ? "DIPROL_BAN1" : "DIPROL_BAN0", {tn});
    }
    case DIP_LEAVE_MILITARY: {
        if (!ours)
            return Text("DIPROL_BRKMIL0");
        if (LeaderOf(ours) != k)
            return fill("DIPROL_BRKMIL2", {tn, NameOf(LeaderOf(ours))});
        AllianceNames(countryNames, sizeof countryNames, ours, me.GetCountryID());
        const CDate d = InMonths(12);
        return fill("DIPROL_BRKMIL1", {countryNames, MonthName(d.month), static_cast<int>(d.year)});
    }
    case DIP_EXCHANGE:
        return fill("DIPROL_DISC0", {tn});
    case DIP_ALLOW_TRADE:
        return fill("DIPROL_ALLT0", {tn});
    case DIP_REFUSE_TRADE:
        return fill(me.DoWeHaveTruce(k) ? "DIPROL_REFT1" : "DIPROL_REFT0", {tn, tn});
    case DIP_LOAN:
        return fill("DIPROL_LOAN0", {tn});
    case DIP_STATE_GIFT:
        return fill("DIPROL_R0", {me.GetDIP()});
    case DIP_PERSONAL_GIFT:
        return fill("DIPROL_R1", {me.GetDIP()});
    case DIP_INTRODUCTION:
        return fill("DIPROL_R2", {me.GetDIP()});
    case DIP_WARNING:
    case DIP_INSULT:
    case DIP_CLAIM:
    case DIP_GUARANTEE:
    case DIP_ASK_ACCESS:
    case DIP_REVOKE_ACCESS:
    case DIP_CANCEL_ACCESS:
    case DIP_CANCEL_TRADE:
    case DIP_OFFER_TRADE: {
        static const char* const kKeys[] = {"DIPROL_WARNING", "DIPROL_INSULT", "DIPROL_CLAIM",
                                            "DIPROL_GUARANTEE", "DIPROL_ASKACC", "DIPROL_REVACC",
                                            "DIPROL_CANACC", "DIPROL_CANTRA", "DIPROL_OFFTRA"};
        // The keys stand in the order of the enum values from DIP_WARNING (21) to DIP_OFFER_TRADE
        // (29), so DIP_REVOKE_ACCESS (26) takes index 5, DIPROL_REVACC. Renumbering these actions
        // or putting one between them means changing the table as well.
        return fill(kKeys[a - DIP_WARNING], {tn});
    }
    default:
        return nullptr;
    }
}

// Tries the places under the mouse in turn and returns the first text that fits: view buttons,
// action list, then the information list. The result lies in a member buffer shared with the
// delayed rollover, so the next call of either may overwrite it.
char* CDiplomacyWindow::GetInstantRollover(int px, int py)
{
    if (!player)
        return nullptr;
    int n = 0;
    // The buttons are told apart by position only: the first is the alliances view, and any later
    // one counts as the relations view.
    for (CDrawable* d : *viewSelector->buttons) {
        auto* b = static_cast<CGXMenuBtn*>(d);
        if (b->Within(px, py)) {
            std::snprintf(rolloverText, sizeof rolloverText, "%s", Text(n == 0 ? "DIWROLL_ALL_I" : "DIWROLL_REL_I"));
            return rolloverText;
        }
        ++n;
    }
    if (actionList && actionList->Within(px, py)) {
        // Diplomats are kept as a fraction, and only a whole one can be sent, so 0.9 counts as
        // none. This comes before the envoy date because it holds for every target.
        if (player->m_fDiplomats < 1.0f) {
            std::snprintf(rolloverText, sizeof rolloverText, "%s", Text("DIPROL_DIPS_INSTANT"));
            return rolloverText;
        }
        // Strictly later than today: on the day itself the envoy may go, and no text appears.
        if (target && player->m_adateAllowedToSend[target->GetCountryID()] > Today()) {
            std::snprintf(rolloverText, sizeof rolloverText, "%s", Text("DIPROL_NO_INSTANT"));
            return rolloverText;
        }
    }
    if (view() == kViewAlliances && infoList) {
        const CPoint at = GetPosition();
        // The strip holding the badboy value, with both edges left out: for a window at y 100 it
        // covers 216 to 227. It shows the player's own value until a target is chosen, then the
        // target's with its name, in the form 12.3/40.
        if (py > at.y + 115 && py < at.y + 128 && px < at.x + 224) {
            if (!target)
                std::snprintf(rolloverText, sizeof rolloverText, "%.1f/%d", static_cast<double>(player->m_fBadBoy),
                              player->GetBadBoyLimit());
            else
                std::snprintf(rolloverText, sizeof rolloverText, "%s: %.1f/%d", target->GetName(),
                              static_cast<double>(target->m_fBadBoy), target->GetBadBoyLimit());
            return rolloverText;
        }
        // The information list is held as a plain list box, and only an alliance menu has
        // rollovers of its own. For any other kind the cast gives null and the step is skipped.
        if (auto* menu = dynamic_cast<CAllianceMenu*>(infoList))
            if (const char* text = menu->GetInstantRollover(px, py)) {
                std::snprintf(rolloverText, sizeof rolloverText, "%s", text);
                return rolloverText;
            }
    }
    return nullptr;
}

char* CDiplomacyWindow::GetDelayedRollover(int px, int py)
{
    if (!player)
        return nullptr;
    // Passes null through, so a missing explanation stays "no rollover". The copy is cut at 255
    // characters, though the explanation buffer it may come from is larger.
    auto copy = [&](const char* text) -> char* {
        if (!text)
            return nullptr;
        std::snprintf(rolloverText, sizeof rolloverText, "%s", text);
        return rolloverText;
    };
    if (actionList && actionList->Within(px, py)) {
        // A lack of diplomats or a waiting envoy hides the explanations of the single actions,
        // which are reached only once both tests have passed.
        if (player->m_fDiplomats < 1.0f)
            return copy(Text("DIPROL_DIPS_DELAYED"));
        if (target) {
            const CDate envoy = player->m_adateAllowedToSend[target->GetCountryID()];
            if (envoy > Today()) {
                const CDate real(envoy.day, envoy.month, envoy.year);
                FormatLocalised(rolloverText, sizeof rolloverText, "DIPROL_NO_DELAYED",
                                {real.GetJulianDays() + 1, MonthName(envoy.month), static_cast<int>(envoy.year)});
                return rolloverText;
            }
        }
        // Finds the entry under the mouse by its highlight, not by its position. If that entry has
        // no explanation, the search goes on to the buttons below.
        for (CNewListBoxEntry* row : *actionList)
            if (auto* e = dynamic_cast<CDiplomaticAction*>(row); e && e->IsHighlighted())
                if (const char* text = GetCurrentRollover(e->action))
                    return copy(text);
    }
    int n = 0;
    for (CDrawable* d : *viewSelector->buttons) {
        auto* b = static_cast<CGXMenuBtn*>(d);
        if (b->Within(px, py))
            return copy(Text(n == 0 ? "DIWROLL_ALL_D" : "DIWROLL_REL_D"));
        ++n;
    }
    if (backButton->Within(px, py))
        return copy(Text("DIWROLL_BACK"));
    if (target && gotoButton->Within(px, py)) {
        FormatLocalised(rolloverText, sizeof rolloverText, "DIWROLL_GOTO", {target->GetName()});
        return rolloverText;
    }
    return nullptr;
}

// ---------------------------------------------------------------- confirmation

int CDiplomacyWindow::WarStabilityLoss(CGXCountry* me, CGXCountry* t, std::vector<const char*>* reasons)
{
    if (!me || !t)
        return 0;
    const CGXCountryID k = t->GetCountryID();
    const CGXDipRelation& r = me->m_pDiplomacy->GetRelation(k);
    int loss = 0;
    auto add = [&](bool when, int points, const char* key) {
        if (!when)
            return;
        loss += points;
        if (reasons)
            reasons->push_back(key);
    };
    // A permanent casus belli or any other single one is enough to avoid these two points.
    add(!r.permanentCB && !r.HasAnyCasusBelli(), 2, "AWDWCB");
    add(r.dynastic != 0, 1, "AWDWRM");
    add(r.militaryAlliance != 0, 2, "AWDWMA");
    add(me->m_pDiplomacy->IsOurVassal(k), 3, "AWDWVA");
    add(me->IsReligionStabilityAffecting(t), 1, "AWDWREL");
    add(me->DoWeHaveTruce(k), 5, "AWDWQUAT");
    const float value = r.GetValue();
    // The two bands exclude each other, so friendship is charged once at most: 151 costs 2,
    // exactly 150 costs 1, and exactly 100 costs nothing.
    add(value > 150.0f, 2, "AWDWFRIE2");
    add(value <= 150.0f && value > 100.0f, 1, "AWDWFRIE1");
    return loss;
}

namespace {

// Turns the comma that ends the text into a full stop, looking past spaces behind it: "a, b, "
// becomes "a, b. ", with the last space kept. A text that is empty or ends in another character is
// left alone.
void EndSentence(char* text)
{
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ')
        --n;
    if (n > 0 && text[n - 1] == ',')
        text[n - 1] = '.';
}

}  // namespace

// Builds the text for the current action and target in a member buffer, which the next call
// overwrites. The buffer is emptied first, so a missing target or an action without a case here
// gives an empty string, not the previous text.
const char* CDiplomacyWindow::ComposeConfirmText()
{
    confirmText[0] = 0;
    if (!target || !player)
        return confirmText;
    char part[kPartSize];
    const char* tn = target->GetName();
    const CGXCountryID k = target->GetCountryID();
    switch (action) {
    case DIP_WAR: {
        FormatLocalised(confirmText, sizeof confirmText, "AWDW1", {tn});
        std::vector<const char*> reasons;
        const int loss = WarStabilityLoss(player, target, &reasons);
        // Each reason adds at least one point, so a loss of 0 also means there are no reasons, and
        // the opening sentence then stands alone.
        if (loss != 0) {
            FormatLocalised(part, sizeof part, "AWDWLS", {loss});
            Append(confirmText, sizeof confirmText, part);
            for (const char* key : reasons)
                Append(confirmText, sizeof confirmText, Text(key));
            // Each reason ends in a comma for the next; the last ends the
            // sentence.
            EndSentence(confirmText);
        }
        break;
    }
    case DIP_INVITE: {
        FormatLocalised(confirmText, sizeof confirmText, "AWINV", {tn});
        // The alliance is stored as an id and looked up again on each call. If it no longer leads
        // to an alliance, the names are left out and the sentence is still closed by the full
        // stop.
        if (CGXAlliance* a = dynamic_cast<CGXAlliance*>(CGXDynamicObject::GetObjectFromID(alliance)))
            CAllianceMenu::AddCountryList(confirmText, sizeof confirmText, &a->participants, player->GetCountryID(),
                                          99999);
        Append(confirmText, sizeof confirmText, ".");
        break;
    }
    case DIP_OFFER_MILITARY:
        FormatLocalised(confirmText, sizeof confirmText, "AWCNEW", {tn});
        break;
    case DIP_JOIN: {
        FormatLocalised(confirmText, sizeof confirmText, "AWJOIN", {tn});
        Append(confirmText, sizeof confirmText, Text("DIMIL"));
        if (CGXAlliance* a = dynamic_cast<CGXAlliance*>(CGXDynamicObject::GetObjectFromID(alliance))) {
            // The names are gathered in an empty scratch buffer and then appended, leaving out the
            // target, which the opening sentence already names.
            part[0] = 0;
            AllianceNames(part, sizeof part, a, k);
            Append(confirmText, sizeof confirmText, part);
        }
        break;
    }
    case DIP_BAN:
        FormatLocalised(confirmText, sizeof confirmText, "AWBANALL", {tn});
        break;
    case DIP_LEAVE_MILITARY:
        FormatLocalised(confirmText, sizeof confirmText, "AWLVALL", {tn});
        break;
    case DIP_EXCHANGE: {
        int theyKnow = 0, weKnow = 0;
        const CGXCountryID me = player->GetCountryID();
        // Both ids index the discovery array of each province, so they are checked once before the
        // loop. If either is out of range, both counts stay 0.
        if (k >= 0 && k < CProvince::kCountries && me >= 0 && me < CProvince::kCountries)
            for (int id = kFirstProvince; id <= kLastProvince; ++id) {
                CProvince* p = CGXPlayer::ProvinceAt(id);
                if (!p)
                    continue;
                // Only provinces known to exactly one side count, as these are what an exchange
                // would add. If they know provinces 1 to 5 and we know 4 to 7, theyKnow becomes 3
                // and weKnow 2.
                const bool them = p->discoveredBy[k] != 0, us = p->discoveredBy[me] != 0;
                theyKnow += them && !us;
                weKnow += us && !them;
            }
        FormatLocalised(confirmText, sizeof confirmText, "AWEXCHANGE", {tn, theyKnow, weKnow});
        break;
    }
    case DIP_REFUSE_TRADE:
        FormatLocalised(confirmText, sizeof confirmText, "AWRTRADE", {tn});
        break;
    default:
        break;
    }
    return confirmText;
}

void CDiplomacyWindow::ShowConfirmText()
{
    CImage* picture = popup ? popup->GetImage() : nullptr;
    // Composed before the picture is tested, so the member text is up to date even when there is
    // no pop-up to draw on.
    ComposeConfirmText();
    if (!picture)
        return;
    const int w = popup->GetWidth(), h = popup->GetHeight();
    const uint16_t white = Colour(255, 255, 255);
    if (CFont* large = InterfaceFont(kLarge))
        large->PrintDropCenter(Text("DWMLORD"), w / 2, 54, picture, white);
    if (CFont* plain = InterfaceFont(kPlain)) {
        plain->PrintDropCenter(Text("DWAREYOUSURE1"), w / 2, 174, picture, white);
        plain->PrintDropCenter(Text("DWAREYOUSURE2"), w / 2, 188, picture, white);
    }
    // A temporary list box lays out the text and is gone when the method returns; what remains is
    // what it drew into the picture. It starts at 80 and is 130 shorter than the pop-up, leaving
    // 50 below, so a pop-up 300 high gives a list 170 high. The height never falls under 1.
    CNewListBox list(200, h - 130 > 0 ? h - 130 : 1, LISTBOX_MENU, 0);
    list.font = InterfaceFont(kPlain);
    list.textColour = white;
    // Set before drawing, so that the text goes into the pop-up's own picture, which is also why
    // the position below is counted from the picture's corner and not the screen's.
    list.SetDestinationImage(picture);
    list.MoveTo(50, 80);
    list.AddText(confirmText, white);
    list.Draw(0);
}

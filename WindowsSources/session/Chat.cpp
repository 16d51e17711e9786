/*
 * Builds the chat panel, lets the player pick recipients and type a line, and sends it. The
 * recipient flags live in the global gChatSlots, so a choice outlasts the panel, and the country
 * buttons mirror them. CChat::Update offers an event to the country buttons, then the group
 * buttons, then the edit box. UpdateChat drives this and, once a line is entered, posts the events
 * and destroys the panel.
 */
#include "session/Chat.h"

#include "foundation/NewText.h"
#include "foundation/countrydb.h"
#include "graphics/Font.h"
#include "graphics/Video.h"
#include "interface/MessageBoxes.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/PlayerStandIns.h"
#include "world/DipRelation.h"
#include "world/Religion.h"

CChatButton::CChatButton(const char* text, const char* font, int key) : caption(text ? text : ""), shortcut(key)
{
    // Sized to the caption, as the generic buttons are.
    w = MessageDisplay::TextWidth(font, caption.c_str()) + 32;
    h = MessageDisplay::LineHeight(font) + 8;
}

int CChatButton::Update(CGXEvent* event)
{
    // A click or shortcut is reported for one event only, so the owner must read fired before the
    // next Update.
    fired = 0;
    const MessageInput in = MessageInput::From(event);
    if (disabled)
        return (in.type == 14 || in.type == 17 || in.type == 19) && Within(in.x, in.y) ? 3 : 0;
    if (in.type == 21 && shortcut >= 0 && in.key == shortcut) {
        fired = 1;
        return 3;
    }
    if (!Within(in.x, in.y))
        return 0;
    switch (in.type) {
    case 17:
        down = 1;
        return 3;
    case 14:
        // A release counts only if the press also landed on this button.
        if (down)
            fired = 1;
        down = 0;
        return 3;
    case 19:
        return 3;
    default:
        return 0;
    }
}

const char* const CChat::kGroupKeys[CChat::kGroups] = {"CHAT_NEIGHBOR", "CHAT_RELIGION", "CHAT_ENEMY",
                                                       "CHAT_ALLIES",   "CHAT_ALL",      "CHAT_NONE"};

namespace {

// The range test comes first, so the -1 of LocalCountry is answered without indexing the array.
bool CountryExists(int c) { return c >= 0 && c < CGXCountry::kSlots && CGXCountry::_pCountry[c]; }

int LocalCountry() { return gpPlayer ? gpPlayer->GetCountryID() : -1; }

CGXID CountryReceiver(int c) { return CountryExists(c) ? CGXID(CGXCountry::_pCountry[c]->GetID()) : NOID; }

}  // namespace

CChat::CChat(int px, int py) : x(px), y(py)
{
    const int h = MessageDisplay::LineHeight(kFont14Bold);
    const int W = MessageDisplay::Width(), H = MessageDisplay::Height();
    // These numbers index the country arrays here and in SetGroup, so one out of range becomes 0
    // first.
    for (auto& s : gChatSlots.slot)
        if (s.country < 0 || s.country >= CGXCountry::kSlots)
            s.country = 0;
    const int inUse = std::min(gChatSlots.inUse, static_cast<int>(CChatSlots::kSlots));
    for (int i = 0; i < inUse; ++i) {
        CChatSlots::Slot& s = gChatSlots.slot[i];
        if (!CountryExists(s.country)) {
            // This slot gets no button to deselect it, so its flag must be cleared here or
            // UpdateChat would still send to it.
            s.recipient = 0;
            continue;
        }
        auto b = std::make_unique<CountryButton>();
        b->slot = i;
        b->button.caption = CCountryDB::IDToName(s.country);
        // Rounds up to a multiple of 4 with at least 1 pixel added: 61 gives 64, and 64 gives 68.
        b->button.w = (MessageDisplay::TextWidth(kFont14Bold, b->button.caption.c_str()) + 4) & ~3;
        b->button.h = h + 1;
        // Rows stack upwards from slot 0: with h = 14, slot 0 sits at y - 13 and slot 1 at y - 28.
        // A slot without a country leaves its row empty.
        b->button.MoveTo(x, y - i * (h + 1) - h + 1);
        b->button.down = s.recipient ? 1 : 0;
        b->button.disabled = s.country == LocalCountry() ? 1 : 0;
        country[i] = std::move(b);
    }
    panelLeft = x - 8;
    panelTop = y - inUse * (h + 1) - 32;
    panelWidth = W - x + 7;
    panelHeight = inUse * (h + 1) + H - y;
    CFont* font = gpFontDB ? gpFontDB->GetFont("GFX/fonts/garamond18bold.bmp") : nullptr;
    field = std::make_unique<CEditBox>(x, y, W - x, kMaxText, font, CVideo::pBackBuffer, nullptr, false);
    field->dropShadow = 1;
    field->colour = CVideo::TrueToHigh(255, 189, 0);
    // Indexed like kGroupKeys; from left to right the buttons are all, none, allies, enemy,
    // neighbor, religion.
    static const int kOffsets[kGroups] = {260, 380, 180, 120, 0, 60};
    for (int g = 0; g < kGroups; ++g) {
        group[g] = CaptionButton(TextStrings.GetString(kGroupKeys[g]), kFont14Bold, -1);
        group[g]->MoveTo(panelLeft + kOffsets[g], panelTop + 4);
    }
}

// A group replaces the earlier selection instead of adding to it; the player's own slot keeps its
// flag. Without a local country, kAll still selects everyone and the other groups clear the flags.
void CChat::SetGroup(Group g)
{
    const int me = LocalCountry();
    const CGXCountry* local = CountryExists(me) ? CGXCountry::_pCountry[me] : nullptr;
    for (auto& b : country) {
        if (!b)
            continue;
        CChatSlots::Slot& s = gChatSlots.slot[b->slot];
        if (s.country == me)
            continue;
        int flag = 0;
        switch (g) {
        case kAllies: flag = local && local->m_pDiplomacy->GetRelation(s.country).militaryAlliance; break;
        case kEnemy: flag = local && local->enemy[s.country]; break;
        case kNeighbor: flag = local && local->m_afBorderShare[s.country] > 0.0f; break;
        case kReligion:
            flag = local && !CGXReligion::IsDifferent(local->GetReligion(), CGXCountry::_pCountry[s.country]->GetReligion());
            break;
        case kAll: flag = 1; break;
        default: flag = 0; break;
        }
        s.recipient = flag;
        b->button.down = flag;
    }
}

int CChat::Update(CGXEvent* event)
{
    const MessageInput in = MessageInput::From(event);
    if (in.type == 21 && in.key == 14)
        return 1;
    if (in.type != 21) {
        for (auto& b : country) {
            if (!b)
                continue;
            CChatButton& button = b->button;
            int r = 0;
            if (button.Within(in.x, in.y) && (in.type == 17 || in.type == 14 || in.type == 19)) {
                r = 3;
                // The country buttons stay down when pressed: a press flips
                // them, a disabled one only swallows the click.
                if (in.type == 17 && !button.disabled) {
                    button.down = !button.down;
                    // UpdateChat reads the slots, not the buttons, so the flip must be stored here
                    // too.
                    gChatSlots.slot[b->slot].recipient = button.down;
                }
            }
            if (r)
                return r;
        }
    }
    static const Group kAsked[] = {kAllies, kAll, kNone, kEnemy, kReligion, kNeighbor};
    int result = 0;
    for (Group g : kAsked) {
        // Buttons after the first taker get no Update, so an old fired left on them would apply
        // their group again.
        group[g]->fired = 0;
        if (!result)
            result = group[g]->Update(event);
    }
    // The group buttons act on a click and spring back up.
    for (auto& b : group)
        if (b->fired && !b->isUp())
            b->Up();
    static const Group kApplied[] = {kAllies, kEnemy, kNeighbor, kReligion, kAll, kNone};
    for (Group g : kApplied)
        if (group[g]->fired)
            SetGroup(g);
    if (result)
        return result;
    return field->Update(event);
}

int UpdateChat(std::unique_ptr<CChat>& chat, CGXEvent* event)
{
    if (!chat)
        return 0;
    const int r = chat->Update(event);
    // 1 closes the panel without sending; the caller sees 3 instead.
    if (r == 1) {
        chat.reset();
        if (gpPlayer)
            gpPlayer->chatOpen = 0;
        return 3;
    }
    if (r == 0 || !chat->field->entered)
        return r;
    if (gpLogHistory)
        gpLogHistory->RestoreOpen();
    const int local = gChatSlots.local;
    const int inUse = std::min(gChatSlots.inUse, static_cast<int>(CChatSlots::kSlots));
    for (int i = 0; i < inUse; ++i) {
        // The local slot gets its copy whatever its flag says. With local = 0 and recipients 1 and
        // 0 in slots 1 and 2, one local and one external event go out.
        if (i == local) {
            PostLocalEvent(new CGXChatEvent(chat->Text().c_str(), local, CountryReceiver(LocalCountry())));
        } else if (gChatSlots.slot[i].recipient) {
            PostExternalEvent(new CGXChatEvent(chat->Text().c_str(), local, CountryReceiver(gChatSlots.slot[i].country)));
        }
    }
    // The loop reads the text from the panel on each pass, so the panel may go only now.
    chat.reset();
    if (gpPlayer)
        gpPlayer->chatOpen = 0;
    return r;
}

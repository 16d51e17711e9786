/*
 * Keeps the choice of recipients in the global gChatSlots, with the country buttons mirroring it:
 * the constructor presses those whose flag is set, and clicks write the flags back. UpdateChat
 * hands an event to CChat::Update, which offers it to the country buttons, then the group buttons,
 * then the text field. Once the field reports a finished line, UpdateChat reads the slots afresh,
 * posts the events and destroys the chat object, so a caller must not hold a raw pointer to it
 * across that call.
 */
#include "interface/Chat.h"

#include "foundation/NewText.h"
#include "foundation/countrydb.h"
#include "graphics/Font.h"
#include "graphics/Video.h"
#include "interface/MessageBoxes.h"
#include "multiplayer/session/Network.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "windows/Player.h"
#include "world/DipRelation.h"
#include "world/Religion.h"

const char* const CChat::kGroupKeys[CChat::kGroups] = {"CHAT_NEIGHBOR", "CHAT_RELIGION", "CHAT_ENEMY",
                                                       "CHAT_ALLIES",   "CHAT_ALL",      "CHAT_NONE"};

namespace {

// The range test has to come before the table lookup, as LocalCountry answers -1 when there is no
// player.
bool CountryExists(int c) { return c >= 0 && c < CGXCountry::kSlots && CGXCountry::_pCountry[c]; }

int LocalCountry() { return gpPlayer ? gpPlayer->GetCountryID() : -1; }

CGXID CountryReceiver(int c) { return CountryExists(c) ? CGXID(CGXCountry::_pCountry[c]->GetID()) : NOID; }

// The recipients are the session's player slots as they are now.
void ReadPlayerSlots()
{
    // Without a session object the slots keep what they already held.
    if (CNetwork::pDP)
        CNetwork::pDP->ShareSlotsWithChat();
}

}  // namespace

CChat::CChat(int px, int py) : x(px), y(py)
{
    const int h = MessageDisplay::LineHeight(kFont14Bold);
    const int W = MessageDisplay::Width(), H = MessageDisplay::Height();
    ReadPlayerSlots();
    // Covers all slots, not only those in use. SetGroup later indexes by s.country with no range
    // test of its own.
    for (auto& s : gChatSlots.slot)
        if (s.country < 0 || s.country >= CGXCountry::kSlots)
            s.country = 0;
    const int inUse = std::min(gChatSlots.inUse, static_cast<int>(CChatSlots::kSlots));
    for (int i = 0; i < inUse; ++i) {
        CChatSlots::Slot& s = gChatSlots.slot[i];
        // A slot without a country gets no button: country[i] stays null, which the loops in
        // SetGroup and Update skip, and the cleared flag keeps the line from being sent to it. Its
        // row stays blank, because rows are placed by slot number.
        if (!CountryExists(s.country)) {
            s.recipient = 0;
            continue;
        }
        auto b = std::make_unique<CountryButton>();
        b->slot = i;
        b->caption = CCountryDB::IDToName(s.country);
        // Rounds to a multiple of four that is strictly wider than the name: 49 gives 52, 52 gives
        // 56, and an empty name gives 4.
        const int w = std::max((MessageDisplay::TextWidth(kFont14Bold, b->caption.c_str()) + 4) & ~3, 4);
        // One picture of four frames, the name in the up, over, down and
        // disabled colours; green is transparent.
        b->button = std::make_unique<CGXBtn>(4 * w, h + 1, 16);
        if (CImage* picture = b->button->GetImage()) {
            picture->Fill16Bit(CVideo::TrueToHigh(0, 255, 0));
            picture->hasTransparency = 1;
            if (CFont* font = gpFontDB ? gpFontDB->GetFont(kFont14Bold) : nullptr) {
                const int colours[4][3] = {{128, 128, 128}, {255, 255, 255}, {255, 255, 0}, {64, 64, 64}};
                for (int f = 0; f < 4; ++f)
                    font->PrintDrop(b->caption.c_str(), f * w, 0, picture,
                                    CVideo::TrueToHigh(colours[f][0], colours[f][1], colours[f][2]));
            }
        }
        b->button->shortcut = -1;
        b->button->popsUp = 0;
        b->button->rectangleHit = 1;  // the whole frame, not only the name's pixels
        // Rows climb from the text field, one per slot. With h = 15 and y = 700 the first three
        // start at 686, 670 and 654.
        b->button->MoveTo(x, y - i * (h + 1) - h + 1);
        if (s.recipient)
            b->button->Down();
        // The player's own country can't be toggled; UpdateChat sends the local copy whatever this
        // slot's flag says.
        if (s.country == LocalCountry()) {
            b->button->disabled = 1;
            b->button->SetDisableFrame();
        }
        country[i] = std::move(b);
    }
    // The panel's size counts every slot in use, including those that got no button.
    panelLeft = x - 8;
    panelTop = y - inUse * (h + 1) - 32;
    panelWidth = W - x + 7;
    panelHeight = inUse * (h + 1) + H - y;
    CFont* font = gpFontDB ? gpFontDB->GetFont("GFX/fonts/garamond18bold.bmp") : nullptr;
    field = std::make_unique<CEditBox>(x, y, W - x, kMaxText, font, CVideo::pBackBuffer, nullptr, false);
    field->dropShadow = 1;
    field->colour = CVideo::TrueToHigh(255, 189, 0);
    // Indexed by Group, so the order on screen differs from the enum: from the left All, None,
    // Allies, Enemy, Neighbor, Religion.
    static const int kOffsets[kGroups] = {260, 380, 180, 120, 0, 60};
    for (int g = 0; g < kGroups; ++g) {
        group[g] = CaptionButton(TextStrings.GetString(kGroupKeys[g]), kFont14Bold, -1);
        group[g]->MoveTo(panelLeft + kOffsets[g], panelTop + 4);
    }
}

// Replaces the choice instead of adding to it: each other country's flag becomes 1 or 0 by the
// group's test, so picking Allies and then Enemy drops an ally who is not also an enemy. Flag and
// button change together, since sending reads the flag alone. With no local country the tests that
// need one give 0, while kAll still picks everybody.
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
        case kEnemy: flag = local && local->m_pDiplomacy->GetRelation(s.country).atWar; break;
        case kNeighbor: flag = local && local->m_afBorderShare[s.country] > 0.0f; break;
        case kReligion:
            flag = local && !CGXReligion::IsDifferent(local->GetReligion(), CGXCountry::_pCountry[s.country]->GetReligion());
            break;
        case kAll: flag = 1; break;
        default: flag = 0; break;
        }
        s.recipient = flag;
        if (flag)
            b->button->Down();
        else
            b->button->Up();
    }
}

int CChat::Update(CGXEvent* event)
{
    const MessageInput in = MessageInput::From(event);
    if (in.type == 21 && in.key == 14)
        return 1;
    // Events of type 21 bypass the country buttons and go straight to the group buttons and the
    // field.
    if (in.type != 21) {
        for (auto& b : country) {
            if (!b)
                continue;
            CGXBtn& button = *b->button;
            const int r = button.Update(event);
            // The country buttons stay down once pressed: the click that
            // completes it sets the slot's flag to the button's state.
            if (button.fired)
                gChatSlots.slot[b->slot].recipient = button.isDown() ? 1 : 0;
            if (r)
                return r;
        }
    }
    static const Group kAsked[] = {kAllies, kAll, kNone, kEnemy, kReligion, kNeighbor};
    int result = 0;
    // All six fired flags are cleared, even after one button has taken the event; a flag left from
    // an earlier click would make SetGroup run again on later events.
    for (Group g : kAsked) {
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
    if (r == 1) {
        chat.reset();
        if (gpPlayer)
            gpPlayer->chatOpen = 0;
        return 3;
    }
    // The field sets entered only when Return comes with the caret past position 0, so Return in
    // an empty field leaves the chat open.
    if (r == 0 || !chat->field->entered)
        return r;
    if (gpLogHistory)
        gpLogHistory->RestoreOpen();
    // The slots may have changed while the line was being typed.
    ReadPlayerSlots();
    const int local = gChatSlots.local;
    const int inUse = std::min(gChatSlots.inUse, static_cast<int>(CChatSlots::kSlots));
    // With three slots in use, local = 1 and flags 1, 0, 0, slot 0 gets an external event, slot 1
    // the local one and slot 2 nothing.
    for (int i = 0; i < inUse; ++i) {
        if (i == local) {
            PostLocalEvent(new CGXChatEvent(chat->Text().c_str(), local, CountryReceiver(LocalCountry())));
        } else if (gChatSlots.slot[i].recipient) {
            PostExternalEvent(new CGXChatEvent(chat->Text().c_str(), local, CountryReceiver(gChatSlots.slot[i].country)));
        }
    }
    // Has to follow the loop, which still takes the text from the chat object.
    chat.reset();
    if (gpPlayer)
        gpPlayer->chatOpen = 0;
    return r;
}

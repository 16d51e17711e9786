// The scene of the diplomacy tests: Spain's game of the sample scenario in
// the game harness, with Portugal given the province west of Spain's lands
// as its capital (in the sample world no neighbour of Spain holds land), by
// the game's own event of a new country; and a log of the requests the game
// routes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "foundation/NewText.h"
#include "foundation/countrydb.h"
#include "interface/InterfaceFont.h"
#include "session/Timer.h"
#include "interface/ButtonDB.h"
#include "interface/ConfirmDialog.h"
#include "interface/GenericButton.h"
#include "nations/Country.h"
#include "nations/Diplomacy.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "session/SessionHooks.h"
#include "sprites/GameMapBase.h"
#include "windows/AllianceMenu.h"
#include "windows/DiplomacyWindow.h"
#include "windows/LoansWindow.h"
#include "windows/PopupDialog.h"
#include "windows/Player.h"
#include "world/GameMap.h"
#include "world/Province.h"
#include "world/Religion.h"

namespace diplomacytest {

using namespace harness;

constexpr int kPortugalsProvince = 143;
inline const std::string kGoldens = std::string(VT2_TEST_SOURCE_DIR) + "/golden";
// The map right of the two panels and the pop-up: its sprites are not what
// these shots are about.
constexpr Area kMapRight{449, 0, 799, 599};

// The request events the game hands to its routing while a log lives.
class RequestLog {
public:
    RequestLog()
    {
        Types().clear();
        Previous() = SessionHooks::GetProcessHook();
        SessionHooks::SetProcessHook(&Note);
    }
    ~RequestLog() { SessionHooks::SetProcessHook(Previous()); }
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;
    int Count(int type) const { return static_cast<int>(std::count(Types().begin(), Types().end(), type)); }
    // The last peace offer sent to the host (250).
    struct Offer {
        int32_t from = -1, to = -1, separateFrom = -1, separateTo = -1, demanding = -1;
        float cash = 0.0f;
    };
    static Offer& LastOffer()
    {
        static Offer offer;
        return offer;
    }

private:
    static std::vector<int>& Types()
    {
        static std::vector<int> list;
        return list;
    }
    static SessionHooks::ProcessHook& Previous()
    {
        static SessionHooks::ProcessHook hook = nullptr;
        return hook;
    }
    static int Note(CGXEvent* e)
    {
        Types().push_back(static_cast<int>(e->GetType()));
        if (e->GetType() == _CGXEVT_REQ_CREATE_PEACE_OFFER_) {
            const CGXCreatePeaceOfferEventData& d = *static_cast<CGXCreatePeaceOfferEvent*>(e)->GetData();
            LastOffer() = Offer{d.from, d.to, d.separateFrom, d.separateTo, d.demanding, d.cash};
        }
        return Previous() ? Previous()(e) : 0;
    }
};

inline CPoint Centre(const CSprite& s)
{
    CPoint p = const_cast<CSprite&>(s).GetPosition();
    return CPoint(p.x + s.GetWidth() / 2, p.y + s.GetHeight() / 2);
}

inline std::vector<std::string> Entries(const CDRW* list)
{
    std::vector<std::string> out;
    for (CNewListBoxEntry* row : *const_cast<CDRW*>(list))
        if (auto* a = dynamic_cast<CDiplomaticAction*>(row))
            out.push_back(a->text);
    return out;
}

class Diplomacy : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.Start());
        player = game.Player();
        portugal = Found("POR", kPortugalsProvince);
        ASSERT_NE(portugal, nullptr);
        portugal->m_nCapital = kPortugalsProvince;
        CGameMap::Reveal(player->GetCountryID(), kPortugalsProvince);
        // Our envoys may leave at once and one is at hand.
        player->m_fDiplomats = 2.0f;
        player->m_adateAllowedToSend[portugal->GetCountryID()] = CDate();
        ASSERT_TRUE(game.Frames(2));
    }

    // A country comes into the world with one province, by the game's own
    // event of a new country.
    CGXCountry* Found(const char* tag, int province)
    {
        const int slot = CCountryDB::TagToID(tag);
        if (CProvince::GetProvince(province)->owner)
            return nullptr;
        CGXCreateCountryEvent birth(_CGXEVT_CREATE_COUNTRY_, player->GetID(), 1u);
        birth.GetData()->country = slot;
        birth.GetData()->from = player->GetCountryID();
        birth.GetData()->count = 1;
        birth.GetData()->provinces[0] = province;
        player->handleCreateCountryEvent(&birth);
        CGXCountry* c = CGXCountry::AtSlot(slot);
        if (!c || CProvince::GetProvince(province)->owner != c)
            return nullptr;
        c->m_nCapital = province;
        // Born without a city, it took its faith from the fallback capital,
        // the highest province anybody holds (Kongo's in the sample): it
        // keeps the faith of its own province instead.
        const int faith = CProvince::GetProvince(province)->GetReligion();
        c->m_religion = CGXReligion::GetDefaultTolerance(faith);
        c->m_religion.religion = static_cast<GXReligionType>(faith);
        CGameMap::Reveal(player->GetCountryID(), province);
        return c;
    }

    CDiplomacyWindow* Window() const
    {
        return dynamic_cast<CDiplomacyWindow*>(player->GetWindow(STATE_DIPLOMACY));
    }

    // The diplomat button of the side bar, then a click on Portugal's land
    // in the middle of the map.
    void ChoosePortugal()
    {
        CGXInterfaceBaseBtn* diplomat = player->buttonDB->buttons[BUTTON_DIPLOMAT];
        ASSERT_NE(diplomat, nullptr);
        const CPoint d = Centre(*diplomat);
        game.Click(d.x, d.y);
        ASSERT_TRUE(game.Frames(1));
        ASSERT_EQ(player->currentState, STATE_DIPLOMACY);
        const CPoint centre = CGameMap::GetCenterPoint(kPortugalsProvince);
        CGameMapBase::SetFocus(centre.x, centre.y);
        ASSERT_TRUE(game.Frames(1));
        const CPoint at = CGameMapBase::WorldToScreen(centre);
        game.Click(at.x, at.y);
        ASSERT_TRUE(game.Frames(1));
    }

    // The screen point of an entry of the action list.
    CPoint EntryPoint(const char* key)
    {
        CDRW* list = Window()->actionList;
        int y = list->y;
        for (CNewListBoxEntry* row : *list) {
            if (auto* a = dynamic_cast<CDiplomaticAction*>(row); a && a->text == TextStrings.GetString(key))
                return CPoint(list->x + 20, y + row->GetHeight() / 2);
            y += row->GetHeight();
        }
        ADD_FAILURE() << key << " is not in the action list";
        return CPoint(0, 0);
    }

    GameHarness game;
    CGXPlayer* player = nullptr;
    CGXCountry* portugal = nullptr;
};

}  // namespace diplomacytest

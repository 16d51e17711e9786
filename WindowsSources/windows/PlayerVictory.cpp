// The local player's watch over the end of the game: the host's races of
// victory points and provinces, the mission game, the end date, the page
// the game closes on; the rank announcements; the side-bar shield and the
// small flag; and the province header and relations texts the windows show.
//
// A winner is a country slot; -1 means the game ended without one, and
// only the player's own country opens the winner page.
#include "windows/Player.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/NewText.h"
#include "foundation/TextFormat.h"
#include "frontend/FrontEnd.h"
#include "frontend/FrontEndWinner.h"
#include "graphics/Palette.h"
#include "graphics/Sprite.h"
#include "graphics/Video.h"
#include "interface/ButtonDB.h"
#include "interface/Interface.h"
#include "interface/MessageBoxes.h"
#include "interface/Window.h"
#include "nations/Diplomacy.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/MessageHandler.h"
#include "sprites/SpriteWorld.h"
#include "world/Alliance.h"
#include "world/City.h"
#include "world/Goods.h"
#include "world/Province.h"
#include "world/TradingPost.h"

namespace {

constexpr int kGameTypeVictoryPoints = 1;
constexpr int kGameTypeDeathmatch = 2;
constexpr int kGameTypeMission = 3;
constexpr int kEndOfGameEvent = 368;
constexpr int kMessagePromoted = 174;
constexpr int kMessageDemoted = 175;
constexpr int kLastCountrySlot = 339;
// The mission game's loser text counts the provinces of this trade good.
constexpr int kMissionGood = 2;
// The mission game's winner text.
constexpr int kMissionWonCount = 7;
constexpr int kWinnerPage = 8;
constexpr int kLoserPage = 9;
constexpr int kFlagPeriod = 10;

const char* const kRankKeys[7] = {"MESS_RANK0", "MESS_RANK1", "MESS_RANK2", "MESS_RANK3",
                                  "MESS_RANK4", "MESS_RANK5", "MESS_RANK6"};

// A bounded text built of whole lines, each a localised format: the first
// line that no longer fits ends the text, so no line is cut and none comes
// out of its order.
class LineText {
public:
    LineText(char* buffer, size_t size) : buffer(buffer), size(size) { buffer[0] = '\0'; }
    void Add(const char* key, std::initializer_list<TextArg> args)
    {
        if (full)
            return;
        char line[1024];
        FormatLocalised(line, sizeof line, key, args);
        const size_t m = std::strlen(line);
        if (used + m + 1 > size) {
            full = true;
            return;
        }
        std::memcpy(buffer + used, line, m + 1);
        used += m;
    }

private:
    char* buffer;
    size_t size;
    size_t used = 0;
    bool full = false;
};

// Victory points as the race and the texts count them: truncated, and kept
// inside the integer range.
int WholePoints(float vp)
{
    if (!std::isfinite(vp))
        return 0;
    if (vp >= 2147483520.0f)
        return 2147483520;
    if (vp <= -2147483520.0f)
        return -2147483520;
    return static_cast<int>(vp);
}

CGXAlliance* AllianceOf(const DynamicID& id)
{
    if (id.type == 0 && id.number == 0)
        return nullptr;
    return dynamic_cast<CGXAlliance*>(CGXDynamicObject::GetObjectFromID(id));
}

void PostGameEnd(int winner)
{
    auto* end = new CGXCountryEvent(kEndOfGameEvent, BASIC_CLIENT);
    end->GetData()->country = winner;
    end->GetData()->flag = 1;
    PostGlobalEvent(end);
}

const char* NameOf(CGXCountry* c) { return c ? static_cast<CGXObj*>(c)->GetName() : ""; }

}  // namespace

int CGXPlayer::RaceLeader(bool byProvinces, int* score)
{
    int best = byProvinces ? 0 : -2000;
    int leader = -1;
    for (int slot = 1; slot <= kLastCountrySlot; ++slot) {
        CGXCountry* c = CGXCountry::_pCountry[slot];
        if (!c)
            continue;
        const int value = byProvinces ? c->m_ownedProvinces.GetSize() : WholePoints(c->m_fVP);
        // Strictly higher: among equals the lower slot stays.
        if (value > best) {
            best = value;
            leader = slot;
        }
    }
    if (score)
        *score = best;
    return leader;
}

void CGXPlayer::CheckVpWinner()
{
    if (!CGXGame::IsHost() || winnerPosted)
        return;
    const int type = CGXGame::_nGameType;
    if (type != kGameTypeVictoryPoints && type != kGameTypeDeathmatch)
        return;
    int score = 0;
    const int leader = RaceLeader(type == kGameTypeDeathmatch, &score);
    const int goal = type == kGameTypeDeathmatch ? CGXGame::_nDMProvinces : CGXGame::_nVictoryPoints;
    if (leader < 0 || score < goal)
        return;
    PostGameEnd(leader);
    winnerPosted = 1;
}

void CGXPlayer::CheckIfMissionDone()
{
    if (CGXGame::_nGameType != kGameTypeMission || winnerPosted || !(m_fMissionPercentage >= 100.0f))
        return;
    PostGameEnd(GetCountryID());
    winnerPosted = 1;
}

void CGXPlayer::PostWinner() { PostWinner(gpGame && gpGame->m_bSurrender); }

void CGXPlayer::PostWinner(bool surrendered)
{
    if (surrendered || CGXGame::GetGameEndDate() > CGXGame::GetCurrentDate()) {
        auto* none = new CGXWinnerEvent(_CGXEVT_GAME_WINNER_, ALLID);
        none->GetData()->country = -1;
        PostLocalEvent(none);
        return;
    }
    // The end date has come. The host names the leader once; a client, or a
    // host that has announced already, waits for that announcement: a
    // second end-of-game event would open a second end box, naming nobody.
    if (!CGXGame::IsHost() || winnerPosted)
        return;
    PostGameEnd(RaceLeader(false, nullptr));
    winnerPosted = 1;
}

const char* CGXPlayer::EndText(bool winner, bool surrendered) const
{
    static char text[kEndTextSize];
    LineText out(text, sizeof text);
    const bool mission = CGXGame::_nGameType == kGameTypeMission;
    const char* result = TextStrings.GetString(winner ? "GAME_WON" : "GAME_LOST");
    if (!winner && surrendered) {
        out.Add("GAME_SURRENDER", {});
        return text;
    }
    if (mission) {
        int count = kMissionWonCount;
        if (!winner) {
            count = 0;
            for (int id : m_ownedProvinces) {
                CProvince* p = ProvinceAt(id);
                CGoods* good = p ? p->GetGoodsProduced() : nullptr;
                if (good && good->type == kMissionGood)
                    ++count;
            }
        }
        out.Add("GAME_MISSION", {count, result});
    } else {
        out.Add("GAME_NORMAL", {WholePoints(m_fVP), result});
    }
    return text;
}

void CGXPlayer::AreYouTheWinner()
{
    ShowEndOfGame(gpGame ? gpGame->m_nWinner : -1, gpGame && gpGame->m_bSurrender);
}

void CGXPlayer::ShowEndOfGame(int winnerSlot, bool surrendered)
{
    // -1 is no winner: it never names the player's country.
    const bool winner = winnerSlot > 0 && winnerSlot == GetCountryID();
    const char* text = EndText(winner, surrendered);
    gFrontEnd.Activate(winner ? kWinnerPage : kLoserPage);
    if (auto* page = dynamic_cast<CFrontEndEndOfGame*>(gFrontEnd.m_pCurrentPage)) {
        page->SetText(text);
        page->Init(GetCountryID());
        page->Draw(0);
    }
    if (gpVideo) {
        gpVideo->Update();
        gpVideo->Update();
    }
    CloseGameWindows();
}

void CGXPlayer::UpdateRank()
{
    // The player's own reference: the country record's rank reference is
    // world state that every machine must hold alike, and only this machine
    // checks this player's rank. It starts from the record's.
    if (!rankReferenceSet) {
        vpAtLastRankCheck = m_fVPAtLastRank;
        rankReferenceSet = 1;
    }
    const float before = vpAtLastRankCheck;
    const float now = m_fVP;
    const int o = WholePoints(before), n = WholePoints(now);
    const char* rank = nullptr;
    int message = 0;
    if (before < now) {
        if (n % 100 < std::abs(o) % 100 && n >= 0 && n <= 599) {
            rank = kRankKeys[n / 100 + 1];
            message = kMessagePromoted;
        }
    } else if (before > now) {
        // Falling below 0 always leaves a band.
        if (o >= 0 && (n < 0 || n % 100 > o % 100) && n < 500) {
            rank = kRankKeys[n < 0 ? 0 : n / 100 + 1];
            message = kMessageDemoted;
        }
    }
    if (rank)
        gMessageHandler.ShowMessage(static_cast<MessageType>(message), GetCountryID(), "",
                                    TextStrings.GetString(rank));
    vpAtLastRankCheck = now;
}

void CGXPlayer::SetShield()
{
    CGXInterfaceBaseBtn* vp = buttonDB ? buttonDB->buttons[BUTTON_VP] : nullptr;
    if (!vp)
        return;
    vp->SetBitmap(GetShieldName(GetCountryID()));
    vp->SetLocalPalette(CPalette::FindPalette("shield palette.bmp"));
    vp->SetTotalFrames(4);
}

void CGXPlayer::InitSmallFlag()
{
    if (!smallFlag)
        return;
    smallFlag->SetBitmap(GetFlagName(GetCountryID()));
    smallFlag->SetTotalFrames(25);
    smallFlag->period = FlagPeriod();
    smallFlag->SetLocalPalette(CPalette::FindPalette("flag palette.bmp"));
}

int CGXPlayer::FlagPeriod()
{
    // Held still with the map's pictures, so that the screens of a running
    // game can be compared with their goldens.
    return CSpriteWorld::holdStill ? 0 : kFlagPeriod;
}

char* CGXPlayer::GetInfoText(CProvince& province)
{
    static char text[kInfoTextSize];
    text[0] = '\0';
    if (province.tradingPost) {
        FormatLocalised(text, sizeof text, "HEAD_TP", {static_cast<int>(province.tradingPost->GetLevel())});
    } else if (CGXCity* city = province.city) {
        if (city->capital || !city->isColony())
            FormatLocalised(text, sizeof text, "HEAD_CITY", {static_cast<int>(city->GetPopulation())});
        else
            FormatLocalised(text, sizeof text, "HEAD_COL", {static_cast<int>(city->colonyLevel)});
    }
    return text;
}

char* CGXPlayer::GetAlliancesRollover(CGXCountry* a, CGXCountry* b)
{
    static char text[kAlliancesTextSize];
    LineText out(text, sizeof text);
    if (!a)
        a = this;
    if (!b || a == b || !a->m_pDiplomacy || !b->m_pDiplomacy)
        return text;
    const CGXCountryID ia = a->GetCountryID(), ib = b->GetCountryID();
    const char* na = NameOf(a);
    const char* nb = NameOf(b);
    CGXDiplomacy& da = *a->m_pDiplomacy;
    CGXDiplomacy& db = *b->m_pDiplomacy;
    auto month = [](const CDate& d) { return TextStrings.GetString(MonthKey(d.month)); };
    if (da.GetWarWith(ib))
        out.Add("ALR_WAR", {na, nb});
    if (da.IsOurVassal(ib))
        out.Add("ALR_VASSAL", {nb, na});
    if (db.IsOurVassal(ia))
        out.Add("ALR_VASSAL", {na, nb});
    if (CGXAlliance* dynastic = AllianceOf(da.GetDynasticAllianceWith(ib)))
        out.Add("ALR_DYNASTIC",
               {nb, na, month(dynastic->startDate), static_cast<int>(dynastic->startDate.year)});
    if (CGXAlliance* military = da.GetMilitaryAllianceWith(ib)) {
        char members[1024] = {};
        CNiceMsgBoxBase::AddCountryList(members, sizeof members, &military->participants, -1, -1);
        out.Add("ALR_MILITARY",
               {members, month(military->startDate), static_cast<int>(military->startDate.year)});
    }
    if (da.AmIRefusingTrade(ib))
        out.Add("ALR_TRADE", {na, nb});
    if (db.AmIRefusingTrade(ia))
        out.Add("ALR_TRADE", {nb, na});
    if (da.DoWeHavePermanentCBAgainst(ib))
        out.Add("ALR_PERMCB", {na, nb});
    if (db.DoWeHavePermanentCBAgainst(ia))
        out.Add("ALR_PERMCB", {nb, na});
    auto temporary = [&](CGXDiplomacy& from, CGXCountryID against, const char* x, const char* y) {
        for (CGXObj* o : from.GetRelation(against).casusBelli)
            if (auto* cb = dynamic_cast<CGXCasusBelli*>(o); cb && cb->IsTemporary())
                out.Add("ALR_TEMPCB",
                       {x, y, month(cb->expiryDate), static_cast<int>(cb->expiryDate.year)});
    };
    temporary(da, ib, na, nb);
    temporary(db, ia, nb, na);
    const int value = static_cast<int>(da.GetRelation(ib).GetValue());
    out.Add("ALR_RELATION", {na, nb, value >= 0 ? "+" : " ", value});
    return text;
}

// The local player with its screen on the interface's headless program
// state: the province slots, a display list and the interface root, the
// player built as the country factory builds it, and its 28 windows replaced
// by windows that record when they start and end (and may switch again from
// their start, as a window that closes itself at once does).
#pragma once

#include <string>
#include <vector>

#include "InterfaceFixture.h"
#include "interface/InformationWindow.h"
#include "interface/Interface.h"
#include "sprites/DisplayList.h"
#include "session/Game.h"
#include "session/Scheduler.h"
#include "interface/ButtonDB.h"
#include "windows/Player.h"
#include "world/Province.h"
#include "world/Religion.h"
#include "world/TechnologySet.h"

namespace playertest {

class LoggingWindow : public CInformationWindow {
public:
    LoggingWindow(CGXPlayer* owner, int state, std::vector<std::string>* log)
        : CInformationWindow(owner, "GFX/Interface/iw_none.bmp"), state(state), log(log)
    {
    }
    void InitState() override
    {
        log->push_back("init " + std::to_string(state));
        if (switchTo >= 0)
            player->SwitchState(switchTo);
    }
    void EndState() override { log->push_back("end " + std::to_string(state)); }
    int state;
    int switchTo = -1;
    std::vector<std::string>* log;
};

class PlayerTest : public uitest::InterfaceTest {
protected:
    static constexpr int kOwn = 10, kForeign = 11, kSea = 12, kWaste = 13, kOther = 20;

    void SetUp() override
    {
        InterfaceTest::SetUp();
        // The technology levels and the religions' modifiers (morale, tax,
        // research cost) are the data's, as in the program, where they are
        // read before any window opens: read again here, so a window shows
        // the same whether or not a game built by an earlier test in this
        // process left its tables behind.
        CGXTechGroups().Init();
        CGXReligion::InitReligionDB();
        CGameMapProvince::Province = new CProvince[CGameMapProvince::kProvinces];
        for (int i = 0; i < CGameMapProvince::kProvinces; ++i)
            CGameMapProvince::Province[i].id = i;
        CGameMapProvince::Province[kSea].terrain = 5;
        CGameMapProvince::Province[kWaste].terrain = 6;
        CGameMapProvince::nSelected = 0;
        CGameMapBase::MapMode = MapModeWords{1, 1, 1};
        gpDisplayList = new CDisplayList;
        new CInterface;
        CGXGame::_inGame = 1;
        player = new CGXPlayer(1);
        player->BuildInterface();
        CGameMapProvince::Province[kOwn].owner = player;
        CGameMapProvince::Province[kOwn].controller = player;
        for (int s = 0; s < STATE_COUNT; ++s) {
            delete player->informationWindows[s];
            player->informationWindows[s] = windows[s] = new LoggingWindow(player, s, &log);
        }
    }
    void TearDown() override
    {
        delete player;
        gpPlayer = nullptr;
        gEventScheduler.Erase();
        delete gpInterface;
        gpInterface = nullptr;
        delete gpDisplayList;
        gpDisplayList = nullptr;
        delete[] CGameMapProvince::Province;
        CGameMapProvince::Province = nullptr;
        CGameMapProvince::nSelected = 0;
        CGameMapBase::MapMode = MapModeWords{};
        InterfaceTest::TearDown();
    }

    CGXPlayer* player = nullptr;
    LoggingWindow* windows[STATE_COUNT] = {};
    std::vector<std::string> log;
};

}  // namespace playertest

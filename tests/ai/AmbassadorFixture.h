// The ambassador's fixture: a computer country W with a started king and a
// plain country T it looks at, the game on 1500, and rolls that the test
// scripts by placing the game generator where its next draws give them.
#pragma once

#include <initializer_list>
#include <utility>

#include "AIFixture.h"
#include "ai/Ambassador.h"
#include "ai/AmbassadorPlans.h"
#include "foundation/Random.h"
#include "nations/Diplomacy.h"
#include "nations/Preferences.h"
#include "session/Timer.h"
#include "world/Alliance.h"
#include "world/Global.h"
#include "world/PeaceOffer.h"
#include "world/Province.h"
#include "world/War.h"

namespace aitest {

class AmbassadorFixture : public AIFixture {
protected:
    static constexpr int W = 10, T = 11;

    AmbassadorFixture()
    {
        gpTimer->SetDate(CDate(0, 0, 1500));
        w = Computer(W);
        t = Country(T);
    }

    CAIAmbassador& Amb(int slot = T) { return *KingOf(w).GetAmbassador(slot); }
    CAIAmbassadorPlanRecorder& Plans() { return planRecorder; }
    void SetRel(int from, int to, float value) { Rel(from, to).SetValue(value); }
    void Neighbours(CGXCountry* a, CGXCountry* b)
    {
        a->m_abNeighbour[b->GetCountryID()] = 1;
        b->m_abNeighbour[a->GetCountryID()] = 1;
    }
    CGXPreferences& Prefs(CGXCountry* c)
    {
        if (!c->m_pAIPrefs)
            c->m_pAIPrefs = new CGXPreferences;
        return *c->m_pAIPrefs;
    }
    // Owned (and controlled by the owner) provinces without a map: ids only.
    static void OwnIds(CGXCountry* c, int first, int count, bool controlled = true)
    {
        for (int i = 0; i < count; ++i) {
            c->m_ownedProvinces.Append(first + i);
            if (controlled)
                c->m_controlledProvinces.Append(first + i);
        }
    }

    // Places the game generator so that its next draws, each taken modulo
    // its base, give the values in order.
    static void ScriptRolls(std::initializer_list<std::pair<int, int>> draws)
    {
        for (uint32_t state = 1;; ++state) {
            CRandomGenerator g(state);
            bool fits = true;
            for (const auto& [base, value] : draws)
                if (g.Next() % base != value) {
                    fits = false;
                    break;
                }
            if (fits) {
                GameRandom().SetState(state);
                return;
            }
        }
    }
    // The next draw modulo the base, without drawing it.
    static int PeekRoll(int base)
    {
        CRandomGenerator g(GameRandom().GetState());
        return g.Next() % base;
    }

    CGXAI* w = nullptr;
    CGXCountry* t = nullptr;
};

}  // namespace aitest

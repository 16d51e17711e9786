// What the host's sender gate remembers of a game (the questions it put to
// players, the gifts they paid, the privateers they hired) ends with the
// game: after another game is loaded an answer to an old question answers
// nothing, and every question of the new game is answered once.
#include "../session/game/GameFixture.h"
#include "nations/DiplomacyGate.h"
#include "session/Game.h"
#include "session/Scheduler.h"

namespace {

using Q = CGXOpenQuestions;

class OpenQuestions : public sessiontest::GameFixture {};

TEST_F(OpenQuestions, AGameLoadedForgetsTheQuestionsOfTheGameBefore)
{
    new CGXGame(sessiontest::kScenario, 5);
    gEventScheduler.Erase();
    Q::Ask(Q::kPeaceOffer, 2, 8);
    Q::Ask(Q::kInvitation, 5, 1);
    ASSERT_TRUE(Q::IsOpen(Q::kPeaceOffer, 2, 8));

    delete gpGame;
    gpGame = nullptr;
    new CGXGame(sessiontest::kScenario, 5);
    gEventScheduler.Erase();
    EXPECT_FALSE(Q::IsOpen(Q::kPeaceOffer, 2, 8)) << "a question of the game before is still open";
    EXPECT_FALSE(Q::IsOpen(Q::kInvitation, 5, 1));

    // A question of this game is answered once.
    Q::Ask(Q::kPeaceOffer, 2, 8);
    EXPECT_TRUE(Q::Answer(Q::kPeaceOffer, 2, 8));
    EXPECT_FALSE(Q::Answer(Q::kPeaceOffer, 2, 8));
}

}  // namespace

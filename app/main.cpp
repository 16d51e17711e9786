// The program's entry: the application shell runs the game until it ends.
#include "GameWrapper/GameAppDelegate.h"
#include "GameWrapper/TestGame.h"

int main(int argc, char** argv) {
  // The game's own start-up and frame tick replace the stand-in game once
  // they exist.
  Hollin::TestGame::install();
  return realApp(argc, argv);
}

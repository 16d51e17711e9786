// The program's entry: the application shell runs the game until it ends.
#include "GameWrapper/GameAppDelegate.h"
#include "program/WinMain.h"

int main(int argc, char** argv) {
  InstallGameEntryPoints();
  return realApp(argc, argv);
}

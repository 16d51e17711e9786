// The start-up choices of "settings.cfg", with the values the game starts
// from when the file is missing. The settings dialog sets them; the game's
// start-up reads the file into them.
#include "Elements/GX2Settings.h"

int gScreenWidth = 800;
int gScreenHeight = 600;
int nomusic = 0;
char HarrowName[1024] = "localhost";
char szModDir[256] = "";
int gShowSettingsDialog = 1;
int gUseStretchedVideoModes = 0;
int gWindowedMode = 0;

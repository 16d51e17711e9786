// The message boxes are windows of the interface; this name of their header
// stays for the code that includes it from here.
#pragma once

#include "interface/MessageBoxes.h"

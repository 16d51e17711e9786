#include "ai/Ministers.h"

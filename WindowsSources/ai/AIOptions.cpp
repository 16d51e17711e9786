/*
 * Answers a stored setting brought into range: 9 reads as 4.
 */
#include "ai/AIOptions.h"

#include <algorithm>

#include "session/Settings.h"

int AIOption(int word)
{
    if (!gpSettings)
        return 0;
    return std::clamp(static_cast<int>(gpSettings->GetWord(word)), 0, 4);
}

// A whole game over arbitrary input: the program starts in this process,
// headless (the game harness of the tests), plays the input as the scenario
// of a single-player game of Spain, runs three game days at the top speed
// and ends through its normal shutdown. Faults that only show at a tick or
// at the end of a game (an object freed twice, a list left pointing at a
// unit the reader dropped) are found as well as the reader's own.
//
// Built twice: fuzz_scenario takes the input as the whole scenario file;
// fuzz_country_game (VT2_FUZZ_COUNTRY_RECORD) takes it as country records,
// put into the sample scenario in place of the record of the country the
// input names first (before the first country record when the sample has
// none of that tag).
//
// A bad file ends in the game's fatal error or a refusal at start, the
// expected outcome for bad input; the shutdown runs either way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>

#include "GameHarness.h"
#include "WindowsCompat/GameHooks.h"
#include "session/Game.h"
#include "session/Settings.h"
#include "session/Timer.h"

namespace {

constexpr int kDays = 3;
// At the top speed a day is six frames; the bound keeps a game whose clock
// stands (paused by a box) from running on.
constexpr int kMostFrames = 40 * kDays;

int DayNumber(const CDate& d) { return (d.year * 12 + d.month) * 30 + d.day; }

#ifdef VT2_FUZZ_COUNTRY_RECORD
const std::string& Sample()
{
    static const std::string text = [] {
        std::ifstream in(VT2_FUZZ_SAMPLE_SCENARIO, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }();
    return text;
}

// The sample scenario with the input in place of one country record.
std::string Spliced(const std::string& input)
{
    const std::string& sample = Sample();
    std::string tag;
    const size_t at = input.find("tag = ");
    if (at != std::string::npos)
        tag = input.substr(at + 6, 3);
    size_t begin = std::string::npos, end = std::string::npos;
    if (!tag.empty()) {
        begin = sample.find("\ncountry = {\n    tag = " + tag + "\n");
        if (begin != std::string::npos)
            end = sample.find("\n}\n", begin + 1);
    }
    if (begin == std::string::npos || end == std::string::npos) {
        begin = sample.find("\ncountry = {\n");
        end = begin;
    } else {
        end += 3;
    }
    if (begin == std::string::npos)
        return sample + input;
    return sample.substr(0, begin + 1) + input + "\n" + sample.substr(end);
}
#endif

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Headless: no display, no sound card; Mesa's rasteriser on two threads.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("LP_NUM_THREADS", "2", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    harness::GameOptions options;
    options.scenario = "Scenarios/fuzz";
#ifdef VT2_FUZZ_COUNTRY_RECORD
    options.scenarioText = Spliced(input);
#else
    options.scenarioText = input;
#endif
    // An empty text would leave the folder's own file; one blank stands for it.
    if (options.scenarioText.empty())
        options.scenarioText = " ";
    harness::GameHarness game(options);
    try {
        if (game.Start() && gpTimer) {
            if (gpSettings)
                gpSettings->SetWord(CSettings::kWordGameSpeed, 7);
            const int first = DayNumber(gpTimer->GetDate());
            for (int frame = 0; frame < kMostFrames && gpTimer; ++frame) {
                if (DayNumber(gpTimer->GetDate()) - first >= kDays)
                    break;
                if (!game.Frames(1))
                    break;
            }
        }
    } catch (const Hollin::ProcessEnd&) {
        // The program ended itself (a refusal, logged).
    } catch (const std::exception&) {
        // The game's fatal error: the shell reports it and shuts down.
    }
    // ~GameHarness: the normal shutdown, the teardown of the world.
    return 0;
}

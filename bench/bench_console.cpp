// The console and the event window's effect lines: the console shown over
// a 1280 x 1024 back buffer with a full history (goal: under 0.3 ms a draw),
// and the effect lines of an action of ten commands (goal: under 50 us).
// Reports only.
#include <benchmark/benchmark.h>

#include "SampleSession.h"
#include "events/Command.h"
#include "events/Console.h"
#include "events/GameEvent.h"
#include "graphics/Font.h"
#include "graphics/ImageBase.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "windows/EventWindow.h"

namespace {

void BM_ConsoleDraw(benchmark::State& state)
{
    benchworld::StartUp startUp("vt2-bench-console");
    LoadGameFonts();
    CImage screen(1280, 1024, 16, IMAGE_SYSTEM);
    CConsole console;
    for (int i = 0; i < CConsole::kHistorySize; ++i)
        console.printf("%%070line %d of the console's history, %%770with colours\n", i);
    CGXInputEvent toggle(_CGXEVT_TOGGLE_CONSOLE_, ALLID);
    console.Update(&toggle);
    for (auto _ : state)
        console.DrawInto(&screen);
}
BENCHMARK(BM_ConsoleDraw)->Unit(benchmark::kMicrosecond);

void BM_EventRollover(benchmark::State& state)
{
    benchworld::SampleGame game("vt2-bench-rollover");
    CGXGameEvent event(990003);
    const int types[] = {CMD_TREASURY, CMD_STABILITY, CMD_REVOLT,    CMD_PROVINCETAX, CMD_INF,
                         CMD_RELATION, CMD_FORTRESS,  CMD_INFLATION, CMD_BADBOY,      CMD_MANPOWER};
    for (int type : types) {
        auto* c = new CGXCommand;
        c->type = type;
        c->which = c->origWhich = 102;
        c->value = c->origValue = 5;
        event.GetAction(0).Append(c);
    }
    char buffer[CEventWindow::kRolloverSize];
    for (auto _ : state)
        benchmark::DoNotOptimize(EventActionText(event, 0, buffer, sizeof buffer));
}
BENCHMARK(BM_EventRollover)->Unit(benchmark::kMicrosecond);

}  // namespace

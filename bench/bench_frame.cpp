// The program's life cycle, headless on SDL's offscreen driver with the
// build's data folder and a private user folder:
//   - start-up to the first drawn game frame of the sample world, then
//     shutdown (goal: under 3 s to the frame), with the start to the drawn
//     main menu reported apart from the intro movies (goal: under 1 s);
//   - a front-end frame without its 10 ms sleep (goal: under 1 ms);
//   - a game frame of the sample world at 1280 x 1024, scrolling and with the
//     view still, and apart from it the presentation of the frame and a plain
//     memcpy of the back buffer (goal: the frame without the presentation
//     within 4x the memcpy), and the memcpy from cold caches;
//   - one game year of the sample scenario with the date driven by hand and
//     no drawing, reported as game days per second (the eventual goal: 1100);
//   - the local player's update of one tick loop (goal: under 0.5 ms);
//   - the help box's texts of one tick loop (goal: under 0.3 ms);
//   - the same year of each campaign of the data folder, with the number of
//     countries holding land at its start and end (goal: 1100 game days per
//     second with every country alive);
//   - twenty years of the grand campaign, every country computer-played
//     (the goal of the complete computer players: 1100 game days per
//     second), with the slowest month and what is left alive at the end.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cxxabi.h>
#include <map>
#include <set>
#include <typeinfo>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Elements/GX2Settings.h"
#include "Elements/GamePaths.h"
#include "DirectXCompat/dx7/IDirectDrawImp7.h"
#include "GameWrapper/GameAppDelegate.h"
#include "GameWrapper/GameWindowWrapper.h"
#include "WindowsCompat/EventLoop.h"
#include "WindowsCompat/Time.h"
#include "WindowsCompat/WinUser.h"
#include "graphics/DirectDraw.h"
#include "graphics/ImageBase.h"
#include "graphics/Video.h"
#include "interface/Input.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "foundation/Fatal.h"
#include "frontend/FrontEnd.h"
#include "nations/Country.h"
#include "session/Game.h"
#include "session/Scheduler.h"
#include "session/Timer.h"
#include "program/WinMain.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "windows/Player.h"
#include "foundation/countrydb.h"
#include "session/GlobalHelpers.h"
#include "ai/Agent.h"
#include "ai/ForeignMinister.h"
#include "ai/King.h"
#include "ai/Plan.h"
#include "ai/Requests.h"
#include "ai/Generals.h"
#include "world/OwnerAreas.h"
#include "ai/ExpansionMinister.h"
#include "ai/ComputerPlayer.h"
#include "sprites/GameMapBase.h"

namespace fs = std::filesystem;

namespace {

// One game day of the campaign on the host (defined below, out of line).
void PlayComputerCampaignDay();

// The game's notion of time in every benchmark here: the platform's
// millisecond clocks (GetTickCount and all that reads it: the game clock's
// timer, the event loop's timers, the song, the pings) are held, and only
// the frame benchmarks' program moves them, by the time of one frame at the
// shell's pace of 60 frames a second (Hollin::FramePacer), before each of
// its ticks, firing the timers then due as the shell's loop does between
// frames. Each frame then carries the animation and game ticks of a real
// frame, the same in every run however busy the machine is. Where a
// benchmark calls the tick without a step (the start-up, the campaigns,
// which drive their days by hand) the clock stands and no timer fires, as
// before. What is measured (the frames, the present, the copies) reads
// std::chrono, which runs on.
class FrameClock {
public:
    static void Hold()
    {
        Hollin::holdClockAt(kStartMicros + frames * 1000000 / Hollin::FramePacer::kFramesPerSecond);
    }
    static void Step()
    {
        ++frames;
        Hold();
        RunDueEventLoopTimers();
    }

private:
    // A start well past the game clock's catch-up limit (200 ms), as the
    // program's own start-up leaves it before the first timer fires.
    static constexpr int64_t kStartMicros = 1000000;
    static inline int64_t frames = 0;
};

// One pass of the shell's loop for the frame benchmarks' program: a frame's
// time, its due timers, the tick.
void SteppedTick()
{
    FrameClock::Step();
    gameMainTick();
}

void PlainTick() { gameMainTick(); }

struct Folders {
    Folders()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        user = fs::temp_directory_path() / ("vt2_bench_frame_" + std::to_string(getpid()));
        // A run that was killed leaves its folder behind, and process ids
        // come round again: a later run with the same id must not start on
        // that run's settings and saved games.
        std::error_code stale;
        fs::remove_all(user, stale);
        fs::create_directories(user);
        const std::string data = GetDataFolder();
        SetGameFoldersForTest(data.c_str(), user.string().c_str());
        std::ofstream(user / "settings.cfg", std::ios::binary)
            << "0\r\n0\r\n0\r\n\"SCREEN_SIZE_X 1280\"\r\n\"SCREEN_SIZE_Y 1024\"\r\n\"MUSIC_OFF\"\r\n\"localhost\"\r\n"
               "NO_SETTINGS_DIALOG\r\nconfig\\text.csv\r\n\"\"\r\nNO_STRETCHED_VIDEO\r\nWINDOWED_MODE\r\n";
        InstallGameEntryPoints();
        LifeCycle::SetTickSleep(false);
        FrameClock::Hold();
    }
    ~Folders()
    {
        std::error_code ec;
        fs::remove_all(user, ec);
    }
    fs::path user;
};

Folders& TheFolders()
{
    static Folders folders;
    return folders;
}

void DrainMessages()
{
    Windows::MSG m;
    while (Windows::queuedWindowMessageCount() > 0)
        Windows::GetMessageA(&m, nullptr, 0, 0);
    Windows::GetMessageA(&m, nullptr, 0, 0);
}

void Start()
{
    TheFolders();
    LifeCycle::ResetFrameState();
    WinMain(nullptr, nullptr, const_cast<char*>(""), 0);
}

// The program opens on the main menu: as a player, 't' and a click on
// tutorial chapter 4 (the sample scenario under the chapter's name, a plain
// game; chapter 1 is a tutorial game that waits for the player); each
// new page swallows its first five events, one tick a frame. The next tick
// builds the game. `tick` runs one frame: SteppedTick for the frame
// benchmarks, the bare tick elsewhere.
void ChooseTheSampleWorldChapter(void (*tick)() = &PlainTick)
{
    for (int i = 0; i < 5; ++i)
        tick();
    Windows::PostMessageA(MainWindowsHwnd, Windows::WM_CHAR, 't', 0);
    for (int i = 0; i < 6; ++i)
        tick();
    const Windows::LPARAM chapter4 = 400 | ((116 + 3 * 40) << 16);
    Windows::PostMessageA(MainWindowsHwnd, Windows::WM_LBUTTONDOWN, 0, chapter4);
    Windows::PostMessageA(MainWindowsHwnd, Windows::WM_LBUTTONUP, 0, chapter4);
    tick();
}

// The next Start() must meet the display as a fresh process does: the
// DirectDraw layer keeps its display mode, stage and display surface in
// statics, and after the window is destroyed here they name a dead window
// and context. A restart into the front end's 800 x 600 (the mode the
// game's shutdown left) would keep them, and every drawing and upload of
// the next program would then go to no context at all.
void Stop()
{
    ShutDown();
    Hollin::keepGraphicsDriverLoaded();
    if (Windows::HWND window = Hollin::getGameWindowWrapper())
        Windows::DestroyWindow(window);
    MainWindowsHwnd = nullptr;
    DrainMessages();
    gEventScheduler.Erase();
    Hollin::IDirectDrawImp7::resetDisplayState();
}

// The steps start-up records, with the time each was reached: the intro
// movies' share of a start is read from them.
struct StartStep {
    std::string name;
    std::chrono::steady_clock::time_point at;
};
std::vector<StartStep> gStartSteps;

void RecordStartStep(const std::string& step)
{
    gStartSteps.push_back({step, std::chrono::steady_clock::now()});
}

// The time the intro movies took in the recorded start: each played movie
// records "movie <path>" when it ends, so its span runs from the step
// before. The first span also holds the fixed 300 ms of platform events
// before the movies, which belongs to every start and is left out here.
double IntroMoviesMs()
{
    double ms = 0.0;
    bool first = true;
    for (size_t i = 1; i < gStartSteps.size(); ++i)
        if (gStartSteps[i].name.rfind("movie ", 0) == 0) {
            ms += std::chrono::duration<double, std::milli>(gStartSteps[i].at - gStartSteps[i - 1].at).count();
            if (first)
                ms -= 300.0;
            first = false;
        }
    return ms > 0.0 ? ms : 0.0;
}

// Each start is timed to the first drawn main menu (its first tick) and
// on to the first game frame; the intro movies (played only where their
// files open and not cut short) are reported apart and left out of the
// main menu's figure.
void BM_StartUpToTheFirstGameFrame(benchmark::State& state)
{
    double menuMs = 0.0, moviesMs = 0.0;
    for (auto _ : state) {
        gStartSteps.clear();
        LifeCycle::SetRecorder(&RecordStartStep);
        const auto t0 = std::chrono::steady_clock::now();
        Start();
        gameMainTick();  // the main menu
        const auto menu = std::chrono::steady_clock::now();
        LifeCycle::SetRecorder(nullptr);
        const double movies = IntroMoviesMs();
        moviesMs += movies;
        menuMs += std::chrono::duration<double, std::milli>(menu - t0).count() - movies;
        ChooseTheSampleWorldChapter();
        gameMainTick();  // builds the game and draws it
        state.PauseTiming();
        Stop();
        state.ResumeTiming();
    }
    const double starts = static_cast<double>(state.iterations());
    state.counters["main_menu_ms_without_movies"] = menuMs / starts;
    state.counters["intro_movies_ms"] = moviesMs / starts;
}
BENCHMARK(BM_StartUpToTheFirstGameFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

// One game year (360 days) on the host: each day the date event, what it
// made due, and a frame step, without drawing. Answers the days run.
int RunGameYear()
{
    for (int d = 0; d < 360; ++d)
        PlayComputerCampaignDay();
    return 360;
}

int CountriesWithLand()
{
    int n = 0;
    for (CGXCountry* c : CGXCountry::_pCountry)
        n += c && CGXCountry::IsRealCountry(c->GetCountryID()) && !c->m_ownedProvinces.IsEmpty();
    return n;
}

// With VT2_CAMPAIGN_SAVE set, the game at the end of the run is saved and
// copied to that path (with the suffix given, so that the three campaign
// years of one run keep their own files): a change meant only to make the
// computer players faster must leave these bytes as they were.
void SaveCampaignWhereAsked(const char* suffix = "")
{
    const char* to = std::getenv("VT2_CAMPAIGN_SAVE");
    if (!to || !*to)
        return;
    std::string from;
    if (gpGame->SaveAs("Scenarios/Save Games/bench_campaign.gxg") != 1 ||
        !GameFileWritePath("Scenarios/Save Games/bench_campaign.gxg", from)) {
        std::fprintf(stderr, "the campaign could not be saved\n");
        return;
    }
    const std::string path = std::string(to) + suffix;
    std::error_code error;
    std::filesystem::copy_file(from, path, std::filesystem::copy_options::overwrite_existing, error);
    if (error)
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.message().c_str());
}

// A year of a campaign: the program is started, led through the front end
// as the other frame benchmarks are, and the scenario the front end hands
// to the first game frame becomes the campaign; it runs the year, and stops
// again before the frame benchmarks start their own program on the sample
// world.
void BM_CampaignGameYear(benchmark::State& state, const char* scenario)
{
    int days = 0, atStart = 0, atEnd = 0;
    int64_t years = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Start();
        ChooseTheSampleWorldChapter();
        std::snprintf(gFrontEnd.m_szScenarioName, sizeof gFrontEnd.m_szScenarioName, "%s", scenario);
        bool started = true;
        try {
            gameMainTick();  // builds the game and draws it
        } catch (const CFatalError&) {
            started = false;
        }
        if (!started || !gpGame || !gpTimer) {
            Stop();
            state.SkipWithError("the campaign does not start");
            return;
        }
        const CDate start = gpTimer->GetDate();
        atStart = CountriesWithLand();
        state.ResumeTiming();
        days += RunGameYear();
        state.PauseTiming();
        atEnd = CountriesWithLand();
        years += gpTimer->GetDate().year - start.year;
        SaveCampaignWhereAsked(scenario + std::strlen(scenario) - 4);
        Stop();
        state.ResumeTiming();
    }
    state.counters["game_days_per_s"] = benchmark::Counter(days, benchmark::Counter::kIsRate);
    state.counters["countries_at_start"] = atStart;
    state.counters["countries_at_end"] = atEnd;
    state.counters["years_moved"] = static_cast<double>(years);
}
BENCHMARK_CAPTURE(BM_CampaignGameYear, 1419, "Scenarios/campaign1419")
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_CampaignGameYear, 1492, "Scenarios/campaign1492")
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_CampaignGameYear, 1700, "Scenarios/campaign1700")
    ->Unit(benchmark::kMillisecond)->Iterations(1);

// The grand campaign as host with every country played by the computer (no
// local player): the program is started and led through the front end as
// above, the campaign begins (the game-started event goes with the first
// frame), and 20 game years are driven as in BM_GameYear, each day's date
// event, what fell due and a frame step, without drawing. It reports game
// days per second, the slowest month, and at the end the live agents, the
// open requests and the scheduled events: growth there is a leak. (The
// goal, 1100 game days per second, is that of the complete computer
// players.)
namespace {

// Starts the grand campaign as host with every country played by the
// computer, as the front end would; false (the benchmark skipped) when it
// does not start.
bool StartComputerCampaign(benchmark::State& state)
{
    if (gpVideo)
        Stop();
    Start();
    ChooseTheSampleWorldChapter();
    std::snprintf(gFrontEnd.m_szScenarioName, sizeof gFrontEnd.m_szScenarioName, "%s", "Scenarios/campaign1419");
    ClearCountryControl();
    bool started = true;
    try {
        gameMainTick();
    } catch (const CFatalError&) {
        started = false;
    }
    if (!started || !gpGame || !gpTimer) {
        Stop();
        state.SkipWithError("the campaign does not start");
        return false;
    }
    return true;
}

// Twenty years, or as many as VT2_CAMPAIGN_YEARS asks (1 to 20): a shorter
// run serves an instruction count under a profiler.
int CampaignYears()
{
    const char* years = std::getenv("VT2_CAMPAIGN_YEARS");
    const int n = years ? std::atoi(years) : 20;
    return n >= 1 && n <= 20 ? n : 20;
}

// What the computer players hold at one moment of a game.
struct ComputerPlayerCounts {
    int agents = 0, requests = 0, scheduled = 0, kings = 0;
};

ComputerPlayerCounts CountComputerPlayers()
{
    ComputerPlayerCounts n;
    n.agents = CAIAgent::CountLive();
    for (CGXCountry* c : CGXCountry::_pCountry)
        if (auto* ai = dynamic_cast<CGXAI*>(c); ai && ai->HasKing()) {
            ++n.kings;
            for (int t = 0; t < kAIResourceCount; ++t)
                n.requests += ai->GetKing()->GetRequestList(static_cast<AIResourceType>(t)).GetSize();
        }
    static int* count;
    count = &n.scheduled;
    gEventScheduler.ForEach([](CGXEvent*) { ++*count; });
    return n;
}

// With VT2_CAMPAIGN_CENSUS set, what the computer players hold is printed
// by kind after ten years and at the end: the agents of the kings' trees by
// class (the live agents beyond them are the generals' and admirals' own
// plans, which no tree holds), open requests by resource and by the class of
// the plan that asks, and the units of the world beside them, so that growth
// of the world and a leak read apart.
std::string KindOf(const void* object, const std::type_info& type)
{
    if (!object)
        return "(none)";
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string kind = status == 0 && name ? name : type.name();
    std::free(name);
    return kind;
}

void CountAgentTree(CAIAgent& a, std::map<std::string, int>& kinds, int& reached)
{
    ++reached;
    ++kinds[KindOf(&a, typeid(a))];
    for (CAIAgent* sub : a.GetSubAgents())
        if (sub)
            CountAgentTree(*sub, kinds, reached);
}

void PrintCensusWhereAsked(const char* when)
{
    if (!std::getenv("VT2_CAMPAIGN_CENSUS"))
        return;
    std::map<std::string, int> agents, requests;
    int reached = 0, units = 0;
    for (CGXCountry* c : CGXCountry::_pCountry) {
        if (!c)
            continue;
        units += c->m_units.GetSize();
        auto* ai = dynamic_cast<CGXAI*>(c);
        if (!ai || !ai->HasKing())
            continue;
        CountAgentTree(*ai->GetKing(), agents, reached);
        for (int t = 0; t < kAIResourceCount; ++t)
            for (CAIRequest* r : ai->GetKing()->GetRequestList(static_cast<AIResourceType>(t)))
                if (r) {
                    const CAIPlan* plan = r->GetPlan();
                    ++requests["resource " + std::to_string(t) + " for " +
                               (plan ? KindOf(plan, typeid(*plan)) : std::string("(no plan)")) +
                               (r->IsFullfilled() ? " (fulfilled)" : "")];
                }
    }
    std::fprintf(stderr, "census %s: %d live agents, %d reached from the kings, %d units\n", when,
                 CAIAgent::CountLive(), reached, units);
    for (const auto& [kind, n] : agents)
        std::fprintf(stderr, "census %s agent %s %d\n", when, kind.c_str(), n);
    for (const auto& [kind, n] : requests)
        std::fprintf(stderr, "census %s request %s %d\n", when, kind.c_str(), n);
}

// The instructions this thread runs in user space between Resume and Pause,
// from the processor's counter where the kernel offers one (a virtual
// machine often has none: then nothing is reported, and the README's
// callgrind command counts them instead). Unlike wall time, the figure
// reads the same on a busy machine.
class InstructionCounter {
public:
    InstructionCounter()
    {
        perf_event_attr attr{};
        attr.size = sizeof attr;
        attr.type = PERF_TYPE_HARDWARE;
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.disabled = 1;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        fd_ = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    }
    ~InstructionCounter()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    InstructionCounter(const InstructionCounter&) = delete;
    InstructionCounter& operator=(const InstructionCounter&) = delete;
    bool Available() const { return fd_ >= 0; }
    void Resume()
    {
        if (fd_ >= 0)
            ioctl(fd_, PERF_EVENT_IOC_ENABLE, 0);
    }
    void Pause()
    {
        if (fd_ >= 0)
            ioctl(fd_, PERF_EVENT_IOC_DISABLE, 0);
    }
    long long Count() const
    {
        long long n = 0;
        if (fd_ < 0 || read(fd_, &n, sizeof n) != static_cast<ssize_t>(sizeof n))
            return 0;
        return n;
    }

private:
    int fd_ = -1;
};

}  // namespace

// One game day of the campaign as the benchmark drives it: the date event,
// what fell due, a frame step. Kept out of line so that a profiler can
// count it alone (valgrind --toggle-collect=*PlayComputerCampaignDay*).
[[gnu::noinline]] void PlayComputerCampaignDay()
{
    auto* date = new CGXIntEvent(_CGXEVT_TIMER_DATE_, BASIC_CLIENT);
    date->GetData()->value = 1;
    PostGlobalEvent(date);
    gEventScheduler.ProcessAll();
    ProcessLocalEvent(new CGXGenericEvent(_CGXEVT_TIMER_TICK_LOOP_, ALLID));
    gEventScheduler.ProcessAll();
    gEventScheduler.EmptyExternalList();
}

void BM_ComputerCampaign(benchmark::State& state)
{
    int days = 0;
    double slowestMonth = 0.0;
    // Taken after ten years and at the end: what grows between the two is a
    // leak.
    ComputerPlayerCounts tenYears, end;
    InstructionCounter instructions;
    for (auto _ : state) {
        state.PauseTiming();
        if (!StartComputerCampaign(state))
            return;
        state.ResumeTiming();
        for (int month = 0; month < CampaignYears() * 12; ++month) {
            const auto t0 = std::chrono::steady_clock::now();
            instructions.Resume();
            for (int d = 0; d < 30; ++d)
                PlayComputerCampaignDay();
            instructions.Pause();
            days += 30;
            if (month == 10 * 12 - 1) {
                state.PauseTiming();
                tenYears = CountComputerPlayers();
                PrintCensusWhereAsked("year 10");
                state.ResumeTiming();
            }
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            if (ms > slowestMonth)
                slowestMonth = ms;
        }
        state.PauseTiming();
        end = CountComputerPlayers();
        PrintCensusWhereAsked("end");
        SaveCampaignWhereAsked();
        Stop();
        state.ResumeTiming();
    }
    state.counters["game_days_per_s"] = benchmark::Counter(days, benchmark::Counter::kIsRate);
    if (instructions.Available() && days > 0)
        state.counters["instructions_per_game_day"] = static_cast<double>(instructions.Count()) / days;
    state.counters["slowest_month_ms"] = slowestMonth;
    state.counters["kings"] = end.kings;
    state.counters["live_agents"] = end.agents;
    state.counters["open_requests"] = end.requests;
    state.counters["scheduled_events"] = end.scheduled;
    state.counters["live_agents_year10"] = tenYears.agents;
    state.counters["open_requests_year10"] = tenYears.requests;
    state.counters["scheduled_events_year10"] = tenYears.scheduled;
}
BENCHMARK(BM_ComputerCampaign)->Unit(benchmark::kMillisecond)->Iterations(1);

// The grand campaign started as above: every general of every computer
// country searches once for a distant conquest from its own area (the goal:
// under 1 ms for all of them together). The search over areas is what is
// measured; what it considers is thrown away between rounds.
void BM_ConsiderDistantConquer(benchmark::State& state)
{
    // Only the loop is timed: the start goes before it.
    if (!StartComputerCampaign(state))
        return;
    std::vector<CAIGeneral*> generals;
    for (CGXCountry* c : CGXCountry::_pCountry)
        if (auto* ai = dynamic_cast<CGXAI*>(c); ai && ai->HasKing())
            for (CAIGeneral* g : ai->GetKing()->GetGenerals())
                if (g && g->GetOwnerArea())
                    generals.push_back(g);
    int found = 0;
    for (auto _ : state)
        for (CAIGeneral* g : generals)
            found += g->ConsiderDistantConquer(*g->GetOwnerArea()) ? 1 : 0;
    state.counters["generals"] = static_cast<double>(generals.size());
    state.counters["conquests_considered"] = found;
    Stop();
}
BENCHMARK(BM_ConsiderDistantConquer)->Unit(benchmark::kMicrosecond);
// The expansion ministers' start for every computer country of the grand
// campaign at its first day (2019 provinces each): the lists built from
// what each country knows, the first plans of the colonial nations (goal:
// under 20 ms in total). The ministers measured are extra ones, deleted
// afterwards; the game's own stay as they are.
void BM_ExpansionMinisterStart(benchmark::State& state)
{
    int ministers = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!StartComputerCampaign(state))
            return;
        std::vector<CAIExpansionMinister*> made;
        for (CGXCountry* c : CGXCountry::_pCountry)
            if (auto* ai = dynamic_cast<CGXAI*>(c); ai && ai->HasKing() && ai->GetKing()->IsActive()) {
                auto* m = new CAIExpansionMinister(*ai->GetKing());
                m->Create(static_cast<CAIAgent&>(*ai->GetKing()));
                made.push_back(m);
            }
        state.ResumeTiming();
        for (CAIExpansionMinister* m : made)
            m->Start();
        state.PauseTiming();
        ministers = static_cast<int>(made.size());
        for (CAIExpansionMinister* m : made) {
            m->Cleanup();
            delete m;
        }
        Stop();
        state.ResumeTiming();
    }
    state.counters["ministers"] = ministers;
}
BENCHMARK(BM_ExpansionMinisterStart)->Unit(benchmark::kMillisecond)->Iterations(1);

// One tick of the foreign minister of every computer country at once, in
// the grand campaign just started (the goal: under 5 ms).
void BM_ForeignMinisterTicks(benchmark::State& state)
{
    if (!StartComputerCampaign(state))
        return;
    std::vector<CAIForeignMinister*> ministers;
    for (CGXCountry* c : CGXCountry::_pCountry)
        if (auto* ai = dynamic_cast<CGXAI*>(c); ai && ai->HasKing())
            if (CAIForeignMinister* fm = ai->GetKing()->GetForeignMinister())
                ministers.push_back(fm);
    for (auto _ : state)
        for (CAIForeignMinister* fm : ministers)
            fm->NotifyTick(0);
    state.counters["ministers"] = static_cast<double>(ministers.size());
    Stop();
}
BENCHMARK(BM_ForeignMinisterTicks)->Unit(benchmark::kMillisecond)->Iterations(20);

// A started program for the frame benchmarks: its game runs at 1280 x 1024,
// and every tick from the front end's first on is a step of the clock.
struct Program {
    Program()
    {
        Start();
        ChooseTheSampleWorldChapter(&SteppedTick);
        SteppedTick();
    }
};

Program& TheProgram()
{
    static Program program;
    return program;
}

void BM_FrontEndFrame(benchmark::State& state)
{
    TheProgram();
    gFrontEnd.m_bActive = 1;
    for (auto _ : state)
        gameMainTick();
    gFrontEnd.m_bActive = 0;
    gWait = 1;
}
BENCHMARK(BM_FrontEndFrame)->Unit(benchmark::kMicrosecond);

// The pointer sits in the window's top left corner, so that the map
// edge-scrolls every frame (a repaint of the uncovered blocks and a whole
// copy of the map each frame). Headless, the platform's pointer is in no
// window, and the map would stand still.
bool PointerInTheCorner(CPoint* screen)
{
    *screen = CPoint(CVideo::FrontClipper.left, CVideo::FrontClipper.top);
    return true;
}

// One frame of the frame benchmarks, out of line so that callgrind can count
// the frames alone: --toggle-collect='*DrawOneBenchFrame*'.
__attribute__((noinline)) void DrawOneBenchFrame()
{
    SteppedTick();
}

// With VT2_FRAME_DUMP=<file> set, a frame benchmark first draws
// VT2_FRAME_COUNT frames (100 by default), each back buffer folded into a
// running FNV-1a hash written a line a frame to <file>.hashes, and the last
// back buffer written raw to <file>: a change meant to keep every picture is
// checked with cmp against the files of the build before it. Only the
// benchmark's first run dumps: Google Benchmark runs it again with more
// iterations, as many as the machine's speed calls for, and a later run
// starts where the frames before it left the game.
void DumpBenchFrames(const char* which)
{
    const char* to = std::getenv("VT2_FRAME_DUMP");
    static std::set<std::string> dumped;
    if (!to || !dumped.insert(which).second)
        return;
    const char* count = std::getenv("VT2_FRAME_COUNT");
    const int frames = count ? std::atoi(count) : 100;
    const std::string file = std::string(to) + which;
    std::ofstream hashes(file + ".hashes");
    CImage* bb = CVideo::pBackBuffer;
    const size_t rowBytes = static_cast<size_t>(bb->width) * 2;
    std::vector<unsigned char> last(rowBytes * bb->height);
    uint64_t hash = 1469598103934665603ull;
    for (int f = 0; f < frames; ++f) {
        DrawOneBenchFrame();
        const unsigned char* p = bb->LockToRead();
        for (int y = 0; y < bb->height; ++y)
            std::memcpy(last.data() + y * rowBytes, p + static_cast<ptrdiff_t>(y) * bb->pitch, rowBytes);
        bb->Unlock();
        for (unsigned char b : last)
            hash = (hash ^ b) * 1099511628211ull;
        hashes << f << ' ' << std::hex << hash << std::dec << '\n';
    }
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(last.data()),
                                                 static_cast<std::streamsize>(last.size()));
}

// The frames' own time less their present, read in the same frames, beside
// a warm copy of a 1280 x 1024 back buffer timed in the same program just
// before them: the goal (a frame less its present within four copies) reads
// off one run, without subtracting another run's present, which on a shared
// machine swings more than the frame itself.
class FrameLessPresent {
public:
    FrameLessPresent() : copyUs(WarmCopyUs()) { CVideo::PresentWatcher = &Watch; }
    ~FrameLessPresent() { CVideo::PresentWatcher = nullptr; }

    // The mean a frame, and the median, which a busy machine's stalls of
    // a few frames move less.
    // With `watched` given, answers the frames after which it differed from
    // its value before them.
    int Time(benchmark::State& state, const int32_t* watched = nullptr)
    {
        std::vector<double> ownNs;
        double totalNs = 0;
        int changed = 0;
        for (auto _ : state) {
            const int32_t before = watched ? *watched : 0;
            presentNs = 0;
            const auto from = std::chrono::steady_clock::now();
            DrawOneBenchFrame();
            const double frameNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - from).count();
            totalNs += frameNs;
            ownNs.push_back(frameNs - presentNs);
            changed += watched && *watched != before;
        }
        if (ownNs.empty())
            return changed;
        const double frames = static_cast<double>(ownNs.size());
        double ownTotal = 0;
        for (double ns : ownNs)
            ownTotal += ns;
        std::nth_element(ownNs.begin(), ownNs.begin() + ownNs.size() / 2, ownNs.end());
        const double medianUs = ownNs[ownNs.size() / 2] / 1000;
        state.counters["less_present_us"] = ownTotal / frames / 1000;
        state.counters["less_present_median_us"] = medianUs;
        state.counters["present_us"] = (totalNs - ownTotal) / frames / 1000;
        state.counters["warm_copy_us"] = copyUs;
        state.counters["copies"] = ownTotal / frames / 1000 / copyUs;
        state.counters["copies_median"] = medianUs / copyUs;
        return changed;
    }

private:
    // The median of 200 copies, after two that warm the caches.
    static double WarmCopyUs()
    {
        const size_t bytes = 1280u * 1024u * 2u;
        std::vector<unsigned char> from(bytes, 7), to(bytes);
        std::vector<double> us;
        for (int i = -2; i < 200; ++i) {
            const auto start = std::chrono::steady_clock::now();
            std::memcpy(to.data(), from.data(), bytes);
            benchmark::DoNotOptimize(to.data());
            benchmark::ClobberMemory();
            if (i >= 0)
                us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
        std::nth_element(us.begin(), us.begin() + us.size() / 2, us.end());
        return us[us.size() / 2];
    }

    static void Watch(bool begins)
    {
        const auto now = std::chrono::steady_clock::now();
        if (begins)
            began = now;
        else
            presentNs += std::chrono::duration<double, std::nano>(now - began).count();
    }

    static inline std::chrono::steady_clock::time_point began;
    static inline double presentNs = 0;
    const double copyUs;
};

void BM_GameFrame1280(benchmark::State& state)
{
    TheProgram();
    if (CVideo::GetBackBufferWidth() != 1280) {
        state.SkipWithError("the game does not run at 1280 x 1024");
        return;
    }
    CInput::SetCursorSource(&PointerInTheCorner);
    DumpBenchFrames("scrolled");
    // Frames that moved the map: the world wraps east to west, so after some
    // frames the view can stand where it began although every frame moved it.
    const int moved = FrameLessPresent().Time(state, &CGameMapBase::nWorldX);
    CInput::SetCursorSource(nullptr);
    if (moved < state.iterations())
        state.SkipWithError("the map did not scroll every frame");
}
BENCHMARK(BM_GameFrame1280)->Unit(benchmark::kMicrosecond);

// The same with the view standing still: the cursor is taken as in the
// window's middle.
void BM_GameFrame1280Still(benchmark::State& state)
{
    TheProgram();
    if (CVideo::GetBackBufferWidth() != 1280) {
        state.SkipWithError("the game does not run at 1280 x 1024");
        return;
    }
    Hollin::gIsGameFrontmost = 0;  // the cursor position answers the window's middle
    DumpBenchFrames("still");
    FrameLessPresent().Time(state);
    Hollin::gIsGameFrontmost = 1;
}
BENCHMARK(BM_GameFrame1280Still)->Unit(benchmark::kMicrosecond);

void BM_Present1280(benchmark::State& state)
{
    TheProgram();
    for (auto _ : state)
        gpVideo->Update();
}
BENCHMARK(BM_Present1280)->Unit(benchmark::kMicrosecond);

void BM_CopyBackBuffer1280(benchmark::State& state)
{
    const size_t bytes = 1280u * 1024u * 2u;
    std::vector<unsigned char> from(bytes, 7), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyBackBuffer1280)->Unit(benchmark::kMicrosecond);

// The same copy with both buffers out of the caches, as the map's copy into
// the back buffer finds them in a frame: between two frames the present
// streams the back buffer into the driver's texture and the renderer's
// threads write the window, more than the last-level cache holds. The
// buffers are pushed out by writing 32 MB between copies (not timed).
void BM_CopyBackBuffer1280Cold(benchmark::State& state)
{
    const size_t bytes = 1280u * 1024u * 2u;
    std::vector<unsigned char> from(bytes, 7), to(bytes), other(32u << 20, 1);
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < other.size(); i += 64)
            ++other[i];
        benchmark::ClobberMemory();
        state.ResumeTiming();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyBackBuffer1280Cold)->Unit(benchmark::kMicrosecond);

// The help box's texts of the running sample game at every tick loop, with
// the mouse over the map, over the side bar and over the status bar: one
// picking and the rule that applies (goal: under 0.3 ms).
void BM_SetHelpText(benchmark::State& state, int x, int y)
{
    TheProgram();
    if (!gpPlayer) {
        state.SkipWithError("the game has no local player");
        return;
    }
    CInput::GetMousePosition()->x = x;
    CInput::GetMousePosition()->y = y;
    for (auto _ : state) {
        gpPlayer->SetHelpText();
        benchmark::DoNotOptimize(gpPlayer->instantHelp[0]);
    }
}
BENCHMARK_CAPTURE(BM_SetHelpText, map, 760, 520)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SetHelpText, side_bar, 100, 300)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SetHelpText, status_bar, 960, 12)->Unit(benchmark::kMicrosecond);

// One game year of the sample world on the host.
void BM_GameYear(benchmark::State& state)
{
    TheProgram();
    int days = 0;
    const CDate start = gpTimer->GetDate();
    for (auto _ : state)
        days += RunGameYear();
    state.counters["game_days_per_s"] = benchmark::Counter(days, benchmark::Counter::kIsRate);
    // The date really moved a year.
    state.counters["years_moved"] = gpTimer->GetDate().year - start.year;
}
BENCHMARK(BM_GameYear)->Unit(benchmark::kMillisecond)->Iterations(1);

// The local player's share of one tick loop of a running game, drawing
// aside: its update of the tick-loop event (buttons, fog request, the shown
// window, help text, cursor, autosave option) (goal: under 0.5 ms). The
// player is Spain in the sample scenario, a country with land: the
// tutorial's England holds none there, and a country without land annexes
// itself on every tick loop until its game ends, which is not the work of
// a player's frame. The program of the other frame benchmarks makes way
// (this benchmark runs last).
void BM_PlayerTickLoop(benchmark::State& state)
{
    if (gpVideo)
        Stop();
    Start();
    ChooseTheSampleWorldChapter();
    std::snprintf(gFrontEnd.m_szScenarioName, sizeof gFrontEnd.m_szScenarioName, "%s", "Scenarios/discovery");
    ClearCountryControl();
    gCountryControl[CCountryDB::TagToID("SPA")] = 1;
    gameMainTick();  // builds the game and draws it
    if (!gpPlayer || gpPlayer->m_ownedProvinces.IsEmpty()) {
        Stop();
        state.SkipWithError("the game has no local player with land");
        return;
    }
    CGXGenericEvent tick(_CGXEVT_TIMER_TICK_LOOP_, ALLID);
    for (auto _ : state)
        benchmark::DoNotOptimize(gpPlayer->Update(&tick));
    state.counters["owned_provinces"] = gpPlayer->m_ownedProvinces.GetSize();
    Stop();
}
BENCHMARK(BM_PlayerTickLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

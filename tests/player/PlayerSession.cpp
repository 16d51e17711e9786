#include "PlayerSession.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/prctl.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace player {

namespace {

constexpr const char* kWindowTitle = "Vastmark Tolvane 2";
// How long the display must stay the same to count as settled after a
// change, and before a golden is remade.
constexpr Seconds kSettle{0.4};
constexpr Seconds kRemakeCalm{2.0};
constexpr auto kPoll = std::chrono::milliseconds(40);

std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool Expired(Clock::time_point start, Seconds limit) { return Clock::now() - start > limit; }

// Windows may vanish between listing and asking about them; such an error
// is an answer, not a failure.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

bool g_xFailed = false;
int NoteXError(Display*, XErrorEvent*)
{
    g_xFailed = true;
    return 0;
}

// An image of the whole display in memory shared with the X server, which
// writes each shot straight into it: a shot read over the connection costs
// a copy through the socket and Xlib's pixel-by-pixel copy into the image,
// several times a second during every wait. Answers nullptr, and the shots
// go over the connection, where the server has no shared memory for us.
XImage* SharedImage(Display* x, int width, int height, XShmSegmentInfo** segment)
{
    if (!XShmQueryExtension(x))
        return nullptr;
    auto info = std::make_unique<XShmSegmentInfo>();
    const int screen = DefaultScreen(x);
    XImage* image = XShmCreateImage(x, DefaultVisual(x, screen), DefaultDepth(x, screen), ZPixmap, nullptr,
                                    info.get(), width, height);
    if (!image)
        return nullptr;
    info->shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * image->height, IPC_CREAT | 0600);
    if (info->shmid < 0) {
        XDestroyImage(image);
        return nullptr;
    }
    void* memory = shmat(info->shmid, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        shmctl(info->shmid, IPC_RMID, nullptr);
        XDestroyImage(image);
        return nullptr;
    }
    info->shmaddr = image->data = static_cast<char*>(memory);
    info->readOnly = False;
    XSync(x, False);
    g_xFailed = false;
    XErrorHandler previous = XSetErrorHandler(&NoteXError);
    const bool attached = XShmAttach(x, info.get()) && (XSync(x, False), !g_xFailed);
    XSetErrorHandler(previous);
    // Marked for removal now: the segment goes when both sides detach, even
    // when the test process is killed.
    shmctl(info->shmid, IPC_RMID, nullptr);
    if (!attached) {
        shmdt(memory);
        image->data = nullptr;
        XDestroyImage(image);
        return nullptr;
    }
    *segment = info.release();
    return image;
}

void DestroySharedImage(Display* x, XImage* image, XShmSegmentInfo* segment)
{
    XShmDetach(x, segment);
    XSync(x, False);
    shmdt(segment->shmaddr);
    image->data = nullptr;
    XDestroyImage(image);
    delete segment;
}

std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (std::string& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Waits for a child, bounded; answers its wait status, or -1 when it was
// still running at the limit.
int WaitForExit(pid_t pid, Seconds limit)
{
    const auto start = Clock::now();
    int status = 0;
    for (;;) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return status;
        if (r < 0)
            return -1;
        if (Expired(start, limit))
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string DescribeStatus(int status)
{
    if (WIFEXITED(status))
        return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status));
    return "wait status " + std::to_string(status);
}

// A child process of the session. Its standard output and error go to
// `output`; `passFd`, when set, becomes its descriptor 3.
struct Child {
    std::vector<std::string> argv;  // argv[0] is looked up in PATH without a '/'
    std::vector<std::string> env;
    fs::path output;
    bool append = false;
    fs::path folder;  // the working folder, or empty for the test's
    int passFd = -1;
};

// Starts a child that dies with the test process, even when ctest ends
// that at its time limit, so that no display or program outlives a test.
// A shell that started the tests in the background ignores SIGINT; the
// child gets the quit signals at their defaults, as a desktop's programs
// do. Answers the pid, or -1 with the reason.
pid_t Spawn(const Child& child, std::string* why)
{
    std::vector<std::string> argvStrings = child.argv, envStrings = child.env;
    std::vector<char*> argv = Pointers(argvStrings), envp = Pointers(envStrings);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        *why = std::string("no pipe: ") + std::strerror(errno);
        return -1;
    }
    const pid_t parent = getpid();
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (child.append ? O_APPEND : O_TRUNC);
    const pid_t pid = fork();
    if (pid == 0) {
        // Only calls that are safe between fork and exec from here on.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        signal(SIGPIPE, SIG_DFL);
        int error = 0;
        const int out = open(child.output.c_str(), flags, 0644);
        const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (out < 0 || in < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0)
            error = errno;
        if (!error && child.passFd >= 0) {
            if (child.passFd == 3)
                fcntl(3, F_SETFD, 0);
            else if (dup2(child.passFd, 3) < 0)
                error = errno;
        }
        if (!error && !child.folder.empty() && chdir(child.folder.c_str()) != 0)
            error = errno;
        if (!error) {
            execvpe(argv[0], argv.data(), envp.data());
            error = errno;
        }
        (void)!write(report[1], &error, sizeof error);
        _exit(127);
    }
    close(report[1]);
    if (pid < 0) {
        close(report[0]);
        *why = std::string("fork failed: ") + std::strerror(errno);
        return -1;
    }
    // The report pipe closes unread when the exec succeeded.
    int error = 0;
    ssize_t got;
    do
        got = read(report[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got == sizeof error) {
        waitpid(pid, nullptr, 0);
        *why = child.argv[0] + " could not be started: " + std::strerror(error);
        return -1;
    }
    return pid;
}

std::vector<std::string> Environment(std::initializer_list<const char*> dropped)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool drop = false;
        for (const char* name : dropped)
            drop = drop || (entry.rfind(name, 0) == 0 && entry.size() > std::strlen(name) &&
                            entry[std::strlen(name)] == '=');
        if (!drop)
            env.push_back(entry);
    }
    return env;
}

std::string CurrentTestName()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? std::string(info->test_suite_name()) + "." + info->name() : "outside_a_test";
}

// The front end's page as the page manager's last line about it says.
struct PageState {
    int page = -1;            // -1: no page opened, or the last one closed
    bool takesInput = false;  // the page has said it takes input
    bool opened = false;      // a page has opened since the start
};

PageState FrontEndPage(const std::string& output)
{
    static const std::string kLead = "front-end page ";
    for (size_t at = output.rfind(kLead); at != std::string::npos;
         at = at == 0 ? std::string::npos : output.rfind(kLead, at - 1)) {
        const char* id = output.c_str() + at + kLead.size();
        char* end = nullptr;
        const long page = std::strtol(id, &end, 10);
        if (end == id)
            continue;
        const std::string_view rest(end);
        if (rest.starts_with(" opens"))
            return {static_cast<int>(page), false, true};
        if (rest.starts_with(" takes the player's input"))
            return {static_cast<int>(page), true, true};
        if (rest.starts_with(" closes"))
            return {-1, false, true};
    }
    return {};
}

}  // namespace

PlayerSession::PlayerSession(const std::string& instance)
{
    // The test's working folder (ctest gives each program its own) keeps
    // what a failed session leaves behind; a passed one removes it.
    root_ = fs::absolute("player-sessions") / CurrentTestName();
    if (!instance.empty())
        root_ /= instance;
    fs::remove_all(root_);
    fs::create_directories(root_ / "data" / "vastmark-tolvane-2");
    fs::create_directories(root_ / "config");
}

PlayerSession::~PlayerSession()
{
    if (program_ > 0)
        Stop(&program_, SIGKILL);
    if (image_ && shm_)
        DestroySharedImage(static_cast<Display*>(x_), static_cast<XImage*>(image_), static_cast<XShmSegmentInfo*>(shm_));
    else if (image_)
        XDestroyImage(static_cast<XImage*>(image_));
    image_ = nullptr;
    shm_ = nullptr;
    if (x_)
        XCloseDisplay(static_cast<Display*>(x_));
    x_ = nullptr;
    if (xvfb_ > 0)
        Stop(&xvfb_, SIGTERM);
    if (!::testing::Test::HasFailure())
        fs::remove_all(root_);
}

void PlayerSession::Stop(pid_t* pid, int signal)
{
    kill(*pid, signal);
    if (WaitForExit(*pid, Seconds(10)) == -1) {
        kill(*pid, SIGKILL);
        waitpid(*pid, nullptr, 0);
    }
    *pid = -1;
}

void PlayerSession::Kill()
{
    if (program_ > 0)
        Stop(&program_, SIGKILL);
}

void PlayerSession::Pause()
{
    if (program_ > 0)
        kill(program_, SIGSTOP);
}

void PlayerSession::Resume()
{
    if (program_ > 0)
        kill(program_, SIGCONT);
}

::testing::AssertionResult PlayerSession::Start(int pointerX, int pointerY)
{
    if (auto r = StartDisplay(); !r)
        return r;
    if (auto r = StartProgram(); !r)
        return r;
    if (auto r = WaitForWindow(); !r)
        return r;
    return MoveMouse(pointerX, pointerY);
}

::testing::AssertionResult PlayerSession::EnterTheSampleWorldChapter(int restX, int restY)
{
    // The middle of the tutorial page's fourth button.
    constexpr int kChapter4X = 400;
    constexpr int kChapter4Y = 116 + 3 * 40;
    // The chapter's slot holds the sample world without its lessons: a copy
    // of the sample scenario in the user's folder, which the game reads
    // before the data folder's chapter, so that what these tests look at is
    // the plain game England plays.
    const fs::path data = fs::path(VT2_PROGRAM_PATH).parent_path() / "GXII Data Files";
    const fs::path tutorial = root_ / "data" / "vastmark-tolvane-2" / "Tutorial";
    fs::create_directories(tutorial);
    std::error_code copied;
    fs::copy_file(data / "Scenarios" / "discovery.gxg", tutorial / "Chapter4.gxg",
                  fs::copy_options::overwrite_existing, copied);
    if (copied)
        return ::testing::AssertionFailure() << "cannot copy the sample scenario: " << copied.message();
    if (auto r = ExpectGolden("main_menu", kStartLimit); !r)
        return r << " (the main menu)";
    if (auto r = Key("t"); !r)
        return r;
    if (auto r = ExpectGolden("tutorial"); !r)
        return r << " (the tutorial page after 't')";
    if (auto r = Click(kChapter4X, kChapter4Y); !r)
        return r;
    if (auto r = MoveMouse(restX, restY); !r)
        return r;
    if (auto r = ExpectGolden("start", kStartLimit); !r)
        return r << " (the first frame of tutorial chapter 4)";
    return ::testing::AssertionSuccess();
}

namespace {

// The single-player page. Its scenario list holds the data folder's games
// in name order, rows of 14 pixels from y = 110: three campaigns, then the
// sample scenario.
constexpr int kSampleRowX = 60;
constexpr int kSampleRowY = 110 + 3 * 14 + 7;
// The sample's four countries stand as large shields from x = 246, 64
// apart, at y = 27; Spain is the first.
constexpr int kSpainX = 246 + 12;
constexpr int kSpainY = 27 + 14;
// The start button, 120 x 26 at (642, 552).
constexpr int kStartX = 642 + 60;
constexpr int kStartY = 552 + 13;

}  // namespace

::testing::AssertionResult PlayerSession::ChooseSpainInTheSampleScenario(int restX, int restY)
{
    if (auto r = ExpectGolden("main_menu", kStartLimit); !r)
        return r << " (the main menu)";
    if (auto r = Key("s"); !r)
        return r;
    if (auto r = ExpectGolden("single_player"); !r)
        return r << " (the single-player page with nothing chosen)";
    if (auto r = Click(kSampleRowX, kSampleRowY); !r)
        return r;
    if (auto r = Click(kSpainX, kSpainY); !r)
        return r;
    if (auto r = MoveMouse(restX, restY); !r)
        return r;
    if (auto r = ExpectGolden("single_player_spain", {kChosenShieldFlare}); !r)
        return r << " (the sample's shields and Spain's information)";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PlayerSession::StartTheChosenGame(int restX, int restY)
{
    if (auto r = Click(kStartX, kStartY); !r)
        return r;
    return MoveMouse(restX, restY);
}

::testing::AssertionResult PlayerSession::UseChangedSampleScenario(
    const std::vector<std::pair<std::string, std::string>>& replacements)
{
    const fs::path data = fs::path(VT2_PROGRAM_PATH).parent_path() / "GXII Data Files";
    std::ifstream in(data / "Scenarios" / "discovery.gxg", std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    std::string text = read.str();
    if (text.empty())
        return ::testing::AssertionFailure() << "no sample scenario in " << data;
    for (const auto& [from, to] : replacements) {
        const size_t at = text.find(from);
        if (at == std::string::npos || text.find(from, at + 1) != std::string::npos)
            return ::testing::AssertionFailure() << "the sample scenario does not hold \"" << from << "\" exactly once";
        text.replace(at, from.size(), to);
    }
    const fs::path user = root_ / "data" / "vastmark-tolvane-2" / "Scenarios";
    fs::create_directories(user);
    std::ofstream(user / "discovery.gxg", std::ios::binary) << text;
    return ::testing::AssertionSuccess();
}

namespace {

bool NearColour(const uint8_t* px, int r, int g, int b)
{
    return std::abs(px[0] - r) <= 16 && std::abs(px[1] - g) <= 16 && std::abs(px[2] - b) <= 16;
}

// The status bar's paper, where the loading picture lies before the game.
bool StatusBarShown(const Picture& p)
{
    return p.width >= PlayerSession::kScreenWidth && p.height >= PlayerSession::kScreenHeight &&
           NearColour(p.At(240, 10), 239, 222, 181);
}

// The first game's hint box: 288 x 192 from (208, 108), its light paper
// where the map's shore lies without it; its Close button in the middle of
// its button row.
bool HintBoxShown(const Picture& p)
{
    return p.width >= PlayerSession::kScreenWidth && NearColour(p.At(470, 230), 239, 222, 181) &&
           NearColour(p.At(480, 140), 239, 222, 181);
}
constexpr int kHintCloseX = 358;
constexpr int kHintCloseY = 253;

// The status bar's pause button, 32 x 32 at (768, 8), pressed near its
// lower edge.
constexpr int kPauseX = 768 + 16;
constexpr int kPauseY = 8 + 26;

}  // namespace

bool PlayerSession::StartBoxShown(const Picture& p)
{
    // Its paper left and right of its texts, its dark frame's top left.
    return p.width >= kScreenWidth && p.height >= kScreenHeight && NearColour(p.At(360, 300), 239, 222, 181) &&
           NearColour(p.At(620, 300), 239, 222, 181) && NearColour(p.At(355, 148), 74, 41, 16);
}

bool PlayerSession::PausedShown(const Picture& p)
{
    // "The game is paused" in black below the status bar's date.
    if (p.width < kScreenWidth || p.height < kScreenHeight)
        return false;
    int dark = 0;
    for (int y = 40; y <= 54; ++y)
        for (int x = 448; x <= 576; ++x) {
            const uint8_t* px = p.At(x, y);
            dark += px[0] < 60 && px[1] < 60 && px[2] < 60;
        }
    return dark >= 100;
}

::testing::AssertionResult PlayerSession::PauseUnderTheStartBox()
{
    // Paused before the clock has run: paused after the start box, the game
    // would run for as long as the machine takes to get the click there, and
    // the news of its first days (an army that arrives, a land explored)
    // would come over what the test looks at.
    if (!WaitUntil(StartBoxShown, kStartLimit))
        return ::testing::AssertionFailure() << "no start box over the game's first frames";
    // The first frames settled under the box before the click.
    Picture settled;
    if (auto r = WaitUntilStill(&settled, kSettle); !r)
        return r << " (the first frames under the start box)";
    if (auto r = Click(kPauseX, kPauseY); !r)
        return r;
    Picture last;
    if (!WaitUntil(PausedShown, kStepLimit, &last)) {
        const fs::path shot = root_ / "not_paused.png";
        std::string ignored;
        WritePng(shot, last, &ignored);
        return ::testing::AssertionFailure() << "the pause button did not pause the game under its start box ("
                                             << shot.string() << "); the game "
                                             << (Count("The game is paused by player slot") > 0 ? "took" : "took no")
                                             << " pause:\n"
                                             << ProgramOutput();
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PlayerSession::EnterSpainsGamePaused(int restX, int restY)
{
    // The front end's goldens have the pointer at (512, 300).
    if (auto r = ChooseSpainInTheSampleScenario(512, 300); !r)
        return r;
    if (auto r = StartTheChosenGame(restX, restY); !r)
        return r;
    return PauseTheStartedGame(restX, restY);
}

::testing::AssertionResult PlayerSession::PauseTheStartedGame(int restX, int restY)
{
    if (!WaitUntil(StatusBarShown, kStartLimit))
        return ::testing::AssertionFailure() << "the game's first frames never showed the status bar";
    if (auto r = PauseUnderTheStartBox(); !r)
        return r;
    if (auto r = Key("Return"); !r)
        return r;
    if (!WaitUntil(HintBoxShown, kStepLimit))
        return ::testing::AssertionFailure() << "no hint box after the start box";
    if (auto r = Click(kHintCloseX, kHintCloseY); !r)
        return r;
    if (!WaitUntil([](const Picture& p) { return !HintBoxShown(p); }, kStepLimit))
        return ::testing::AssertionFailure() << "the hint box stays after its Close button";
    if (auto r = MoveMouse(restX, restY); !r)
        return r;
    Picture paused;
    if (auto r = WaitUntilStill(&paused, Seconds(3)); !r)
        return r << " (time should stand still once paused)";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PlayerSession::PlayDaysAndPause(int days)
{
    constexpr Rect kDate = kStatusBarDate;
    auto date = [&](const Picture& p) {
        Picture d;
        d.width = kDate.right - kDate.left;
        d.height = kDate.bottom - kDate.top;
        for (int y = kDate.top; y < kDate.bottom; ++y)
            d.rgb.insert(d.rgb.end(), p.At(kDate.left, y), p.At(kDate.right, y));
        return d;
    };
    if (auto r = Click(kPauseX, kPauseY); !r)
        return r;
    Picture last;
    if (!WaitUntil([](const Picture& p) { return !PausedShown(p); }, kStepLimit, &last))
        return ::testing::AssertionFailure() << "the pause button did not start the clock";
    // A screenshot may miss a day when the game runs fast: the game then
    // plays a few days more, never fewer.
    for (int day = 0; day < days; ++day) {
        const Picture before = date(last);
        if (!WaitUntil([&](const Picture& p) { return p.width >= kScreenWidth && date(p) != before; }, kStepLimit,
                       &last))
            return ::testing::AssertionFailure() << "the date stood still after day " << day;
    }
    if (auto r = Click(kPauseX, kPauseY); !r)
        return r;
    if (!WaitUntil(PausedShown, kStepLimit))
        return ::testing::AssertionFailure() << "the pause button did not stop the clock after " << days << " days";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PlayerSession::StartDisplay()
{
    // Xvfb writes the number of the display it found free to this pipe.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return ::testing::AssertionFailure() << "no pipe for Xvfb: " << std::strerror(errno);
    const fs::path log = root_ / "xvfb.txt";
    Child xvfb;
    xvfb.argv = {"Xvfb",      "-displayfd", "3",  "-screen", "0",
                 std::to_string(width_) + "x" + std::to_string(height_) + "x24",
                 "-nolisten", "tcp",        "-noreset"};
    xvfb.env = Environment({});
    xvfb.output = log;
    xvfb.passFd = fds[1];
    std::string why;
    xvfb_ = Spawn(xvfb, &why);
    close(fds[1]);
    if (xvfb_ < 0) {
        close(fds[0]);
        return ::testing::AssertionFailure() << why << "; scripts/install-deps.sh installs Xvfb";
    }
    std::string number;
    const auto start = Clock::now();
    while (number.empty() || number.back() != '\n') {
        pollfd p{fds[0], POLLIN, 0};
        if (Expired(start, Seconds(30)) || poll(&p, 1, 100) < 0)
            break;
        char c;
        if (p.revents & (POLLIN | POLLHUP)) {
            if (read(fds[0], &c, 1) != 1)
                break;
            number += c;
        }
    }
    close(fds[0]);
    if (number.empty() || number.back() != '\n')
        return ::testing::AssertionFailure() << "Xvfb named no display:\n" << ReadAll(log);
    number.pop_back();
    display_ = ":" + number;
    x_ = XOpenDisplay(display_.c_str());
    if (!x_)
        return ::testing::AssertionFailure() << "cannot connect to Xvfb's display " << display_;
    XSetErrorHandler(&IgnoreXErrors);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PlayerSession::StartProgram()
{
    // The chosen screen size, music off, no settings dialog, in a window.
    std::ofstream(root_ / "data" / "vastmark-tolvane-2" / "settings.cfg", std::ios::binary)
        << "0\r\n0\r\n0\r\n\"SCREEN_SIZE_X " << width_ << "\"\r\n\"SCREEN_SIZE_Y " << height_
        << "\"\r\n\"MUSIC_OFF\"\r\n\"localhost\"\r\n"
           "NO_SETTINGS_DIALOG\r\nconfig\\text.csv\r\n\"\"\r\nNO_STRETCHED_VIDEO\r\nWINDOWED_MODE\r\n";
    // The preferences: the page manager's lines (which every click and key
    // waits for, see WaitForFrontEndInput) and what the test set.
    // The pause handler's lines, so that a pause that does not show says
    // whether the game took it.
    std::vector<std::vector<std::string>> preferences = {{"logging", "FrontEnd.cpp", "2"},
                                                         {"logging", "PauseHandler.cpp", "2"}};
    preferences.insert(preferences.end(), preferences_.begin(), preferences_.end());
    std::vector<std::string> sections;
    for (const auto& p : preferences)
        if (std::find(sections.begin(), sections.end(), p[0]) == sections.end())
            sections.push_back(p[0]);
    fs::create_directories(PreferencesFolder());
    std::ofstream plist(PreferencesFolder() / "preferences.plist", std::ios::binary);
    plist << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const std::string& section : sections) {
        plist << "\t<key>" << section << "</key>\n\t<dict>\n";
        for (const auto& p : preferences)
            if (p[0] == section)
                plist << "\t\t<key>" << p[1] << "</key>\n\t\t<string>" << p[2] << "</string>\n";
        plist << "\t</dict>\n";
    }
    plist << "</dict>\n</plist>\n";
    plist.close();
    Child program;
    program.env = Environment({"DISPLAY", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER",
                               "ASAN_OPTIONS", "VT2_SCREENSHOT_AND_QUIT", "WAYLAND_DISPLAY",
                               "VT2_HOLD_STILL", "VT2_FIXED_SEED"});
    program.env.push_back("DISPLAY=" + display_);
    program.env.push_back("XDG_DATA_HOME=" + (root_ / "data").string());
    program.env.push_back("XDG_CONFIG_HOME=" + (root_ / "config").string());
    program.env.push_back("SDL_VIDEODRIVER=x11");
    program.env.push_back("SDL_AUDIODRIVER=dummy");
    // The map's looping pictures (units, marks of the status bar) hold
    // still, so that a paused game's screen stands still for its golden.
    program.env.push_back("VT2_HOLD_STILL=1");
    // Every game the session starts from the front end plays the same seed.
    program.env.push_back("VT2_FIXED_SEED=1");
    // No leak check at the end: its tracer stops every thread of the GL
    // driver at exit and now and then crashes doing so, which would fail a
    // session for nothing the game did. The end-to-end test checks the
    // program's leaks on the offscreen driver; everything else the
    // sanitizers find still ends the session with an error.
    const char* asan = std::getenv("ASAN_OPTIONS");
    program.env.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "detect_leaks=0");
    for (const std::string& entry : extraEnvironment_)
        program.env.push_back(entry);
    const fs::path path = VT2_PROGRAM_PATH;
    program.argv = {path.string()};
    program.folder = path.parent_path();
    program.output = root_ / "program.txt";
    std::string why;
    program_ = Spawn(program, &why);
    if (program_ < 0)
        return ::testing::AssertionFailure() << why;
    return ::testing::AssertionSuccess();
}

bool PlayerSession::ProgramRunning()
{
    if (program_ <= 0)
        return false;
    int status = 0;
    if (waitpid(program_, &status, WNOHANG) == program_) {
        programStatus_ = status;
        program_ = -1;
        return false;
    }
    return true;
}

::testing::AssertionResult PlayerSession::WaitForWindow()
{
    Display* x = static_cast<Display*>(x_);
    const auto start = Clock::now();
    while (!Expired(start, kStartLimit)) {
        if (!ProgramRunning())
            return ::testing::AssertionFailure() << "the program ended (" << DescribeStatus(programStatus_)
                                                 << ") before its window was shown:\n"
                                                 << ProgramOutput();
        Window root = DefaultRootWindow(x), parent = 0, *children = nullptr;
        unsigned count = 0;
        if (XQueryTree(x, root, &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && !window_; ++i) {
                XWindowAttributes a{};
                char* title = nullptr;
                if (XGetWindowAttributes(x, children[i], &a) && a.map_state == IsViewable &&
                    XFetchName(x, children[i], &title) && title) {
                    if (std::strcmp(title, kWindowTitle) == 0)
                        window_ = children[i];
                }
                if (title)
                    XFree(title);
            }
            if (children)
                XFree(children);
        }
        if (window_)
            return ::testing::AssertionSuccess();
        std::this_thread::sleep_for(kPoll);
    }
    return ::testing::AssertionFailure() << "no window \"" << kWindowTitle << "\" was shown within "
                                         << kStartLimit.count() << " s:\n"
                                         << ProgramOutput();
}

::testing::AssertionResult PlayerSession::Quit()
{
    if (!ProgramRunning())
        return ::testing::AssertionFailure() << "the program had already ended (" << DescribeStatus(programStatus_)
                                             << "):\n"
                                             << ProgramOutput();
    kill(program_, SIGTERM);
    return WaitForEnd("of the quit request");
}

::testing::AssertionResult PlayerSession::WaitForEnd(const std::string& after)
{
    if (program_ <= 0 && programStatus_ == -1)
        return ::testing::AssertionFailure() << "the program was not started";
    int status = programStatus_;
    if (program_ > 0) {
        status = WaitForExit(program_, Seconds(60));
        if (status == -1) {
            Stop(&program_, SIGKILL);
            return ::testing::AssertionFailure() << "the program did not end within 60 s " << after << ":\n"
                                                 << ProgramOutput();
        }
        program_ = -1;
        programStatus_ = status;
    }
    const std::string output = ProgramOutput();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return ::testing::AssertionFailure() << "the program ended with " << DescribeStatus(status) << ":\n" << output;
    if (output.find("Sanitizer") != std::string::npos || output.find(" ERROR ") != std::string::npos)
        return ::testing::AssertionFailure() << "the program reported errors:\n" << output;
    return ::testing::AssertionSuccess();
}

std::string PlayerSession::ProgramOutput() const { return ReadAll(root_ / "program.txt"); }

void PlayerSession::SetPreference(const std::string& section, const std::string& key, const std::string& value)
{
    preferences_.push_back({section, key, value});
}

int PlayerSession::Count(const std::string& line) const
{
    const std::string output = ProgramOutput();
    int n = 0;
    for (size_t at = output.find(line); at != std::string::npos; at = output.find(line, at + line.size()))
        ++n;
    return n;
}

::testing::AssertionResult PlayerSession::WaitForLine(const std::string& line, Seconds limit, int times)
{
    const auto start = Clock::now();
    while (Count(line) < times) {
        if (Expired(start, limit))
            return ::testing::AssertionFailure() << "the program did not log \"" << line << "\" " << times
                                                 << " time(s) within " << limit.count() << " s:\n"
                                                 << ProgramOutput();
        std::this_thread::sleep_for(kPoll);
    }
    return ::testing::AssertionSuccess();
}

namespace {

int Occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// The last line of `text` that holds `part`, for a failure's message.
std::string LastLineWith(const std::string& text, const std::string& part)
{
    const size_t at = text.rfind(part);
    if (at == std::string::npos)
        return "none";
    const size_t begin = text.rfind('\n', at);
    const size_t from = begin == std::string::npos ? 0 : begin + 1;
    return text.substr(from, text.find('\n', at) - from);
}

}  // namespace

::testing::AssertionResult WaitWhileProgressing(const std::function<std::string()>& output,
                                                const std::function<bool()>& running, const std::string& line,
                                                const std::string& progress, ProgressLimits limits,
                                                const std::function<Seconds()>& now,
                                                const std::function<void()>& pause)
{
    const Seconds start = now();
    Seconds lastProgress = start;
    int seen = -1;
    for (;;) {
        const std::string text = output();
        if (text.find(line) != std::string::npos)
            return ::testing::AssertionSuccess();
        const Seconds at = now();
        if (const int n = Occurrences(text, progress); n > seen) {
            seen = n;
            lastProgress = at;
        }
        const char* why = nullptr;
        if (!running()) {
            // Its last words may have come after the look above.
            if (output().find(line) != std::string::npos)
                return ::testing::AssertionSuccess();
            why = "the program ended";
        }
        else if (at - lastProgress > limits.stall)
            why = "no progress came";
        else if (at - start > limits.total)
            why = "the whole time passed";
        if (why)
            return ::testing::AssertionFailure()
                   << "the program did not log \"" << line << "\": " << why << " (" << seen << " \"" << progress
                   << "\" lines, the last " << (at - lastProgress).count() << " s ago: " << LastLineWith(text, progress)
                   << "; limits " << limits.stall.count() << " s without progress, " << limits.total.count()
                   << " s in all):\n"
                   << text;
        pause();
    }
}

::testing::AssertionResult PlayerSession::WaitForLineWhileProgressing(const std::string& line,
                                                                      const std::string& progress,
                                                                      ProgressLimits limits)
{
    const auto epoch = Clock::now();
    return WaitWhileProgressing([this] { return ProgramOutput(); }, [this] { return ProgramRunning(); }, line,
                                progress, limits, [epoch] { return Seconds(Clock::now() - epoch); },
                                [] { std::this_thread::sleep_for(kPoll); });
}

::testing::AssertionResult PlayerSession::WaitForPageInput(int page, Seconds limit)
{
    const auto start = Clock::now();
    for (;;) {
        const PageState state = FrontEndPage(ProgramOutput());
        if (state.page == page && state.takesInput)
            return ::testing::AssertionSuccess();
        if (!ProgramRunning() || Expired(start, limit))
            return ::testing::AssertionFailure() << "front-end page " << page << " did not take input within "
                                                 << limit.count() << " s"
                                                 << (ProgramRunning() ? "" : " (the program ended)") << ":\n"
                                                 << ProgramOutput();
        std::this_thread::sleep_for(kPoll);
    }
}

::testing::AssertionResult PlayerSession::WaitForFrontEndInput()
{
    const auto start = Clock::now();
    for (;;) {
        const PageState state = FrontEndPage(ProgramOutput());
        // In a game (the last page closed), or on a page that takes input.
        if (state.takesInput || (state.opened && state.page < 0))
            return ::testing::AssertionSuccess();
        // An ended program takes nothing; the input's own failure or the
        // test's next check says so.
        if (!ProgramRunning())
            return ::testing::AssertionSuccess();
        // Before the first page the program is still starting (its window
        // shows the intro and the loading): what comes then is lost.
        const Seconds limit = state.opened ? kStepLimit : kStartLimit;
        if (Expired(start, limit)) {
            auto failure = ::testing::AssertionFailure();
            if (state.opened)
                failure << "front-end page " << state.page << " opened but did not take input";
            else
                failure << "no front-end page took input after the start";
            return failure << " within " << limit.count() << " s:\n" << ProgramOutput();
        }
        std::this_thread::sleep_for(kPoll);
    }
}

::testing::AssertionResult PlayerSession::Xdotool(const std::vector<std::string>& arguments)
{
    Child xdotool;
    xdotool.argv = {"xdotool"};
    xdotool.argv.insert(xdotool.argv.end(), arguments.begin(), arguments.end());
    xdotool.env = Environment({"DISPLAY"});
    xdotool.env.push_back("DISPLAY=" + display_);
    const fs::path log = root_ / "xdotool.txt";
    xdotool.output = log;
    xdotool.append = true;
    std::string command;
    for (const std::string& a : xdotool.argv)
        command += (command.empty() ? "" : " ") + a;
    std::string why;
    pid_t pid = Spawn(xdotool, &why);
    if (pid < 0)
        return ::testing::AssertionFailure() << why << "; scripts/install-deps.sh installs xdotool";
    const int status = WaitForExit(pid, Seconds(20));
    if (status == -1) {
        Stop(&pid, SIGKILL);
        return ::testing::AssertionFailure() << "`" << command << "` did not end within 20 s";
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return ::testing::AssertionFailure() << "`" << command << "` failed with " << DescribeStatus(status) << ":\n"
                                             << ReadAll(log);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PlayerSession::Key(const std::string& key)
{
    if (auto r = WaitForFrontEndInput(); !r)
        return r;
    return Xdotool({"key", key});
}

::testing::AssertionResult PlayerSession::MoveMouse(int x, int y)
{
    // xdotool's --sync waits for any movement, for ever when the program
    // holds the pointer elsewhere: the wait is bounded here instead, and a
    // pointer that never arrives shows in the next comparison.
    if (auto moved = Xdotool({"mousemove", std::to_string(x), std::to_string(y)}); !moved)
        return moved;
    Display* display = static_cast<Display*>(x_);
    const auto start = Clock::now();
    while (display && !Expired(start, Seconds(5))) {
        Window root = 0, child = 0;
        int rx = -1, ry = -1, wx = 0, wy = 0;
        unsigned int mask = 0;
        if (XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rx, &ry, &wx, &wy, &mask) &&
            rx == x && ry == y)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PlayerSession::MoveWindow(int x, int y)
{
    if (!window_)
        return ::testing::AssertionFailure() << "no window to move";
    return Xdotool({"windowmove", std::to_string(window_), std::to_string(x), std::to_string(y)});
}

// The X server takes one client's requests in order, so a press sent after
// a move lands where the move went without waiting for it; waiting (--sync)
// can hang when the program moves the pointer meanwhile, as a change of
// display mode does.
::testing::AssertionResult PlayerSession::Click(int x, int y)
{
    if (auto r = WaitForFrontEndInput(); !r)
        return r;
    return Xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
}

::testing::AssertionResult PlayerSession::Press(int x, int y)
{
    if (auto r = WaitForFrontEndInput(); !r)
        return r;
    return Xdotool({"mousemove", std::to_string(x), std::to_string(y), "mousedown", "1"});
}

::testing::AssertionResult PlayerSession::Release() { return Xdotool({"mouseup", "1"}); }

::testing::AssertionResult PlayerSession::RightClick(int x, int y)
{
    if (auto r = WaitForFrontEndInput(); !r)
        return r;
    return Xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "3"});
}

::testing::AssertionResult PlayerSession::DoubleClick(int x, int y)
{
    if (auto r = WaitForFrontEndInput(); !r)
        return r;
    // Two clicks well inside the double-click time.
    return Xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "--repeat", "2", "--delay",
                    "60", "1"});
}

Picture PlayerSession::Screenshot()
{
    Picture p;
    TakeScreenshot(&p);
    return p;
}

void PlayerSession::TakeScreenshot(Picture* p)
{
    Display* x = static_cast<Display*>(x_);
    // One image for the session, filled anew at each shot: a wait takes
    // several shots a second, and fresh buffers of a whole display each
    // time cost more than reading it.
    XImage* image = static_cast<XImage*>(image_);
    if (!image) {
        XShmSegmentInfo* segment = nullptr;
        image_ = image = SharedImage(x, width_, height_, &segment);
        shm_ = segment;
    }
    if (shm_) {
        if (!XShmGetImage(x, DefaultRootWindow(x), image, 0, 0, AllPlanes))
            image = nullptr;
    } else if (!image) {
        image_ = image = XGetImage(x, DefaultRootWindow(x), 0, 0, width_, height_, AllPlanes, ZPixmap);
    } else if (!XGetSubImage(x, DefaultRootWindow(x), 0, 0, width_, height_, AllPlanes, ZPixmap, image, 0, 0)) {
        image = nullptr;
    }
    if (!image) {
        *p = Picture();
        return;
    }
    // A wait mostly sees the display as it was at the last shot: the
    // pixels are then the last shot's.
    const size_t bytes = static_cast<size_t>(image->bytes_per_line) * image->height;
    if (lastRaw_.size() == bytes && lastShot_.width == width_ && lastShot_.height == height_ &&
        std::memcmp(lastRaw_.data(), image->data, bytes) == 0) {
        *p = lastShot_;
        return;
    }
    p->width = width_;
    p->height = height_;
    p->rgb.resize(static_cast<size_t>(width_) * height_ * 3);
    // The display is 24-bit true colour: one byte a channel under the masks.
    auto shift = [](unsigned long mask) {
        int s = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++s;
        }
        return s;
    };
    const int rs = shift(image->red_mask), gs = shift(image->green_mask), bs = shift(image->blue_mask);
    uint8_t* out = p->rgb.data();
    // Xvfb's 24-bit visual keeps a pixel in 32 bits in this machine's byte
    // order: read straight from the rows rather than by a call a pixel.
    const int hostOrder = [] {
        const uint16_t probe = 1;
        uint8_t first;
        std::memcpy(&first, &probe, 1);
        return first ? LSBFirst : MSBFirst;
    }();
    const bool direct = image->bits_per_pixel == 32 && image->byte_order == hostOrder;
    for (int y = 0; y < height_; ++y) {
        const char* row = image->data + static_cast<size_t>(y) * image->bytes_per_line;
        for (int xx = 0; xx < width_; ++xx) {
            unsigned long px;
            if (direct) {
                uint32_t word;
                std::memcpy(&word, row + static_cast<size_t>(xx) * 4, 4);
                px = word;
            } else {
                px = XGetPixel(image, xx, y);
            }
            *out++ = static_cast<uint8_t>(px >> rs);
            *out++ = static_cast<uint8_t>(px >> gs);
            *out++ = static_cast<uint8_t>(px >> bs);
        }
    }
    lastRaw_.assign(image->data, image->data + bytes);
    lastShot_ = *p;
}

bool PlayerSession::WaitUntil(const std::function<bool(const Picture&)>& done, Seconds limit, Picture* last)
{
    const auto start = Clock::now();
    Picture shot;
    for (;;) {
        TakeScreenshot(&shot);
        const bool ok = done(shot);
        const bool over = ok || !ProgramRunning() || Expired(start, limit);
        if (over) {
            if (last)
                *last = std::move(shot);
            return ok;
        }
        std::this_thread::sleep_for(kPoll);
    }
}

namespace {

// The picture with every rectangle of `moving` painted black.
Picture Masked(const Picture& picture, const std::vector<Rect>& moving)
{
    if (moving.empty())
        return picture;
    Picture out = picture;
    for (const Rect& r : moving)
        for (int y = std::max(r.top, 0); y < std::min(r.bottom, out.height); ++y)
            for (int x = std::max(r.left, 0); x < std::min(r.right, out.width); ++x)
                std::memset(&out.rgb[(static_cast<size_t>(y) * out.width + x) * 3], 0, 3);
    return out;
}

}  // namespace

::testing::AssertionResult PlayerSession::WaitUntilStill(Picture* still, Seconds calm, Seconds limit,
                                                         const std::vector<Rect>& moving)
{
    Picture previous = Masked(Screenshot(), moving);
    auto changed = Clock::now();
    const bool ok = WaitUntil(
        [&](const Picture& shot) {
            // Without rectangles to leave out the shot is compared as it is.
            if (moving.empty() ? !(shot == previous) : !(Masked(shot, moving) == previous)) {
                if (moving.empty())
                    previous = shot;
                else
                    previous = Masked(shot, moving);
                changed = Clock::now();
                return false;
            }
            return Clock::now() - changed >= calm;
        },
        limit, still);
    if (ok)
        return ::testing::AssertionSuccess();
    // The last picture shows what kept moving.
    const fs::path last = root_ / "not_still.png";
    std::string ignored;
    WritePng(last, previous, &ignored);
    return ::testing::AssertionFailure() << "the display did not stay still for " << calm.count() << " s within "
                                         << limit.count() << " s (the last picture: " << last.string() << ")"
                                         << (ProgramRunning() ? "" : "; the program ended") << "\n"
                                         << ProgramOutput();
}

::testing::AssertionResult PlayerSession::WaitForChange(const Picture& before, Picture* after, Seconds limit)
{
    if (!WaitUntil([&](const Picture& shot) { return !(shot == before); }, limit))
        return ::testing::AssertionFailure() << "the display did not change within " << limit.count() << " s"
                                             << (ProgramRunning() ? "" : "; the program ended:\n" + ProgramOutput());
    return WaitUntilStill(after, kSettle, limit);
}

bool PlayerSession::MatchesGolden(const std::string& name, const Picture& shot)
{
    Picture want;
    std::string why;
    return ReadPng(fs::path(VT2_TEST_SOURCE_DIR) / "goldens" / (name + ".png"), &want, &why) &&
           WithinTolerance(shot, want);
}

::testing::AssertionResult PlayerSession::ExpectGolden(const std::string& name, Seconds limit)
{
    return ExpectGolden(name, {}, limit);
}

::testing::AssertionResult PlayerSession::ExpectGolden(const std::string& name, const std::vector<Rect>& moving,
                                                        Seconds limit)
{
    const fs::path golden = fs::path(VT2_TEST_SOURCE_DIR) / "goldens" / (name + ".png");
    std::string why;
    if (std::getenv("VT2_REMAKE_GOLDEN")) {
        Picture still;
        if (auto r = WaitUntilStill(&still, kRemakeCalm, limit, moving); !r)
            return r;
        if (!WritePng(golden, Masked(still, moving), &why))
            return ::testing::AssertionFailure() << why;
        std::printf("remade golden %s\n", golden.c_str());
        return ::testing::AssertionSuccess();
    }
    Picture want;
    if (!ReadPng(golden, &want, &why))
        return ::testing::AssertionFailure() << why << " (VT2_REMAKE_GOLDEN=1 makes the goldens)";
    Picture last;
    const Picture wantMasked = Masked(want, moving);
    const bool matched = WaitUntil(
        [&](const Picture& shot) {
            return moving.empty() ? WithinTolerance(shot, wantMasked) : WithinTolerance(Masked(shot, moving), wantMasked);
        },
        limit, &last);
    if (matched)
        return ::testing::AssertionSuccess();
    // The whole comparison of the last picture, for the report.
    const Comparison result = Compare(Masked(last, moving), wantMasked);
    const fs::path actual = root_ / (name + ".actual.png");
    const fs::path diff = root_ / (name + ".diff.png");
    std::string ignored;
    WritePng(actual, last, &ignored);
    if (!result.diff.rgb.empty())
        WritePng(diff, result.diff, &ignored);
    auto failure = ::testing::AssertionFailure();
    failure << "the display did not match " << golden << " within " << limit.count() << " s: " << result.failure
            << "\n  the display: " << actual.string();
    if (!result.diff.rgb.empty())
        failure << "\n  the differences (8 x brighter): " << diff.string();
    if (!ProgramRunning())
        failure << "\n  the program ended (" << DescribeStatus(programStatus_) << "):\n" << ProgramOutput();
    return failure;
}

}  // namespace player

#include "PlayerSession.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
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

std::string CurrentTestName()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? std::string(info->test_suite_name()) + "." + info->name() : "outside_a_test";
}

}  // namespace

PlayerSession::PlayerSession()
{
    // The test's working folder (ctest gives each program its own) keeps
    // what a failed session leaves behind; a passed one removes it.
    root_ = fs::absolute("player-sessions") / CurrentTestName();
    fs::remove_all(root_);
    fs::create_directories(root_ / "data" / "vastmark-tolvane-2");
    fs::create_directories(root_ / "config");
}

PlayerSession::~PlayerSession()
{
    if (program_ > 0)
        Stop(&program_, SIGKILL);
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

::testing::AssertionResult PlayerSession::StartDisplay()
{
    // Xvfb writes the number of the display it found free to this pipe.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return ::testing::AssertionFailure() << "no pipe for Xvfb: " << std::strerror(errno);
    const fs::path log = root_ / "xvfb.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    std::vector<std::string> args = {"Xvfb",      "-displayfd", "3", "-screen", "0",
                                     std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24",
                                     "-nolisten", "tcp",        "-noreset"};
    std::vector<char*> argv = Pointers(args);
    const int spawned = posix_spawnp(&xvfb_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        xvfb_ = -1;
        return ::testing::AssertionFailure() << "Xvfb could not be started (" << std::strerror(spawned)
                                             << "); scripts/install-deps.sh installs it";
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
    // 800 x 600, music off, no settings dialog, in a window.
    std::ofstream(root_ / "data" / "vastmark-tolvane-2" / "settings.cfg", std::ios::binary)
        << "0\r\n0\r\n0\r\n\"SCREEN_SIZE_X 800\"\r\n\"SCREEN_SIZE_Y 600\"\r\n\"MUSIC_OFF\"\r\n\"localhost\"\r\n"
           "NO_SETTINGS_DIALOG\r\nconfig\\text.csv\r\n\"\"\r\nNO_STRETCHED_VIDEO\r\nWINDOWED_MODE\r\n";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const char* name : {"DISPLAY=", "XDG_DATA_HOME=", "XDG_CONFIG_HOME=", "SDL_VIDEODRIVER=",
                                 "SDL_AUDIODRIVER=", "ASAN_OPTIONS=", "VT2_SCREENSHOT_AND_QUIT=", "WAYLAND_DISPLAY="})
            replaced = replaced || entry.rfind(name, 0) == 0;
        if (!replaced)
            env.push_back(entry);
    }
    env.push_back("DISPLAY=" + display_);
    env.push_back("XDG_DATA_HOME=" + (root_ / "data").string());
    env.push_back("XDG_CONFIG_HOME=" + (root_ / "config").string());
    env.push_back("SDL_VIDEODRIVER=x11");
    env.push_back("SDL_AUDIODRIVER=dummy");
    // No leak check at the end: its tracer stops every thread of the GL
    // driver at exit and now and then crashes doing so, which would fail a
    // session for nothing the game did. The end-to-end test checks the
    // program's leaks on the offscreen driver; everything else the
    // sanitizers find still ends the session with an error.
    const char* asan = std::getenv("ASAN_OPTIONS");
    env.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "detect_leaks=0");
    std::vector<char*> envp = Pointers(env);

    const fs::path program = VT2_PROGRAM_PATH;
    const fs::path output = root_ / "program.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np(&actions, program.parent_path().c_str());
    // A shell that started the tests in the background ignores SIGINT; the
    // program must see the quit signals as a desktop sends them.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    std::string name = program.string();
    char* argv[] = {name.data(), nullptr};
    const int spawned = posix_spawn(&program_, name.c_str(), &actions, &attributes, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        program_ = -1;
        return ::testing::AssertionFailure() << name << " could not be started: " << std::strerror(spawned);
    }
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
    const int status = WaitForExit(program_, Seconds(60));
    if (status == -1) {
        Stop(&program_, SIGKILL);
        return ::testing::AssertionFailure() << "the program did not end within 60 s of the quit request:\n"
                                             << ProgramOutput();
    }
    program_ = -1;
    programStatus_ = status;
    const std::string output = ProgramOutput();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return ::testing::AssertionFailure() << "the program ended with " << DescribeStatus(status) << ":\n" << output;
    if (output.find("Sanitizer") != std::string::npos || output.find(" ERROR ") != std::string::npos)
        return ::testing::AssertionFailure() << "the program reported errors:\n" << output;
    return ::testing::AssertionSuccess();
}

std::string PlayerSession::ProgramOutput() const { return ReadAll(root_ / "program.txt"); }

::testing::AssertionResult PlayerSession::Xdotool(const std::vector<std::string>& arguments)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "DISPLAY=", 8) != 0)
            env.push_back(*e);
    env.push_back("DISPLAY=" + display_);
    std::vector<char*> envp = Pointers(env);
    std::vector<std::string> args = {"xdotool"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv = Pointers(args);
    const fs::path log = root_ / "xdotool.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, "xdotool", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    std::string command;
    for (const std::string& a : args)
        command += (command.empty() ? "" : " ") + a;
    if (spawned != 0)
        return ::testing::AssertionFailure() << "xdotool could not be started (" << std::strerror(spawned)
                                             << "); scripts/install-deps.sh installs it";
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

::testing::AssertionResult PlayerSession::Key(const std::string& key) { return Xdotool({"key", key}); }

::testing::AssertionResult PlayerSession::MoveMouse(int x, int y)
{
    return Xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
}

::testing::AssertionResult PlayerSession::Click(int x, int y)
{
    return Xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"});
}

::testing::AssertionResult PlayerSession::RightClick(int x, int y)
{
    return Xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "3"});
}

::testing::AssertionResult PlayerSession::DoubleClick(int x, int y)
{
    // Two clicks well inside the double-click time.
    return Xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "--repeat", "2", "--delay",
                    "60", "1"});
}

Picture PlayerSession::Screenshot()
{
    Display* x = static_cast<Display*>(x_);
    Picture p;
    XImage* image = XGetImage(x, DefaultRootWindow(x), 0, 0, kScreenWidth, kScreenHeight, AllPlanes, ZPixmap);
    if (!image)
        return p;
    p.width = kScreenWidth;
    p.height = kScreenHeight;
    p.rgb.resize(static_cast<size_t>(kScreenWidth) * kScreenHeight * 3);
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
    uint8_t* out = p.rgb.data();
    for (int y = 0; y < kScreenHeight; ++y)
        for (int xx = 0; xx < kScreenWidth; ++xx) {
            const unsigned long px = XGetPixel(image, xx, y);
            *out++ = static_cast<uint8_t>(px >> rs);
            *out++ = static_cast<uint8_t>(px >> gs);
            *out++ = static_cast<uint8_t>(px >> bs);
        }
    XDestroyImage(image);
    return p;
}

bool PlayerSession::WaitUntil(const std::function<bool(const Picture&)>& done, Seconds limit, Picture* last)
{
    const auto start = Clock::now();
    for (;;) {
        Picture shot = Screenshot();
        const bool ok = done(shot);
        if (last)
            *last = std::move(shot);
        if (ok)
            return true;
        if (!ProgramRunning() || Expired(start, limit))
            return false;
        std::this_thread::sleep_for(kPoll);
    }
}

::testing::AssertionResult PlayerSession::WaitUntilStill(Picture* still, Seconds calm, Seconds limit)
{
    Picture previous = Screenshot();
    auto changed = Clock::now();
    const bool ok = WaitUntil(
        [&](const Picture& shot) {
            if (!(shot == previous)) {
                previous = shot;
                changed = Clock::now();
                return false;
            }
            return Clock::now() - changed >= calm;
        },
        limit, still);
    if (ok)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the display did not stay still for " << calm.count() << " s within "
                                         << limit.count() << " s" << (ProgramRunning() ? "" : "; the program ended")
                                         << "\n"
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
           Compare(shot, want).failure.empty();
}

::testing::AssertionResult PlayerSession::ExpectGolden(const std::string& name, Seconds limit)
{
    const fs::path golden = fs::path(VT2_TEST_SOURCE_DIR) / "goldens" / (name + ".png");
    std::string why;
    if (std::getenv("VT2_REMAKE_GOLDEN")) {
        Picture still;
        if (auto r = WaitUntilStill(&still, kRemakeCalm, limit); !r)
            return r;
        if (!WritePng(golden, still, &why))
            return ::testing::AssertionFailure() << why;
        std::printf("remade golden %s\n", golden.c_str());
        return ::testing::AssertionSuccess();
    }
    Picture want;
    if (!ReadPng(golden, &want, &why))
        return ::testing::AssertionFailure() << why << " (VT2_REMAKE_GOLDEN=1 makes the goldens)";
    Picture last;
    Comparison result;
    const bool matched = WaitUntil(
        [&](const Picture& shot) {
            result = Compare(shot, want);
            return result.failure.empty();
        },
        limit, &last);
    if (matched)
        return ::testing::AssertionSuccess();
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

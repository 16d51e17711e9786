// The whole program, run as a new user would run it but headless: the built
// program starts as a child process on SDL's offscreen video and dummy audio
// drivers, with private user and configuration folders and its own
// "settings.cfg", and the self-check variable makes it save one screenshot
// of its first frame (the front end's main menu) and close its window.
// The parent waits, bounded.
//
// To remake the golden after an intended change of what the first frame
// shows (look at the new picture before committing it):
//   VT2_REMAKE_GOLDEN=1 build/asan/bin/test_session_life --gtest_filter='EndToEnd.*'
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../../golden/GoldenPicture.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kWaitSeconds = 50;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Every file of a folder with its size and time of last change.
std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> Listing(const fs::path& folder)
{
    std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> out;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            out[entry.path().string()] = {entry.file_size(), entry.last_write_time()};
        else
            out[entry.path().string()] = {0, entry.last_write_time()};
    }
    return out;
}

using golden::CompareWithTolerance;
using golden::Picture;
using golden::ReadBmp24;
using golden::WriteBmp24;

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() /
               ("vt2_life_e2e_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "data");
        fs::create_directories(root / "config");
        user = root / "data" / "vastmark-tolvane-2";
        fs::create_directories(user);
        // 800 x 600, music off, no dialog, in a window.
        std::ofstream(user / "settings.cfg", std::ios::binary)
            << "0\r\n0\r\n0\r\n\"SCREEN_SIZE_X 800\"\r\n\"SCREEN_SIZE_Y 600\"\r\n\"MUSIC_OFF\"\r\n\"localhost\"\r\n"
               "NO_SETTINGS_DIALOG\r\nconfig\\text.csv\r\n\"\"\r\nNO_STRETCHED_VIDEO\r\nWINDOWED_MODE\r\n";
    }
    void TearDown() override
    {
        if (!HasFailure())
            fs::remove_all(root);
    }

    // Runs the program; answers its wait status, or -1 when it had to be
    // ended after the time limit.
    int RunProgram()
    {
        const fs::path program = VT2_PROGRAM_PATH;
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            for (const char* name : {"XDG_DATA_HOME=", "XDG_CONFIG_HOME=", "SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=",
                                     "LSAN_OPTIONS=", "VT2_SCREENSHOT_AND_QUIT=", "LP_NUM_THREADS="})
                if (entry.rfind(name, 0) == 0)
                    goto skip;
            env.push_back(entry);
        skip:;
        }
        env.push_back("XDG_DATA_HOME=" + (root / "data").string());
        env.push_back("XDG_CONFIG_HOME=" + (root / "config").string());
        env.push_back("SDL_VIDEODRIVER=offscreen");
        env.push_back("SDL_AUDIODRIVER=dummy");
        env.push_back("VT2_SCREENSHOT_AND_QUIT=1");
        // Mesa's software rasteriser starts a thread per core; on a machine
        // with many cores LeakSanitizer's tracer crashes while it stops them
        // all at exit, so the program gets the two threads a small machine has.
        env.push_back("LP_NUM_THREADS=2");
        env.push_back(std::string("LSAN_OPTIONS=print_suppressions=0:suppressions=") + VT2_TEST_SOURCE_DIR +
                      "/lsan.supp");
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        output = root / "output.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addchdir_np(&actions, program.parent_path().c_str());
        std::string name = program.string();
        char* argv[] = {name.data(), nullptr};
        pid_t child = -1;
        const int spawned = posix_spawn(&child, name.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            return -2;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kWaitSeconds);
        int status = 0;
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return status;
    }

    fs::path root;
    fs::path user;
    fs::path output;
};

TEST_F(EndToEnd, TheProgramOpensOnTheMainMenuSavesItsFirstFrameAndQuitsCleanly)
{
    const fs::path data = fs::path(VT2_PROGRAM_PATH).parent_path() / "GXII Data Files";
    ASSERT_TRUE(fs::is_directory(data));
    const auto dataBefore = Listing(data);

    const int status = RunProgram();
    const std::string log = ReadAll(output);
    ASSERT_NE(status, -1) << "the program did not end within " << kWaitSeconds << " s:\n" << log;
    ASSERT_NE(status, -2) << "the program could not be started";
    ASSERT_TRUE(WIFEXITED(status)) << log;
    EXPECT_EQ(WEXITSTATUS(status), 0) << log;
    EXPECT_EQ(log.find(" ERROR "), std::string::npos) << log;
    EXPECT_EQ(log.find("Sanitizer"), std::string::npos) << log;

    // The first frame, the main menu, as the golden shows it.
    const fs::path shot = user / "ScreenSave0.bmp";
    ASSERT_TRUE(fs::exists(shot)) << log;
    EXPECT_EQ(fs::file_size(shot), 1440054u);
    const fs::path golden = fs::path(VT2_TEST_SOURCE_DIR) / "golden" / "first_frame.bmp";
    if (std::getenv("VT2_REMAKE_GOLDEN")) {
        fs::copy_file(shot, golden, fs::copy_options::overwrite_existing);
        GTEST_SKIP() << "golden remade: " << golden;
    }
    Picture got, want, diff;
    ASSERT_TRUE(ReadBmp24(ReadAll(shot), &got));
    ASSERT_TRUE(ReadBmp24(ReadAll(golden), &want)) << golden;
    const std::string why = CompareWithTolerance(got, want, &diff);
    if (!why.empty()) {
        const fs::path diffPath = root / "first_frame_diff.bmp";
        WriteBmp24(diffPath, diff);
        ADD_FAILURE() << "the first frame differs from " << golden << ": " << why << "; the picture is " << shot
                      << ", the differences " << diffPath;
    }

    // The settings record was saved at shutdown with its header.
    const std::string config = ReadAll(user / "config.gx");
    ASSERT_EQ(config.size(), 2368u);
    auto word = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(config[at])) |
               static_cast<uint32_t>(static_cast<uint8_t>(config[at + 1])) << 8 |
               static_cast<uint32_t>(static_cast<uint8_t>(config[at + 2])) << 16 |
               static_cast<uint32_t>(static_cast<uint8_t>(config[at + 3])) << 24;
    };
    EXPECT_EQ(word(0), 18u);
    EXPECT_EQ(word(4), 2368u);
    EXPECT_EQ(word(8), 179u);
    for (const char* logFile : {"log.txt", "debug.txt", "netlog.txt", "history.txt"})
        EXPECT_TRUE(fs::exists(user / logFile)) << logFile;

    // Nothing was written into the data folder.
    EXPECT_EQ(Listing(data), dataBefore);
}

// On the larger screens the front end keeps its 800 x 600 pages: the first
// frame is the same main menu.
TEST_F(EndToEnd, AtTheLargerScreenSizesTheFirstFrameIsTheSameMainMenu)
{
    for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{1280, 1024}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        std::ofstream(user / "settings.cfg", std::ios::binary | std::ios::trunc)
            << "0\r\n0\r\n0\r\n\"SCREEN_SIZE_X " << width << "\"\r\n\"SCREEN_SIZE_Y " << height
            << "\"\r\n\"MUSIC_OFF\"\r\n\"localhost\"\r\nNO_SETTINGS_DIALOG\r\nconfig\\text.csv\r\n\"\"\r\n"
               "NO_STRETCHED_VIDEO\r\nWINDOWED_MODE\r\n";
        const fs::path shot = user / "ScreenSave0.bmp";
        fs::remove(shot);
        const int status = RunProgram();
        const std::string log = ReadAll(output);
        ASSERT_NE(status, -1) << "the program did not end within " << kWaitSeconds << " s:\n" << log;
        ASSERT_TRUE(WIFEXITED(status)) << log;
        EXPECT_EQ(WEXITSTATUS(status), 0) << log;
        EXPECT_EQ(log.find(" ERROR "), std::string::npos) << log;
        EXPECT_EQ(log.find("Sanitizer"), std::string::npos) << log;
        ASSERT_TRUE(fs::exists(shot)) << log;
        Picture got, want, diff;
        const fs::path golden = fs::path(VT2_TEST_SOURCE_DIR) / "golden" / "first_frame.bmp";
        ASSERT_TRUE(ReadBmp24(ReadAll(shot), &got));
        ASSERT_TRUE(ReadBmp24(ReadAll(golden), &want)) << golden;
        const std::string why = CompareWithTolerance(got, want, &diff);
        if (!why.empty()) {
            const fs::path diffPath = root / ("first_frame_diff_" + std::to_string(width) + ".bmp");
            WriteBmp24(diffPath, diff);
            fs::copy_file(shot, root / ("first_frame_" + std::to_string(width) + ".bmp"),
                          fs::copy_options::overwrite_existing);
            ADD_FAILURE() << "the first frame differs from " << golden << ": " << why << "; the differences "
                          << diffPath;
        }
    }
}

}  // namespace

// Damaged data, as a user who edits or loses files would meet it: the built
// program runs headless as a child process on a data folder that is the
// real one except for one damaged file, with private user folders. Files
// read at start are checked with the self-check (the first frame of the
// main menu, then the normal shutdown); damage inside a game file with the
// soak aid, which loads the sample scenario and runs three game days and
// the teardown. Each row expects a refusal (status 1) or a start with a
// visible warning (status 0), and in both cases the file named in the
// output, and the line where the row says so; never a crash, a sanitizer
// report, a hang or silence.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <algorithm>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kWaitSeconds = 120;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteAll(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

const fs::path& Program()
{
    static const fs::path p = VT2_PROGRAM_PATH;
    return p;
}

const fs::path& RealData()
{
    static const fs::path d = Program().parent_path() / "GXII Data Files";
    return d;
}

enum class Damage { kMissing, kEmpty, kCut, kRandom, kOutOfRange, kPipe, kFolder, kHuge, kEdit, kTrailing };
enum class Expect { kRefusal, kWarning };

struct Row {
    const char* file;  // game path inside the data folder
    Damage damage;
    Expect expect;
    // Besides the file's name, what the output must hold ("" nothing more).
    const char* says = "";
    bool game = false;  // load the sample game (the soak aid) instead of the self-check
    // kEdit: the first `from` becomes `to`; kOutOfRange: the first number
    // after `from` becomes 4294967295.
    const char* from = "";
    const char* to = "";
};

// kEdit's `to` that ends the file just before `from`.
constexpr const char* kCutHere = "<cut here>";

const char* DamageName(Damage d)
{
    switch (d) {
    case Damage::kMissing: return "missing";
    case Damage::kEmpty: return "empty";
    case Damage::kCut: return "cut";
    case Damage::kRandom: return "random";
    case Damage::kOutOfRange: return "out-of-range";
    case Damage::kPipe: return "pipe";
    case Damage::kFolder: return "folder";
    case Damage::kHuge: return "huge";
    case Damage::kEdit: return "edit";
    case Damage::kTrailing: return "trailing";
    }
    return "?";
}

std::string RowName(const Row& r)
{
    std::string name = std::string(r.file) + " " + DamageName(r.damage);
    if (r.damage == Damage::kEdit)
        name += std::string(" ") + r.to;
    return name;
}

// The data folder of a run: every entry a link to the real one, except the
// folders on the way to the damaged file, which are made anew with links to
// their entries, and the file itself, which the damage decides. The intro
// movies are left out (playing them only costs time).
void StageData(const fs::path& staged, const fs::path& damaged)
{
    fs::create_directories(staged);
    fs::path real = RealData();
    fs::path here = staged;
    std::vector<fs::path> parts(damaged.begin(), damaged.end());
    for (size_t depth = 0; depth < parts.size(); ++depth) {
        for (const auto& entry : fs::directory_iterator(real)) {
            const fs::path name = entry.path().filename();
            if (name == parts[depth] || (depth == 0 && name == "avi"))
                continue;
            fs::create_symlink(entry.path(), here / name);
        }
        if (depth + 1 == parts.size())
            break;
        real /= parts[depth];
        here /= parts[depth];
        fs::create_directories(here);
    }
}

std::string Damaged(const Row& r, const std::string& original)
{
    switch (r.damage) {
    case Damage::kEmpty:
        return "";
    case Damage::kCut:
        return original.substr(0, original.size() / 2);
    case Damage::kRandom: {
        std::string out(original.size(), '\0');
        uint32_t x = 2463534242u;
        for (char& c : out) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            c = static_cast<char>(x);
        }
        return out;
    }
    case Damage::kOutOfRange: {
        size_t at = original.find(r.from);
        if (at == std::string::npos)
            return original;
        at = original.find_first_of("0123456789", at + std::strlen(r.from));
        const size_t end = original.find_first_not_of("0123456789", at);
        return original.substr(0, at) + "4294967295" + original.substr(end);
    }
    case Damage::kTrailing:
        // As a copy over a longer file, or a concatenation, leaves it.
        return original + std::string("\0\0\0\0trailing bytes", 18);
    case Damage::kEdit: {
        const size_t at = original.find(r.from);
        if (at == std::string::npos)
            return original;
        if (std::strcmp(r.to, kCutHere) == 0)
            return original.substr(0, at);
        return original.substr(0, at) + r.to + original.substr(at + std::strlen(r.from));
    }
    default:
        return original;
    }
}

struct Outcome {
    int status = 0;  // wait status; -1 ended after the time limit
    std::string log;
    std::string problem;  // set when the staging itself failed
};

// Runs the program in `bin` with private user folders under `root` and the
// extra environment; answers its wait status (-1: ended after the time
// limit, -2: not started) and its output.
int Spawn(const fs::path& program, const fs::path& root, const std::vector<std::string>& extra, std::string& log,
          int waitSeconds = kWaitSeconds)
{
    const fs::path user = root / "data" / "vastmark-tolvane-2";
    fs::create_directories(user);
    fs::create_directories(root / "config");
    WriteAll(user / "settings.cfg",
             "0\r\n0\r\n0\r\n\"SCREEN_SIZE_X 800\"\r\n\"SCREEN_SIZE_Y 600\"\r\n\"MUSIC_OFF\"\r\n\"localhost\"\r\n"
             "NO_SETTINGS_DIALOG\r\nconfig\\text.csv\r\n\"\"\r\nNO_STRETCHED_VIDEO\r\nWINDOWED_MODE\r\n");
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool skip = false;
        for (const char* name : {"XDG_DATA_HOME=", "XDG_CONFIG_HOME=", "SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=",
                                 "LSAN_OPTIONS=", "ASAN_OPTIONS=", "VT2_SCREENSHOT_AND_QUIT=", "VT2_QUIT_AFTER_DAYS=",
                                 "LP_NUM_THREADS="})
            skip = skip || entry.rfind(name, 0) == 0;
        if (!skip)
            env.push_back(entry);
    }
    env.push_back("XDG_DATA_HOME=" + (root / "data").string());
    env.push_back("XDG_CONFIG_HOME=" + (root / "config").string());
    env.push_back("SDL_VIDEODRIVER=offscreen");
    env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back("LP_NUM_THREADS=2");
    for (const std::string& e : extra)
        env.push_back(e);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const fs::path output = root / "output.txt";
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
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(waitSeconds);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            status = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    log = ReadAll(output);
    return status;
}

Outcome RunRow(const Row& r, const fs::path& root)
{
    Outcome out;
    fs::remove_all(root);
    const fs::path bin = root / "bin";
    fs::create_directories(bin);
    // The program finds its data beside its own file: a link of its own.
    std::error_code ec;
    fs::create_hard_link(Program(), bin / Program().filename(), ec);
    if (ec)
        fs::copy_file(Program(), bin / Program().filename());
    const fs::path data = bin / "GXII Data Files";
    StageData(data, r.file);
    const fs::path target = data / r.file;
    const fs::path source = RealData() / r.file;
    if (!fs::exists(source)) {
        out.problem = "no such data file " + source.string();
        return out;
    }
    switch (r.damage) {
    case Damage::kMissing:
        break;
    case Damage::kPipe:
        if (mkfifo(target.c_str(), 0644) != 0)
            out.problem = "mkfifo failed";
        break;
    case Damage::kFolder:
        fs::create_directories(target);
        break;
    case Damage::kHuge: {
        // 3 GiB, sparse: a reader that takes it whole would run out of
        // memory or time.
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ftruncate(fd, 3LL << 30) != 0)
            out.problem = "no huge file";
        if (fd >= 0)
            ::close(fd);
        break;
    }
    default: {
        const std::string original = ReadAll(source);
        const std::string bytes = Damaged(r, original);
        if ((r.damage == Damage::kEdit || r.damage == Damage::kOutOfRange) && bytes == original)
            out.problem = std::string("the row's text \"") + r.from + "\" is not in " + r.file;
        WriteAll(target, bytes);
    }
    }
    if (!out.problem.empty())
        return out;

    // A refusal ends the program from wherever it stands, leaving what the
    // display driver holds: leaks are the normal shutdown's test (EndToEnd);
    // here the sanitizers watch for crashes, overflows and freed memory.
    out.status = Spawn(bin / Program().filename(), root,
                       {r.game ? "VT2_QUIT_AFTER_DAYS=3" : "VT2_SCREENSHOT_AND_QUIT=1", "LSAN_OPTIONS=detect_leaks=0"},
                       out.log);
    if (out.status == -2)
        out.problem = "the program could not be started";
    return out;
}

// What went wrong with a row's run, or "" when it went as the row expects.
std::string Judge(const Row& r, const Outcome& o)
{
    if (!o.problem.empty())
        return o.problem;
    if (o.status == -1)
        return "hung (ended after " + std::to_string(kWaitSeconds) + " s)";
    if (!WIFEXITED(o.status))
        return "crashed (signal " + std::to_string(WTERMSIG(o.status)) + ")";
    if (o.log.find("Sanitizer") != std::string::npos || o.log.find("runtime error") != std::string::npos)
        return "a sanitizer report";
    const int code = WEXITSTATUS(o.status);
    if (r.expect == Expect::kRefusal && code != 1)
        return "not refused (status " + std::to_string(code) + ")";
    if (r.expect == Expect::kWarning && code != 0)
        return "did not start (status " + std::to_string(code) + ")";
    // The file named: by its game path, or at least by its own name.
    const std::string base = fs::path(r.file).filename().string();
    if (o.log.find(base) == std::string::npos)
        return "silent: the output does not name " + base;
    if (r.expect == Expect::kWarning && o.log.find(" ERROR ") == std::string::npos &&
        o.log.find(" WARN") == std::string::npos)
        return "silent: no warning line";
    if (*r.says && o.log.find(r.says) == std::string::npos)
        return std::string("the output does not say \"") + r.says + "\"";
    return "";
}

// The rows. Files the program reads at start, then record kinds of a game
// file (the sample scenario).
const std::vector<Row>& Rows()
{
    static const std::vector<Row> rows = {
        // The window's icon: a pipe once blocked the start for ever.
        {"GFX/icon.bmp", Damage::kPipe, Expect::kWarning, "not a regular file"},
        {"GFX/icon.bmp", Damage::kFolder, Expect::kWarning},
        {"GFX/icon.bmp", Damage::kHuge, Expect::kWarning},
        {"GFX/icon.bmp", Damage::kCut, Expect::kWarning},
        // The country table.
        {"DB/country.csv", Damage::kMissing, Expect::kRefusal},
        {"DB/country.csv", Damage::kEmpty, Expect::kRefusal},
        {"DB/country.csv", Damage::kPipe, Expect::kRefusal},
        {"DB/country.csv", Damage::kOutOfRange, Expect::kRefusal, "line", false, "\r"},
        // The province table: a number beyond 32 bits once wrapped to the end marker.
        {"DB/province.csv", Damage::kOutOfRange, Expect::kRefusal, "line", true, "\r"},
        {"DB/province.csv", Damage::kPipe, Expect::kRefusal, "", true},
        // The map files.
        {"Map/boundbox.tbl", Damage::kMissing, Expect::kRefusal},
        {"Map/boundbox.tbl", Damage::kCut, Expect::kRefusal},
        {"Map/boundbox.tbl", Damage::kRandom, Expect::kRefusal, "outside the map"},
        {"Map/boundbox.tbl", Damage::kFolder, Expect::kRefusal},
        // Inside the sample game: combats, sieges, units and monarchs.
        {"Scenarios/discovery.gxg", Damage::kEdit, Expect::kRefusal, "combat : morale", true,
         "morale = { 2.200 2.500 }", "morale = { nan 2.500 }"},
        {"Scenarios/discovery.gxg", Damage::kEdit, Expect::kRefusal, "a siege lists defenders", true,
         "attackers = { { type = 4712 id = 72 } } fortress",
         "attackers = { { type = 4712 id = 72 } } defenders = { { type = 4712 id = 67 } } fortress"},
        {"Scenarios/discovery.gxg", Damage::kEdit, Expect::kRefusal, "strength out of range", true,
         "inf = 6000.000", "inf = 1000000000000000000000000000000000000000"},
        {"Scenarios/discovery.gxg", Damage::kEdit, Expect::kRefusal, "strength out of range", true,
         "warships = 3.000", "warships = 1000000000"},
        {"Scenarios/discovery.gxg", Damage::kEdit, Expect::kRefusal, "army at sea", true,
         "name = \"Army of Castile\" location = 106", "name = \"Army of Castile\" location = 1464"},
        {"Scenarios/discovery.gxg", Damage::kCut, Expect::kRefusal, "Line =", true},
        {"Scenarios/discovery.gxg", Damage::kEmpty, Expect::kRefusal, "empty game file", true},
        // Cut between two records, after the header: no global data.
        {"Scenarios/discovery.gxg", Damage::kEdit, Expect::kRefusal, "holds no globaldata", true, "globaldata = {",
         kCutHere},
        {"DB/monarchs/monarchs.ENG", Damage::kEdit, Expect::kRefusal, "id type must be 6", true,
         "id = { type = 6 id = 1201 }", "id = { type = 0 id = 1201 }"},
        {"DB/monarchs/monarchs.ENG", Damage::kCut, Expect::kRefusal, "ends inside a record", true},
        // The map's tables and pictures.
        {"Map/idgrid.tbl", Damage::kCut, Expect::kRefusal},
        {"Map/idgrid.tbl", Damage::kRandom, Expect::kRefusal, "not a province"},
        {"Map/index.tbl", Damage::kCut, Expect::kRefusal},
        {"Map/index.tbl", Damage::kRandom, Expect::kRefusal, "outside"},
        {"Map/incgrid.tbl", Damage::kMissing, Expect::kRefusal},
        {"Map/incgrid.tbl", Damage::kCut, Expect::kRefusal},
        {"Map/lightmap1.tbl", Damage::kCut, Expect::kRefusal},
        {"Map/lightmap2.tbl", Damage::kRandom, Expect::kRefusal},
        {"Map/tiles.bmp", Damage::kCut, Expect::kWarning, "cut short"},
        {"Map/tiles.bmp", Damage::kRandom, Expect::kWarning},
        {"Map/adj-defs.csv", Damage::kMissing, Expect::kRefusal, "", true},
        {"Map/adj-defs.csv", Damage::kCut, Expect::kRefusal, "line", true},
        {"Map/adj-defs.csv", Damage::kRandom, Expect::kRefusal, "", true},
        {"DB/straits.csv", Damage::kMissing, Expect::kRefusal, "", true},
        {"DB/straits.csv", Damage::kCut, Expect::kRefusal, "line", true},
        // The combat result table.
        {"DB/Combat/CRT.csv", Damage::kMissing, Expect::kRefusal},
        {"DB/Combat/CRT.csv", Damage::kCut, Expect::kRefusal},
        {"DB/Combat/CRT.csv", Damage::kEdit, Expect::kRefusal, "line 1", false, "0;0.2;", "0;-7;"},
        // A province row whose id is no number, or too large.
        {"DB/province.csv", Damage::kEdit, Expect::kRefusal, "is not a province id", true, "\r\n1;", "\r\nOne;"},
        {"DB/province.csv", Damage::kEdit, Expect::kRefusal, "2147483648 is not a province id", true, "\r\n1;",
         "\r\n2147483648;"},
        // Inside the sample game: a mission area off the map, a leaders
        // table that is another file.
        {"Scenarios/discovery.gxg", Damage::kEdit, Expect::kRefusal, "mission area", true,
         "missionarea = { 337 338 377 }", "missionarea = { 337 9999 377 }"},
        {"Scenarios/discovery.gxg", Damage::kEdit, Expect::kRefusal, "no leaders table", true, "leadertable = { }",
         "leadertable = \"DB/country.csv\""},
        // More of the files read at start: texts, buttons, the map's tables.
        {"Config/text.csv", Damage::kCut, Expect::kWarning, "has no row #EOF: it ends at line"},
        {"Config/text.csv", Damage::kRandom, Expect::kRefusal},
        {"Map/colorscales.csv", Damage::kCut, Expect::kRefusal},
        {"Map/terrain types.csv", Damage::kRandom, Expect::kRefusal},
        {"Map/adjacent.tbl", Damage::kCut, Expect::kRefusal},
        // The tables a game reads.
        {"Config/buttons.txt", Damage::kCut, Expect::kRefusal, "button file ends inside a statement", true},
        {"Config/buttons.txt", Damage::kEdit, Expect::kRefusal, "End of file inside a button block", true,
         "\tbitmap = label_52.bmp", kCutHere},
        {"Config/buttons.txt", Damage::kRandom, Expect::kRefusal, "", true},
        {"DB/goods.csv", Damage::kOutOfRange, Expect::kRefusal, "line", true, "CLO;"},
        {"DB/religion.csv", Damage::kCut, Expect::kRefusal, "", true},
        {"DB/tax_stab.csv", Damage::kRandom, Expect::kWarning, "ends after", true},
        {"DB/trade.csv", Damage::kEmpty, Expect::kRefusal, "", true},
        {"DB/land.csv", Damage::kCut, Expect::kRefusal, "", true},
        {"DB/naval.csv", Damage::kRandom, Expect::kRefusal, "", true},
        {"DB/infra.csv", Damage::kEmpty, Expect::kRefusal, "", true},
        {"DB/missions.csv", Damage::kCut, Expect::kWarning, "without its END row", true},
        {"DB/leaders/leaders.ENG", Damage::kRandom, Expect::kRefusal, "", true},
        {"AI/default.ai", Damage::kRandom, Expect::kRefusal, "", true},
        {"DB/events.txt", Damage::kCut, Expect::kRefusal, "event file ends inside a block", true},
        // More record kinds of a game file.
        {"Scenarios/discovery.gxg", Damage::kEdit, Expect::kWarning,
         "War specified without both attacker and defender at line", true, "participant = { FRA } }", "participant = { } }"},
        {"Scenarios/discovery.gxg", Damage::kEdit, Expect::kRefusal, "Line =", true, "tag = SPA\n    flagname",
         "tag = QQQ\n    flagname"},
        {"Scenarios/discovery.gxg", Damage::kEdit, Expect::kRefusal, "badboy is not a number", true, "badboy = 2.500",
         "badboy = nan"},
        {"Scenarios/discovery.gxg", Damage::kEdit, Expect::kRefusal, "Line =", true, "participant = { HAB VEN }",
         "participant = { HAB QQQ }"},
        {"Scenarios/discovery.gxg", Damage::kEdit, Expect::kRefusal, "Line =", true, "goods = 17", "goods = 99999"},
        {"Scenarios/discovery.gxg", Damage::kEdit, Expect::kRefusal, "Line =", true, "id = 1083 storm",
         "id = 2147483648 storm"},
        // A siege's garrison beyond an army's size overflowed its sums.
        {"Scenarios/discovery.gxg", Damage::kEdit, Expect::kRefusal, "fortress strength out of range", true,
         "fortress = { inf = 8500", "fortress = { inf = 100000000"},
        {"Scenarios/discovery.gxg", Damage::kEdit, Expect::kRefusal, "fortress strength out of range", true,
         "fortress = { inf = 8500", "fortress = { inf = 2147483647"},
        // Strengths that are no number read as 0.
        {"Scenarios/discovery.gxg", Damage::kEdit, Expect::kRefusal, "strength is not a number", true,
         "inf = 6000.000", "inf = abc"},
        {"Scenarios/discovery.gxg", Damage::kEdit, Expect::kRefusal, "strength is not a number", true,
         "inf = 6000.000", "inf = nan"},
        {"Scenarios/discovery.gxg", Damage::kEdit, Expect::kRefusal, "strength is not a number", true,
         "inf = 6000.000", "inf = 1e308"},
        // A stray word took the statements after it along, silently.
        {"Scenarios/discovery.gxg", Damage::kEdit, Expect::kRefusal, "statement without '='", true,
         "tag = SPA\n    flagname", "tag = SPA\n    lost flagname"},
        {"DB/events.txt", Damage::kEdit, Expect::kRefusal, "statement without '='", true, "# Historical events",
         "Historical events"},
        // A city placed near 2^31 overflowed where it is drawn.
        {"DB/province.csv", Damage::kEdit, Expect::kRefusal, "not a map coordinate", true,
         "1.25;1.00;7;6;459;699;", "1.25;1.00;7;6;2147483647;699;"},
        // A price that is no whole number read as its leading digits.
        {"DB/goods.csv", Damage::kEdit, Expect::kRefusal, "the number 1e999 is no whole number", true, "CLO;10;", "CLO;1e999;"},
        // The personality: missing is told, cut inside a block refused.
        {"AI/default.ai", Damage::kMissing, Expect::kWarning, "is missing", true},
        {"AI/default.ai", Damage::kEdit, Expect::kRefusal, "personality file ends inside a block", true,
         "strategic = 1.0", kCutHere},
        // Two events of one id named no file.
        {"DB/events.txt", Damage::kEdit, Expect::kRefusal, "is given twice Line =", true, "id = 6002", "id = 6001"},
        // A game that ended before it began.
        {"Scenarios/discovery.gxg", Damage::kEdit, Expect::kRefusal, "enddate before startdate", true,
         "enddate = { year = 1792", "enddate = { year = 1491"},
        // Map tables with bytes after their end.
        {"Map/idgrid.tbl", Damage::kTrailing, Expect::kRefusal, "more than"},
        {"Map/index.tbl", Damage::kTrailing, Expect::kRefusal, "more than"},
        {"Map/boundbox.tbl", Damage::kTrailing, Expect::kRefusal, "more than"},
        {"Map/lightmap2.tbl", Damage::kTrailing, Expect::kRefusal, "after its"},
    };
    return rows;
}

// Runs the rows of one kind (start-up files, or damage inside the sample
// game), a few children at once: each run is mostly start-up.
void RunRows(bool game)
{
    ASSERT_TRUE(fs::is_directory(RealData()));
    const fs::path base = Program().parent_path().parent_path() / "testhome" / (game ? "damaged_game" : "damaged_data");
    std::vector<Row> rows;
    for (const Row& r : Rows())
        if (r.game == game)
            rows.push_back(r);
    constexpr size_t kAtOnce = 3;
    std::vector<std::string> verdicts(rows.size());
    std::vector<std::string> logs(rows.size());
    for (size_t first = 0; first < rows.size(); first += kAtOnce) {
        std::vector<std::future<void>> running;
        for (size_t i = first; i < std::min(rows.size(), first + kAtOnce); ++i)
            running.push_back(std::async(std::launch::async, [&, i] {
                const fs::path root = base / std::to_string(i);
                const Outcome o = RunRow(rows[i], root);
                verdicts[i] = Judge(rows[i], o);
                logs[i] = o.log;
                if (verdicts[i].empty())
                    fs::remove_all(root);
            }));
        for (auto& f : running)
            f.get();
    }
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(verdicts[i], "") << RowName(rows[i]) << " (folder " << (base / std::to_string(i)).string()
                                   << "):\n"
                                   << logs[i].substr(logs[i].size() > 3000 ? logs[i].size() - 3000 : 0);
}

// Files the program reads at start, with the self-check.
TEST(DamagedData, EachDamageIsRefusedOrWarnedOfByNameNeverACrashAHangOrSilence) { RunRows(false); }

// Files a game reads and records of the sample game, with the soak aid's
// three days.
TEST(DamagedGameData, EachDamageIsRefusedOrWarnedOfByNameNeverACrashAHangOrSilence) { RunRows(true); }

}  // namespace

namespace {

// The soak: the program plays the sample game headless for VT2_SOAK_DAYS
// game days (two years unless set; ten years, 3600, for the full soak) and
// must hold its memory: after the first year, which fills the caches and
// the game's tables, the resident size may grow by at most 16 MiB.
TEST(Soak, GameYearsOnEndHoldTheirMemoryAndEndThroughTheNormalShutdown)
{
    int days = 720;
    if (const char* text = std::getenv("VT2_SOAK_DAYS"))
        days = std::max(400, std::atoi(text));
    const fs::path root = Program().parent_path().parent_path() / "testhome" / "soak";
    fs::remove_all(root);
    std::string log;
    // The sanitizer's quarantine of freed memory is kept small, so that what
    // grows is the game's own.
    const int status = Spawn(Program(), root,
                             {"VT2_QUIT_AFTER_DAYS=" + std::to_string(days), "ASAN_OPTIONS=quarantine_size_mb=16:intercept_tls_get_addr=0",
                              "LSAN_OPTIONS=print_suppressions=0:suppressions=" + std::string(VT2_TEST_SOURCE_DIR) +
                                  "/lsan.supp"},
                             log, 1800);
    ASSERT_NE(status, -1) << "the soak did not end:\n" << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
    ASSERT_TRUE(WIFEXITED(status)) << log;
    EXPECT_EQ(WEXITSTATUS(status), 0) << log;
    EXPECT_EQ(log.find("Sanitizer"), std::string::npos) << log;
    std::vector<std::pair<int, long>> seen;  // day, resident kB
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        int day = 0;
        long kb = 0;
        if (std::sscanf(line.c_str(), "quit-after-days: day %d rss %ld kB", &day, &kb) == 2)
            seen.emplace_back(day, kb);
    }
    ASSERT_FALSE(seen.empty()) << log;
    EXPECT_GE(seen.back().first, days) << "the game did not run its days";
    long afterFirstYear = -1;
    for (const auto& [day, kb] : seen)
        if (day >= 360 && afterFirstYear < 0)
            afterFirstYear = kb;
    ASSERT_GT(afterFirstYear, 0);
    std::cout << "soak: " << seen.back().first << " days, " << seen.front().second << " kB at the start, "
              << afterFirstYear << " kB after a year, " << seen.back().second << " kB at the end\n";
    EXPECT_LE(seen.back().second - afterFirstYear, 16 * 1024) << log;
    if (!HasFailure())
        fs::remove_all(root);
}

}  // namespace

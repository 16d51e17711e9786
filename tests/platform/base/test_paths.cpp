/*
 * Path conversions, the program's known folders and Windows-style file calls run here against real
 * files. Those files lie in a temporary folder named after the process, which a global test
 * environment removes after the last test. Small scope objects change environment variables or the
 * working folder and put them back, even when an ASSERT leaves a test early. The user data path is
 * cached, so a test that changes the environment must reset the cache before asking for the path,
 * and once more after the variables are restored.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "Elements/Paths.h"

namespace fs = std::filesystem;
using namespace Windows;

namespace {

// Sets an environment variable for one test and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv runs, because getenv's pointer may not survive the
        // change.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_.c_str(), old_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

private:
    std::string name_, old_;
    // Tells a variable that was unset from one that was set to an empty text; the destructor
    // unsets the first and restores the second.
    bool had_ = false;
};

// The folders of these tests live in one private temporary folder that is
// removed at the end, wherever the program is started.
class ScratchFolder : public ::testing::Environment {
public:
    // The process number keeps test programs that run at the same time out of each other's files.
    static fs::path root() {
        return fs::temp_directory_path() / ("vt2_platform_base_" + std::to_string(getpid()));
    }
    void TearDown() override {
        std::error_code ignored;
        // The working folder is moved out first, as it may lie inside the tree being removed.
        // Errors go to `ignored`, so a failed cleanup does not throw.
        fs::current_path(fs::temp_directory_path(), ignored);
        fs::remove_all(root(), ignored);
    }
};
// The variable exists so that its initializer registers the environment before main runs the
// tests. GoogleTest owns the object and deletes it.
[[maybe_unused]] ::testing::Environment* const gScratch =
    ::testing::AddGlobalTestEnvironment(new ScratchFolder);

// A fresh, empty folder of that name.
fs::path freshFolder(const char* name) {
    fs::path folder = ScratchFolder::root() / name;
    // Leftovers of an earlier use of the same name go first, as when tests are repeated in one
    // process. A folder that does not exist is no error here.
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Works in another folder for one scope.
class ScopedCwd {
public:
    // old_ is set before the body changes the folder. Nested scopes end in reverse order, so each
    // one returns to the folder it found.
    explicit ScopedCwd(const fs::path& folder) : old_(fs::current_path()) { fs::current_path(folder); }
    ~ScopedCwd() { fs::current_path(old_); }

private:
    fs::path old_;
};

// The temporary stream is closed at the end of the statement, so the file holds its one byte when
// touch returns.
void touch(const fs::path& file) { std::ofstream(file) << "x"; }

// Collects the names in a set, since a directory's order is not fixed. No match gives an empty
// set, and then there is no handle to close.
std::set<std::string> findAll(const char* pattern) {
    std::set<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(pattern, &data);
    if (search == INVALID_HANDLE_VALUE) return names;
    // FindFirstFileA has already filled in the first record, so the name is taken before the next
    // one is asked for.
    do names.insert(data.cFileName);
    while (FindNextFileA(search, &data));
    EXPECT_EQ(FindClose(search), 1);
    return names;
}

}  // namespace

TEST(Paths, BundlePathIsTheExecutablesFolderHoldingTheDataFolder) {
    std::string bundle = Hollin::bundlePath();
    ASSERT_FALSE(bundle.empty());
    EXPECT_EQ(bundle.back(), '/');
    // The added "x" evens out the trailing slash: as paths, "/dir/" and "/dir" differ, but
    // "/dir/x" and "/dir" / "x" are equal.
    EXPECT_EQ(fs::path(bundle + "x"), fs::read_symlink("/proc/self/exe").parent_path() / "x");
    // Compares the folders themselves, not their names, so a link to the data folder passes too.
    EXPECT_TRUE(fs::equivalent(bundle + "GXII Data Files", VT2_DATA_DIR));
    std::string resources = Hollin::resourcesPath();
    EXPECT_EQ(resources, bundle + "Resources/");
}

TEST(Paths, UserDataPathFollowsXdgDataHomeAndIsCreated) {
    fs::path base = freshFolder("xdg-data");
    {
        ScopedEnv xdg("XDG_DATA_HOME", base.c_str());
        // Must follow the change of the variable, or a path cached earlier would be answered.
        Hollin::resetCachedPaths();
        std::string user = Hollin::userDataPath();
        EXPECT_EQ(user, base.string() + "/vastmark-tolvane-2/");
        EXPECT_TRUE(fs::is_directory(user));
        // The mask can only be read by setting it, so it is set to 0 and put back at once.
        mode_t mask = umask(0);
        umask(mask);
        struct stat status;
        ASSERT_EQ(stat(user.c_str(), &status), 0);
        // With a mask of 022 this expects 0755, with 077 it expects 0700.
        EXPECT_EQ(status.st_mode & 0777, 0755u & ~mask);
    }
    // Unset or relative: ~/.local/share.
    fs::path home = freshFolder("xdg-home");
    // The cast gives both list elements the same type, which the braced list needs.
    for (const char* value : {static_cast<const char*>(nullptr), "relative/data"}) {
        ScopedEnv xdg("XDG_DATA_HOME", value);
        ScopedEnv homeEnv("HOME", home.c_str());
        Hollin::resetCachedPaths();
        EXPECT_EQ(std::string(Hollin::userDataPath()),
                  home.string() + "/.local/share/vastmark-tolvane-2/");
        EXPECT_TRUE(fs::is_directory(home / ".local/share/vastmark-tolvane-2"));
    }
    // Both variables are restored by now, so later tests do not get a cached path inside the
    // scratch folder.
    Hollin::resetCachedPaths();
}

TEST(Paths, FileSearchMatchesPrefixAndSuffixAroundOneStar) {
    fs::path data = freshFolder("search");
    for (const char* name : {"a.txt", "b.txt", "a.txt.bak", "README", "map1", "mapx.txt", ".hidden"})
        touch(data / name);
    fs::create_directory(data / "maps");
    // The patterns below start with "search\", so the working folder has to be the one above it.
    ScopedCwd cwd(data.parent_path());

    struct Case {
        const char* pattern;
        std::set<std::string> names;
    } cases[] = {
        {"search\\*.txt", {"a.txt", "b.txt", "mapx.txt"}},
        {"search\\*.*", {".", "README", "a.txt", "a.txt.bak", "b.txt", "map1", "maps", "mapx.txt"}},
        {"search\\*", {".", "README", "a.txt", "a.txt.bak", "b.txt", "map1", "maps", "mapx.txt"}},
        {"search\\map", {"map1", "maps", "mapx.txt"}},
        {"search/a*.bak", {"a.txt.bak"}},
        {"search\\*.TXT", {}},  // case-sensitive
        {"search\\?.txt", {}},  // no wildcard but the star
    };
    // The star splits a pattern into a prefix and a suffix: "a*.bak" needs a leading "a" and a
    // trailing ".bak". "*.*" lists names without a dot too, just like "*". A pattern with no star
    // is a prefix, so "map" finds map1, maps and mapx.txt. Of the names that begin with a dot, "."
    // is listed and ".hidden" is not.
    for (const Case& c : cases) EXPECT_EQ(findAll(c.pattern), c.names) << c.pattern;

    // A bare pattern searches the working folder.
    ScopedCwd inside(data);
    EXPECT_EQ(findAll("*.bak"), std::set<std::string>{"a.txt.bak"});
}

TEST(Paths, FindRecordCarriesDirectoryFlagAndPosixTimes) {
    fs::path data = freshFolder("search-attr");
    touch(data / "file.txt");
    fs::create_directory(data / "folder");
    std::string pattern = data.string() + "/f*";
    WIN32_FIND_DATAA record;
    // Filled with a pattern so that a field the search leaves untouched shows up as a wrong value.
    std::memset(&record, 0x5A, sizeof record);
    HANDLE search = FindFirstFileA(pattern.c_str(), &record);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    int seen = 0;
    do {
        struct stat status;
        ASSERT_EQ(stat((data / record.cFileName).c_str(), &status), 0);
        bool isFolder = std::string(record.cFileName) == "folder";
        EXPECT_EQ(record.dwFileAttributes, isFolder ? FILE_ATTRIBUTE_DIRECTORY : 0u);
        // The low half holds plain POSIX seconds, not the 100-nanosecond count of a Windows
        // FILETIME. The creation time is st_ctime, the last status change.
        EXPECT_EQ(record.ftLastWriteTime.dwLowDateTime, DWORD(status.st_mtime));
        EXPECT_EQ(record.ftCreationTime.dwLowDateTime, DWORD(status.st_ctime));
        EXPECT_EQ(record.nFileSizeLow, 0u);  // the record is cleared first
        ++seen;
    } while (FindNextFileA(search, &record));
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(FindClose(search), 1);
}

TEST(Paths, FindFailuresAnswerInvalidHandleOrZero) {
    WIN32_FIND_DATAA record;
    // A missing folder and a folder without a match give the same answer, so a caller cannot tell
    // them apart.
    EXPECT_EQ(FindFirstFileA("no-such-folder\\*.txt", &record), INVALID_HANDLE_VALUE);
    fs::path empty = freshFolder("search-empty");
    EXPECT_EQ(FindFirstFileA((empty.string() + "/x*").c_str(), &record), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindNextFileA(nullptr, &record), 0);
    EXPECT_EQ(FindNextFileA(INVALID_HANDLE_VALUE, &record), 0);
    EXPECT_EQ(FindClose(nullptr), 0);
    EXPECT_EQ(FindClose(INVALID_HANDLE_VALUE), 0);
}

TEST(Paths, GetFullPathNameConvertsSeparatorsAndAlwaysTerminates) {
    struct Case {
        const char* name;
        const char* result;
        const char* filePart;
    } cases[] = {
        {"x", ".\\x", "x"},
        {"a/b/c.txt", "a\\b\\c.txt", "c.txt"},
        {"a\\b/c.txt", "a\\b\\c.txt", "c.txt"},
        {".", ".\\", ""},
        {"..", "..\\", ""},
    };
    for (const Case& c : cases) {
        char buffer[64];
        char* filePart = nullptr;
        // The answer is the length without the terminator. Nothing is resolved against the working
        // folder: "x" only gains ".\", and "." and ".." gain a backslash and have an empty file
        // part.
        EXPECT_EQ(GetFullPathNameA(c.name, sizeof buffer, buffer, &filePart), std::strlen(c.result));
        EXPECT_STREQ(buffer, c.result) << c.name;
        ASSERT_NE(filePart, nullptr) << c.name;
        EXPECT_STREQ(filePart, c.filePart) << c.name;
    }

    // Too small: cut and terminated within the length, no file part, the
    // full length is answered.
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    // Starts as non-null, so the null below proves that the call wrote it.
    char* filePart = buffer;
    // The whole result has 6 + 1 + 4 = 11 characters. A length of 4 leaves room for "abc" and the
    // terminator, and buffer[4] keeps its '#'.
    EXPECT_EQ(GetFullPathNameA("abcdef\\ghij", 4, buffer, &filePart), 11u);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(filePart, nullptr);
    EXPECT_EQ(buffer[4], '#');
    // Exactly the length of the result: still no room for the terminator.
    EXPECT_EQ(GetFullPathNameA("a\\b", 3, buffer, &filePart), 3u);
    // An answer that is not below the length passed in, here 3 for 3, is the sign of a cut result.
    EXPECT_STREQ(buffer, "a\\");
    EXPECT_EQ(filePart, nullptr);
    EXPECT_EQ(GetFullPathNameA(nullptr, 4, buffer, &filePart), 0u);
}

TEST(Paths, TrailingSlashRespectsCapacity) {
    char path[8] = "abc";
    Hollin::forceTrailingSlashOnMacPath(path, 4);  // "abc/" + terminator needs 5
    EXPECT_STREQ(path, "abc");
    Hollin::forceTrailingSlashOnMacPath(path, 5);
    EXPECT_STREQ(path, "abc/");
    // There is room for another slash, but a path that already ends in one is left alone.
    Hollin::forceTrailingSlashOnMacPath(path, 8);
    EXPECT_STREQ(path, "abc/");
    char win[8] = "abc";
    Hollin::forceTrailingSlashOnWinPath(win, 5);
    EXPECT_STREQ(win, "abc\\");

    char tight[8] = "abcd";
    try {
        // "abcd", the backslash and the terminator need 6. This overload throws when the room is
        // short, where the Hollin ones leave the path as it is.
        Windows::forceTrailingSlashOnWinPath(tight, 5);
        ADD_FAILURE() << "expected length_error";
    } catch (const std::length_error& e) {
        EXPECT_STREQ(e.what(), "couldn't expand:abcd");
    }
    EXPECT_STREQ(tight, "abcd");
    Windows::forceTrailingSlashOnWinPath(tight, 6);
    EXPECT_STREQ(tight, "abcd\\");

    char* heap = static_cast<char*>(std::malloc(4));
    std::strcpy(heap, "abc");
    // The block of 4 is full, and the longer text needs 5. The caller must go on with the returned
    // pointer and release it with free.
    heap = Windows::forceTrailingSlashOnWinPath(heap);
    EXPECT_STREQ(heap, "abc\\");
    heap = Windows::forceTrailingSlashOnWinPath(heap);
    EXPECT_STREQ(heap, "abc\\");
    std::free(heap);
}

TEST(Paths, ConversionsAndFilenamePart) {
    char path[] = "a\\b/c\\d";
    EXPECT_STREQ(Hollin::winToMacPath(path), "a/b/c/d");
    EXPECT_STREQ(Hollin::macToWinPath(path), "a\\b\\c\\d");
    std::string longPath(5000, '\\');
    EXPECT_EQ(std::string(Hollin::winToMacPathG(longPath.c_str())), std::string(5000, '/'));
    EXPECT_STREQ(Hollin::macToWinPathG("x/y"), "x\\y");
    // A G result may be fed back in, also from the middle of the buffer.
    const char* shared = Hollin::macToWinPathG("folder/sub-folder/name");
    // Offset 7 skips "folder" and its separator, so the source text overlaps the buffer that the
    // result is written to.
    EXPECT_STREQ(Hollin::winToMacPathG(shared + 7), "sub-folder/name");
    std::string cw = "a\\b";
    Windows::winToMacPathCW(cw);
    EXPECT_EQ(cw, "a/b");

    char mixed[] = "a\\b/c";
    // The last backslash decides where there is one, so "b/c" stays whole. Only a path without
    // backslashes is split at a forward slash, and a bare name gives null instead of itself.
    EXPECT_STREQ(Hollin::getFilenamePartFromWinPath(mixed), "b/c");
    char slashes[] = "a/b";
    EXPECT_STREQ(Hollin::getFilenamePartFromWinPath(slashes), "b");
    char bare[] = "x";
    EXPECT_EQ(Hollin::getFilenamePartFromWinPath(bare), nullptr);
    EXPECT_EQ(Hollin::getFilenamePartFromWinPath(nullptr), nullptr);
}

TEST(Paths, OpenAndMkdirConvertPathsAndUseOrdinaryPermissions) {
    fs::path base = freshFolder("files");
    ScopedCwd cwd(base);
    // With no mask in the way, the modes checked below are the ones the calls themselves ask for.
    mode_t old = umask(0);
    EXPECT_EQ(_mkdir("made"), 0);
    EXPECT_EQ(Windows::mkdir("made\\inner"), 0);
    int fd = _open("made\\inner\\f.txt", O_CREAT | O_WRONLY, 0777);
    // Restored before the first ASSERT, which could leave the test with the mask still at 0.
    umask(old);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "hello", 5), 5);
    ASSERT_EQ(lseek(fd, 2, SEEK_SET), 2);
    EXPECT_EQ(_filelength(fd), 5);
    EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 2);  // position kept
    close(fd);

    struct stat status;
    ASSERT_EQ(stat("made/inner", &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0755u);
    ASSERT_EQ(stat("made/inner/f.txt", &status), 0);
    // The 0777 passed to _open is not used as given; the file gets 0644.
    EXPECT_EQ(status.st_mode & 0777, 0644u);
    EXPECT_EQ(_access("made/inner/f.txt", F_OK), 0);
    // The backslashes reach the file system as part of one file name, and no such file exists.
    EXPECT_NE(_access("made\\inner\\f.txt", F_OK), 0);  // no conversion

    FILE* file = std::fopen("made/inner/f.txt", "rb");
    ASSERT_NE(file, nullptr);
    std::fseek(file, 1, SEEK_SET);
    EXPECT_EQ(Hollin::filelength(file), 5);
    EXPECT_EQ(std::ftell(file), 1);
    std::fclose(file);
}

TEST(Paths, CreatePathIfNeededMakesEveryMissingFolder) {
    fs::path base = freshFolder("create");
    std::string deep = (base / "a/b/c").string();
    EXPECT_TRUE(Hollin::CreatePathIfNeeded(deep.c_str()));
    EXPECT_TRUE(fs::is_directory(deep));
    touch(base / "file");
    // "file" is a regular file, so no folder can be made below it, and the failure is answered
    // instead of thrown.
    EXPECT_FALSE(Hollin::CreatePathIfNeeded((base / "file/sub").c_str()));
}

TEST(Paths, ResourcePathsPreferAbsoluteAndExistingRelativePaths) {
    EXPECT_EQ(Hollin::_res_path("/etc/hostname"), "/etc/hostname");
    // A relative name that is not found comes back unchanged, so the caller's own open is what
    // fails.
    EXPECT_EQ(Hollin::_res_path("no-such-resource.txt"), "no-such-resource.txt");
    EXPECT_STREQ(Hollin::res_path("no-such-resource.txt"), "no-such-resource.txt");
}

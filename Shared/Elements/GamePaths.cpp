/*
 * Maps the relative names the game uses onto real files, ignoring letter case and preferring the
 * user folder, then the mod folder, then the data folder. NormaliseGamePath refuses names that
 * would leave their root, and FindPathNoCase then walks the path component by component. Writing
 * goes to the user folder alone, where GameFileWritePath creates missing folders. While a
 * GameFolderListingScope is open, folder listings are remembered per thread until a write ends
 * that for the rest of the scope.
 */
#include "Elements/GamePaths.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <map>
#include <set>
#include <stdexcept>
#include <sys/stat.h>

#include "Elements/GX2Settings.h"
#include "Elements/Logging.h"
#include "Elements/Paths.h"

HX_FILE_LOGGER(ourlog);

namespace {

const char* const kDataFolderName = "GXII Data Files";

// Tables constructed before main call SetDataPath, so the state lives in a
// function-local object that exists on first use, whatever the order in
// which static objects are built.
struct PathState {
    bool bIsChanged = false;  // the once flag of SetDataPath
    std::string dataFolder;
    std::string testDataFolder;
    std::string testUserFolder;
    bool useTestFolders = false;
    std::set<std::string> reportedModDirs;
    std::string modName;  // szModDir in its normal form
};

PathState& State()
{
    static PathState state;
    return state;
}

// Folds A to Z only, whatever the locale; the bytes of non-ASCII letters must match exactly.
int FoldAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

bool EqualNoCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (FoldAscii(static_cast<unsigned char>(*a)) != FoldAscii(static_cast<unsigned char>(*b)))
            return false;
    // True only when both strings ended together, so "map" does not equal "maps".
    return *a == *b;
}

std::string FoldString(const std::string& s)
{
    std::string r = s;
    for (char& c : r)
        c = static_cast<char>(FoldAscii(static_cast<unsigned char>(c)));
    return r;
}

bool PathExists(const std::string& p, bool* isDir = nullptr)
{
    // stat follows symbolic links, so a dangling link counts as missing. On failure *isDir is not
    // written, and callers must initialise it.
    struct stat st;
    if (stat(p.c_str(), &st) != 0)
        return false;
    if (isDir)
        *isDir = S_ISDIR(st.st_mode);
    return true;
}

std::string WithSlash(std::string s)
{
    // An empty string stays empty; a slash added to it would name the root of the file system.
    if (!s.empty() && s.back() != '/')
        s += '/';
    return s;
}

std::vector<std::string> SplitComponents(const std::string& rel)
{
    std::vector<std::string> parts;
    size_t i = 0;
    // After the last component i becomes rel.size() + 1, which ends the loop. Empty pieces are
    // dropped, so "a//b/" gives "a" and "b".
    while (i <= rel.size()) {
        size_t j = rel.find('/', i);
        if (j == std::string::npos)
            j = rel.size();
        if (j > i)
            parts.push_back(rel.substr(i, j - i));
        i = j + 1;
    }
    return parts;
}

// Backslashes become '/', "." components and doubled slashes go. Answers
// false for a path that would leave the folder it is resolved in.
bool NormaliseGamePath(const char* path, std::string& out)
{
    out.clear();
    if (!path || !*path)
        return false;
    std::string p(path);
    // Done before the checks below, so that "\dir" and "..\file" are refused like their
    // forward-slash forms.
    std::replace(p.begin(), p.end(), '\\', '/');
    if (p[0] == '/' || p[0] == '~')
        return false;
    if (p.size() >= 2 && p[1] == ':')  // a drive letter
        return false;
    for (const std::string& part : SplitComponents(p)) {
        if (part == ".")
            continue;
        // Refused even where the path would stay inside, as in "a/../b".
        if (part == "..")
            return false;
        if (!out.empty())
            out += '/';
        out += part;
    }
    // A path such as "./." leaves no component and is refused too.
    return !out.empty();
}

void ReportRefused(const char* path)
{
    ourlog.error("Refused file name \"%s\": a game file must be a relative path without \"..\"",
              path ? path : "(null)");
}

std::string ModFolderPath()
{
    const char* mod = GetModFolderName();
    if (!*mod)
        return std::string();
    std::string full;
    if (FindPathNoCase(GetDataFolder(), mod, full))
        return WithSlash(full);
    // With no such folder on disk the name is used as spelled, and lookups below it find nothing.
    return WithSlash(std::string(GetDataFolder()) + mod);
}

// A file (not a folder) below root.
bool FindFileNoCase(const std::string& root, const std::string& rel, std::string& full)
{
    bool isDir = false;
    // A folder of that name also overwrites full although the answer is false, so use full only
    // after true.
    return FindPathNoCase(root, rel, full) && PathExists(full, &isDir) && !isDir;
}

bool Locate(const char* path, GameFileLocation& loc, bool* refused, bool withMod)
{
    if (refused)
        *refused = false;
    loc = GameFileLocation();
    std::string rel;
    if (!NormaliseGamePath(path, rel)) {
        if (refused)
            *refused = true;
        ReportRefused(path);
        loc.gameName = path ? path : "";
        return false;
    }
    loc.gameName = rel;
    std::string full;
    const char* user = GetUserFolder();
    if (*user && FindFileNoCase(user, rel, full)) {
        loc.where = GameFileWhere::User;
        loc.fullPath = full;
        return true;
    }
    if (withMod && *GetModFolderName()) {
        std::string modRoot = ModFolderPath();
        if (FindFileNoCase(modRoot, rel, full)) {
            loc.where = GameFileWhere::Mod;
            loc.fullPath = full;
            // A mod file's name carries its folder: with the mod "winter", "maps/a.map" becomes
            // "winter/maps/a.map".
            loc.gameName = std::string(GetModFolderName()) + "/" + rel;
            return true;
        }
    }
    if (FindFileNoCase(GetDataFolder(), rel, full)) {
        loc.where = GameFileWhere::Data;
        loc.fullPath = full;
        return true;
    }
    // Even when nothing is found, fullPath names the place in the data folder where the file was
    // expected.
    loc.fullPath = std::string(GetDataFolder()) + rel;
    return false;
}

bool MatchPattern(const char* name, const char* pattern)
{
    // "*.*" stands for everything here, including names without a dot.
    if (!pattern || !*pattern || strcmp(pattern, "*") == 0 || strcmp(pattern, "*.*") == 0)
        return true;
    // Only the first '*' is a wildcard; a later one is compared as a plain character.
    const char* star = strchr(pattern, '*');
    if (!star)
        return EqualNoCase(name, pattern);
    size_t pre = static_cast<size_t>(star - pattern);
    size_t post = strlen(star + 1);
    size_t len = strlen(name);
    // The two ends must not overlap: "ab*ba" needs four characters, so "aba" fails although it
    // starts and ends correctly.
    if (len < pre + post)
        return false;
    for (size_t i = 0; i < pre; ++i)
        if (FoldAscii(static_cast<unsigned char>(name[i])) != FoldAscii(static_cast<unsigned char>(pattern[i])))
            return false;
    return EqualNoCase(name + len - post, star + 1);
}

} // namespace

void ConvertBackslashToSlash(char* path)
{
    if (!path)
        return;
    for (; *path; ++path)
        if (*path == '\\')
            *path = '/';
}

bool IsSafeGamePath(const char* path)
{
    std::string rel;
    return NormaliseGamePath(path, rel);
}

const char* GetDataFolder()
{
    if (State().useTestFolders && !State().testDataFolder.empty())
        return State().testDataFolder.c_str();
    if (State().dataFolder.empty())
        State().dataFolder = std::string(Hollin::bundlePath()) + kDataFolderName + "/";
    return State().dataFolder.c_str();
}

const char* GetUserFolder()
{
    if (State().useTestFolders && !State().testUserFolder.empty())
        return State().testUserFolder.c_str();
    // Failure is reported as an empty string, which callers test for: lookups skip the user folder
    // and GameFileWritePath gives up.
    try {
        return Hollin::userDataPath();
    } catch (const std::exception& e) {
        ourlog.error("No user folder: %s", e.what());
        return "";
    }
}

// The result can point into State().modName, which a later call rebuilds from szModDir, so copy it
// if it must last longer.
const char* GetModFolderName()
{
    if (!szModDir[0])
        return "";
    // The name comes from the settings file: it must stay inside the data
    // folder like any other game path.
    std::string& mod = State().modName;
    if (!NormaliseGamePath(szModDir, mod)) {
        // insert() reports true only for a name not seen before, so a refused mod folder is logged
        // once and not at each lookup.
        if (State().reportedModDirs.insert(szModDir).second)
            ourlog.error("Mod folder \"%s\" ignored: it must be a folder inside the data folder", szModDir);
        mod.clear();
    }
    return mod.c_str();
}

void SetGameFoldersForTest(const char* dataFolder, const char* userFolder)
{
    State().testDataFolder = dataFolder ? WithSlash(dataFolder) : std::string();
    State().testUserFolder = userFolder ? WithSlash(userFolder) : std::string();
    // One folder is enough to switch the overrides on; the getter of the other finds its test
    // string empty and uses the normal folder. Two nulls switch them off.
    State().useTestFolders = dataFolder || userFolder;
}

void SetDataPath()
{
    // Only checks, once, that the data folder exists; the working directory stays as it is.
    if (State().bIsChanged)
        return;
    State().bIsChanged = true;
    bool isDir = false;
    if (!PathExists(GetDataFolder(), &isDir) || !isDir)
        fprintf(stderr, "Cannot change directory into the data folder: %s\n", GetDataFolder());
}

namespace {

// The folder listings of the open GameFolderListingScopes of this thread.
struct ListingCache {
    int depth = 0;
    // Set by a write: the remembered listings may miss what it makes, so
    // the rest of the scope reads folders afresh.
    bool written = false;
    std::map<std::string, std::vector<std::string>> folders;
};
// Being per thread, the cache needs no lock, and a write clears only the listings of its own
// thread.
thread_local ListingCache tListings;

// The entry of `folder` equal to `part` ignoring case, the first in byte
// order; empty when there is none or the folder cannot be read.
std::string MatchIgnoringCase(const std::string& folder, const std::string& part)
{
    const std::string dirName = folder.empty() ? "." : folder;
    std::string next;
    auto consider = [&](const char* name) {
        // The smallest name in byte order wins: for "map", "MAP" is chosen over "Map".
        if (EqualNoCase(name, part.c_str()) && (next.empty() || strcmp(name, next.c_str()) < 0))
            next = name;
    };
    if (tListings.depth > 0 && !tListings.written) {
        auto it = tListings.folders.find(dirName);
        // A folder that cannot be opened is remembered as an empty listing, so it is not tried
        // again within the scope.
        if (it == tListings.folders.end()) {
            std::vector<std::string> names;
            if (DIR* dir = opendir(dirName.c_str())) {
                while (struct dirent* e = readdir(dir))
                    names.emplace_back(e->d_name);
                closedir(dir);
            }
            it = tListings.folders.emplace(dirName, std::move(names)).first;
        }
        for (const std::string& name : it->second)
            consider(name.c_str());
        return next;
    }
    DIR* dir = opendir(dirName.c_str());
    if (!dir)
        return next;
    // Several names may differ only in case: take the first in byte order so
    // the choice never depends on the directory's order.
    while (struct dirent* e = readdir(dir))
        consider(e->d_name);
    closedir(dir);
    return next;
}

}  // namespace

// Scopes may nest, and each must end on the thread it began on, because the depth is counted per
// thread.
GameFolderListingScope::GameFolderListingScope() { ++tListings.depth; }

GameFolderListingScope::~GameFolderListingScope()
{
    // Only the end of the outermost scope resets the state, so a write in a nested scope keeps the
    // outer one uncached as well.
    if (--tListings.depth == 0) {
        tListings.folders.clear();
        tListings.written = false;
    }
}

bool FindPathNoCase(const std::string& root, const std::string& relPath, std::string& fullPath)
{
    // ".." is not looked for here; the callers in this file pass names, or parts of names, that
    // NormaliseGamePath has accepted.
    std::string base = WithSlash(root);
    // The exact spelling is tried first. On a file system that ignores case this already succeeds,
    // and fullPath keeps the caller's spelling.
    if (PathExists(base + relPath)) {
        fullPath = base + relPath;
        return true;
    }
    std::vector<std::string> parts = SplitComponents(relPath);
    std::string cur = base;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        std::string next;
        // Only a component missing in its exact spelling costs a search of its folder. The match
        // is then final: no other spelling is tried if a later component is missing.
        if (PathExists(cur + part)) {
            next = part;
        } else {
            next = MatchIgnoringCase(cur, part);
            if (next.empty())
                return false;
        }
        cur += next;
        if (i + 1 < parts.size())
            cur += '/';
    }
    fullPath = cur;
    return true;
}

bool LocateGameFile(const char* path, GameFileLocation& loc, bool* refused)
{
    return Locate(path, loc, refused, true);
}

bool LocateGameFileNoMod(const char* path, GameFileLocation& loc, bool* refused)
{
    return Locate(path, loc, refused, false);
}

bool GameFileWritePath(const char* path, std::string& fullPath)
{
    if (tListings.depth > 0) {
        // Clearing alone would not do: the caller creates the file after this returns, so a
        // listing read before then could miss it. The flag stops remembering until the scope ends.
        tListings.folders.clear();
        tListings.written = true;
    }
    std::string rel;
    if (!NormaliseGamePath(path, rel)) {
        ReportRefused(path);
        return false;
    }
    const char* user = GetUserFolder();
    if (!*user)
        return false;
    // An accepted name has at least one component, so parts.back() is valid below. The last one is
    // the file and is left out of the folder loop.
    std::vector<std::string> parts = SplitComponents(rel);
    std::string cur = user;
    // Reuse folders that exist under another letter case; create the rest.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        std::string found;
        if (FindPathNoCase(cur, parts[i], found)) {
            cur = WithSlash(found);
            continue;
        }
        cur += parts[i];
        // EEXIST is accepted because another thread or process may have made the folder since the
        // lookup.
        if (::mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) {
            ourlog.error("Cannot create folder \"%s\": %s", cur.c_str(), strerror(errno));
            return false;
        }
        cur += '/';
    }
    std::string existing;
    // Writing "Save.dat" where "save.dat" exists reuses that file, so no second name differing
    // only in case appears.
    if (FindPathNoCase(cur, parts.back(), existing))
        fullPath = existing;
    else
        fullPath = cur + parts.back();
    return true;
}

FILE* OpenGameFile(const char* path, const char* mode, char* nameOut, size_t nameSize)
{
    // Stays empty when the name cannot be resolved; if only the opening fails, it already holds
    // the name.
    if (nameOut && nameSize)
        nameOut[0] = '\0';
    if (!mode)
        return nullptr;
    // "r+" counts as writing too, so it looks in the user folder only and does not fall back to a
    // mod or data file.
    const bool writing = strpbrk(mode, "wa+") != nullptr;
    std::string full;
    std::string gameName;
    if (writing) {
        std::string rel;
        if (!GameFileWritePath(path, full))
            return nullptr;
        // Cannot fail, since GameFileWritePath has just accepted the same path.
        NormaliseGamePath(path, rel);
        gameName = rel;
    } else {
        GameFileLocation loc;
        if (!LocateGameFile(path, loc))
            return nullptr;
        full = loc.fullPath;
        gameName = loc.gameName;
    }
    if (nameOut && nameSize)
        snprintf(nameOut, nameSize, "%s", gameName.c_str());
    if (writing)
        return fopen(full.c_str(), mode);
    // Game files are read only when they are regular files: a named pipe or
    // a device put in their place would block or never end.
    std::string why;
    FILE* f = Hollin::openRegularFile(full.c_str(), mode, &why);
    if (!f)
        ourlog.error("Cannot read \"%s\": %s", gameName.c_str(), why.c_str());
    return f;
}

std::vector<GameFolderEntry> ListGameFolder(const char* folder, const char* pattern, GameFolderRoots which)
{
    std::string rel;
    // The root is recognised separately because NormaliseGamePath refuses names that come out
    // empty.
    bool atRoot = !folder || !*folder || strcmp(folder, ".") == 0 || strcmp(folder, "./") == 0;
    if (!atRoot && !NormaliseGamePath(folder, rel)) {
        ReportRefused(folder);
        return {};
    }
    std::vector<std::string> roots;
    roots.push_back(GetUserFolder());
    const bool modSet = *GetModFolderName() != '\0';
    if (modSet)
        roots.push_back(ModFolderPath());
    // With a mod set, the data folder is listed only on request, whereas LocateGameFile falls back
    // to it regardless.
    if (!modSet || which == GameFolderRoots::AllRoots)
        roots.push_back(GetDataFolder());

    // Roots are visited in the order Locate() uses and the first to supply a name keeps it: "Map1"
    // in the user folder hides "MAP1" in the data folder. The key also sorts the result.
    std::map<std::string, GameFolderEntry> merged;  // by folded name
    for (const std::string& root : roots) {
        if (root.empty())
            continue;
        std::string dirPath;
        if (atRoot)
            dirPath = root;
        else if (!FindPathNoCase(root, rel, dirPath))
            continue;
        dirPath = WithSlash(dirPath);
        DIR* dir = opendir(dirPath.c_str());
        if (!dir)
            continue;
        std::vector<std::string> names;
        while (struct dirent* e = readdir(dir)) {
            if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0)
                continue;
            if (MatchPattern(e->d_name, pattern))
                names.push_back(e->d_name);
        }
        closedir(dir);
        // Of names in one folder that differ only in case, this keeps the first in byte order, as
        // MatchIgnoringCase does.
        std::sort(names.begin(), names.end());
        for (const std::string& n : names) {
            std::string key = FoldString(n);
            if (merged.count(key))
                continue;
            GameFolderEntry entry;
            entry.name = n;
            entry.fullPath = dirPath + n;
            PathExists(entry.fullPath, &entry.isDirectory);
            merged.emplace(key, entry);
        }
    }
    std::vector<GameFolderEntry> out;
    out.reserve(merged.size());
    for (auto& kv : merged)
        out.push_back(std::move(kv.second));
    return out;
}

// Where the game's files are found.
//
// A game path is relative ("DB/country.csv", "Scenarios/Save Games/x.gxg");
// backslashes in it are taken as '/'. Reading looks in three folders, first
// hit wins:
//   1. the user folder  (Hollin::userDataPath(), writable, per user),
//   2. the mod folder   (<data folder>/<szModDir>, when a mod is named),
//   3. the data folder  (<executable's folder>/GXII Data Files, may be read-only).
// Every write goes to the user folder; missing folders are created there.
// Within each folder, when the exact name is missing, a name differing only
// in letter case is used (folder names included), so "Scenarios/save games"
// and "Scenarios/Save Games" are one folder.
//
// A game path can come from a data file, a saved game or the network, so it
// must stay inside these folders: an absolute path or a ".." component is
// refused with an error naming the path.
//
// The working directory is never changed: relative game paths are resolved
// through this lookup instead.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <cstdio>

// Prepares the data folder (once per run). Writes
// "Cannot change directory into the data folder: %s\n" to the standard error
// stream when the folder does not exist; the game carries on.
void SetDataPath();

// Replaces every backslash by a slash, in place; null or empty is left alone.
void ConvertBackslashToSlash(char* path);

// True when the game path is acceptable: not empty, not absolute (no leading
// '/' or '\', no drive letter), no "." or ".." component escaping, no '~'
// home reference at the start.
bool IsSafeGamePath(const char* path);

// The folders, each ending with '/'. The data folder is fixed by the first
// call; the user folder is the platform's user data folder.
const char* GetDataFolder();
const char* GetUserFolder();
// The mod folder name in effect: szModDir when it names a safe relative
// folder, otherwise "" (an unsafe name is reported once and ignored).
const char* GetModFolderName();

// Tests point the lookup at their own folders; null restores the default.
void SetGameFoldersForTest(const char* dataFolder, const char* userFolder);

// Finds relPath below root, using a case-insensitive match for every path
// component that does not exist with its exact name. Fills fullPath with the
// path of the existing file or folder.
bool FindPathNoCase(const std::string& root, const std::string& relPath, std::string& fullPath);

// While one of these lives, the lookups of its thread read the listing of
// a folder once, where a name has to be matched ignoring letter case,
// instead of at every lookup (a name missing from the user folder costs a
// scan of it). For bulk loaders that only read: nothing may be added to
// the game folders meanwhile. The game's own writes (GameFileWritePath)
// forget the listings. Scopes nest.
class GameFolderListingScope {
public:
    GameFolderListingScope();
    ~GameFolderListingScope();
    GameFolderListingScope(const GameFolderListingScope&) = delete;
    GameFolderListingScope& operator=(const GameFolderListingScope&) = delete;
};

enum class GameFileWhere { None, User, Mod, Data };

struct GameFileLocation {
    GameFileWhere where = GameFileWhere::None;
    std::string fullPath;  // the file system path to open
    std::string gameName;  // "<mod>/<path>" when found in the mod folder, else the path
};

// Looks the game path up for reading (user, mod, data folder). False when it
// is nowhere; then gameName is the path as given. Refused paths answer false
// and set *refused when given.
bool LocateGameFile(const char* path, GameFileLocation& loc, bool* refused = nullptr);
// The same without the mod folder (user, then data folder).
bool LocateGameFileNoMod(const char* path, GameFileLocation& loc, bool* refused = nullptr);

// The user-folder path for writing the game path; creates the missing
// folders. False (with an error logged) when the path is refused or the
// folders cannot be made.
bool GameFileWritePath(const char* path, std::string& fullPath);

// fopen for game paths: modes with 'w', 'a' or '+' write into the user
// folder, others read by the lookup. When nameOut is given it receives the
// game name of the file (mod form when found there), cut to nameSize.
// Null on failure (refused names are logged with the name).
FILE* OpenGameFile(const char* path, const char* mode, char* nameOut = nullptr, size_t nameSize = 0);

struct GameFolderEntry {
    std::string name;      // the entry's name as found on disk
    std::string fullPath;  // where it is
    bool isDirectory = false;
};

// The merged listing of a game folder: the entries of the folder in the user,
// mod and data folders, a name present in several kept once (the earlier
// folder wins, names compared ignoring case), sorted by name ignoring case.
// `pattern` may hold one '*' ("*.gxg"), matched ignoring case; null or "*"
// lists everything. "." and ".." are never listed.
//
// With GameFolderRoots::ModInsteadOfData a mod's copy of the folder takes
// the place of the data folder's (the game lists of the front end show only
// the mod's games, beside the user's own); without a mod it lists as
// AllRoots does.
enum class GameFolderRoots { AllRoots, ModInsteadOfData };
std::vector<GameFolderEntry> ListGameFolder(const char* folder, const char* pattern = nullptr,
                                            GameFolderRoots roots = GameFolderRoots::AllRoots);

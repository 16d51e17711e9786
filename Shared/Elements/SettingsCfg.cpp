/*
 * Turns start-up settings text into an editable line list and back, and separately into a record
 * of start-up values. The editing path parses, formats and replaces the file as a whole. The
 * start-up path cuts the same text into pieces and reads fixed character positions from them. No
 * state is shared, so the CR LF ends that the formatter writes are what keep the two paths in
 * step.
 */
#include "Elements/SettingsCfg.h"
#include "Elements/Paths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace Hollin {

SettingsCfgLines DefaultSettingsCfgLines(const char* lobbyHost)
{
    SettingsCfgLines l;
    l.line = {
        "0",
        "0",
        "0",
        "\"SCREEN_SIZE_X 800\"",
        "\"SCREEN_SIZE_Y 600\"",
        "\"MUSIC_ON\"",
        std::string("\"") + (lobbyHost ? lobbyHost : "") + "\"",
        "SHOW_SETTINGS_DIALOG",
        "config\\text.csv",
        "\"\"",
        "NO_STRETCHED_VIDEO",
        "FULLSCREEN_MODE",
    };
    return l;
}

SettingsCfgLines ParseSettingsCfgLines(const std::string& text)
{
    SettingsCfgLines l;
    std::string cur;
    for (char c : text) {
        if (c == '\r')
            continue;
        if (c == '\n') {
            l.line.push_back(cur);
            cur.clear();
            continue;
        }
        cur.push_back(c);
    }
    // A last line without its line end is still a line: the start-up reader
    // reads it too, and both sides must see the same twelve lines.
    if (!cur.empty())
        l.line.push_back(cur);
    // Only a count of exactly eleven is completed; a shorter or longer list is kept as it is, so
    // callers cannot assume twelve entries.
    if (l.line.size() == 11)
        l.line.push_back("FULLSCREEN_MODE");
    return l;
}

std::string FormatSettingsCfg(const SettingsCfgLines& lines)
{
    std::string out;
    for (const std::string& s : lines.line) {
        out += s;
        out += "\r\n";
    }
    return out;
}

bool ReadSettingsCfgFile(const char* path, std::string& text, std::string* error)
{
    return readRegularFile(path, text, kSettingsCfgMaxBytes, error);
}

bool WriteSettingsCfgFile(const char* path, const SettingsCfgLines& lines, std::string* error)
{
    const std::string body = FormatSettingsCfg(lines);
    const std::string tmp = std::string(path) + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    int failure = 0;
    // Keeps the first failure only, so later clean-up cannot hide the real cause. A short write
    // may leave errno at 0, and EIO then stands in so that it still counts as failed.
    auto step = [&](bool ok) {
        if (!ok && !failure) failure = errno ? errno : EIO;
    };
    errno = 0;
    step(std::fwrite(body.data(), 1, body.size(), f) == body.size());
    step(std::fflush(f) == 0);
    step(std::fclose(f) == 0);
    // Runs only after a successful close, since buffered data can still fail to reach the disk
    // until then.
    if (!failure) step(std::rename(tmp.c_str(), path) == 0);
    if (failure) {
        unlink(tmp.c_str());
        if (error) *error = std::strerror(failure);
        return false;
    }
    return true;
}

std::vector<std::string> SplitSettingsCfgPieces(const std::string& text)
{
    std::vector<std::string> pieces;
    std::string cur;
    for (char c : text) {
        // CR and LF each end a piece: "0\r\n0\r\n" gives "0", "", "0", "", "".
        if (c == '\r' || c == '\n' || c == '\0') {
            pieces.push_back(cur);
            cur.clear();
            continue;
        }
        cur.push_back(c);
    }
    // The last piece ends at the end of the file (an empty file still gives
    // one empty piece, as the line reader does).
    pieces.push_back(cur);
    return pieces;
}

namespace {

// Line n (1-based) of a CR LF file is piece 2n - 1.
const std::string& LineOf(const std::vector<std::string>& pieces, int n)
{
    static const std::string empty;
    size_t index = static_cast<size_t>(2 * n - 2);
    return index < pieces.size() ? pieces[index] : empty;
}

std::string WithoutEnds(const std::string& s, size_t limit)
{
    if (s.size() < 2)
        return std::string();
    // The outer characters are dropped without checking that they are quotes, and the limit counts
    // what remains.
    std::string r = s.substr(1, s.size() - 2);
    if (r.size() > limit)
        r.resize(limit);
    return r;
}

}  // namespace

void ApplySettingsCfgStartup(const std::string& text, SettingsCfgStartup& out)
{
    const std::vector<std::string> pieces = SplitSettingsCfgPieces(text);

    const std::string& l4 = LineOf(pieces, 4);
    // In "SCREEN_SIZE_X 800" with its opening quote, the digits begin at index 15, and atoi stops
    // at the closing quote.
    int width = l4.size() > 15 ? std::atoi(l4.c_str() + 15) : 0;
    switch (width) {
    case 1280: out.screenWidth = 1280; out.screenHeight = 1024; break;
    case 1024: out.screenWidth = 1024; out.screenHeight = 768; break;
    case 1152: out.screenWidth = 1152; out.screenHeight = 870; break;
    default: out.screenWidth = 800; out.screenHeight = 600; break;
    }

    const std::string& l6 = LineOf(pieces, 6);
    // Counting the opening quote, index 9 is the last F of MUSIC_OFF but the closing quote of
    // MUSIC_ON.
    if (l6.size() > 9 && l6[9] == 'F')
        out.noMusic = 1;

    const std::string& l7 = LineOf(pieces, 7);
    // A bare pair of quotes keeps the caller's host, whereas for the mod folder below it clears
    // the caller's value.
    if (l7.size() > 2)
        out.lobbyHost = WithoutEnds(l7, 1023);

    const std::string& l8 = LineOf(pieces, 8);
    out.showSettingsDialog = (!l8.empty() && l8[0] == 'N') ? 0 : 1;

    const std::string& l10 = LineOf(pieces, 10);
    if (!l10.empty())
        out.modDir = WithoutEnds(l10, 255);

    const std::string& l11 = LineOf(pieces, 11);
    out.useStretchedVideoModes = (!l11.empty() && l11[0] == 'N') ? 0 : 1;

    const std::string& l12 = LineOf(pieces, 12);
    out.windowedMode = (!l12.empty() && l12[0] == 'W') ? 1 : 0;
}

}  // namespace Hollin

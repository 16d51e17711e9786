/*
 * Writes a save into a temporary file beside the target, forces it to disk and renames it over the
 * target, which is replaced in one step. The registered section writers produce the content
 * through a CGXParser; this code handles the paths, the reported error and the removal of a failed
 * temporary file.
 */
#include "session/GameWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "Elements/Logging.h"
#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "foundation/Parser.h"
#include "session/SafeFile.h"
#include "session/SaveSections.h"

HX_FILE_LOGGER(gLog);

int WriteGame(CGXParser& writer) { return WriteSaveSections(writer); }

bool SaveGameFile(const char* fileName)
{
    if (!fileName || !fileName[0]) {
        gLog.error("Could not save the game: no file name");
        return false;
    }
    const std::string suffix = NextTempSuffix();
    const std::string temp = std::string(fileName) + suffix;
    std::string fullTemp, fullTarget;
    if (!GameFileWritePath(fileName, fullTarget) || !GameFileWritePath(temp.c_str(), fullTemp)) {
        gLog.error("Could not save the game to %s: the name is not allowed or its folder cannot be made", fileName);
        return false;
    }
    {
        size_t slash = fullTarget.rfind('/');
        RemoveDeadTempFiles(slash == std::string::npos ? std::string(".") : fullTarget.substr(0, slash));
    }

    // The parser treats a file it cannot open as fatal; a save that cannot
    // write reports failure instead, so the file is tried first.
    if (FILE* probe = std::fopen(fullTemp.c_str(), "wb")) {
        std::fclose(probe);
    } else {
        const std::string why = LastErrorText(errno);
        gLog.error("Could not save the game to %s: %s", fileName, why.c_str());
        return false;
    }

    bool ok = false;
    int error = 0;
    // Keeps the errno of the first failing step, as later calls may overwrite it; EIO stands in
    // when errno is 0.
    auto step = [&](bool good) {
        if (!good && !error)
            error = errno ? errno : EIO;
        return good;
    };
    {
        CGXParser writer(temp.c_str(), "w");
        // Without a stream ok stays false, and the save ends below as an EIO failure.
        FILE* out = writer.GetLexer() ? writer.GetLexer()->GetStream() : nullptr;
        if (out) {
            errno = 0;
            ok = step(WriteGame(writer) == 0);
            // With step() left of &&, each step runs even after a failure, yet ok cannot turn true
            // again.
            ok = step(std::fflush(out) == 0) && ok;
            ok = step(std::ferror(out) == 0) && ok;
            // Without this a crash soon after the rename could leave the target name on incomplete
            // data.
            ok = step(fsync(fileno(out)) == 0) && ok;
        }
    }  // the parser closes the file
    if (ok && !step(std::rename(fullTemp.c_str(), fullTarget.c_str()) == 0))
        ok = false;
    if (!ok) {
        unlink(fullTemp.c_str());
        const std::string why = LastErrorText(error ? error : EIO);
        gLog.error("Could not save the game to %s: %s", fileName, why.c_str());
    }
    return ok;
}

// Per-source-file loggers, the assertion handler and the layer's exception.
#pragma once

#include <atomic>
#include <cstdarg>
#include <exception>
#include <string>

namespace Hollin {

// The part of a path after its last '/', or the whole path when there is none.
const char* sourceFileBaseName(const char* path);

class Logging {
public:
    enum Level {
        kDebug = 1,
        kInfo = 2,
        kWarning = 3,
        kError = 4,
        kSilent = 5,  // above error: no operation logs at this level
    };

    // Nothing is read from the preferences here; that happens on first use.
    Logging(const char* name, const char* subName, Level defaultLevel);

    Logging(const Logging&) = delete;
    Logging& operator=(const Logging&) = delete;

    void debug(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void info(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void warn(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void error(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Formats into a 4000-byte buffer (longer text is cut) and writes
    // "<levelWord> [<shortName>] <text>" to the system log.
    void message(const char* levelWord, const char* format, va_list args)
        __attribute__((format(printf, 3, 0)));
    // "<levelWord> [<shortName>] <type name>:<what()>". Callers test the level
    // flag themselves first (isEnabled).
    void message(const char* levelWord, const std::exception& e);

    // Builds the names and reads the enabled levels from the preference
    // section "logging" (key "default", then the short name).
    void SetupEnabled();

    // Runs the setup when it has not run yet, then answers the flag of
    // `level` (1..5); any other level answers false.
    bool isEnabled(int level);

    const std::string& getFullName() const { return fullName; }
    const std::string& getShortName() const { return shortName; }

    // Text buffer size of one log line's text (including its terminator).
    static constexpr int kLineBufferSize = 4000;

private:
    void ensureSetup();

    std::atomic<int> setupDone;
    std::string fullName;
    std::string shortName;
    std::atomic<int> enabled[5];  // debug, info, warning, error, silent
    const char* name;
    const char* subName;
    Level defaultLevel;
};

// Where finished log lines go. The default writes the line with a time
// stamp and the process name to the standard error stream. Tests install
// their own sink; pass nullptr to restore the default.
using LogSink = void (*)(const char* line);
void setLogSink(LogSink sink);
// Writes one already-formatted line through the current sink, escaped by
// escapeLogText.
void writeSystemLog(const char* line);
// The text with line ends at its end dropped, tab, CR and LF inside shown as
// \t, \r, \n, other control bytes and bytes that are not well-formed UTF-8
// as \xNN.
std::string escapeLogText(const char* text);

// The layer's exception: a static message, an operating-system result code
// (0 when there is none), and the base name of the throwing source file and
// the line. what() answers "<message> (<code>)" and, when a file is set,
// " <file>:<line>".
class osExcept : public std::exception {
public:
    osExcept(const char* message, unsigned int code = 0, const char* file = nullptr,
             unsigned int line = 0);
    const char* what() const noexcept override;

    const char* message;
    unsigned int code;
    const char* file;
    unsigned int line;

private:
    std::string text;
};

}  // namespace Hollin

// Throws Hollin::osExcept naming this source file and line.
#define HX_THROW_OS(message, code) \
    throw ::Hollin::osExcept((message), (code), ::Hollin::sourceFileBaseName(__FILE__), __LINE__)

// Defines the logger of a source file: name "code", sub-name the file's base
// name, default level error. Use once per .cpp file, e.g. HX_FILE_LOGGER(ourlog);
// (avoid the name `log`, which clashes with the maths function).
#define HX_FILE_LOGGER(var)                                                                \
    static ::Hollin::Logging var("code", ::Hollin::sourceFileBaseName(__FILE__),        \
                                 ::Hollin::Logging::kError)

// Logs "<expression> (<file base name>:<line>)" at the error level through
// the assertion logger (short name "assert") and returns.
void HX_assert_failed(const char* expression, const char* file, unsigned int line);

// Reports a failed condition and continues.
#define HX_ASSERT(cond) \
    ((cond) ? (void)0 : HX_assert_failed(#cond, __FILE__, __LINE__))

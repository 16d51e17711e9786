#include "Elements/Logging.h"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <cstring>
#include <ctime>
#include <mutex>
#include <sys/time.h>
#include <typeinfo>
#include <unistd.h>

#include "Elements/LoggingPrefs.h"

namespace Hollin {

namespace {

std::atomic<LogSink> gLogSink{nullptr};

// The system log: one time-stamped line with the process name and id on the
// standard error stream. Lines of several threads never interleave.
void defaultSink(const char* line) {
    static std::mutex stderrMutex;
    timeval now;
    gettimeofday(&now, nullptr);
    tm local;
    localtime_r(&now.tv_sec, &local);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::lock_guard<std::mutex> lock(stderrMutex);
    std::fprintf(stderr, "%s.%03d vt2[%d] %s\n", stamp, int(now.tv_usec / 1000), int(getpid()),
                 line);
    std::fflush(stderr);
}

// The assertion logger: its full name's last component is "assert". Built on
// first use, so assertions raised while other files are initialised work.
Logging& assertLog() {
    static Logging log("net.vastmark.tolvane2.assert", nullptr, Logging::kError);
    return log;
}

// Index of the level's flag, or -1 for a value outside 1..5.
int flagIndex(int level) { return (level >= 1 && level <= 5) ? level - 1 : -1; }

}  // namespace

const char* sourceFileBaseName(const char* path) {
    if (!path) return path;
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

void setLogSink(LogSink sink) { gLogSink.store(sink); }

std::string escapeLogText(const char* text) {
    std::string out;
    if (!text) return out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    size_t n = std::strlen(text);
    // A line end closing the text is the line's own end, not content.
    while (n > 0 && (p[n - 1] == '\n' || p[n - 1] == '\r')) --n;
    out.reserve(n);
    for (size_t i = 0; i < n;) {
        unsigned char c = p[i];
        if (c >= 0x20 && c < 0x7F) {
            out += char(c);
            ++i;
            continue;
        }
        // Well-formed UTF-8 is text; any other byte above 0x7F is not.
        size_t len = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        bool valid = len > 0 && i + len <= n;
        for (size_t k = 1; valid && k < len; ++k) valid = (p[i + k] & 0xC0) == 0x80;
        if (valid) {
            out.append(text + i, len);
            i += len;
            continue;
        }
        char escaped[8];
        if (c == '\t') std::snprintf(escaped, sizeof escaped, "\\t");
        else if (c == '\n') std::snprintf(escaped, sizeof escaped, "\\n");
        else if (c == '\r') std::snprintf(escaped, sizeof escaped, "\\r");
        else std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned(c));
        out += escaped;
        ++i;
    }
    return out;
}

void writeSystemLog(const char* line) {
    // Lines quote file contents and names: control bytes and other non-text
    // bytes are shown escaped, never sent to the terminal as they are.
    const std::string text = escapeLogText(line);
    LogSink sink = gLogSink.load();
    (sink ? sink : defaultSink)(text.c_str());
}

Logging::Logging(const char* name_, const char* subName_, Level defaultLevel_)
    : setupDone(0), name(name_), subName(subName_), defaultLevel(defaultLevel_) {
    for (auto& flag : enabled) flag.store(0, std::memory_order_relaxed);
}

void Logging::SetupEnabled() {
    fullName = name ? name : "";
    if (subName) {
        fullName += '.';
        fullName += subName;
    }

    // A dot within the last four characters starts an extension ("x.cpp"):
    // the short name then begins after the dot before it.
    const long length = long(fullName.size());
    std::string::size_type dot = fullName.rfind('.');
    if (dot != std::string::npos && long(dot) >= length - 4) {
        dot = dot == 0 ? std::string::npos : fullName.rfind('.', dot - 1);
    }
    shortName = dot == std::string::npos ? fullName : fullName.substr(dot + 1);

    for (auto& flag : enabled) flag.store(0, std::memory_order_relaxed);

    int sectionDefault = loggingPrefInt("default", defaultLevel);
    int level = loggingPrefInt(shortName.c_str(), sectionDefault);
    if (level >= 1 && level <= 5) {
        for (int i = level - 1; i < 5; ++i) enabled[i].store(1, std::memory_order_release);
    }
}

void Logging::ensureSetup() {
    int expected = 0;
    if (setupDone.load(std::memory_order_acquire) == 0 &&
        setupDone.compare_exchange_strong(expected, 1)) {
        SetupEnabled();
    }
}

bool Logging::isEnabled(int level) {
    ensureSetup();
    int i = flagIndex(level);
    return i >= 0 && enabled[i].load(std::memory_order_acquire) != 0;
}

#define HX_LOG_AT(level, word)                \
    do {                                      \
        if (!isEnabled(level)) return;        \
        va_list args;                         \
        va_start(args, format);               \
        message(word, format, args);          \
        va_end(args);                         \
    } while (0)

void Logging::debug(const char* format, ...) { HX_LOG_AT(kDebug, "DEBUG"); }
void Logging::info(const char* format, ...) { HX_LOG_AT(kInfo, "INFO"); }
void Logging::warn(const char* format, ...) { HX_LOG_AT(kWarning, "WARNING"); }
void Logging::error(const char* format, ...) { HX_LOG_AT(kError, "ERROR"); }

#undef HX_LOG_AT

void Logging::message(const char* levelWord, const char* format, va_list args) {
    char text[kLineBufferSize];
    text[0] = '\0';
    if (format) std::vsnprintf(text, sizeof text, format, args);
    text[sizeof text - 1] = '\0';
    std::string line;
    line.reserve(std::strlen(text) + shortName.size() + 16);
    line += levelWord ? levelWord : "";
    line += " [";
    line += shortName;
    line += "] ";
    line += text;
    writeSystemLog(line.c_str());
}

void Logging::message(const char* levelWord, const std::exception& e) {
    ensureSetup();
    std::string line = levelWord ? levelWord : "";
    line += " [";
    line += shortName;
    line += "] ";
    int status = 0;
    char* readable = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    line += (status == 0 && readable) ? readable : typeid(e).name();
    std::free(readable);
    line += ':';
    const char* what = e.what();
    line += what ? what : "";
    writeSystemLog(line.c_str());
}

osExcept::osExcept(const char* message_, unsigned int code_, const char* file_,
                   unsigned int line_)
    : message(message_), code(code_), file(file_), line(line_) {
    text = message ? message : "";
    text += " (";
    text += std::to_string(code);
    text += ')';
    if (file) {
        text += ' ';
        text += file;
        text += ':';
        text += std::to_string(line);
    }
}

const char* osExcept::what() const noexcept { return text.c_str(); }

}  // namespace Hollin

void HX_assert_failed(const char* expression, const char* file, unsigned int line) {
    Hollin::assertLog().error("%s (%s:%d)", expression ? expression : "",
                            file ? Hollin::sourceFileBaseName(file) : "", int(line));
}

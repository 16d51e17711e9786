#include "Elements/LoggingPrefs.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>

namespace Hollin {

namespace {

std::atomic<LoggingPrefReader> gReader{nullptr};

std::mutex& valuesMutex() {
    static std::mutex m;
    return m;
}

std::map<std::string, int>& values() {
    static std::map<std::string, int> v;
    return v;
}

}  // namespace

int loggingPrefInt(const char* key, int defaultValue) {
    if (!key) return defaultValue;
    if (LoggingPrefReader reader = gReader.load()) return reader(key, defaultValue);
    std::lock_guard<std::mutex> lock(valuesMutex());
    auto it = values().find(key);
    return it == values().end() ? defaultValue : it->second;
}

void setLoggingPrefReader(LoggingPrefReader reader) { gReader.store(reader); }

void setLoggingPrefValue(const char* key, int value) {
    if (!key) return;
    std::lock_guard<std::mutex> lock(valuesMutex());
    values()[key] = value;
}

void clearLoggingPrefValues() {
    std::lock_guard<std::mutex> lock(valuesMutex());
    values().clear();
}

}  // namespace Hollin

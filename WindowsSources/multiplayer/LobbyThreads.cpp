#include "multiplayer/LobbyThreads.h"

#include <chrono>
#include <cstdio>

#include "Elements/Logging.h"

namespace Lobby {

std::atomic<int32_t> PThreadBase::_objects{0};

namespace {
std::atomic<int> gTimeoutMilliseconds{10000};
}

Hollin::Logging& lobbyLog() {
    static Hollin::Logging log("code", "lobby", Hollin::Logging::kWarning);
    return log;
}

int lobbyTimeoutMilliseconds() { return gTimeoutMilliseconds.load(); }

void setLobbyTimeoutMilliseconds(int milliseconds) {
    gTimeoutMilliseconds.store(milliseconds > 0 ? milliseconds : 1);
}

int _Err(const char* message, const char* function, const char* file, int line) {
    // GetLastError answers 0 on this platform.
    return std::fprintf(stderr, "ErrorMessage: %s, function: %s, file: %s, line: %d, GetLastError(): %d\n",
                        message ? message : "", function ? function : "", file ? file : "", line, 0);
}

namespace detail {
void releaseEndedThread(Windows::HANDLE handle) {
    // The work has returned, so the platform thread is past every point where
    // it could be stopped: this joins it and frees its handle. (The platform's
    // CloseHandle keeps ended threads; this is the one place to change when
    // it learns to give them back.)
    if (handle) Windows::TerminateThread(handle, 0);
}

std::mutex& joinLock() {
    static std::mutex lock;
    return lock;
}

std::condition_variable& joinCondition() {
    static std::condition_variable condition;
    return condition;
}

void markEnded(std::atomic<bool>& running) {
    {
        std::lock_guard<std::mutex> hold(joinLock());
        running.store(false);
    }
    joinCondition().notify_all();
}

void waitUntilEnded(const std::atomic<bool>& running) {
    std::unique_lock<std::mutex> hold(joinLock());
    joinCondition().wait(hold, [&] { return !running.load(); });
}
}  // namespace detail

Mutex::Mutex(const std::string& name) : _name(name) {
    if (pthread_mutex_init(&_mutex, nullptr) != 0) LOBBY_ERR("pthread_mutex_init( &_mutex, NULL ) failed");
}

Mutex::~Mutex() {
    if (pthread_mutex_destroy(&_mutex) != 0) LOBBY_ERR("pthread_mutex_destroy( &_mutex ) failed. ");
}

void Mutex::lock() {
    if (pthread_mutex_lock(&_mutex) != 0) LOBBY_ERR("pthread_mutex_lock( &_mutex ) failed.");
}

void Mutex::release() {
    if (pthread_mutex_unlock(&_mutex) != 0) LOBBY_ERR("Releasemutex(_mutex) failed. ");
}

PSemaphore::PSemaphore() : _name("Noname semaphore") {}

PSemaphore::~PSemaphore() = default;

void PSemaphore::post() {
    {
        std::lock_guard<std::mutex> hold(_lock);
        if (_semaphoreValue < 0) HX_assert_failed("_semaphoreValue >= 0", __FILE__, __LINE__);
        ++_semaphoreValue;
    }
    _posted.notify_one();
}

void PSemaphore::wait() {
    std::unique_lock<std::mutex> hold(_lock);
    _posted.wait(hold, [this] { return _semaphoreValue > 0; });
    --_semaphoreValue;
}

bool PSemaphore::waitFor(int milliseconds) {
    std::unique_lock<std::mutex> hold(_lock);
    if (!_posted.wait_for(hold, std::chrono::milliseconds(milliseconds < 0 ? 0 : milliseconds),
                          [this] { return _semaphoreValue > 0; }))
        return false;
    --_semaphoreValue;
    return true;
}

int32_t PSemaphore::value() const {
    std::lock_guard<std::mutex> hold(_lock);
    return _semaphoreValue;
}

int32_t parseLengthText(const char* text, uint32_t maximum) {
    // atoi's reading: leading blanks, an optional sign, then digits up to the
    // first non-digit. Values are clamped as they grow, so no length text can
    // overflow.
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    int64_t value = 0;
    bool digits = false;
    for (; *p >= '0' && *p <= '9'; ++p) {
        digits = true;
        value = value * 10 + (*p - '0');
        if (value > int64_t(maximum) + 1) value = int64_t(maximum) + 1;
    }
    if (!digits || negative || value < 1 || value > int64_t(maximum) || value > INT32_MAX) return -1;
    return static_cast<int32_t>(value);
}

}  // namespace Lobby

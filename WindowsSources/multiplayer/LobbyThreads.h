// The lobby's small threading kit: thread objects that run one member
// function of a target (or their own run()), a named non-recursive mutex, a
// counting semaphore, locked lists, and the error report every lobby class
// uses. Nothing outside the online lobby uses these classes.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <pthread.h>
#include <string>

#include "Elements/Logging.h"
#include "WindowsCompat/Threads.h"
#include "WindowsCompat/Time.h"

namespace Lobby {

// Writes "ErrorMessage: %s, function: %s, file: %s, line: %d, GetLastError(): %d\n"
// to the standard error stream and goes on. The texts are the reporter's own
// (never outside input).
int _Err(const char* message, const char* function, const char* file, int line);

#define LOBBY_ERR(message) ::Lobby::_Err((message), "Unknown method", __FILE__, __LINE__)

// The bound of every lobby wait: connecting, one directory exchange, waiting
// for the session id, a channel write that does not move. 10 s by default.
int lobbyTimeoutMilliseconds();
void setLobbyTimeoutMilliseconds(int milliseconds);

// The largest amount of outgoing data one channel may hold queued; a channel
// past it ends its connection, so a peer that stops reading cannot make the
// other side grow without bound.
constexpr int32_t kMaximumQueuedBytes = 1 << 20;

// The lobby's log ("code.lobby", warnings shown by default): dropped
// messages and ended connections, each with its peer.
Hollin::Logging& lobbyLog();

namespace detail {
// Gives a thread whose work has returned back to the system (joins it).
void releaseEndedThread(Windows::HANDLE handle);

// Where joiners wait for work to return. One lock and condition for all
// thread objects: the ending thread touches only these after lowering its
// running flag, so the joiner may free the thread object at once.
std::mutex& joinLock();
std::condition_variable& joinCondition();
void markEnded(std::atomic<bool>& running);
void waitUntilEnded(const std::atomic<bool>& running);
}  // namespace detail

class PThreadBase {
public:
    PThreadBase() = default;
    PThreadBase(const PThreadBase&) = delete;
    PThreadBase& operator=(const PThreadBase&) = delete;
    virtual ~PThreadBase() { _objects.fetch_sub(1); }

    // The thread objects alive.
    static int32_t objects() { return _objects.load(); }

protected:
    static std::atomic<int32_t> _objects;
};

// A thread object. States: 1 created with a target, 2 created as a subclass,
// 4 started, 8 joined.
template <class T>
class PThread : public PThreadBase {
public:
    using Method = void* (T::*)();

    PThread(T* target, const std::string& name, int priority)
        : _target(target), _name(name), _priority(priority), _state(1) {
        _init();
        _objects.fetch_add(1);
    }

    // Waits for work that is still running (an owner joins first), then gives
    // the ended thread back to the system: a destroyed thread object never
    // leaves a system thread behind.
    ~PThread() override {
        detail::waitUntilEnded(_running);
        if (_systemHandle) {
            detail::releaseEndedThread(_systemHandle);
            _systemHandle = nullptr;
        }
    }

    bool start() {
        const int before = _state.exchange(4);
        if (_systemHandle) {  // a second start: the first thread must be given back first
            detail::waitUntilEnded(_running);
            detail::releaseEndedThread(_systemHandle);
            _systemHandle = nullptr;
        }
        _running.store(true);
        Windows::HANDLE handle =
            Windows::CreateThread(nullptr, 0, &PThread::threadDispatcher, this, 0, &_threadIdSlot);
        if (!handle) {
            _running.store(false);
            _state.store(before);
            return false;
        }
        _systemHandle = handle;
        // Every lobby thread runs at priority 0, the platform's default;
        // another value would go to Windows::SetThreadPriority, which does
        // nothing on this platform.
        return true;
    }

    // Waits until the work has returned (woken at once, where the original
    // polled every 10 ms). True when it waited for a started
    // thread; false (state unchanged) when the thread was never started or
    // its work had already returned.
    bool join() {
        if (_state.load() != 4 || !_running.load()) return false;
        detail::waitUntilEnded(_running);
        _state.store(8);
        return true;
    }

    static Windows::DWORD threadDispatcher(void* argument) {
        auto* self = static_cast<PThread*>(argument);
        T* const target = self->_target;
        const Method method = self->_method;
        if (target)
            (target->*method)();
        else
            self->run();
        detail::markEnded(self->_running);  // the last touch of the object on this thread
        return 1;
    }

    virtual void* run() {
        LOBBY_ERR("void* PThread::run() was called. Should not happen!");
        return nullptr;
    }

    int state() const { return _state.load(); }
    // The id the platform gave the thread; written before the thread runs.
    Windows::DWORD threadId() const { return _threadIdSlot; }
    // True from start until the work has returned.
    bool isRunning() const { return _running.load(); }
    const std::string& name() const { return _name; }

protected:
    // The subclass form: the object is its own work.
    explicit PThread(const std::string& name) : _target(nullptr), _name(name), _priority(0), _state(2) {
        _init();
        _objects.fetch_add(1);
    }

    void _init() { _method = &T::run; }

    T* _target;
    std::string _name;
    int _priority;
    // Written by CreateThread before the new thread runs; read afterwards.
    Windows::DWORD _threadIdSlot = 0;
    Method _method = nullptr;
    // The platform's handle, kept until the thread is given back.
    Windows::HANDLE _systemHandle = nullptr;
    // Raised before the start and lowered by the thread when its work
    // returns: the "handle" that join polls.
    std::atomic<bool> _running{false};
    std::atomic<int> _state;
};

class Mutex {
public:
    explicit Mutex(const std::string& name);
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;
    virtual ~Mutex();

    void lock();
    void release();

private:
    std::string _name;
    pthread_mutex_t _mutex;
};

// Holds a Mutex for a scope.
class MutexHolder {
public:
    explicit MutexHolder(Mutex& mutex) : _mutex(mutex) { _mutex.lock(); }
    ~MutexHolder() { _mutex.release(); }
    MutexHolder(const MutexHolder&) = delete;
    MutexHolder& operator=(const MutexHolder&) = delete;

private:
    Mutex& _mutex;
};

// A counting semaphore. A waiter sleeps until a post wakes it rather than
// polling, so an idle channel costs no processor time.
class PSemaphore {
public:
    PSemaphore();
    PSemaphore(const PSemaphore&) = delete;
    PSemaphore& operator=(const PSemaphore&) = delete;
    virtual ~PSemaphore();

    void post();
    void wait();
    // Waits at most that long; true when a unit was taken.
    bool waitFor(int milliseconds);
    int32_t value() const;

private:
    std::string _name;
    mutable std::mutex _lock;
    std::condition_variable _posted;
    int32_t _semaphoreValue = 0;
};

template <class T>
class ThreadSafeList : public std::list<T>, public Mutex {
public:
    ThreadSafeList() : Mutex("ThreadSafeList Mutex") {}
};

// The producer appends under the lock and then posts; the consumer waits and
// then takes from the front under the lock.
template <class T>
class PSemaphoreList : public ThreadSafeList<T>, public PSemaphore {
public:
    PSemaphoreList() = default;
};

template <class K, class V, class Compare = std::less<K>>
class ThreadSafeMultiMap : public std::multimap<K, V, Compare> {
public:
    ThreadSafeMultiMap() : mutex("ThreadSafeMultiMap Mutex") {}
    Mutex mutex;
};

// One message in memory; null data is the send queue's stop marker.
struct NetworkBuffer {
    char* data = nullptr;
    int32_t size = 0;
};

// A blocking reader of length-prefixed messages. The remote-call channel
// uses only its maximum size and socket and reads on its own thread; run()
// is the loop a started reader would run.
template <class Socket>
class NetworkReader {
public:
    NetworkReader(uint32_t maximum, Socket& socket)
        : _maximum(maximum), _socket(socket), _thread(new PThread<NetworkReader>(this, "Network reader thread", 0)) {}
    NetworkReader(const NetworkReader&) = delete;
    NetworkReader& operator=(const NetworkReader&) = delete;

    virtual ~NetworkReader() {
        received.lock();
        for (NetworkBuffer* buffer : received) {
            delete[] buffer->data;
            delete buffer;
        }
        received.clear();
        received.release();
        delete _thread;
    }

    // Reads one length text and one message; false at the first failure.
    // The length must be 1 to the maximum; a message cut short is dropped.
    static bool readMessage(Socket& socket, uint32_t maximum, char*& data, int32_t& size);

    void* run() {
        while (_stop.load() != 1) {
            if (_socket.getSocket() == -1) return nullptr;
            char* data = nullptr;
            int32_t size = 0;
            if (!readMessage(_socket, _maximum, data, size)) return nullptr;
            received.lock();
            received.push_back(new NetworkBuffer{data, size});
            received.release();
        }
        return nullptr;
    }

    void stop() { _stop.store(1); }
    uint32_t maximum() const { return _maximum; }
    Socket& socket() { return _socket; }
    PThread<NetworkReader>& thread() { return *_thread; }

    ThreadSafeList<NetworkBuffer*> received;

private:
    uint32_t _maximum;
    Socket& _socket;
    std::atomic<int32_t> _stop{0};
    PThread<NetworkReader>* _thread;
};

// Parses a length text: decimal digits as atoi reads them (leading zeros,
// sign and blanks included). Answers the value, or -1 when it is not a
// number of 1 to `maximum`.
int32_t parseLengthText(const char* text, uint32_t maximum);

template <class Socket>
bool NetworkReader<Socket>::readMessage(Socket& socket, uint32_t maximum, char*& data, int32_t& size) {
    char lengthText[32] = {};
    if (socket.readUntil(lengthText, 32, '\0') < 1) return false;
    const int32_t length = parseLengthText(lengthText, maximum);
    if (length < 1) return false;
    char* bytes = new char[length];
    if (socket.readExactly(bytes, static_cast<uint32_t>(length)) != length) {
        delete[] bytes;
        return false;
    }
    data = bytes;
    size = length;
    return true;
}

}  // namespace Lobby

// Lets any thread ask for a member operation of an object to run later on
// the main thread. Producers append bound calls under the queue's lock; a
// repeating event-loop timer on the main loop drains the queue.
#pragma once

#include <pthread.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <deque>
#include <type_traits>

#include "WindowsCompat/EventLoop.h"

namespace Hollin {

// The main loop the queue's timer runs on; set by the shell at launch.
extern EventLoopRef gRunLoopCF;

struct CommandEntry {
  struct BoundCall {
    // The member operation, kept as its bytes; the adapter knows its type.
    alignas(void*) unsigned char member[2 * sizeof(void*)];
    void* object;
    void (*adapter)(const BoundCall& call, std::uintptr_t argument);
  };
  BoundCall call;
  std::uintptr_t argument;

  void run() const { call.adapter(call, argument); }
};

namespace detail {
template <class P>
P fromWord(std::uintptr_t word) {
  if constexpr (std::is_pointer_v<P>) {
    return reinterpret_cast<P>(word);
  } else if constexpr (std::is_same_v<P, float>) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(word));
  } else {
    return static_cast<P>(word);
  }
}
template <class P>
std::uintptr_t toWord(P value) {
  if constexpr (std::is_pointer_v<P>) {
    return reinterpret_cast<std::uintptr_t>(value);
  } else if constexpr (std::is_same_v<P, float>) {
    return std::bit_cast<std::uint32_t>(value);
  } else {
    return static_cast<std::uintptr_t>(value);
  }
}
}  // namespace detail

// A bound call of obj->*fn(argument): the argument word is turned into the
// operation's parameter type (pointer, float bits or integer); the result
// is ignored.
template <class T, class R, class P>
CommandEntry makeCommand(T* object, R (T::*fn)(P), std::uintptr_t argument) {
  using Fn = R (T::*)(P);
  static_assert(sizeof(Fn) <= sizeof(CommandEntry::BoundCall::member));
  CommandEntry e{};
  std::memcpy(e.call.member, &fn, sizeof(Fn));
  e.call.object = object;
  e.call.adapter = [](const CommandEntry::BoundCall& call, std::uintptr_t word) {
    Fn f;
    std::memcpy(&f, call.member, sizeof(Fn));
    (static_cast<T*>(call.object)->*f)(detail::fromWord<std::decay_t<P>>(word));
  };
  e.argument = argument;
  return e;
}

template <class T, class R>
CommandEntry makeCommand(T* object, R (T::*fn)(), std::uintptr_t argument = 0) {
  using Fn = R (T::*)();
  static_assert(sizeof(Fn) <= sizeof(CommandEntry::BoundCall::member));
  CommandEntry e{};
  std::memcpy(e.call.member, &fn, sizeof(Fn));
  e.call.object = object;
  e.call.adapter = [](const CommandEntry::BoundCall& call, std::uintptr_t) {
    Fn f;
    std::memcpy(&f, call.member, sizeof(Fn));
    (static_cast<T*>(call.object)->*f)();
  };
  e.argument = argument;
  return e;
}

class CommandQueue {
 public:
  bool isEmpty() const { return mEntries.empty(); }
  // The plain queue runs nothing.
  bool run() { return false; }

 protected:
  std::deque<CommandEntry> mEntries;
};

class CommandQueue_Lockable : public CommandQueue {
 public:
  CommandQueue_Lockable();
  ~CommandQueue_Lockable();
  CommandQueue_Lockable(const CommandQueue_Lockable&) = delete;
  CommandQueue_Lockable& operator=(const CommandQueue_Lockable&) = delete;

  bool isEmpty();
  // Runs the entries one at a time in order, entries appended meanwhile
  // included, never holding the lock while one runs. True when one ran.
  bool run();
  // Appends at the back under the lock.
  void push(const CommandEntry& entry);

 protected:
  pthread_mutex_t mMutex;
};

class CommandQueue_MainThread : public CommandQueue_Lockable {
 public:
  CommandQueue_MainThread() = default;
  virtual ~CommandQueue_MainThread();

  virtual void idle() {}
  // The first activation with a known main loop creates the repeating
  // timer; deactivating does not stop it.
  void setActive(bool active);
  static void TimerProc(EventLoopTimerRef timer, void* info);
  // Appends and activates: the producers' one call.
  void append(const CommandEntry& entry);

  EventLoopTimerRef timer() const { return mTimer; }
  float interval() const { return mInterval; }
  int active() const { return mActive; }

 private:
  EventLoopTimerRef mTimer = nullptr;
  float mInterval = 2.0f;
  int mActive = 0;
};

// The process's queue.
extern CommandQueue_MainThread& gDefaultQueue;

}  // namespace Hollin

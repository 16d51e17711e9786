// Free lists of small blocks by size, for the objects that come and go by
// the hundred thousand a game year (events, list nodes): a block given back
// is handed out again to the next request of its size class instead of
// going through the general allocator. Each thread keeps its own lists, so
// a block given back on another thread than the one that took it simply
// joins that thread's. Blocks are never returned to the system: the lists
// hold at most what was in use at once.
#pragma once

#include <cstddef>
#include <new>

namespace sizepool {

constexpr std::size_t kStep = 16;
constexpr std::size_t kLargest = 256;

// A block of at least size bytes, aligned for any object; larger sizes go
// to the general allocator.
void* Take(std::size_t size);
// Gives back a block taken for the same size.
void Give(void* block, std::size_t size) noexcept;
// The blocks waiting in this thread's list for the size's class.
std::size_t Waiting(std::size_t size);

// Whether the classes below use the lists: not under a sanitizer, which
// must see every allocation to find use after free.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kInUse = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kInUse = false;
#else
constexpr bool kInUse = true;
#endif
#else
constexpr bool kInUse = true;
#endif

// Class-level allocation through the lists (or the general allocator where
// they are not in use); a class declares these two members as its own.
inline void* New(std::size_t size) { return kInUse ? Take(size) : ::operator new(size); }
inline void Delete(void* block, std::size_t size) noexcept
{
    if (kInUse)
        Give(block, size);
    else
        ::operator delete(block);
}

}  // namespace sizepool

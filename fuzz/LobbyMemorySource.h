// Fuzz input read like a lobby socket: readUntil, readExactly, getSocket.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace vt2fuzz {

// Hands out a caller's bytes from front to back through one cursor, which both reads advance and
// never move past the end. The bytes are not copied, so they must outlive the object.
class MemorySource {
public:
    MemorySource(const unsigned char* data, std::size_t size) : _data(data), _size(size) {}

    // Returns the length with the terminator, adding no null. With size 5, the fourth byte fails
    // even if it is the terminator; bytes read before a failure stay consumed.
    int readUntil(char* buffer, int size, char terminator) {
        if (size < 2) return -1;
        for (int i = 0;; ++i) {
            if (_at >= _size) return -1;
            buffer[i] = char(_data[_at++]);
            if (i == size - 2) return -1;
            if (buffer[i] == terminator) return i + 1;
        }
    }
    int readExactly(char* buffer, unsigned int length) {
        const std::size_t count = std::min<std::size_t>(length, _size - _at);
        std::memcpy(buffer, _data + _at, count);
        _at += count;
        return int(count);
    }
    int getSocket() const { return _at < _size ? 0 : -1; }

private:
    const unsigned char* _data;
    std::size_t _size;
    std::size_t _at = 0;
};

}  // namespace vt2fuzz

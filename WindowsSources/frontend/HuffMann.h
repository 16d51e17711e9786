// CHuffMann: counts how often each byte value occurs in a file and derives
// a Huffman code for the byte values, a bit pattern and its length each
// (bit 0 of a code is the link next to the leaf). It only builds the table;
// nothing calls it yet.
#pragma once

#include <cstdint>

class CHuffMann {
public:
    CHuffMann() = default;
    ~CHuffMann() = default;

    // Counts the bytes of the game file and fills len and code; a file that
    // cannot be opened leaves every length and code 0.
    void Encode(const char* fileName);
    // Sift-down of position k in a queue of n entries.
    void DownHeap(int k, int n);

    int32_t count[1024] = {};
    int32_t heap[512] = {};
    int32_t dad[512] = {};
    int32_t len[512] = {};
    int32_t code[512] = {};
    int32_t fileSize = 0;
};

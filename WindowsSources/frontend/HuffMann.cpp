/*
 * Builds a Huffman code table from the byte counts of one file. The counts feed a heap with the
 * rarest entry on top; the two rarest are merged until one root is left, and each byte's code is
 * then read off by walking from its leaf up to the root.
 */
#include "frontend/HuffMann.h"

#include <cstring>

#include "foundation/File.h"

void CHuffMann::DownHeap(int k, int n)
{
    const int v = heap[k];
    while (k <= n / 2) {
        int j = 2 * k;
        if (j < n && count[heap[j + 1]] < count[heap[j]])
            ++j;
        if (count[v] <= count[heap[j]])
            break;
        heap[k] = heap[j];
        k = j;
    }
    heap[k] = v;
}

void CHuffMann::Encode(const char* fileName)
{
    // Leaves use 0 to 255 and merged nodes at most 256 + 255, so 512 entries are enough.
    std::memset(count, 0, 512 * sizeof count[0]);
    std::memset(heap, 0, sizeof heap);
    std::memset(dad, 0, sizeof dad);
    std::memset(code, 0, sizeof code);
    std::memset(len, 0, sizeof len);
    fileSize = 0;
    CFile file;
    if (file.Open(fileName) != 0)
        return;
    fileSize = file.GetSize();
    unsigned char chunk[4096];
    for (int left = fileSize; left > 0;) {
        const int n = left < static_cast<int>(sizeof chunk) ? left : static_cast<int>(sizeof chunk);
        if (!file.Read(chunk, n))
            break;
        for (int i = 0; i < n; ++i)
            ++count[chunk[i]];
        left -= n;
    }
    int n = 0;
    for (int b = 0; b < 256; ++b)
        if (count[b] != 0)
            heap[++n] = b;
    for (int k = n; k >= 1; --k)
        DownHeap(k, n);
    while (n > 1) {
        const int t = heap[1];
        heap[1] = heap[n--];
        DownHeap(1, n);
        const int node = 256 + n;
        count[node] = count[heap[1]] + count[t];
        dad[t] = node;
        // The minus sign marks the link that stands for a 1 bit. With counts a=1, b=1, c=2, a and
        // b join under 258, then 258 and c under the root 257: a gets code 0 and b code 1, both of
        // length 2, and c gets code 1 of length 1.
        dad[heap[1]] = -node;
        heap[1] = node;
        DownHeap(1, n);
    }
    // The root's 0 ends the walks below. If just one byte value occurs, its leaf is the root and
    // its length stays 0.
    dad[256 + n] = 0;
    for (int b = 0; b < 256; ++b) {
        if (count[b] == 0) {
            code[b] = len[b] = 0;
            continue;
        }
        int x = 0, i = 0, j = 1;
        for (int t = dad[b]; t != 0; t = dad[t], j <<= 1, ++i)
            if (t < 0) {
                x += j;
                t = -t;
            }
        code[b] = x;
        len[b] = i;
    }
    file.Close();
}

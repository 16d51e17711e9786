// WAVLoader: checks the header of a RIFF WAVE file and reads ranges of its
// sample data, 16-bit samples in the machine's byte order.
//
// Accepted: exactly RIFF size + 8 bytes long, "WAVE", chunks that fill the
// RIFF size exactly (each padded to an even size), a "fmt " chunk of at
// least 16 bytes with PCM (tag 1), 1 or 2 channels and 8 or 16 bits, and a
// "data" chunk. Every size is checked against the bytes left before it is
// used. The path is a file system path.
#pragma once

#include <cstdint>
#include <cstdio>

class WAVLoader {
public:
    WAVLoader(const char* file, bool keepOpen);
    ~WAVLoader();
    WAVLoader(const WAVLoader&) = delete;
    WAVLoader& operator=(const WAVLoader&) = delete;

    int LoadHeader();
    // 1 when the file is open or opens again.
    int OpenWAVFileData();
    void CloseSampleData();
    // count bytes from offset bytes into the sample data; 0 when the file
    // is not open, the range passes the data's end, or the read falls
    // short. Never touches more than count bytes of the buffer.
    int GetWAVFileData(unsigned char* buffer, unsigned long offset, unsigned long count);

    int32_t m_bValid = 0;
    char* m_szFileName = nullptr;
    FILE* mFilePtr = nullptr;
    uint32_t m_nDataOffset = 0;
    uint32_t m_nDataSize = 0;
    uint16_t m_nBitsPerSample = 0;
    uint16_t m_nChannels = 0;
    uint32_t m_nSampleRate = 0;
};

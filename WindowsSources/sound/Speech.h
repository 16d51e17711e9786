// CSpeech: reads recorded sound from a capture buffer in two alternating
// sample buffers and runs a fixed-point fast Fourier transform over each
// block, so that a caller can look at the spectrum of what was recorded.
// Nothing creates one (gpNetSpeech stays null); there is no capture device
// here, so Start fails and a new analyser stays disabled.
#pragma once

#include <cstdint>

class CSpeech {
public:
    // A complex value in fixed point with 16 fraction bits.
    struct complex {
        int32_t re;
        int32_t im;
    };
    static constexpr int kBlock = 255;
    static constexpr int kTransform = 256;
    static constexpr int kFractionBits = 16;

    CSpeech();
    ~CSpeech();
    CSpeech(const CSpeech&) = delete;
    CSpeech& operator=(const CSpeech&) = delete;

    int Init() { return 0; }
    // 0: no capture device to start.
    int Start();
    void Stop();
    void GetSpoken();
    // One block from the capture buffer into the current sample buffer and
    // through the transform; 0 without a capture buffer.
    int StreamToSomewhere();
    complex* GetFFTBuffer() { return m_fft; }
    void SetMutex(bool) {}
    void DoFFT() {}
    void ShutDown();

    // The transform of the first n (255) 16-bit samples: the samples as
    // complex values with equal real and imaginary parts, and a zero after
    // them, so that the radix-2 transform runs on 256 values.
    void TransformSamples(const int16_t* samples, int n);
    // n values of data from offset, in place; the twiddles taken at the
    // stride (256 / n for a table of 256).
    void DoFFTEval(complex* data, int n, int offset, int twiddleStride);
    // The radix-2 transform of n (a power of two) values, in place; work
    // holds n values.
    static void FFT(int n, complex* data, complex* work, const complex* twiddles, int twiddleStride = 1);
    // exp(-2 pi i k / n) for k below n, in fixed point.
    static void Exptab(int n, complex* table);

    int32_t m_bDisabled = 1;
    uint8_t* m_pBuffers[2] = {};
    int32_t m_nCurrentBuffer = 0;
    int32_t m_nLastResult = 0;
    uint32_t m_nBytesRead = 0;
    uint32_t m_nCaptureSize = 0;
    // The recording format: PCM, mono, 11025 Hz, 16 bits.
    struct Format {
        uint16_t tag = 1;
        uint16_t channels = 1;
        uint32_t samplesPerSecond = 11025;
        uint32_t bytesPerSecond = 22050;
        uint16_t blockAlign = 2;
        uint16_t bitsPerSample = 16;
        uint16_t extra = 0;
    } m_Format;
    uint32_t m_nReadPosition = 0;

private:
    complex m_fft[kTransform] = {};
    complex m_work[kTransform] = {};
    complex m_twiddles[kTransform] = {};
};

extern CSpeech* gpNetSpeech;

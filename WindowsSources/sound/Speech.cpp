/*
 * Turns up to 255 signed 16-bit samples into 256 fixed-point spectrum values. TransformSamples
 * fills m_fft, DoFFTEval checks the size and sets the twiddle stride, and FFT recurses in place
 * with m_work as scratch. The constructor fills m_twiddles, which every transform through
 * DoFFTEval reads. GetSpoken stores only StreamToSomewhere's result, here 0, and does not reach
 * the transform.
 */
#include "sound/Speech.h"

#include <cmath>

CSpeech* gpNetSpeech = nullptr;

CSpeech::CSpeech() { Exptab(kTransform, m_twiddles); }

CSpeech::~CSpeech()
{
    ShutDown();
    delete[] m_pBuffers[0];
    delete[] m_pBuffers[1];
}

int CSpeech::Start() { return 0; }

void CSpeech::Stop() {}

void CSpeech::ShutDown() {}

void CSpeech::GetSpoken()
{
    if (m_bDisabled)
        return;
    m_nLastResult = StreamToSomewhere();
}

int CSpeech::StreamToSomewhere()
{
    // No capture buffer exists to read from.
    return 0;
}

void CSpeech::TransformSamples(const int16_t* samples, int n)
{
    if (n > kBlock)
        n = kBlock;
    for (int k = 0; k < kTransform; ++k) {
        const int32_t v = k < n ? samples[k] : 0;
        m_fft[k] = {v, v};
    }
    DoFFTEval(m_fft, kTransform, 0, 1);
}

void CSpeech::DoFFTEval(complex* data, int n, int offset, int twiddleStride)
{
    if (!data || n < 1 || n > kTransform || (n & (n - 1)) != 0)
        return;
    // A shorter transform reads the same table in wider steps: n = 64 at stride 1 gives 1 * (256 /
    // 64) = 4.
    FFT(n, data + offset, m_work, m_twiddles, twiddleStride * (kTransform / n));
}

void CSpeech::FFT(int n, complex* data, complex* work, const complex* twiddles, int twiddleStride)
{
    if (n < 2)
        return;
    const int h = n / 2;
    for (int k = 0; k < h; ++k) {
        work[k] = data[2 * k];
        work[k + h] = data[2 * k + 1];
    }
    for (int k = 0; k < n; ++k)
        data[k] = work[k];
    // work is free again once copied back, so both halves can share it. Half the size needs twice
    // the twiddle step, since exp(-2 pi i k / h) is entry 2k of the table for n.
    FFT(h, data, work, twiddles, twiddleStride * 2);
    FFT(h, data + h, work, twiddles, twiddleStride * 2);
    for (int k = 0; k < h; ++k) {
        const complex w = twiddles[k * twiddleStride];
        const complex o = data[h + k];
        // The product is taken in 64 bits; the shift then drops the twiddle's 16 fraction bits.
        const int64_t tr = (static_cast<int64_t>(w.re) * o.re - static_cast<int64_t>(w.im) * o.im) >> kFractionBits;
        const int64_t ti = (static_cast<int64_t>(w.re) * o.im + static_cast<int64_t>(w.im) * o.re) >> kFractionBits;
        const complex e = data[k];
        data[k] = {static_cast<int32_t>(e.re + tr), static_cast<int32_t>(e.im + ti)};
        data[k + h] = {static_cast<int32_t>(e.re - tr), static_cast<int32_t>(e.im - ti)};
    }
}

void CSpeech::Exptab(int n, complex* table)
{
    const float one = static_cast<float>(1 << kFractionBits);
    for (int k = 0; k < n; ++k) {
        const float a = -2.0f * 3.14159265f * static_cast<float>(k) / static_cast<float>(n);
        table[k] = {static_cast<int32_t>(std::lround(std::cos(a) * one)), static_cast<int32_t>(std::lround(std::sin(a) * one))};
    }
}

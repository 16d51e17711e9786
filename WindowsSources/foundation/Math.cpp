#include "foundation/Math.h"

#include <cmath>
#include <cstdint>

float CMath::_SineTable[450];
float CMath::_ASineTable[1024];

void CMath::Init()
{
    // The angle constant has ten decimals on purpose: the tables must hold
    // the same values on every machine as they always have.
    const double P = 3.1415926535;
    for (int i = 0; i < 450; ++i)
        _SineTable[i] = static_cast<float>(std::sin(i * P / 180.0));
    for (int k = 0; k < 1024; ++k) {
        float v = static_cast<float>(k - 512);
        float arg = v * 0.001953125f;
        _ASineTable[k] = std::asin(arg);
    }
}

namespace {
int NarrowToShort(float v)
{
    int32_t t;
    if (!(v > -2147483648.0f))
        t = INT32_MIN;
    else if (!(v < 2147483648.0f))
        t = INT32_MAX;
    else
        t = static_cast<int32_t>(v); // truncates toward zero
    return static_cast<int16_t>(t);
}
} // namespace

void CMath::Calc2DRotation(int* outX, int* outY, int x, int y, short angle, int centreX, int centreY)
{
    const int a = Reduce(angle);
    const float s = _SineTable[a];
    const float c = _SineTable[a + 90];
    const float fx = static_cast<float>(static_cast<int16_t>(x));
    const float fy = static_cast<float>(static_cast<int16_t>(y));
    // One operation per statement keeps every step in single precision and
    // unfused, so all machines agree on the last bit.
    float xc = fx * c;
    float ys = fy * s;
    float xs = fx * s;
    float yc = fy * c;
    float rx = xc - ys;
    float ry = xs + yc;
    rx = rx + static_cast<float>(centreX);
    ry = ry + static_cast<float>(centreY);
    *outX = NarrowToShort(rx);
    *outY = NarrowToShort(ry);
}

float CMath::Asin(float x)
{
    if (!(x >= -1.0f))
        x = -1.0f;
    if (x > 1.0f)
        x = 1.0f;
    int k = static_cast<int>(std::lround(x * 512.0f)) + 512;
    if (k > 1023)
        k = 1023;
    if (k < 0)
        k = 0;
    return _ASineTable[k];
}

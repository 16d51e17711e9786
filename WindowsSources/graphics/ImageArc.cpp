// Circular arcs for the mask toolkit: an arc is outlined in an 8-bit mask so
// that it crosses each column once, and the XOR fill down the columns turns
// the outline into a solid shape.
#include <cmath>

#include "graphics/ImageBase.h"

namespace {

constexpr double kPi = 3.1415926535;
constexpr double kTwoPi = 6.283185307;
constexpr double kOctant[9] = {0.0,          0.785398163375, 1.57079632675,      2.356194490125, kPi,
                               3.926990816875, 4.71238898025, 5.4977871436250005, kTwoPi};

int RoundAway(double v)
{
    if (!(v > -1e9 && v < 1e9))
        return v < 0 ? -1000000000 : 1000000000;  // also NaN: an arc too flat to draw
    return static_cast<int>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

double Reduce(double a)
{
    a -= kTwoPi * std::trunc(a / kTwoPi);
    return a < 0 ? a + kTwoPi : a;
}

// Puts a point of angle a on the integer circle of radius r by its octant
// pair; answers the recomputed angle.
double Place(double a, int r, int32_t& x, int32_t& y)
{
    if (r == 0) {
        x = y = 0;
        return a;
    }
    auto clampUnit = [](double v) { return v < -1 ? -1.0 : (v > 1 ? 1.0 : v); };
    if (a >= kOctant[1] && a < kOctant[3]) {
        x = RoundAway(r * std::cos(a));
        a = std::acos(clampUnit(static_cast<double>(x) / r));
        y = RoundAway(r * std::sin(a));
    } else if (a >= kOctant[5] && a < kOctant[7]) {
        x = RoundAway(r * std::cos(a));
        a = kTwoPi - std::acos(clampUnit(static_cast<double>(x) / r));
        y = RoundAway(r * std::sin(a));
    } else if (a >= kOctant[3] && a < kOctant[5]) {
        y = RoundAway(r * std::sin(a));
        a = kPi - std::asin(clampUnit(static_cast<double>(y) / r));
        x = RoundAway(r * std::cos(a));
    } else {
        y = RoundAway(r * std::sin(a));
        a = std::asin(clampUnit(static_cast<double>(y) / r));
        if (a < 0)
            a += kTwoPi;
        x = RoundAway(r * std::cos(a));
    }
    return a;
}

bool Passes(double start, double end, double angle)
{
    double e = end > start ? end : end + kTwoPi;
    return (angle >= start && angle <= e) || (angle + kTwoPi >= start && angle + kTwoPi <= e);
}

}  // namespace

const double SinPI4 = std::sin(0.785398163375);

void ArcData::Calculate(const CPoint& p1, const CPoint& p2, double bend)
{
    const double dx = p2.x - p1.x, dy = p2.y - p1.y;
    const double angle = std::atan2(dy, dx);
    double length = dy == 0 ? std::fabs(dx) : (dx == 0 ? std::fabs(dy) : dy / std::sin(angle));
    const double half = (kPi - bend) * 0.5;
    const double s = std::sin(bend);
    radius = s == 0 ? 0 : RoundAway(length * std::sin(half) / s);
    if (radius < 0)
        radius = -radius;
    if (radius > 32768)
        radius = 32768;  // an almost straight bend would give a circle without end
    startAngle = Reduce(angle + half + kPi);
    endAngle = Reduce(startAngle + bend);
    diagonal = RoundAway(radius * SinPI4);
    startAngle = Place(startAngle, radius, startX, startY);
    endAngle = Place(endAngle, radius, endX, endY);
    work[0] = startX;
    work[1] = startY;
    work[2] = endX;
    work[3] = endY;
    centreX = p1.x - startX;
    centreY = p1.y - startY;
    maxX = Passes(startAngle, endAngle, 0) ? radius : (startX > endX ? startX : endX);
    maxY = Passes(startAngle, endAngle, kOctant[2]) ? radius : (startY > endY ? startY : endY);
    minX = Passes(startAngle, endAngle, kPi) ? -radius : (startX < endX ? startX : endX);
    minY = Passes(startAngle, endAngle, kOctant[6]) ? -radius : (startY < endY ? startY : endY);
    if (endAngle <= startAngle)
        endAngle += kTwoPi;
}

void CImage::DrawArc(ArcData* arc)
{
    if (!arc || bytesPerPixel != 1 || arc->radius <= 0)
        return;
    arc->pitch = pitch;
    unsigned char* p = Lock();
    if (!p)
        return;
    // The address of the centre is kept for callers that read it; drawing
    // goes through checked coordinates.
    arc->centre = nullptr;
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 1; k <= 8; ++k)
            if (arc->startAngle < kOctant[k] && arc->endAngle > kOctant[k - 1])
                DrawOctant(arc, k);
        arc->startAngle -= kTwoPi;
        arc->endAngle -= kTwoPi;
    }
    Unlock();
}

// One octant of the circle, walked in the frame of the first octant (from
// the horizontal axis toward the diagonal, one row a step, with the integer
// midpoint rule) and mirrored into its place. Octants next to the
// horizontal axis write a pixel only where the column changes; the others
// step one column a step and write every pixel. An axis pixel the arc runs
// through is XORed (horizontal axis) or set (vertical axis).
void CImage::DrawOctant(ArcData* arc, int k)
{
    unsigned char* p = Lock();
    if (!p)
        return;
    const int r = arc->radius;
    double lo = arc->startAngle > kOctant[k - 1] ? arc->startAngle : kOctant[k - 1];
    double hi = arc->endAngle < kOctant[k] ? arc->endAngle : kOctant[k];
    // The angle within the first octant's frame.
    auto canonical = [k](double a) {
        switch (k) {
        case 1: return a;
        case 2: return kOctant[2] - a;
        case 3: return a - kOctant[2];
        case 4: return kPi - a;
        case 5: return a - kPi;
        case 6: return kOctant[6] - a;
        case 7: return a - kOctant[6];
        default: return kTwoPi - a;
        }
    };
    double c0 = canonical(lo), c1 = canonical(hi);
    if (c0 > c1)
        std::swap(c0, c1);
    const bool nearHorizontal = k == 1 || k == 4 || k == 5 || k == 8;
    auto plot = [&](int u, int v, int op) {
        int x, y;
        switch (k) {
        case 1: x = u, y = v; break;
        case 2: x = v, y = u; break;
        case 3: x = -v, y = u; break;
        case 4: x = -u, y = v; break;
        case 5: x = -u, y = -v; break;
        case 6: x = -v, y = -u; break;
        case 7: x = v, y = -u; break;
        default: x = u, y = -v; break;
        }
        MaskOp(p, arc->centreX + x, arc->centreY + y, op);
    };
    int v = RoundAway(r * std::sin(c0));
    int vEnd = c1 >= kOctant[1] - 1e-9 ? arc->diagonal : RoundAway(r * std::sin(c1));
    int u = RoundAway(std::sqrt(static_cast<double>(r) * r - static_cast<double>(v) * v));
    const bool throughAxis = c0 <= 1e-9;
    if (throughAxis && v == 0)
        plot(u, 0, nearHorizontal ? OP_XOR : OP_SET);
    // d: x^2 + y^2 - r^2 at the midpoint (u - 1/2, v + 1), less 1/4.
    long long d = static_cast<long long>(v + 1) * (v + 1) + static_cast<long long>(u) * u - u -
                  static_cast<long long>(r) * r;
    while (v < vEnd && u > 0) {
        bool changed = false;
        if (d < 0) {
            d += 2LL * v + 3;
        } else {
            d += 2LL * (v - u) + 5;
            --u;
            changed = true;
        }
        ++v;
        if (nearHorizontal ? changed : true)
            plot(u, v, OP_XOR);
    }
    Unlock();
}

/*
 * Turns an icon's path text into straight-edged outlines and counts how much of each pixel they
 * fill. ReadIconPath cuts the path text out of the SVG, ParsePath flattens it into lists of
 * points, and Cover samples those lists on a grid. While parsing, the pen, the subpath start and
 * the last control point carry over from one command to the next, so commands have to be read
 * strictly in order. Bad input ends in a std::runtime_error, not in a partial result.
 */
#include "vectorart/VectorArt.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vectorart {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Straight pieces per curve: at 512 units to a picture of at most 64 pixels
// a curve's error stays far below a sample.
constexpr int kCurvePieces = 16;

// Step reads one command's arguments and passes them to the curve methods, which all draw through
// LineTo, so the pen and the current outline change together. A reader serves one Read, which
// moves the outlines out.
class PathReader {
  public:
    explicit PathReader(const std::string& d) : d_(d) {}

    std::vector<std::vector<Point>> Read()
    {
        char command = 0;
        SkipSpace();
        // Numbers without a letter before them repeat the last command, so "M0 0 5 0 5 5" is one
        // move and two lines.
        while (at_ < d_.size()) {
            if (std::isalpha(static_cast<unsigned char>(d_[at_])))
                command = d_[at_++];
            else if (command == 0)
                Fail("a path must start with a command");
            else if (command == 'M')
                command = 'L';  // further pairs after a move are lines
            else if (command == 'm')
                command = 'l';
            Step(command);
            SkipSpace();
        }
        // The fill closes every outline, so a last subpath without a Z has to be kept too.
        Close();
        return std::move(outlines_);
    }

  private:
    void Fail(const char* what) const
    {
        throw std::runtime_error(std::string("path offset ") + std::to_string(at_) + ": " + what);
    }

    void SkipSpace()
    {
        while (at_ < d_.size() && (std::isspace(static_cast<unsigned char>(d_[at_])) || d_[at_] == ','))
            ++at_;
    }

    double Number()
    {
        SkipSpace();
        const char* start = d_.c_str() + at_;
        char* end = nullptr;
        const double v = std::strtod(start, &end);
        if (end == start)
            Fail("a number was expected");
        // Advancing by just what strtod took lets numbers touch: "10-5" gives 10, then -5.
        at_ += static_cast<size_t>(end - start);
        return v;
    }

    // Arc flags are one digit and may touch the next number ("a5 5 0 011 1").
    bool Flag()
    {
        SkipSpace();
        if (at_ >= d_.size() || (d_[at_] != '0' && d_[at_] != '1'))
            Fail("an arc flag was expected");
        // Exactly one character is taken. Number would read the "011" above as eleven, while two
        // calls here give 0 and 1 and leave the last 1 as the x.
        return d_[at_++] == '1';
    }

    void LineTo(Point p)
    {
        // The starting point is added only once something is drawn, so moves in a row leave no
        // stray points, and drawing after a Z starts from the point the pen returned to.
        if (current_.empty())
            current_.push_back(pen_);
        current_.push_back(p);
        pen_ = p;
    }

    void Close()
    {
        // Two points or fewer enclose no area and are dropped. The first point is not repeated at
        // the end, because Cover joins the last point to the first.
        if (current_.size() > 2)
            outlines_.push_back(current_);
        current_.clear();
    }

    void Cubic(Point c1, Point c2, Point end)
    {
        // LineTo moves the pen at each piece, so the curve's start has to be copied first.
        const Point s = pen_;
        for (int i = 1; i <= kCurvePieces; ++i) {
            const double t = static_cast<double>(i) / kCurvePieces, u = 1 - t;
            // At the last piece t is 1 and u is 0, which puts the pen on the end point. Halfway,
            // the weights are 1/8, 3/8, 3/8 and 1/8: from (0,0) by (0,8) and (8,8) to (8,0) that
            // gives (4,6).
            LineTo({u * u * u * s.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * end.x,
                    u * u * u * s.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * end.y});
        }
        lastControl_ = c2;
    }

    void Quadratic(Point c, Point end)
    {
        const Point s = pen_;
        for (int i = 1; i <= kCurvePieces; ++i) {
            const double t = static_cast<double>(i) / kCurvePieces, u = 1 - t;
            LineTo({u * u * s.x + 2 * u * t * c.x + t * t * end.x, u * u * s.y + 2 * u * t * c.y + t * t * end.y});
        }
        // Kept for a following T. In a run of T commands this is the reflected point, so each one
        // mirrors the one before.
        lastControl_ = c;
    }

    // The endpoint form of an elliptical arc, turned into its centre form.
    void Arc(double rx, double ry, double angle, bool large, bool sweep, Point end)
    {
        const Point s = pen_;
        rx = std::fabs(rx);
        ry = std::fabs(ry);
        if (rx == 0 || ry == 0 || (s.x == end.x && s.y == end.y)) {
            LineTo(end);
            return;
        }
        const double phi = angle * kPi / 180, cp = std::cos(phi), sp = std::sin(phi);
        const double dx = (s.x - end.x) / 2, dy = (s.y - end.y) / 2;
        // Half the chord, turned into the ellipse's own axes. There the start is (x1, y1) and the
        // end is (-x1, -y1), with the chord's middle as origin.
        const double x1 = cp * dx + sp * dy, y1 = -sp * dx + cp * dy;
        const double grow = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
        // Radii too short to reach both ends are enlarged until they just do. With radii 5 and
        // ends 20 apart, grow is 4, the radii become 10 and the centre falls on the chord's
        // middle.
        if (grow > 1) {
            rx *= std::sqrt(grow);
            ry *= std::sqrt(grow);
        }
        const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
        const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
        double k = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
        // Two ellipses pass through both ends, and the sign of k picks the centre that suits the
        // two flags.
        if (large == sweep)
            k = -k;
        const double cx1 = k * rx * y1 / ry, cy1 = -k * ry * x1 / rx;
        const double cx = cp * cx1 - sp * cy1 + (s.x + end.x) / 2, cy = sp * cx1 + cp * cy1 + (s.y + end.y) / 2;
        const double t1 = std::atan2((y1 - cy1) / ry, (x1 - cx1) / rx);
        double span = std::atan2((-y1 - cy1) / ry, (-x1 - cx1) / rx) - t1;
        // The difference of two atan2 results may run the wrong way round. From (10,0) to (0,10)
        // about (0,0) it is a quarter turn, right for sweep; without sweep, and with large set, it
        // becomes minus three quarters.
        if (sweep && span < 0)
            span += 2 * kPi;
        if (!sweep && span > 0)
            span -= 2 * kPi;
        const int pieces = std::max(4, static_cast<int>(std::ceil(std::fabs(span) / (kPi / 16))));
        // The loop stops one short so that the exact end point is added instead, and rounding in
        // the sines never reaches the pen.
        for (int i = 1; i < pieces; ++i) {
            const double t = t1 + span * i / pieces;
            const double ex = rx * std::cos(t), ey = ry * std::sin(t);
            LineTo({cp * ex - sp * ey + cx, sp * ex + cp * ey + cy});
        }
        LineTo(end);
    }

    void Step(char command)
    {
        const bool rel = std::islower(static_cast<unsigned char>(command));
        // Fixed for the whole step: in a relative curve the control points and the end are all
        // offsets from where the curve began.
        const Point base = rel ? pen_ : Point{0, 0};
        auto point = [&] {
            const double x = Number();
            const double y = Number();
            return Point{base.x + x, base.y + y};
        };
        // With the pen at (10,10) and the last control point at (8,6) this gives (12,14). After a
        // command of another family the pen itself is used, so an old control point is never
        // picked up.
        auto reflect = [&](char prevA, char prevB) {
            const char prev = static_cast<char>(std::toupper(static_cast<unsigned char>(previous_)));
            if (prev == prevA || prev == prevB)
                return Point{2 * pen_.x - lastControl_.x, 2 * pen_.y - lastControl_.y};
            return pen_;
        };
        switch (std::toupper(static_cast<unsigned char>(command))) {
        case 'M':
            Close();
            pen_ = start_ = point();
            break;
        case 'L':
            LineTo(point());
            break;
        case 'H':
            LineTo({base.x + Number(), pen_.y});
            break;
        case 'V': {
            const double y = Number();
            LineTo({pen_.x, base.y + y});
            break;
        }
        case 'C': {
            const Point c1 = point();
            const Point c2 = point();
            Cubic(c1, c2, point());
            break;
        }
        case 'S': {
            const Point c1 = reflect('C', 'S');
            const Point c2 = point();
            Cubic(c1, c2, point());
            break;
        }
        case 'Q': {
            const Point c = point();
            Quadratic(c, point());
            break;
        }
        case 'T':
            Quadratic(reflect('Q', 'T'), point());
            break;
        case 'A': {
            const double rx = Number();
            const double ry = Number();
            const double angle = Number();
            const bool large = Flag();
            const bool sweep = Flag();
            Arc(rx, ry, angle, large, sweep, point());
            break;
        }
        case 'Z':
            Close();
            pen_ = start_;
            break;
        default:
            Fail("an unknown command");
        }
        // Set after the switch, because reflect must still see the command before this one.
        previous_ = command;
    }

    // Only a reference, so the string must outlive the reader.
    const std::string& d_;
    size_t at_ = 0;
    Point pen_{0, 0}, start_{0, 0}, lastControl_{0, 0};
    char previous_ = 0;
    std::vector<Point> current_;
    std::vector<std::vector<Point>> outlines_;
};

}  // namespace

std::vector<std::vector<Point>> ParsePath(const std::string& d) { return PathReader(d).Read(); }

std::vector<double> Cover(const std::vector<std::vector<Point>>& outlines, int size, double margin)
{
    // Samples per pixel along each side.
    constexpr int kGrid = 8;
    const int samples = size * kGrid;
    // The margin must stay below half the size to keep this positive, as the row heights are
    // divided by it. Size 64 with margin 4 gives 56 / 512.
    const double scale = (size - 2 * margin) / 512.0;
    std::vector<int> hits(static_cast<size_t>(size) * size, 0);
    struct Crossing {
        double x;
        int winding;
        // Ties in x are ordered by winding too, so the sorted order is fully determined.
        bool operator<(const Crossing& o) const { return x < o.x || (x == o.x && winding < o.winding); }
    };
    std::vector<Crossing> crossings;
    for (int sy = 0; sy < samples; ++sy) {
        // The sample row's height in view-box units.
        const double y = ((sy + 0.5) / kGrid - margin) / scale;
        crossings.clear();
        for (const auto& outline : outlines)
            for (size_t i = 0; i < outline.size(); ++i) {
                const Point a = outline[i], b = outline[(i + 1) % outline.size()];
                // Counting a point on the row as above it gives a corner shared by two edges one
                // crossing, not two, when the outline passes through. Level edges are skipped, so
                // the division below is never by zero.
                if ((a.y <= y) == (b.y <= y))
                    continue;
                const double x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
                crossings.push_back({(x * scale + margin) * kGrid, b.y > a.y ? 1 : -1});
            }
        std::sort(crossings.begin(), crossings.end());
        int winding = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].winding;
            // An inner outline running against the outer one gives 1, 0, 1, 0 and leaves a hole;
            // running the same way it gives 1, 2, 1, 0 and stays filled.
            if (winding == 0)
                continue;
            // The samples whose centres lie between this crossing and the next.
            const int from = std::max(0, static_cast<int>(std::ceil(crossings[i].x - 0.5)));
            // Sample sx has its centre at sx + 0.5, so crossings at 2.3 and 5.2 take samples 2 to
            // 4. The clamps cut off what lies outside the picture.
            const int to = std::min(samples - 1, static_cast<int>(std::floor(crossings[i + 1].x - 0.5)));
            for (int sx = from; sx <= to; ++sx)
                ++hits[static_cast<size_t>(sy / kGrid) * size + sx / kGrid];
        }
    }
    std::vector<double> cover(hits.size());
    for (size_t i = 0; i < hits.size(); ++i)
        cover[i] = hits[i] / static_cast<double>(kGrid * kGrid);
    return cover;
}

std::string ReadIconPath(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error(file + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    const std::string svg = text.str();
    const size_t path = svg.find("<path");
    // The leading space keeps an id attribute from matching. The four characters of this pattern
    // are skipped below to reach the value.
    const size_t d = path == std::string::npos ? path : svg.find(" d=\"", path);
    if (d == std::string::npos)
        throw std::runtime_error(file + ": no <path d=\"...\"> in the icon");
    const size_t end = svg.find('"', d + 4);
    if (end == std::string::npos)
        throw std::runtime_error(file + ": the path's d attribute does not end");
    return svg.substr(d + 4, end - d - 4);
}

}  // namespace vectorart

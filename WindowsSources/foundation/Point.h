// CPoint: a position in pixels (screen, picture or map), and the point block
// { x = N y = N } of the saved interface.
#pragma once

#include <cstdint>

class CGXParser;
class CLScript;

class CPoint {
public:
    CPoint() = default;
    CPoint(int32_t px, int32_t py) : x(px), y(py) {}

    int32_t x = 0;
    int32_t y = 0;

    CPoint operator+(const CPoint& o) const { return CPoint(x + o.x, y + o.y); }
    CPoint operator-(const CPoint& o) const { return CPoint(x - o.x, y - o.y); }
    bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }

    CLScript* GetScript() const;
    int ParseFields(CGXParser& parser);
};

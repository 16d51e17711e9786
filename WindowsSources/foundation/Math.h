// Trigonometry tables and the 2-D rotation used to draw pointer arrows.
#pragma once

class CMath {
public:
    // Entry i is the sine of i degrees, i = 0..449, so the cosine of any
    // angle 0..359 is the sine of the angle plus 90 from the same table.
    static float _SineTable[450];
    // Entry k is the arcsine, in radians, of (k - 512) / 512, k = 0..1023.
    static float _ASineTable[1024];

    // Fills both tables; called once at start-up before any drawing.
    static void Init();

    // Rotates (x, y), taken as signed 16-bit values, about the origin by
    // `angle` whole degrees (reduced modulo 360; a positive angle turns
    // clockwise on screen) and moves it by the centre. Each result is
    // computed in single precision from the tables, truncated toward zero and
    // narrowed to a signed 16-bit value.
    static void Calc2DRotation(int* outX, int* outY, int x, int y, short angle, int centreX, int centreY);

    // Arcsine from the table: x is clamped to -1..1 and rounded to the
    // nearest 1/512 step (1 reads the last entry, 511/512).
    static float Asin(float x);

    static float Sin(int degrees) { return _SineTable[Reduce(degrees)]; }
    static float Cos(int degrees) { return _SineTable[Reduce(degrees) + 90]; }

private:
    static int Reduce(int degrees)
    {
        int a = degrees % 360;
        return a < 0 ? a + 360 : a;
    }
};

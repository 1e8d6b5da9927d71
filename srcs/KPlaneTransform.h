// SPDX-License-Identifier: MIT
// A transform of the drawing plane, composed as OpenGL composes its model-view matrix (each step
// applies to what is drawn after it, before the steps already taken), so that corners put through it
// land where OpenGL would have put them.
#pragma once

#include <cmath>

struct sPlaneTransform {
    // x' = a x + c y + e, y' = b x + d y + f
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    void translate(float x, float y) {
        e += a * x + c * y;
        f += b * x + d * y;
    }
    void rotate(float degrees) {
        const float radians = degrees * 3.14159265358979323846f / 180;
        const float s = std::sin(radians), co = std::cos(radians);
        const float na = a * co + c * s, nb = b * co + d * s;
        c = c * co - a * s;
        d = d * co - b * s;
        a = na;
        b = nb;
    }
    void scale(float factor) {
        a *= factor;
        b *= factor;
        c *= factor;
        d *= factor;
    }
    float x(float px, float py) const { return a * px + c * py + e; }
    float y(float px, float py) const { return b * px + d * py + f; }
};

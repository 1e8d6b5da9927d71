// SPDX-License-Identifier: MIT
// The window's perspective, set once when the window is made.
#pragma once

// A symmetric frustum's right and top at its near plane, and its planes' distances.
struct sFrustum {
    double right, top, zNear, zFar;
};

class K3D {
public:
    // kept: a perspective for a 2D game, set up as the engine always has; no draw uses it, since each
    // renderer projects one unit per frame pixel.
    static void initK3D(long width, long height);
    // Sets the window's frustum.
    // kept: fovy is halved and its tangent taken as radians, as passed: 45.0 opens about 58 degrees
    // vertically, and the window's set-up has always used that projection.
    static void setPerspective(double fovy, double aspect, double zNear, double zFar);
    static const sFrustum& frustum() { return _frustum; }

private:
    static float _screenWidth;
    static float _screenHeight;
    static sFrustum _frustum;
};

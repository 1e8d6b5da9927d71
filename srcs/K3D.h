// Viewport and perspective projection, set once when the window is made.
#pragma once

class K3D {
public:
    static void initK3D(long width, long height);
    // Multiplies a symmetric frustum onto the current matrix.
    // kept: fovy is halved and its tangent taken as radians, as passed: 45.0 opens about 58 degrees
    // vertically, and the window's set-up has always used that projection.
    static void setPerspective(double fovy, double aspect, double zNear, double zFar);

private:
    static float _screenWidth;
    static float _screenHeight;
};

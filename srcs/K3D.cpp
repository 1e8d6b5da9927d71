// SPDX-License-Identifier: MIT
#include "srcs/K3D.h"

#include <cmath>

// Keeps the window's size and derives from it the frustum that frustum() hands out.
float K3D::_screenWidth = 640;
float K3D::_screenHeight = 480;
sFrustum K3D::_frustum = {0, 0, 0, 0};

void K3D::initK3D(long width, long height) {
    _screenWidth = static_cast<float>(width);
    _screenHeight = static_cast<float>(height);
    setPerspective(45.0, _screenWidth / _screenHeight, 0.1, 100.0);
}

void K3D::setPerspective(double fovy, double aspect, double zNear, double zFar) {
    // For 45.0 and 0.1, tan(22.5 radians) is about 0.558, so top is 0.0558 and, at 640 by 480,
    // right is 0.0744.
    const double top = zNear * std::tan(fovy / 2);
    _frustum = {top * aspect, top, zNear, zFar};
}

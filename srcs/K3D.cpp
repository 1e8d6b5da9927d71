#include "srcs/K3D.h"

#include <GL/gl.h>
#include <cmath>

float K3D::_screenWidth = 640;
float K3D::_screenHeight = 480;

// kept: a perspective projection and the depth test for a 2D game; setDefaultWorldView undoes both
// before anything is drawn.
void K3D::initK3D(long width, long height) {
    _screenWidth = static_cast<float>(width);
    _screenHeight = static_cast<float>(height);
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    setPerspective(45.0, _screenWidth / _screenHeight, 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glShadeModel(GL_SMOOTH);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

void K3D::setPerspective(double fovy, double aspect, double zNear, double zFar) {
    const double top = zNear * std::tan(fovy / 2);
    const double right = top * aspect;
    glFrustum(-right, right, -top, top, zNear, zFar);
}

// KGraphic's class-level drawing state: screen size, world view, blend modes, filtering and lines.
#include "srcs/KGraphic.h"

#include "srcs/KMiscTools.h"

#include <GL/gl.h>
#include <cstring>

short KGraphic::screenWidth = 0;
short KGraphic::screenHeight = 0;
short KGraphic::screenDepth = 0;
int32_t KGraphic::videoMemory = 0;
bool KGraphic::_graphicQuality = false;

KGraphic::KGraphic()
    : texture(0), _pixels(nullptr), _ftextureWIDTH(0), _ftextureHEIGHT(0), _glEnum(GL_TEXTURE_2D),
      _textureWrap(false), _ckActive(false), _ckr(0), _ckg(0), _ckb(0), _centerX(0), _centerY(0),
      ttt(nullptr), picX1(0), picY1(0), fimageWidth(0), fimageHeight(0), _userPixelPtr(nullptr),
      _userHiDef(false) {
    if (screenWidth == 0) {
        KMiscTools::messageBox("Screen Dimensions not specified, you will not see anything",
                               "KGraphic::SetScreenSize Not Called!");
    }
    std::memset(filename, 0, sizeof filename);
    setAlphaMode(true);
}

KGraphic::~KGraphic() {
    freePicture();
}

void KGraphic::setScreenSize(short swidth, short sheight, short sdepth) {
    screenWidth = swidth;
    screenHeight = sheight;
    screenDepth = sdepth;
    setGraphicQuality(false);
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_FLAT);
}

void KGraphic::setGraphicQuality(bool quality) {
    _graphicQuality = quality;
    // The filter belongs to each texture object: only the textures bound now change.
    if (quality) {
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameterf(GL_TEXTURE_RECTANGLE_NV, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameterf(GL_TEXTURE_RECTANGLE_NV, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    } else {
        glTexParameterf(GL_TEXTURE_RECTANGLE_NV, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameterf(GL_TEXTURE_RECTANGLE_NV, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    }
}

void KGraphic::setDefaultWorldView() {
    setWorldView(0, 0, 0, 1, false);
}

void KGraphic::setWorldView(float translateX, float translateY, float rotation, float zoom, bool clearworld) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, screenWidth, 0, screenHeight, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    if (clearworld) glClear(GL_COLOR_BUFFER_BIT);

    const float cx = static_cast<float>(screenWidth / 2);
    const float cy = static_cast<float>(screenHeight / 2);
    glLoadIdentity();
    glTranslatef(cx, cy, 0);
    glRotatef(rotation, 0, 0, 1);
    glScalef(zoom, zoom, 0);
    glTranslatef(-cx, -cy, 0);
    glTranslatef(translateX, translateY, 0);
    glDisable(GL_DEPTH_TEST);
}

void KGraphic::setAlphaMode(bool mode) {
    _sourceAlpha = GL_SRC_ALPHA;
    _destAlpha = mode ? GL_ONE_MINUS_SRC_ALPHA : GL_DST_ALPHA;
}

void KGraphic::setCenterPoint(float x, float y) {
    _centerX = x;
    _centerY = y;
}

void KGraphic::drawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float blend) {
    y1 = screenHeight - y1;
    y2 = screenHeight - y2;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_RECTANGLE_NV);
    glColor4f(r, g, b, blend);
    glBegin(GL_LINES);
    glVertex2f(x1, y1);
    glVertex2f(x2, y2);
    glEnd();
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
}

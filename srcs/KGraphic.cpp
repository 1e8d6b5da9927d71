// SPDX-License-Identifier: MIT
// KGraphic's class-level drawing state: screen size, world view, blend modes, filtering, lines and
// filled rectangles.
#include "srcs/KGraphic.h"

#include "srcs/KBlendFactors.h"
#include "srcs/KFrameComposer.h"
#include "srcs/KMiscTools.h"
#include "srcs/KRenderer.h"
#include "srcs/KWindow.h"

short KGraphic::screenWidth = 0;
short KGraphic::screenHeight = 0;
short KGraphic::screenDepth = 0;
int32_t KGraphic::videoMemory = 0;
bool KGraphic::_graphicQuality = false;
sPlaneTransform KGraphic::_worldView;

void KGraphic::draw(const sDrawRecord& record) {
    KFrameComposer* composer = KWindow::composer();
    if (composer && composer->record(record)) return;
    if (KRenderer* renderer = KWindow::renderer()) renderer->draw(record);
}

namespace {

// An untextured draw of one colour at opacity blend, its corners (y up) through the view.
template <int corners>
sDrawRecord plainDraw(EDrawKind kind, float r, float g, float b, float blend, const sPlaneTransform& view,
                      const float (&x)[corners], const float (&y)[corners]) {
    sDrawRecord record{};
    record.kind = kind;
    record.blend = 1;
    record.sourceFactor = kBlendSourceAlpha;
    record.destFactor = kBlendOneMinusSourceAlpha;
    record.colour[0] = r;
    record.colour[1] = g;
    record.colour[2] = b;
    record.colour[3] = blend;
    for (int i = 0; i < corners; ++i) {
        record.x[i] = view.x(x[i], y[i]);
        record.y[i] = view.y(x[i], y[i]);
    }
    return record;
}

} // namespace

KGraphic::KGraphic()
    : texture(0), _pixels(nullptr), _ftextureWIDTH(0), _ftextureHEIGHT(0), _glEnum(kPictureNormalised),
      _textureWrap(false), _ckActive(false), _ckr(0), _ckg(0), _ckb(0), fimageWidth(0), fimageHeight(0) {
    // kept: the engine's one warning to a developer is a box, with its title and text the wrong way round.
    if (screenWidth == 0) {
        KMiscTools::messageBox("Screen Dimensions not specified, you will not see anything",
                               "KGraphic::SetScreenSize Not Called!");
    }
    setAlphaMode(true);
}

KGraphic::~KGraphic() {
    freePicture();
}

void KGraphic::setScreenSize(short swidth, short sheight, short sdepth) {
    screenWidth = swidth;
    screenHeight = sheight;
    screenDepth = sdepth;
    // kept: the filtering choice goes back to nearest, so whoever loads pictures chooses it afterwards.
    setGraphicQuality(false);
}

void KGraphic::setGraphicQuality(bool quality) {
    // Each picture keeps the filter it was made with; the records carry it to every draw.
    _graphicQuality = quality;
}

void KGraphic::setDefaultWorldView() {
    setWorldView(0, 0, 0, 1, false);
}

void KGraphic::setWorldView(float translateX, float translateY, float rotation, float zoom, bool clearworld) {
    // The draws carry their corners through the world view themselves, so that a recorded draw is
    // complete without any state of the renderer's.
    if (clearworld) {
        sDrawRecord clear{};
        clear.kind = EDrawKind::clear;
        clear.colour[3] = 1;
        draw(clear);
    }

    const float cx = static_cast<float>(screenWidth / 2);
    const float cy = static_cast<float>(screenHeight / 2);
    _worldView = sPlaneTransform{};
    _worldView.translate(cx, cy);
    _worldView.rotate(rotation);
    _worldView.scale(zoom);
    _worldView.translate(-cx, -cy);
    _worldView.translate(translateX, translateY);
}

void KGraphic::setAlphaMode(bool mode) {
    _sourceAlpha = kBlendSourceAlpha;
    _destAlpha = mode ? kBlendOneMinusSourceAlpha : kBlendDestinationAlpha;
}

void KGraphic::drawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float blend) {
    const float x[2] = {x1, x2};
    const float y[2] = {screenHeight - y1, screenHeight - y2};
    draw(plainDraw(EDrawKind::line, r, g, b, blend, _worldView, x, y));
}

void KGraphic::drawRect(float x1, float y1, float x2, float y2, float r, float g, float b, float blend) {
    // V0 top-left, V1 bottom-left, V2 bottom-right, V3 top-right, as the blits' quads.
    const float x[4] = {x1, x1, x2, x2};
    const float y[4] = {screenHeight - y1, screenHeight - y2, screenHeight - y2, screenHeight - y1};
    draw(plainDraw(EDrawKind::quad, r, g, b, blend, _worldView, x, y));
}

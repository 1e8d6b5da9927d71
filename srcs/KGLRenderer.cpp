// SPDX-License-Identifier: MIT
// The OpenGL renderer's driver, pictures and frame.
#include "srcs/KGLRenderer.h"

#include "platform/video.h"
#include "srcs/KBlendFactors.h"
#include "srcs/KGLRendererState.h"

#include <algorithm>
#include <cctype>
#include <cstring>

// Makes textures for pictures and keeps an off-screen frame that recorded draws are replayed into.
// openFrame loads the framebuffer calls and builds the frame; without one, the same drawing code
// sets up its projection for the window instead. redraw clears and replays the given rectangles,
// while draw adds a single record on top. The shared state holds the loaded calls, the frame and
// its enlarged copy, and a framebuffer name of zero means that no frame is open.
static_assert(kBlendSourceAlpha == GL_SRC_ALPHA && kBlendOneMinusSourceAlpha == GL_ONE_MINUS_SRC_ALPHA &&
                  kBlendDestinationAlpha == GL_DST_ALPHA,
              "the records' blend factors are OpenGL's");
static_assert(kPictureNormalised == GL_TEXTURE_2D && kPictureRectangle == GL_TEXTURE_RECTANGLE_NV,
              "the records' picture targets are OpenGL's");

namespace {

// A hit counts only when a space or the end of the string follows, so GL_EXT_texture is not found
// in GL_EXT_texture_rectangle. The search then goes on behind the rejected hit.
bool listed(const char* extensions, const char* name) {
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at; at = std::strstr(at + length, name)) {
        if (at[length] == ' ' || at[length] == '\0') return true;
    }
    return false;
}

template <typename Call> bool load(Call* call, const char* name, const char* suffix) {
    // The longest name loaded, glCheckFramebufferStatus with EXT, takes 28 bytes with its
    // terminator.
    char full[64];
    std::strcpy(full, name);
    std::strcat(full, suffix);
    *call = reinterpret_cast<Call>(platform::glFunction(full));
    return *call != nullptr;
}

bool loadCalls(sFramebufferCalls& calls) {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!extensions) return false;
    const char* suffix = nullptr;
    // The ARB extension has blitting built in and its functions carry no suffix. The older EXT
    // functions come from two extensions, and both are needed because presenting blits.
    if (listed(extensions, "GL_ARB_framebuffer_object")) {
        suffix = "";
    } else if (listed(extensions, "GL_EXT_framebuffer_object") &&
               listed(extensions, "GL_EXT_framebuffer_blit")) {
        suffix = "EXT";
    } else {
        return false;
    }
    return load(&calls.gen, "glGenFramebuffers", suffix) &&
           load(&calls.remove, "glDeleteFramebuffers", suffix) &&
           load(&calls.bind, "glBindFramebuffer", suffix) &&
           load(&calls.attach, "glFramebufferTexture2D", suffix) &&
           load(&calls.status, "glCheckFramebufferStatus", suffix) &&
           load(&calls.blit, "glBlitFramebuffer", suffix);
}

// A GL string cut to fit and turned to lower case; empty without a context.
template <std::size_t size> void lowerCaseCopy(GLenum name, char (&out)[size]) {
    const char* text = reinterpret_cast<const char*>(glGetString(name));
    // strncpy leaves no terminator when the text fills the space, so the last byte is set by hand.
    // A null string from the driver is copied as an empty one.
    std::strncpy(out, text ? text : "", size - 1);
    out[size - 1] = '\0';
    for (char* c = out; *c; ++c) *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
}

} // namespace

// Names of zero are skipped, so an image that was never made needs no loaded calls. The reset at
// the end makes a second release do nothing.
void releaseOffscreen(const sFramebufferCalls& calls, sOffscreen& image) {
    if (image.framebuffer) calls.remove(1, &image.framebuffer);
    if (image.texture) glDeleteTextures(1, &image.texture);
    image = sOffscreen{};
}

// Without alpha, like the window's own frame buffer: the additive blend mode relies on destination
// alpha reading as 1.
bool makeOffscreen(const sFramebufferCalls& calls, sOffscreen& image, int width, int height) {
    // What the image held is freed first, so the same one can be made again at another size. On
    // success its framebuffer stays bound.
    releaseOffscreen(calls, image);
    glGenTextures(1, &image.texture);
    glBindTexture(GL_TEXTURE_2D, image.texture);
    // The default minifying filter expects mipmaps. With only level 0 supplied, the texture would
    // count as incomplete when sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    calls.gen(1, &image.framebuffer);
    calls.bind(GL_FRAMEBUFFER, image.framebuffer);
    calls.attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, image.texture, 0);
    image.width = width;
    image.height = height;
    if (calls.status(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    // The window's framebuffer is bound again before the failed one is deleted, so later draws
    // have a target.
    calls.bind(GL_FRAMEBUFFER, 0);
    releaseOffscreen(calls, image);
    return false;
}

KGLRenderer::KGLRenderer(platform::Window* window) : _window(window), _state(new sState) {}

KGLRenderer::~KGLRenderer() {
    closeFrame();
}

sGLDriver KGLRenderer::describeDriver() {
    sGLDriver driver{};
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (extensions) {
        // kept: swap control looked for by its extension name, which this host's drivers never list
        // among the GL extensions; the window's interval test is what finds it here.
        driver.swapControlListed = std::strstr(extensions, "GL_EXT_swap_control") != nullptr;
        driver.rectangleTextures = std::strstr(extensions, "GL_EXT_texture_rectangle") != nullptr ||
                                   std::strstr(extensions, "GL_NV_texture_rectangle") != nullptr;
    }
    char vendor[128];
    lowerCaseCopy(GL_VENDOR, vendor);
    lowerCaseCopy(GL_RENDERER, driver.renderer);
    driver.foreignSoftware =
        std::strstr(vendor, "microsoft corporation") || std::strstr(driver.renderer, "gdi generic");
    bool accelerated = true;
    // The platform's answer decides when there is one. The renderer's name is searched only when
    // the platform cannot tell.
    if (platform::glRendererAccelerated(&accelerated)) {
        driver.softwareRasteriser = !accelerated;
    } else {
        for (const char* name : {"llvmpipe", "softpipe", "swrast"}) {
            if (std::strstr(driver.renderer, name)) driver.softwareRasteriser = true;
        }
    }
    return driver;
}

// Returns the texture's name, or 0 when none could be generated. The renderer keeps no list of
// pictures, so the caller must give each name back through freePicture.
uint32_t KGLRenderer::makePicture(const uint8_t* rgba, int width, int height, bool rectangle, bool linear,
                                  bool wrap) {
    const GLenum target = rectangle ? GL_TEXTURE_RECTANGLE_NV : GL_TEXTURE_2D;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    if (texture == 0) return 0;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(target, texture);
    glTexImage2D(target, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, filter);
    // OpenGL does not accept GL_REPEAT for rectangle textures, so wrap is meant for ordinary ones.
    const GLint edges = wrap ? GL_REPEAT : GL_CLAMP;
    glTexParameteri(target, GL_TEXTURE_WRAP_S, edges);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, edges);
    return texture;
}

void KGLRenderer::freePicture(uint32_t name) {
    const GLuint texture = name;
    if (texture != 0) glDeleteTextures(1, &texture);
}

int KGLRenderer::largestPictureSide(bool rectangle) const {
    GLint side = 0;
    glGetIntegerv(rectangle ? GL_MAX_RECTANGLE_TEXTURE_SIZE_NV : GL_MAX_TEXTURE_SIZE, &side);
    return side;
}

bool KGLRenderer::openFrame(int width, int height) {
    closeFrame();
    sState& s = *_state;
    // The size is stored before the frame is attempted: if that fails, drawIntoFrame still needs
    // it for the window's viewport and projection.
    s.directWidth = width;
    s.directHeight = height;
    if (!loadCalls(s.calls) || !makeOffscreen(s.calls, s.frame, width, height)) return false;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &s.mostTextureSide);
    s.decidedWidth = s.decidedHeight = 0;
    drawIntoFrame();
    // A texture made without data has undefined contents, so the new frame is cleared before
    // anything is composed into it.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

void KGLRenderer::closeFrame() {
    sState& s = *_state;
    // This also guards the call pointers, which may not be loaded when no frame was ever made.
    if (!s.frame.framebuffer) return;
    s.calls.bind(GL_FRAMEBUFFER, 0);
    releaseOffscreen(s.calls, s.enlarged);
    releaseOffscreen(s.calls, s.frame);
    s.enlargedCurrent = false;
}

// One unit per frame pixel, y up, as the records count.
void KGLRenderer::drawIntoFrame() {
    const sState& s = *_state;
    // Without a frame nothing is bound here, and the draws land in the window at the size last
    // given to openFrame.
    const bool framed = s.frame.framebuffer != 0;
    if (framed) s.calls.bind(GL_FRAMEBUFFER, s.frame.framebuffer);
    const int width = framed ? s.frame.width : s.directWidth;
    const int height = framed ? s.frame.height : s.directHeight;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, 0, height, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
}

void KGLRenderer::redraw(const sDrawRecord* draws, const sFrameRect* bounds, int count,
                         const sFrameRect* rects, int rectCount) {
    drawIntoFrame();
    glEnable(GL_SCISSOR_TEST);
    for (int r = 0; r < rectCount; ++r) {
        const sFrameRect& rect = rects[r];
        // Right and top are exclusive, so their differences are the size: left 10, bottom 20,
        // right 30, top 50 gives a box of 20 by 30 at (10, 20). The scissor limits the clear as
        // well as the draws.
        glScissor(rect.left, rect.bottom, rect.right - rect.left, rect.top - rect.bottom);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Every draw touching the rectangle is replayed in recorded order, unchanged ones too,
        // because the clear has removed them and blending depends on what lies beneath.
        for (int i = 0; i < count; ++i) {
            if (bounds[i].overlaps(rect)) drawRecordNow(draws[i]);
        }
    }
    // Left enabled, the scissor would clip later draws and blits to the last rectangle.
    glDisable(GL_SCISSOR_TEST);
}

void KGLRenderer::draw(const sDrawRecord& draw) {
    // Straight into the window, whose projection nothing else keeps; into the frame, it is still set.
    if (!_state->frame.framebuffer) drawIntoFrame();
    drawRecordNow(draw);
}

bool KGLRenderer::readFrame(int x, int y, int w, int h, uint8_t* rgb) {
    if (w <= 0 || h <= 0) return false;
    if (_state->frame.framebuffer) _state->calls.bind(GL_FRAMEBUFFER, _state->frame.framebuffer);
    // Rows are packed without padding: five pixels take 15 bytes, where the default alignment of 4
    // would write rows 16 bytes apart and run past a tightly sized buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    return glGetError() == GL_NO_ERROR;
}

int64_t KGLRenderer::memoryBytes() const {
    // Colour textures of three bytes a pixel, kept by drivers in four.
    const sState& s = *_state;
    // Widening before the multiplication keeps the sum in 64 bits. A 640 by 480 frame alone counts
    // 1228800 bytes.
    return (static_cast<int64_t>(s.frame.width) * s.frame.height +
            static_cast<int64_t>(s.enlarged.width) * s.enlarged.height) *
           4;
}

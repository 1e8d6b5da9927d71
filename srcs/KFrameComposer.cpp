#include "srcs/KFrameComposer.h"

#include "platform/video.h"
#include "srcs/KDrawDiff.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <cstring>

namespace {

// The framebuffer-object calls, from GL_ARB_framebuffer_object or the EXT pair it grew from.
struct sFramebufferCalls {
    PFNGLGENFRAMEBUFFERSPROC gen = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC remove = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bind = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC attach = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC status = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blit = nullptr;
};

// One frame's draws and what the composer derives from them.
struct sFrameList {
    sDrawRecord records[KFrameComposer::kCapacity];
    uint64_t hashes[KFrameComposer::kCapacity];
    sFrameRect bounds[KFrameComposer::kCapacity];
    int count;

    sDrawList view() const { return {records, hashes, bounds, count}; }
};

// An offscreen image: a framebuffer object with one colour texture.
struct sOffscreen {
    GLuint framebuffer = 0;
    GLuint texture = 0;
    int width = 0, height = 0;
};

sFramebufferCalls gCalls;
sFrameList gLists[2];
int gCurrent = 0;
// The previous list describes the frame image: false before the first frame, after an overflow and
// after invalidate().
bool gPreviousValid = false;
// A compose in the middle of a frame: the image shows the first gShownCount draws of the current list.
bool gShownSoFar = false;
int gShownCount = 0;
// The current frame ran out of room: what it had is drawn, and the rest was drawn as it came.
bool gOverflowed = false;
bool gPartial = true;
bool gOpen = false;
sOffscreen gFrame;
// The frame scaled up by a whole factor, on its way to a size between two factors. It persists too, so
// that only what changed since it was last made is scaled up again.
sOffscreen gEnlarged;
bool gEnlargedCurrent = false;
// The enlarged image's sides are the driver's largest texture's at most, and its pixels at most 16 M:
// 64 MiB of video memory at the four bytes a driver keeps a pixel in, about half of what the whole
// game holds while it plays, and enough for every display up to 5K (on 4K the image is 3200 x 2400).
// Larger, the frame is scaled linearly, as it is when the driver refuses the image.
constexpr int64_t kMostEnlargedPixels = 4096 * 4096;
GLint gMostTextureSide = 0;
// The drawable size the enlarged image was last made or refused for: only a new size asks again.
int gDecidedWidth = 0, gDecidedHeight = 0;
// What the composes since the last present redrew.
sFrameRect gUnpresented = {0, 0, 0, 0};
int32_t gRedrawnPixels = 0;

bool listed(const char* extensions, const char* name) {
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at; at = std::strstr(at + length, name)) {
        if (at[length] == ' ' || at[length] == '\0') return true;
    }
    return false;
}

template <typename Call> bool load(Call* call, const char* name, const char* suffix) {
    char full[64];
    std::strcpy(full, name);
    std::strcat(full, suffix);
    *call = reinterpret_cast<Call>(platform::glFunction(full));
    return *call != nullptr;
}

bool loadCalls() {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!extensions) return false;
    const char* suffix = nullptr;
    if (listed(extensions, "GL_ARB_framebuffer_object")) {
        suffix = "";
    } else if (listed(extensions, "GL_EXT_framebuffer_object") &&
               listed(extensions, "GL_EXT_framebuffer_blit")) {
        suffix = "EXT";
    } else {
        return false;
    }
    return load(&gCalls.gen, "glGenFramebuffers", suffix) &&
           load(&gCalls.remove, "glDeleteFramebuffers", suffix) &&
           load(&gCalls.bind, "glBindFramebuffer", suffix) &&
           load(&gCalls.attach, "glFramebufferTexture2D", suffix) &&
           load(&gCalls.status, "glCheckFramebufferStatus", suffix) &&
           load(&gCalls.blit, "glBlitFramebuffer", suffix);
}

void release(sOffscreen& image) {
    if (image.framebuffer) gCalls.remove(1, &image.framebuffer);
    if (image.texture) glDeleteTextures(1, &image.texture);
    image = sOffscreen{};
}

// Without alpha, like the window's own frame buffer: the additive blend mode relies on destination
// alpha reading as 1.
bool make(sOffscreen& image, int width, int height) {
    release(image);
    glGenTextures(1, &image.texture);
    glBindTexture(GL_TEXTURE_2D, image.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    gCalls.gen(1, &image.framebuffer);
    gCalls.bind(GL_FRAMEBUFFER, image.framebuffer);
    gCalls.attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, image.texture, 0);
    image.width = width;
    image.height = height;
    if (gCalls.status(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    gCalls.bind(GL_FRAMEBUFFER, 0);
    release(image);
    return false;
}

// Makes the enlarged image of width x height unless it is that already; refused, there is none.
void prepareEnlarged(int width, int height) {
    if (gEnlarged.width == width && gEnlarged.height == height) return;
    gEnlargedCurrent = false;
    const bool allowed = width <= gMostTextureSide && height <= gMostTextureSide &&
                         static_cast<int64_t>(width) * height <= kMostEnlargedPixels;
    if (!allowed || !make(gEnlarged, width, height)) release(gEnlarged);
}

sFrameRect wholeFrame() {
    return {0, 0, static_cast<int16_t>(gFrame.width), static_cast<int16_t>(gFrame.height)};
}

// One unit per frame pixel, y up, as the engine's drawing expects.
void drawIntoFrame() {
    gCalls.bind(GL_FRAMEBUFFER, gFrame.framebuffer);
    glViewport(0, 0, gFrame.width, gFrame.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, gFrame.width, 0, gFrame.height, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
}

// Clears each rectangle and draws in it, in their order, the draws that touch it.
void redraw(const sFrameList& list, const sFrameRect* rects, int count) {
    GLfloat clearColour[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    drawIntoFrame();
    glEnable(GL_SCISSOR_TEST);
    for (int r = 0; r < count; ++r) {
        const sFrameRect& rect = rects[r];
        glScissor(rect.left, rect.bottom, rect.right - rect.left, rect.top - rect.bottom);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        for (int i = 0; i < list.count; ++i) {
            if (list.bounds[i].overlaps(rect)) drawRecord(list.records[i]);
        }
        gRedrawnPixels += rect.area();
        gUnpresented = gUnpresented.unitedWith(rect);
    }
    glDisable(GL_SCISSOR_TEST);
    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
}

void startNextList() {
    gCurrent = 1 - gCurrent;
    gLists[gCurrent].count = 0;
    gOverflowed = false;
}

} // namespace

bool KFrameComposer::open(int width, int height) {
    close();
    if (!loadCalls() || !make(gFrame, width, height)) return false;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &gMostTextureSide);
    gDecidedWidth = gDecidedHeight = 0;
    gOpen = true;
    gPreviousValid = false;
    gShownSoFar = false;
    gLists[0].count = gLists[1].count = 0;
    gOverflowed = false;
    drawIntoFrame();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

void KFrameComposer::close() {
    if (!gOpen) return;
    gCalls.bind(GL_FRAMEBUFFER, 0);
    release(gEnlarged);
    release(gFrame);
    gEnlargedCurrent = false;
    gOpen = false;
}

bool KFrameComposer::isOpen() {
    return gOpen;
}

bool KFrameComposer::record(const sDrawRecord& draw) {
    if (!gOpen) return false;
    sFrameList& list = gLists[gCurrent];
    if (gOverflowed) {
        drawRecord(draw);
        return true;
    }
    if (list.count == kCapacity) {
        const sFrameRect whole = wholeFrame();
        redraw(list, &whole, 1);
        gOverflowed = true;
        drawRecord(draw);
        return true;
    }
    list.records[list.count] = draw;
    list.hashes[list.count] = drawHash(draw);
    list.bounds[list.count] = drawBounds(draw, gFrame.width, gFrame.height);
    ++list.count;
    return true;
}

bool KFrameComposer::compose(bool endFrame) {
    if (!gOpen) return false;
    gRedrawnPixels = 0;
    const sFrameList& now = gLists[gCurrent];
    if (gOverflowed) {
        gPreviousValid = false;
        gRedrawnPixels = wholeFrame().area();
        gUnpresented = wholeFrame();
        if (endFrame) startNextList();
        return true;
    }
    sFrameRect rects[kMostRects];
    int count = 1;
    rects[0] = wholeFrame();
    if (gPartial && gPreviousValid) {
        sDrawList shown = gLists[1 - gCurrent].view();
        if (gShownSoFar) {
            shown = now.view();
            shown.count = gShownCount;
        }
        count = changedArea(shown, now.view(), wholeFrame(), rects, kMostRects);
    }
    if (count > 0) redraw(now, rects, count);
    gPreviousValid = true;
    gShownSoFar = !endFrame;
    gShownCount = now.count;
    if (endFrame) startNextList();
    return count > 0;
}

sPresentArea KFrameComposer::presentArea(int drawableWidth, int drawableHeight) {
    const int w = gFrame.width, h = gFrame.height;
    if (w <= 0 || h <= 0 || drawableWidth <= 0 || drawableHeight <= 0) return {0, 0, 0, 0};
    sPresentArea area{0, 0, drawableWidth, drawableHeight};
    // The largest area of the frame's shape: full width when the drawable is the wider of the two.
    if (static_cast<int64_t>(drawableWidth) * h > static_cast<int64_t>(drawableHeight) * w) {
        area.width = static_cast<int>(static_cast<int64_t>(drawableHeight) * w / h);
    } else {
        area.height = static_cast<int>(static_cast<int64_t>(drawableWidth) * h / w);
    }
    area.left = (drawableWidth - area.width) / 2;
    area.top = (drawableHeight - area.height) / 2;
    return area;
}

void KFrameComposer::present(int drawableWidth, int drawableHeight) {
    if (!gOpen) return;
    const sPresentArea area = presentArea(drawableWidth, drawableHeight);
    const int w = gFrame.width, h = gFrame.height;
    const GLint left = area.left;
    const GLint bottom = drawableHeight - area.top - area.height;
    const bool wholeMultiple =
        area.width % w == 0 && area.height % h == 0 && area.width / w == area.height / h;
    const bool between = !wholeMultiple && area.width > w;
    const int factor = area.width / w + 1;
    if (!between) {
        gDecidedWidth = gDecidedHeight = 0;
    } else if (drawableWidth != gDecidedWidth || drawableHeight != gDecidedHeight) {
        prepareEnlarged(w * factor, h * factor);
        gDecidedWidth = drawableWidth;
        gDecidedHeight = drawableHeight;
    }
    const bool sharp = between && gEnlarged.width == w * factor && gEnlarged.height == h * factor;
    const sFrameRect changed = gEnlargedCurrent ? gUnpresented : wholeFrame();
    gUnpresented = sFrameRect{0, 0, 0, 0};
    gEnlargedCurrent = sharp;
    gCalls.bind(GL_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    gCalls.bind(GL_READ_FRAMEBUFFER, gFrame.framebuffer);
    if (!sharp) {
        // A whole multiple is crisp with nearest filtering (at 1 x a plain copy); smaller than the
        // frame, or between multiples without the enlarged image, it can only be blurred.
        gCalls.blit(0, 0, w, h, left, bottom, left + area.width, bottom + area.height, GL_COLOR_BUFFER_BIT,
                    wholeMultiple ? GL_NEAREST : GL_LINEAR);
    } else {
        // Between two multiples: crisp to the next one up, then smoothly down, so that every frame pixel
        // keeps its edges and no row or column is doubled.
        gCalls.bind(GL_DRAW_FRAMEBUFFER, gEnlarged.framebuffer);
        if (!changed.empty()) {
            gCalls.blit(changed.left, changed.bottom, changed.right, changed.top, changed.left * factor,
                        changed.bottom * factor, changed.right * factor, changed.top * factor,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        gCalls.bind(GL_READ_FRAMEBUFFER, gEnlarged.framebuffer);
        gCalls.bind(GL_DRAW_FRAMEBUFFER, 0);
        gCalls.blit(0, 0, gEnlarged.width, gEnlarged.height, left, bottom, left + area.width,
                    bottom + area.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    gCalls.bind(GL_FRAMEBUFFER, gFrame.framebuffer);
}

void KFrameComposer::invalidate() {
    gPreviousValid = false;
}

void KFrameComposer::setPartialRedraw(bool partial) {
    gPartial = partial;
}

int32_t KFrameComposer::lastRedrawnPixels() {
    return gRedrawnPixels;
}

int32_t KFrameComposer::memoryBytes() {
    // Colour textures of three bytes a pixel, kept by drivers in four.
    const int64_t images = (static_cast<int64_t>(gFrame.width) * gFrame.height +
                            static_cast<int64_t>(gEnlarged.width) * gEnlarged.height) *
                           4;
    return static_cast<int32_t>(images + sizeof gLists);
}

// SPDX-License-Identifier: MIT
// Drawing helpers shared by every picture: the two DejaVu faces, colours, rounded shapes, outlined text
// and soft shadows, all on Cairo image surfaces.
#pragma once

#include "layout/rect.h"

#include <cairo.h>

#include <functional>
#include <initializer_list>
#include <string>

namespace data {

struct Colour {
    double r, g, b;
};

// A picture rectangle in sheet or screen pixels, (x1, y1)-(x2, y2) with x2 and y2 exclusive.
using Rect = layout::sRect;

Colour mix(Colour a, Colour b, double t);
Colour lighter(Colour c, double amount);
Colour darker(Colour c, double amount);
void setColour(cairo_t* cr, Colour c, double alpha = 1.0);

// One colour of a gradient: where it stands along it (0 to 1), the colour and its opacity.
struct ColourStop {
    double offset;
    Colour colour;
    double alpha = 1.0;
};
using ColourStops = std::initializer_list<ColourStop>;

// Gradients from (x0, y0) to (x1, y1), or from one circle to another, made the source of what is drawn
// next. The context keeps the gradient for as long as it is the source.
void setLinearGradient(cairo_t* cr, double x0, double y0, double x1, double y1, ColourStops stops);
void setRadialGradient(cairo_t* cr, double cx0, double cy0, double r0, double cx1, double cy1, double r1,
                       ColourStops stops);
// The same radial gradient as a pattern of its own, for a mask; the caller destroys it.
cairo_pattern_t* radialGradient(double cx0, double cy0, double r0, double cx1, double cy1, double r1,
                                ColourStops stops);

// The faces live from load() until release(); text drawn outside that span has no font.
class Fonts {
public:
    static bool load(const std::string& regularPath, const std::string& boldPath);
    static void release();
    static cairo_font_face_t* regular();
    static cairo_font_face_t* bold();
};

// Selects a face and size with fixed rendering options, so text is drawn the same on every machine.
void useFont(cairo_t* cr, cairo_font_face_t* face, double size);
double textWidth(cairo_t* cr, const char* text);

enum class Align { left, centre, right };

// Text with an outline stroked under its fill; the path is placed by its left, centre or right edge.
void outlinedText(cairo_t* cr, const char* text, double x, double baseline, Align align, Colour fill,
                  Colour outline, double outlineWidth);
// Outlined text filled with a top-to-bottom gradient between two colours over the given cap height.
void gradientText(cairo_t* cr, const char* text, double x, double baseline, Align align, Colour top,
                  Colour bottom, double capHeight, Colour outline, double outlineWidth);

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
// A whole circle as a sub-path of its own.
void circle(cairo_t* cr, double cx, double cy, double radius);
// A whole ellipse as a sub-path of its own, its first radius turned `angle` radians from the x axis.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle = 0);

// A new ARGB surface cleared to transparent; the caller destroys it.
cairo_surface_t* newSurface(int width, int height);

// Owns one surface and destroys it when it goes.
class Picture {
public:
    explicit Picture(cairo_surface_t* surface) : _surface(surface) {}
    ~Picture() { cairo_surface_destroy(_surface); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    cairo_surface_t* get() const { return _surface; }

private:
    cairo_surface_t* _surface;
};

// Blurs the surface in place with three box passes, which approximate a Gaussian of the given radius.
void blur(cairo_surface_t* surface, int radius);

// Paints a soft shadow of whatever `shape` draws as a path: filled black at `alpha`, blurred, offset.
void softShadow(cairo_t* cr, int width, int height, const std::function<void(cairo_t*)>& shape, double dx,
                double dy, int radius, double alpha);

// A glossy bar button: rounded body with a vertical gradient, a bright rim, a sheen on its upper half
// and a label in the middle, brought down from `fontSize` to fit, towards `floor` at the least; the
// label is the word of the box `name`, the button's body.
void glossyButton(cairo_t* cr, const char* name, double x, double y, double w, double h, Colour body,
                  const char* label, double fontSize, double floor);

} // namespace data

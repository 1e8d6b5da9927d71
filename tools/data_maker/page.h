// SPDX-License-Identifier: MIT
// The page shown when the renderer has no hardware acceleration (data/page1.jpg, 640 x 480): what that
// means, a "Continue" button and a "Get a video driver" button inside the areas the game tests.
#pragma once

#include <cairo.h>

namespace data {

cairo_surface_t* paintNoAccelerationPage();

} // namespace data

// SPDX-License-Identifier: MIT
// Which renderer draws the window: OpenGL where the driver rasterises on a graphics processor, the
// software renderer where OpenGL itself rasterises on the processor (a whole textured present a frame
// then costs more than the game's drawing) or where no OpenGL context can be made at all. VUMO_RENDERER
// (gl or software) forces one, for the tests and for players.
#pragma once

enum class ERendererKind { gl, software };

// What VUMO_RENDERER asks for: one of the two, or either (unset, or a word that names neither).
enum class ERendererRequest { either, gl, software };

ERendererRequest rendererRequest(const char* value);

struct sRendererChoice {
    ERendererKind kind;
    const char* why;
};

// The renderer for a window whose OpenGL context was made or not, and whose driver rasterises on the
// processor or not; an OpenGL asked for stays OpenGL even without a context, which then draws nothing.
sRendererChoice chooseRenderer(ERendererRequest request, bool glContext, bool softwareRasteriser);

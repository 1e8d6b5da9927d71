// SPDX-License-Identifier: MIT
#include "srcs/KRendererChoice.h"

#include <cstring>

// Reads the request from a word and settles it against what the driver offers; the match is exact
// and case-sensitive, and null counts as either.
ERendererRequest rendererRequest(const char* value) {
    if (value && std::strcmp(value, "gl") == 0) return ERendererRequest::gl;
    if (value && std::strcmp(value, "software") == 0) return ERendererRequest::software;
    return ERendererRequest::either;
}

sRendererChoice chooseRenderer(ERendererRequest request, bool glContext, bool softwareRasteriser) {
    switch (request) {
    case ERendererRequest::gl:
        return {ERendererKind::gl, "VUMO_RENDERER asks for it"};
    case ERendererRequest::software:
        return {ERendererKind::software, "VUMO_RENDERER asks for it"};
    case ERendererRequest::either:
        break;
    }
    // Reached only for either. The missing context is tested first, so it decides whatever
    // softwareRasteriser says.
    if (!glContext) return {ERendererKind::software, "no OpenGL context can be made"};
    if (softwareRasteriser) return {ERendererKind::software, "OpenGL rasterises on the processor here"};
    return {ERendererKind::gl, "OpenGL is accelerated here"};
}

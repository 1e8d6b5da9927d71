// SPDX-License-Identifier: MIT
// Which renderer a window gets: what VUMO_RENDERER asks for, whether an OpenGL context could be made,
// and whether its driver rasterises on the processor.
#include "srcs/KRendererChoice.h"

#include <gtest/gtest.h>

namespace {

TEST(RendererChoice, FollowsTheRequestElseTheDriver) {
    struct Case {
        const char* name;
        const char* variable; // VUMO_RENDERER, nullptr when unset
        bool context, softwareRasteriser;
        ERendererKind kind;
    };
    const Case cases[] = {
        {"an accelerated driver", nullptr, true, false, ERendererKind::gl},
        {"a driver that rasterises on the processor", nullptr, true, true, ERendererKind::software},
        {"no context at all", nullptr, false, false, ERendererKind::software},
        {"OpenGL asked for on a processor's rasteriser", "gl", true, true, ERendererKind::gl},
        {"OpenGL asked for without a context", "gl", false, false, ERendererKind::gl},
        {"the software renderer asked for on an accelerated driver", "software", true, false,
         ERendererKind::software},
        {"a word that names neither", "vulkan", true, true, ERendererKind::software},
        {"a name in capitals is no name", "GL", true, true, ERendererKind::software},
        {"empty", "", true, false, ERendererKind::gl},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const sRendererChoice choice =
            chooseRenderer(rendererRequest(c.variable), c.context, c.softwareRasteriser);
        EXPECT_EQ(choice.kind, c.kind);
        ASSERT_NE(choice.why, nullptr);
        EXPECT_NE(choice.why[0], '\0');
    }
}

} // namespace

// SPDX-License-Identifier: MIT
// The field on screen: every cube with its shadow and bonus icon, and the shrinking of destroyed ones.
#include "game/game.h"

#include "layout/screen.h"
#include "layout/sheet.h"

#include "srcs/KGraphic.h"

void DisplayGameField() {
    // Column by column: a shadow reaches under the cube below and the one to the right, drawn later.
    for (int c = 0; c < kFieldSize; ++c) {
        for (int r = 0; r < kFieldSize; ++r) {
            sCube& cell = fieldCell(c, r);
            if (!(cell.zoom > 0)) continue;
            if (cell.zoom < 1.0f) {
                cell.zoom -= 0.1f;
                if (cell.zoom < 0) cell.zoom = 0;
            }
            const short x = static_cast<short>(layout::screen::cellX(c));
            const short y = static_cast<short>(layout::screen::cellY(r) + cell.spdy);
            const layout::sRect& shadow = layout::sheet::cubeShadow;
            surf_sprites->blitAlphaRectFx(shadow.x1, shadow.y1, shadow.x2, shadow.y2, x, y, 0, cell.zoom,
                                          cell.zoom, false, false);
            const layout::sRect cube = layout::sheet::cube(cell.color);
            surf_sprites->blitAlphaRectFx(cube.x1, cube.y1, cube.x2, cube.y2, x, y, 0, cell.zoom, cell.zoom,
                                          false, false);
            // kept: the icon is drawn whole over a shrinking cube, which the game-over drain leaves marked.
            if (cell.bonusID < kNoBonusKinds) {
                const sBonus& icon = allBonuses[cell.bonusID];
                surf_sprites->blitAlphaRect(icon.x1, icon.y1, icon.x2, icon.y2, x, y, false, false);
            }
        }
    }
}

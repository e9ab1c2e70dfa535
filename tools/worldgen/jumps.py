"""The hero's jumps as the world generator checks them.

The numbers are the hero's measured behaviour at a 0.02 s step: launch speeds by charge group,
the horizontal speed of a directional jump, rising and falling gravity, the wall bounce and the
hard-landing speed. The simulation is a box sweep against the tile grid; it is an approximation
of the game (good to a few tenths of a unit), used to tell whether a layout can be climbed and how
much room for error each jump leaves.
"""

from dataclasses import dataclass

TILE = 1.1
DT = 0.02
G_UP = 9.81 * 2.0
G_DOWN = 9.81 * 2.5
HALF_W = 0.45
HEIGHT = 1.2
# A wall touched in the air bounces the hero off it: the wall takes the speed into it, then an
# impulse sends the hero away at 6 units per second with a small lift. One touch, one bounce.
BOUNCE_VX = 6.0
# The hero's wall probes: circles of this radius, this far to each side of the feet and this high.
PROBE_X, PROBE_Y, PROBE_R = 0.3, 0.5, 0.25
BOUNCE_VY = 1.0
HARD_FALL = 18.0
WALK = 3.0

# (name, frames held before release, launch speed, horizontal speed)
GROUPS = [
    ("tap", 10, 8.0, 4.3),
    ("short", 28, 10.0, 4.7),
    ("medium", 46, 15.0, 6.0),
    ("long", 64, 20.0, 6.7),
    ("full", 82, 26.0, 6.9),
]


@dataclass
class Landing:
    row: int  # the solid row landed on
    x: float  # the hero's x on landing
    hard: bool
    bounces: int


class Grid:
    """Solid cells by (row, column), row 0 at the bottom; columns outside are solid, or with
    `open_sides` free (only the grid's own cells then hold the hero in)."""

    def __init__(self, rows, cols, solid, open_sides=False):
        self.rows, self.cols, self.solid, self.open_sides = rows, cols, solid, open_sides

    def at(self, r, c):
        if r < 0:
            return True
        if c < 0 or c >= self.cols:
            return not self.open_sides
        if r >= self.rows:
            return False
        return self.solid[r][c]

    def box_hits(self, x, y):
        """True when the hero's box with feet centre (x, y) overlaps a solid cell (grid units: tiles)."""
        x0, x1 = (x - HALF_W) / TILE, (x + HALF_W) / TILE
        y0, y1 = y / TILE, (y + HEIGHT) / TILE
        eps = 1e-6
        for r in range(int(y0 + eps) if y0 >= 0 else -1, int(y1 - eps) + 1):
            for c in range(int(x0 + eps) if x0 >= 0 else -1, int(x1 - eps) + 1):
                if self.at(r, c):
                    return True
        return False

    def probe_hits(self, x, y, side):
        """True when the wall probe on `side` (+1 right, -1 left) of feet (x, y) touches a solid cell."""
        px = x + side * PROBE_X
        return _overlaps(self, px - PROBE_R, px + PROBE_R, y + PROBE_Y - PROBE_R, y + PROBE_Y + PROBE_R)


def _overlaps(grid, x0, x1, y0, y1):
    eps = 1e-6
    for r in range(int(y0 / TILE + eps) if y0 >= 0 else -1, int(y1 / TILE - eps) + 1):
        for c in range(int(x0 / TILE + eps) if x0 >= 0 else -1, int(x1 / TILE - eps) + 1):
            if grid.at(r, c):
                return True
    return False


def escapes(grid, x, y, vx, vy, max_time=6.0):
    """True when the flight from feet (x, y) leaves the grid's columns, rises above its rows or is
    still in the air after `max_time`: the hero would be outside the world."""
    width, top = grid.cols * TILE, grid.rows * TILE
    t, touching = 0.0, False
    while t < max_time:
        vy -= (G_UP if vy > 0 else G_DOWN) * DT
        wall = 1 if grid.probe_hits(x, y, 1) else -1 if grid.probe_hits(x, y, -1) else 0
        if wall and not touching:
            vx = -BOUNCE_VX * wall
            vy += BOUNCE_VY
        touching = wall != 0
        nx = x + vx * DT
        if grid.box_hits(nx, y):
            vx = 0.0
        else:
            x = nx
        ny = y + vy * DT
        if grid.box_hits(x, ny):
            if vy < 0:
                return False
            vy = 0.0
        else:
            y = ny
        if x < 0 or x > width or y + HEIGHT > top or y < 0:
            return True
        t += DT
    return True


def fly(grid, x, y, vx, vy, max_time=4.0):
    """Flies the hero from feet (x, y) in grid-local units; returns a Landing or None (fell out)."""
    t = 0.0
    bounces = 0
    touching = False
    while t < max_time:
        vy -= (G_UP if vy > 0 else G_DOWN) * DT
        wall = 1 if grid.probe_hits(x, y, 1) else -1 if grid.probe_hits(x, y, -1) else 0
        if wall and not touching:
            vx = -BOUNCE_VX * wall
            vy += BOUNCE_VY
            bounces += 1
        touching = wall != 0
        nx = x + vx * DT
        if grid.box_hits(nx, y):
            vx = 0.0
        else:
            x = nx
        ny = y + vy * DT
        if grid.box_hits(x, ny):
            if vy < 0:
                # Land on the row below the feet.
                row = int(ny // TILE)
                y = (row + 1) * TILE
                return Landing(row, x, vy < -HARD_FALL, bounces)
            vy = 0.0
        else:
            y = ny
        if y < -30:
            return None
        t += DT
    return None

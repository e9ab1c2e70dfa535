"""Climbability of the world: which standing places the hero reaches from the start, and how."""

import heapq

from jumps import GROUPS, TILE, WALK, Grid, fly

FAIR_SAMPLES = 5  # takeoff spots (0.1 apart) that must give the same landing: 0.5 units of slack
SAMPLE = 0.1


def segments(grid):
    """Standing places: runs of solid cells with two free cells above. Returns a list of
    (row, first column, last column) and a lookup (row, column) -> index."""
    segs, at = [], {}
    for r in range(grid.rows):
        c = 0
        while c < grid.cols:
            if 0 < c < grid.cols - 1 and grid.at(r, c) and not grid.at(r + 1, c) and not grid.at(r + 2, c):
                c0 = c
                while c + 2 < grid.cols and grid.at(r, c + 1) and not grid.at(r + 1, c + 1) and not grid.at(r + 2, c + 1):
                    c += 1
                for k in range(c0, c + 1):
                    at[(r, k)] = len(segs)
                segs.append((r, c0, c))
            c += 1
    return segs, at


def standing_range(grid, seg):
    r, c0, c1 = seg
    lo = c0 * TILE + (0.45 if grid.at(r + 1, c0 - 1) else 0.2)
    hi = (c1 + 1) * TILE - (0.45 if grid.at(r + 1, c1 + 1) else 0.2)
    return lo, hi


def landing_segment(grid, at, landing):
    c = int(landing.x // TILE)
    for cc in (c, int((landing.x - 0.3) // TILE), int((landing.x + 0.3) // TILE)):
        s = at.get((landing.row, cc))
        if s is not None:
            return s
    return None


ROOM_ROWS = 13
SEEN_ABOVE = 3  # rows of the room above that a jump out of a room may land on (its edge shows on screen)


def allowed(r_from, r_to):
    """No blind jumps: a jump stays in its room, drops below, or lands low in the room just above."""
    a, b = r_from // ROOM_ROWS, r_to // ROOM_ROWS
    return b <= a or (b == a + 1 and r_to % ROOM_ROWS < SEEN_ABOVE)


def moves(grid, segs, at, s):
    """Every fair move from segment s: (target, how) where how = (group name or 'walk', dir, bounces, from x)."""
    lo, hi = standing_range(grid, segs[s])
    r = segs[s][0]
    y = (r + 1) * TILE
    out = {}
    n = max(1, int((hi - lo) / SAMPLE) + 1)
    xs = [lo + i * SAMPLE for i in range(n)]
    for name, _, vy, vx in GROUPS:
        for d in (-1, 1):
            run_target, run_len, run_start = None, 0, None
            for x in xs:
                land = fly(grid, x, y, vx * d, vy)
                t = None
                if land and not land.hard:
                    t = landing_segment(grid, at, land)
                    if t is not None and (t == s or not allowed(r, segs[t][0])):
                        t = None
                if t is not None and t == run_target:
                    run_len += 1
                else:
                    run_target, run_len, run_start = t, 1, x
                if t is not None and run_len >= FAIR_SAMPLES and t not in out:
                    out[t] = (name, d, land.bounces, round(run_start, 2), round(x, 2))
    for d, x in ((-1, lo), (1, hi)):
        land = fly(grid, x + 0.3 * d, y, WALK * d, 0.0)
        if land and not land.hard:
            t = landing_segment(grid, at, land)
            if t is not None and t != s and t not in out:
                out[t] = ("walk", d, land.bounces, round(x, 2), round(x, 2))
    return out


# What a move costs the route search: the route shown is the one a cautious player would take.
COST = {"walk": 0.5, "tap": 1.0, "short": 1.0, "medium": 1.2, "long": 1.6, "full": 4.0}


def climb(grid, start_x, start_row):
    """Every standing place the hero reaches from the start, each with the cheapest move into it."""
    segs, at = segments(grid)
    start = at[(start_row, int(start_x // TILE))]
    parent, cost = {start: None}, {start: 0.0}
    queue = [(0.0, start)]
    done = set()
    while queue:
        c, s = heapq.heappop(queue)
        if s in done:
            continue
        done.add(s)
        for t, how in moves(grid, segs, at, s).items():
            nc = c + COST[how[0]] + 0.5 * how[2]
            if nc < cost.get(t, 1e9):
                cost[t], parent[t] = nc, (s, how)
                heapq.heappush(queue, (nc, t))
    return segs, at, parent


def path_to(parent, t):
    steps = []
    while parent[t] is not None:
        s, how = parent[t]
        steps.append((s, t, how))
        t = s
    return list(reversed(steps))

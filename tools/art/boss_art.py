#!/usr/bin/env python3
"""Draws the lair keeper's pixel art into assets/sprites/boss.sprite.

The keeper is a big floating cat-sorcerer of dusk-violet fur in a tattered robe, with glowing ear
tips, a chest gem and yellow eyes. Every pose is drawn from the same shapes (head, ears, robe,
arms, tail) so the frames stay on model; an outline pass and a top-left light finish each frame.
Run it after changing a shape: python3 tools/art/boss_art.py
"""
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "sprites", "boss.sprite")

PALETTE = [
    ("k", "1a1024", "outline"),
    ("m", "4a2e6a", "fur"),
    ("M", "6e48a0", "fur, lit"),
    ("L", "9a72c8", "fur, highlight"),
    ("n", "30203e", "fur, dark"),
    ("r", "2a1a4a", "robe"),
    ("R", "3e2a6e", "robe, lit"),
    ("d", "180e2c", "robe, dark"),
    ("t", "e0b040", "robe trim"),
    ("e", "ffd25a", "eye"),
    ("E", "fff4c0", "eye, bright"),
    ("p", "c040e0", "magic"),
    ("P", "ff8cff", "magic, bright"),
    ("w", "ffffff", "white"),
    ("f", "f0e8ff", "fang"),
    ("z", "e8d8ff", "sleep mark"),
    ("c", "60f0ff", "crystal"),
    ("C", "d0ffff", "crystal, bright"),
    ("b", "2080c0", "crystal, deep"),
    ("s", "a0e0ff60", "shield"),
    ("S", "e0f8ffb0", "shield rim"),
    ("h", "ff70e848", "bubble"),
    ("H", "ffd0f8e8", "bubble rim"),
    ("x", "ff3050", "laser"),
    ("X", "fff0f0", "laser core"),
    ("y", "ffb0c0", "laser glow"),
    ("g", "c8a8ff80", "teleport shimmer"),
    ("1", "c040e020", "aura, faint"),
    ("2", "d060f040", "aura"),
    ("3", "e080ff70", "aura, strong"),
]


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [["."] * w for _ in range(h)]  # row 0 is the top

    def set(self, x, y, c):
        """Sets a pixel; y counts up from the bottom."""
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[self.h - 1 - y][x] = c

    def get(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.px[self.h - 1 - y][x]
        return "."

    def ellipse(self, cx, cy, rx, ry, c):
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0:
                    self.set(x, y, c)

    def poly(self, pts, c):
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            for x in range(int(min(xs)), int(max(xs)) + 1):
                if inside(pts, x + 0.5, y + 0.5):
                    self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        n = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(n + 1):
            t = i / n
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            for dx in range(width):
                for dy in range(width):
                    self.set(x + dx - width // 2, y + dy - width // 2, c)

    def outline(self, fill_chars, c="k"):
        marks = []
        for y in range(self.h):
            for x in range(self.w):
                if self.get(x, y) != ".":
                    continue
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    if self.get(x + dx, y + dy) in fill_chars:
                        marks.append((x, y))
                        break
        for x, y in marks:
            self.set(x, y, c)

    def shade(self, base, lit, dark, cx, cy, light=0.45, shadow=0.5):
        """Lights pixels of `base` toward the top-left of (cx, cy), darkens toward the bottom-right."""
        for y in range(self.h):
            for x in range(self.w):
                if self.get(x, y) != base:
                    continue
                # Distance to the nearest empty pixel up-left versus down-right decides the light.
                up_left = self.get(x - 1, y + 1) not in (base, lit, dark) or self.get(x, y + 2) not in (base, lit, dark)
                down_right = self.get(x + 1, y - 1) not in (base, lit, dark) or self.get(x + 2, y) not in (base, lit, dark)
                if up_left and (x - cx) < light * 12:
                    self.set(x, y, lit)
                elif down_right and (x - cx) > -shadow * 12:
                    self.set(x, y, dark)

    def rows(self):
        return ["".join(r) for r in self.px]


def inside(pts, x, y):
    n = len(pts)
    hit = False
    j = n - 1
    for i in range(n):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi + 1e-9) + xi:
            hit = not hit
        j = i
    return hit


# --- the keeper ----------------------------------------------------------------------------------

W, H = 52, 60
CX = 26


def keeper(pose="idle", phase=0, eyes="open", mouth="closed", arms="down", glow=0, lean=0, drop=0):
    """One frame of the keeper. `drop` lowers the whole figure (sitting, collapsing)."""
    cv = Canvas(W, H)
    by = 6 - drop  # bottom of the robe
    bob = [0, 1, 1, 0][phase % 4] if pose == "idle" else 0
    hx = CX + lean
    hy = 42 + bob - drop

    # tail: a curl behind the robe, swaying with the phase
    sway = [0, 1, 2, 1][phase % 4]
    for i in range(18):
        t = i / 17
        x = CX + 10 + 6 * math.sin(t * 2.4) + sway * t
        y = by + 6 + t * 16
        cv.ellipse(x, y, 1.8 - 0.6 * t, 1.8 - 0.6 * t, "m")
    cv.ellipse(CX + 15 + sway, by + 22, 2.2, 2.2, "L")

    # robe: a flared bell with a tattered hem
    top = by + 28 + bob
    robe = [(CX - 8 + lean, top), (CX + 8 + lean, top), (CX + 13, by + 2), (CX - 13, by + 2)]
    cv.poly(robe, "r")
    for i, x in enumerate(range(CX - 13, CX + 14, 3)):
        depth = [2, 0, 3, 1, 2, 0, 3, 1, 2][i % 9] + (phase % 2 if pose == "idle" else 0)
        for d in range(depth):
            cv.set(x, by + 1 - d, "r")
            cv.set(x + 1, by + 1 - d, "r")
    # trim down the front and at the hem
    for y in range(by + 3, top):
        cv.set(CX + lean * (y - by) / 24.0, y, "t")
    for x in range(CX - 12, CX + 13):
        if cv.get(x, by + 3) == "r":
            cv.set(x, by + 3, "t")
    cv.shade("r", "R", "d", CX, by + 14)

    # chest gem
    gem = "P" if glow else "p"
    cv.ellipse(CX + lean, top - 4, 1.6, 2.0, gem)
    cv.set(CX + lean - 1, top - 3, "w")

    # arms
    def arm(side, hand_x, hand_y):
        sx = CX + lean + side * 8
        sy = top - 2
        cv.line(sx, sy, hand_x, hand_y, "R", width=3)
        cv.ellipse(hand_x, hand_y, 2.4, 2.2, "m")
        # claws
        for k in (-1, 0, 1):
            cv.set(hand_x + k * 1.2 + side * 0.5, hand_y - 2.6, "f")
        if glow and arms in ("up", "forward"):
            cv.ellipse(hand_x, hand_y + (3 if arms == "up" else 0) + (0 if arms == "up" else 0), 1.5, 1.5, "P")

    if arms == "down":
        arm(-1, CX - 12 + lean, top - 11 + (phase % 2))
        arm(1, CX + 12 + lean, top - 11 + ((phase + 1) % 2))
    elif arms == "up":
        arm(-1, CX - 14 + lean, top + 9)
        arm(1, CX + 14 + lean, top + 9)
    elif arms == "forward":
        arm(-1, CX - 9 + lean, top - 6)
        arm(1, CX + 17 + lean, top - 2)
    elif arms == "limp":
        arm(-1, CX - 10 + lean, by + 4)
        arm(1, CX + 10 + lean, by + 4)
    elif arms == "wide":
        arm(-1, CX - 17 + lean, top + 2)
        arm(1, CX + 17 + lean, top + 2)

    # head and ears
    ear_tip = "P" if glow else "p"
    for side in (-1, 1):
        base_l = (hx + side * 4, hy + 5)
        base_r = (hx + side * 10, hy + 2)
        tip = (hx + side * 10, hy + 13 - (2 if pose == "hit" else 0))
        cv.poly([base_l, base_r, tip], "m")
        cv.poly([(hx + side * 6, hy + 5), (hx + side * 9, hy + 4), (hx + side * 9.5, hy + 10)], "n")
        cv.set(tip[0], tip[1] - 1, ear_tip)
        cv.set(tip[0] - side, tip[1] - 2, ear_tip)
    cv.ellipse(hx, hy, 11, 8.5, "m")
    # cheek tufts
    cv.poly([(hx - 11, hy - 1), (hx - 14, hy - 4), (hx - 9, hy - 5)], "m")
    cv.poly([(hx + 11, hy - 1), (hx + 14, hy - 4), (hx + 9, hy - 5)], "m")
    cv.shade("m", "M", "n", hx, hy)
    # highlight on the crown
    for x in range(hx - 6, hx - 1):
        if cv.get(x, hy + 7) in "mM":
            cv.set(x, hy + 7, "L")

    # muzzle
    cv.ellipse(hx, hy - 3, 4.5, 2.6, "M")
    cv.set(hx, hy - 2, "k")  # nose
    cv.set(hx - 1, hy - 2, "k")
    if mouth == "open":
        cv.ellipse(hx, hy - 5, 2.6, 1.6, "k")
        cv.set(hx - 2, hy - 4, "f")
        cv.set(hx + 2, hy - 4, "f")
    elif mouth == "grin":
        cv.line(hx - 3, hy - 5, hx + 3, hy - 5, "k")
        cv.set(hx - 2, hy - 6, "f")
        cv.set(hx + 2, hy - 6, "f")
    else:
        cv.line(hx - 2, hy - 4, hx - 1, hy - 5, "k")
        cv.line(hx + 1, hy - 5, hx + 2, hy - 4, "k")

    # eyes
    for side in (-1, 1):
        ex = hx + side * 5
        ey = hy + 1
        if eyes == "open":
            cv.ellipse(ex, ey, 2.2, 1.6, "e")
            cv.set(ex, ey, "k")
            cv.set(ex, ey + 1, "k")
            cv.set(ex - side, ey + 1, "E")
        elif eyes == "glow":
            cv.ellipse(ex, ey, 2.4, 1.8, "E")
            cv.set(ex, ey, "P")
        elif eyes == "closed":
            cv.line(ex - 2, ey, ex + 2, ey - 1 if side < 0 else ey, "k")
        elif eyes == "hurt":
            cv.line(ex - 2, ey + 1, ex + 1, ey - 1, "k")
            cv.line(ex - 2, ey - 1, ex + 1, ey + 1, "k")
        elif eyes == "dead":
            cv.line(ex - 2, ey + 2, ex + 2, ey - 2, "k")
            cv.line(ex - 2, ey - 2, ex + 2, ey + 2, "k")
    # brows, angry when it attacks
    if pose in ("attack", "charge"):
        for side in (-1, 1):
            cv.line(hx + side * 3, hy + 3, hx + side * 7, hy + 4, "k")

    cv.outline("mMLnrRdtepPEfwc")
    return cv


def dissolve(cv, amount, seed):
    """Eats `amount` (0..1) of the figure into a shimmer, from the bottom up with noise."""
    rnd = random.Random(seed)
    out = Canvas(cv.w, cv.h)
    for y in range(cv.h):
        for x in range(cv.w):
            c = cv.get(x, y)
            if c == ".":
                continue
            edge = y / cv.h + rnd.uniform(-0.25, 0.25)
            if edge < amount - 0.05:
                if rnd.random() < 0.25 * (1 - amount):
                    out.set(x, y, "g")
            elif edge < amount + 0.05:
                out.set(x, y, "P")
            else:
                out.set(x, y, c)
    return out


def overlay_sparks(cv, seed, n, chars="Pp"):
    rnd = random.Random(seed)
    for _ in range(n):
        x, y = rnd.randrange(cv.w), rnd.randrange(cv.h)
        cv.set(x, y, rnd.choice(chars))
    return cv


def rest_marks(cv, phase):
    for i, (x, y) in enumerate([(44, 50), (47, 54), (49, 57)]):
        if (i + phase) % 3 != 2:
            cv.set(x, y + phase, "z")
            cv.set(x + 1, y + phase, "z")
            cv.set(x, y + 1 + phase, "z")
    return cv


# --- the paw, the crystals' shields, the bubble, the laser ------------------------------------------

def giant_paw(spread=False):
    cv = Canvas(40, 44)
    # the arm, rising from the bottom
    cv.poly([(10, 0), (30, 0), (28, 22), (12, 22)], "m")
    # the pad
    cv.ellipse(20, 27, 12, 9, "m")
    # toes
    for i, x in enumerate((9, 16, 24, 31)):
        y = 36 + (1 if i in (1, 2) else 0)
        cv.ellipse(x, y, 3.6, 4, "m")
        claw_len = 5 if spread else 2
        cv.line(x, y + 3, x + (x - 20) * 0.15, y + 3 + claw_len, "f", width=2)
    cv.shade("m", "M", "n", 20, 20)
    cv.ellipse(20, 25, 5, 3.5, "p")  # the glowing pad
    for x in (11, 17, 23, 29):
        cv.ellipse(x, 31, 1.5, 1.2, "p")
    # fur stripes
    for y in (6, 12, 18):
        cv.line(12, y, 16, y + 1, "n")
        cv.line(24, y + 1, 28, y, "n")
    cv.outline("mMnpf")
    return cv


def lunge_paw():
    # a small paw, pointing down (its downward axis is the one aimed at the hero)
    cv = Canvas(14, 18)
    cv.poly([(4, 17), (10, 17), (10, 8), (4, 8)], "m")
    cv.ellipse(7, 6, 5, 4, "m")
    for x in (3, 7, 11):
        cv.line(x, 3, x, 0, "f", width=1)
    cv.shade("m", "M", "n", 7, 10)
    cv.ellipse(7, 6, 2, 1.5, "p")
    cv.outline("mMnpf")
    return cv


def ring(size, fill, rim, glint="w", thickness=1.6, hexagon=False):
    cv = Canvas(size, size)
    c = (size - 1) / 2
    r = size / 2 - 0.5
    for y in range(size):
        for x in range(size):
            dx, dy = x - c, y - c
            if hexagon:
                d = max(abs(dx) * 0.866 + abs(dy) * 0.5, abs(dy)) / r
            else:
                d = math.hypot(dx, dy) / r
            if d <= 1.0:
                cv.set(x, y, rim if d > 1.0 - thickness / r else fill)
    # a glint on the upper left
    for i in range(3):
        cv.set(int(c - r * 0.5) + i, int(c + r * 0.55) - i, glint)
    return cv


def boss_crystal(phase):
    cv = Canvas(14, 22)
    cv.poly([(7, 21), (13, 12), (7, 0), (1, 12)], "c")
    cv.poly([(7, 21), (7, 0), (1, 12)], "b")
    cv.poly([(7, 21), (10, 14), (7, 8)], "C")
    if phase:
        cv.set(4, 15, "w")
        cv.set(5, 16, "w")
    else:
        cv.set(9, 7, "w")
    cv.outline("cCbw")
    return cv


def laser(phase):
    cv = Canvas(16, 8)
    for x in range(16):
        wob = (x + phase) % 4 == 0
        for y in range(8):
            d = abs(y - 3.5)
            if d < 1:
                cv.set(x, y, "X")
            elif d < 2.2:
                cv.set(x, y, "x")
            elif d < 3.5 and not wob:
                cv.set(x, y, "y")
    return cv


def aura(size):
    cv = Canvas(size, size)
    c = (size - 1) / 2
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - c, y - c) / (size / 2)
            if d <= 1.0:
                cv.set(x, y, "1" if d > 0.7 else "2" if d > 0.4 else "3")
    return cv


def spark():
    cv = Canvas(3, 3)
    for x, y in ((1, 0), (0, 1), (1, 1), (2, 1), (1, 2)):
        cv.set(x, y, "P")
    cv.set(1, 1, "w")
    return cv


def brick():
    cv = Canvas(4, 3)
    for y in range(3):
        for x in range(4):
            cv.set(x, y, "n")
    cv.set(0, 2, "M")
    cv.set(1, 2, "M")
    return cv


def sleep_marks(cv, phase):
    # a slow "z" rising over the sleeper's head
    for i, (x, y) in enumerate([(40, 44), (43, 49), (46, 54)]):
        yy = y + phase
        if i == 2 and phase == 0:
            continue
        for dx in range(3):
            cv.set(x + dx, yy + 2, "z")
            cv.set(x + dx, yy, "z")
        cv.set(x + 1, yy + 1, "z")
    return cv


def frames():
    out = []
    # Asleep in the lair's first version: the same keeper, slumped on the floor, breathing.
    out.append(("sleep_0", sleep_marks(keeper("rest", eyes="closed", arms="limp", drop=5, lean=-1), 0), None))
    out.append(("sleep_1", sleep_marks(keeper("rest", eyes="closed", arms="limp", drop=6, lean=-1), 1), None))
    for i in range(4):
        out.append(("idle_%d" % i, keeper("idle", phase=i), None))
    base = keeper("idle", phase=0)
    for i, amount in enumerate((0.25, 0.5, 0.75, 1.0)):
        out.append(("tele_%d" % i, overlay_sparks(dissolve(base, amount, 7 + i), 11 + i, 14), None))
    out.append(("attack_0", keeper("attack", arms="up", mouth="open", glow=1, eyes="glow"), None))
    out.append(("attack_1", keeper("attack", arms="wide", mouth="grin", glow=1, eyes="glow"), None))
    out.append(("charge_0", keeper("charge", arms="forward", mouth="grin", glow=0, eyes="open"), None))
    out.append(("charge_1", overlay_sparks(keeper("charge", arms="forward", mouth="open", glow=1, eyes="glow"), 5, 20), None))
    out.append(("rest_0", rest_marks(keeper("rest", eyes="closed", arms="limp", drop=3, lean=-1), 0), None))
    out.append(("rest_1", rest_marks(keeper("rest", eyes="closed", arms="limp", drop=4, lean=-1), 1), None))
    out.append(("hit_0", keeper("hit", eyes="hurt", mouth="open", arms="wide", drop=3), None))
    out.append(("dead_0", keeper("hit", eyes="dead", mouth="open", arms="wide", drop=1), None))
    out.append(("dead_1", overlay_sparks(dissolve(keeper("hit", eyes="dead", mouth="open", arms="limp", drop=2), 0.5, 3), 4, 30, "Pw"), None))
    out.append(("paw_0", giant_paw(False), "bottom"))
    out.append(("paw_1", giant_paw(True), "bottom"))
    out.append(("claw", lunge_paw(), "center"))
    out.append(("crystal_0", boss_crystal(0), "center"))
    out.append(("crystal_1", boss_crystal(1), "center"))
    out.append(("crystal_shield", ring(30, "s", "S", hexagon=True), "center"))
    out.append(("bubble", ring(64, "h", "H", thickness=2.2), "center"))
    out.append(("laser_0", laser(0), "center"))
    out.append(("laser_1", laser(2), "center"))
    out.append(("aura", aura(40), "center"))
    out.append(("spark", spark(), "center"))
    out.append(("brick", brick(), "center"))
    return out


def main():
    lines = [
        "# The lair's keeper, drawn by tools/art/boss_art.py (change the script, not this file).",
        "# Asleep in the lair's first version (sleep_*); awake: a big floating cat-sorcerer in a",
        "# tattered robe (idle, teleport, attack, charge, rest, hit, dead), its giant paw and the small",
        "# lunging paw (claw), its two crystals and their shields, the bubble shield and the laser beam.",
        "version 1",
        "pivot bottom",
        "",
        "palette",
    ]
    for ch, rgb, what in PALETTE:
        lines.append("%s %s   # %s" % (ch, rgb, what))
    for name, cv, pivot in frames():
        lines.append("")
        lines.append("frame " + name)
        if pivot:
            lines.append("pivot " + pivot)
        lines.extend(cv.rows())
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()

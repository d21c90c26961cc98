"""Props that tell the paths: barrels, crates, lamps, fences, banners, signposts.

Each is drawn into a place's surfaces (batched with the rest of the place: one draw call per
surface however many props stand there). Positions are in the place's frame, on its ground.
"""
import math

import sgworld as w


def barrel(model, at, ground=None):
    w.prism(model, "wood", at, 0.36, 0.95, w.WOOD, sides=8, top_radius=0.33)
    for y in (0.15, 0.75):
        w.prism(model, "wood", (at[0], at[1] + y, at[2]), 0.375, 0.07, w.DARK_WOOD, sides=8, cap=False)


def crate(model, at, size=0.8, yaw=0.0):
    w.block(model, "wood", (at[0], at[1] + size / 2, at[2]), (size, size, size), w.WOOD, yaw)
    # Dark battens across two faces.
    w.block(model, "wood", (at[0], at[1] + size / 2, at[2]), (size + 0.04, 0.12, size + 0.04), w.DARK_WOOD, yaw)


def lamp(model, at, height=2.6):
    """A post with a lantern: the glass is its own surface, drawn unlit so it shines at dusk."""
    w.block(model, "wood", (at[0], at[1] + height / 2, at[2]), (0.14, height, 0.14), w.DARK_WOOD)
    w.block(model, "wood", (at[0] + 0.25, at[1] + height - 0.05, at[2]), (0.55, 0.08, 0.08), w.DARK_WOOD)
    w.block(model, "glow", (at[0] + 0.45, at[1] + height - 0.35, at[2]), (0.24, 0.34, 0.24), w.GLOW)
    w.prism(model, "wood", (at[0] + 0.45, at[1] + height - 0.18, at[2]), 0.2, 0.16, w.DARK_WOOD, sides=4,
            top_radius=0.02)


def fence(model, a, b, height=0.9):
    """Posts every 1.6 m from `a` to `b` (on the ground) and two rails between them."""
    length = math.dist((a[0], a[2]), (b[0], b[2]))
    count = max(1, round(length / 1.6))
    yaw = math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))
    for i in range(count + 1):
        p = w.lerp(a, b, i / count)
        w.block(model, "wood", (p[0], p[1] + height / 2, p[2]), (0.12, height, 0.12), w.DARK_WOOD)
    mid = w.lerp(a, b, 0.5)
    for y in (height * 0.45, height * 0.85):
        w.block(model, "wood", (mid[0], mid[1] + y, mid[2]), (0.06, 0.1, length), w.WOOD, yaw)


def banner(model, at, colour, height=3.4, yaw=0.0):
    """A pole with a hanging cloth in a place's colour."""
    w.block(model, "wood", (at[0], at[1] + height / 2, at[2]), (0.1, height, 0.1), w.DARK_WOOD)
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    w.block(model, "wood", (at[0] + 0.35 * c, at[1] + height - 0.1, at[2] - 0.35 * s), (0.8, 0.06, 0.06), w.DARK_WOOD, yaw)
    w.block(model, "cloth", (at[0] + 0.38 * c, at[1] + height - 0.75, at[2] - 0.38 * s), (0.62, 1.2, 0.03), colour, yaw)


def signpost(model, at, arrows):
    """A post with one board per (yaw, colour) pointing where a path goes."""
    w.block(model, "wood", (at[0], at[1] + 1.1, at[2]), (0.12, 2.2, 0.12), w.DARK_WOOD)
    for i, (yaw, colour) in enumerate(arrows):
        y = at[1] + 1.9 - 0.3 * i
        c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
        # Boards run along their yaw: their long side is the frame's Z turned by yaw.
        w.block(model, "cloth", (at[0] + 0.4 * s, y, at[2] + 0.4 * c), (0.05, 0.2, 0.8), colour, yaw)


def rubble(model, at, seed, count=5, spread=0.9):
    """Fallen stones round a ruin's foot."""
    for i in range(count):
        u, v, k = w.hash01(seed, i, 1), w.hash01(seed, i, 2), w.hash01(seed, i, 3)
        size = 0.25 + 0.3 * k
        w.block(model, "stone", (at[0] + (u - 0.5) * 2 * spread, at[1] + size * 0.4, at[2] + (v - 0.5) * 2 * spread),
                (size * 1.3, size * 0.8, size), w.STONE, yaw=90 * u)


def bush(model, at, seed, size=0.7):
    w.lump(model, "leaves", (at[0], at[1] + size * 0.45, at[2]), size, size * 0.6, w.scale(w.LEAVES, 0.85), seed=seed,
           sides=6, bands=3)

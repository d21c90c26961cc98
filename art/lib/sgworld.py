"""Building blocks of the world's models: low-poly pieces in a place's frame, grouped by surface.

A model holds one mesh per surface ("Ruins_stone", "Ruins_wood", ...): every piece of that
surface in the place is batched into it, so a place costs a handful of draw calls. Each surface
is drawn with one tiling texture from content/textures (scripts/dress-scene names it on the
renderer); UVs are metres over the texture's tile, and vertex colours carry the tint and the
ambient occlusion (darker where walls meet the ground and in corners).
Everything is in game coordinates (Y up); the mesh is turned into Blender's axes on the way out.
"""
import math

import bpy

import sgart
import sgscene

# Surface: (texture, metres one tile of it covers).
SURFACES = {
    "cobbles": ("cobbles", 2.5),
    "dirt": ("dirt", 4.0),
    "grass": ("grass", 4.0),
    "rock": ("rock", 4.0),
    "stone": ("stone", 2.0),
    "plaster": ("plaster", 2.5),
    "roof": ("roof", 2.0),
    "wood": ("wood", 1.5),
    "leaves": ("leaves", 2.0),
    "holds": ("stone", 1.0),
    "cloth": ("cloth", 1.0),
    "glow": (None, 1.0),  # lantern glass: untextured and unlit
    "water": ("water", 6.0),
}


def hash01(*values):
    """A repeatable pseudo-random number in [0, 1) from numbers (the same on every run)."""
    h = 2166136261
    for v in values:
        for b in repr(round(v, 4) if isinstance(v, float) else v).encode():
            h = ((h ^ b) * 16777619) & 0xFFFFFFFF
    h ^= h >> 13
    h = (h * 0x5BD1E995) & 0xFFFFFFFF
    h ^= h >> 15
    return h / 4294967296.0


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def scale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def norm(a):
    length = math.sqrt(dot(a, a)) or 1.0
    return scale(a, 1.0 / length)


def lerp(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def clamp01(x):
    return max(0.0, min(1.0, x))


def smooth(x):
    x = clamp01(x)
    return x * x * (3 - 2 * x)


class Surface:
    """The faces of one surface in one model: vertices are never shared, so faces stay flat."""

    def __init__(self, name, kind):
        self.name = name
        self.kind = kind
        self.points = []
        self.faces = []
        self.colours = []  # per corner, RGBA
        self.smooth = []

    def poly(self, points, colour, shade=None, smooth_face=False):
        """A flat polygon, counter-clockwise seen from the side it faces. `shade` (per point)
        multiplies the colour: the occlusion."""
        start = len(self.points)
        self.points.extend(points)
        self.faces.append(tuple(range(start, start + len(points))))
        for i in range(len(points)):
            s = shade[i] if shade else 1.0
            c = colour[i] if isinstance(colour[0], tuple) else colour
            self.colours.append((c[0] * s, c[1] * s, c[2] * s, c[3] if len(c) > 3 else 1.0))
        self.smooth.append(smooth_face)

    def quad(self, a, b, c, d, colour, shade=None):
        self.poly([a, b, c, d], colour, shade)

    def facing(self, points, normal, colour, shade=None):
        """A flat polygon turned, if need be, to face along `normal`."""
        n = cross(sub(points[1], points[0]), sub(points[2], points[0]))
        if dot(n, normal) < 0:
            points = list(reversed(points))
            shade = list(reversed(shade)) if shade else None
        self.poly(points, colour, shade)


class Model:
    """The surfaces of one place's model, and the occluders that darken them."""

    def __init__(self, prefix):
        self.prefix = prefix
        self.surfaces = {}
        self.occluders = []  # sgscene.Box: what stands in the place
        self.flat = []  # points (with a reach) where rock stays flat: round the holds' patches

    def surface(self, kind):
        if kind not in self.surfaces:
            self.surfaces[kind] = Surface(self.prefix + "_" + kind, kind)
        return self.surfaces[kind]

    # Occlusion: darker low on a wall (within `reach` of the ground it stands on) and on the
    # ground near what stands on it.
    def wall_shade(self, p, ground, reach=1.4):
        return 0.55 + 0.45 * smooth((p[1] - ground) / reach)

    def ground_shade(self, p, skip=None):
        dark = 0.0
        for box in self.occluders:
            if box is skip or box.bottom() > p[1] + 0.1 or box.top() < p[1] + 0.3:
                continue
            d = footprint_distance(box, p)
            dark = max(dark, 1.0 - smooth(d / 1.3))
        return 1.0 - 0.42 * dark


def footprint_distance(box, p):
    """How far `p` lies outside the box's footprint, across the ground."""
    c = box.corner(0, 0, 0)
    d = 0.0
    for axis, length in zip(box.axes(), box.lengths()):
        if length == 0 or abs(axis[1]) > 0.5 * length:
            continue
        u = scale(axis, 1.0 / length)
        along = abs(dot(sub(p, c), u)) - length / 2
        d += max(along, 0.0) ** 2
    return math.sqrt(d)


# --- Pieces ---------------------------------------------------------------------------------------

def box_faces(box, skip_bottom=True):
    """The faces of a collider box as (outward normal, corners counter-clockwise from outside);
    an upright box's bottom is left out unless asked for."""
    faces = []
    for axis, (u, v) in enumerate(((1, 2), (2, 0), (0, 1))):  # u × v = axis
        for sign in (-1, 1):
            if skip_bottom and axis == 1 and sign == -1 and box.upright():
                continue
            turn = ((-1, -1), (1, -1), (1, 1), (-1, 1))
            corners = []
            for su, sv in turn if sign > 0 else tuple(reversed(turn)):
                s = [0, 0, 0]
                s[axis], s[u], s[v] = sign, su, sv
                corners.append(box.corner(*s))
            n = norm(cross(sub(corners[1], corners[0]), sub(corners[2], corners[0])))
            faces.append((n, corners))
    return faces


def solid_box(model, kind, box, colour, ground=None, skip_bottom=True):
    """A collider's box drawn as it stands, shaded darker toward the ground below it."""
    s = model.surface(kind)
    g = box.bottom() if ground is None else ground
    for n, corners in box_faces(box, skip_bottom):
        shade = [model.wall_shade(p, g) if abs(n[1]) < 0.5 else (1.0 if n[1] > 0 else 0.6) for p in corners]
        s.poly(corners, colour, shade)


def block(model, kind, centre, size, colour, yaw=0.0, ground=None):
    """A box by its centre and size (x, y, z), turned `yaw` degrees about Y."""
    m = sgscene.local_matrix({"position": list(centre), "rotation": [0, yaw, 0]})
    solid_box(model, kind, sgscene.Box(m, (0, 0, 0), size), colour, ground)


def grid_top(model, kind, box, colour, cell=1.5, tint=None, skip=None):
    """A box's top as a grid of cells, each corner shaded by what stands near it; `tint(p)`
    may vary the colour across the ground."""
    s = model.surface(kind)
    a = box.corner(-1, 1, -1)
    ex, _, ez = box.axes()
    lx, _, lz = box.lengths()
    nx, nz = max(1, round(lx / cell)), max(1, round(lz / cell))
    points = [[add(a, add(scale(ex, i / nx), scale(ez, j / nz))) for j in range(nz + 1)] for i in range(nx + 1)]
    shade = [[model.ground_shade(p, skip) for p in row] for row in points]
    colours = [[tint(p) if tint else colour for p in row] for row in points]
    for i in range(nx):
        for j in range(nz):
            idx = [(i, j), (i, j + 1), (i + 1, j + 1), (i + 1, j)]
            pts = [points[x][z] for x, z in idx]
            if dot(cross(sub(pts[1], pts[0]), sub(pts[2], pts[0])), (0, 1, 0)) < 0:
                idx.reverse()
                pts.reverse()
            s.poly(pts, [colours[x][z] for x, z in idx], [shade[x][z] for x, z in idx])


def sides(model, kind, box, colour, ground=None):
    """A box's four sides (no top, no bottom)."""
    s = model.surface(kind)
    g = box.bottom() if ground is None else ground
    for n, corners in box_faces(box):
        if abs(n[1]) < 0.5:
            s.poly(corners, colour, [model.wall_shade(p, g) for p in corners])


def slab(model, top_kind, side_kind, box, top_colour, side_colour, cell=1.5, tint=None):
    """Ground: a textured top in cells and plain sides."""
    grid_top(model, top_kind, box, top_colour, cell, tint, skip=box)
    sides(model, side_kind, box, side_colour, ground=box.bottom() - 1.0)


def rock_face(model, box, colour, cell=1.0, bulge=0.18, top_kind="grass", top_colour=None, seed=0, bottom=False):
    """A box as a rock: its sides broken into cells pushed out by up to `bulge` (never in, so
    the rock never shows less than the collider holds), banded by height; a grass or rock cap."""
    s = model.surface("rock")
    base = box.bottom()
    for n, corners in box_faces(box):
        if abs(n[1]) > 0.5:
            continue
        a, b, c, d = corners
        width = math.dist(a, b)
        height = math.dist(a, d)
        nu, nv = max(1, round(width / cell)), max(1, round(height / cell))
        grid = []
        for i in range(nu + 1):
            row = []
            for j in range(nv + 1):
                p = lerp(lerp(a, b, i / nu), lerp(d, c, i / nu), j / nv)
                edge = i in (0, nu) or j in (0, nv)
                flat = any(math.dist(p, q) < r for q, r in model.flat)
                out = 0.0 if edge or flat else bulge * hash01(seed, p[0], p[1], p[2])
                row.append(add(p, scale(n, out)))
            grid.append(row)
        for i in range(nu):
            for j in range(nv):
                pts = [grid[i][j], grid[i + 1][j], grid[i + 1][j + 1], grid[i][j + 1]]
                y = sum(p[1] for p in pts) / 4
                band = 0.9 + 0.16 * math.sin(y * 2.1 + seed) + 0.08 * hash01(seed, i, j)
                col = tuple(ch * band for ch in colour[:3])
                shade = [model.wall_shade(p, base, 1.8) for p in pts]
                # Split along the shorter diagonal, so bulges read as facets.
                s.poly([pts[0], pts[1], pts[2]], col, shade[:3])
                s.poly([pts[0], pts[2], pts[3]], col, [shade[0], shade[2], shade[3]])
    grid_top(model, top_kind, box, top_colour or colour, cell=1.5, skip=box)
    if bottom:
        for n, corners in box_faces(box, skip_bottom=False):
            if n[1] < -0.5:
                s.poly(corners, scale(colour, 0.7))


# Colours (linear, before the texture multiplies them), bright as the figures are.
WHITE = (1.0, 1.0, 1.0)
PLASTER = (1.0, 0.93, 0.8)
ROOF = (0.95, 0.45, 0.32)
WOOD = (0.78, 0.55, 0.36)
DARK_WOOD = (0.5, 0.33, 0.22)
STONE = (0.86, 0.84, 0.8)
ROCK = (0.78, 0.72, 0.66)
GRASS = (0.75, 0.95, 0.5)
DIRT = (0.95, 0.82, 0.62)
GLASS = (0.25, 0.42, 0.6)
HOLD = (1.0, 0.86, 0.45)  # the climbing holds: warm pale stone, brighter than the rock round it
WORN = (0.98, 0.9, 0.74)  # the rock a climb has worn pale, round the holds
LEAVES = (0.55, 0.85, 0.4)
GLOW = (1.0, 0.85, 0.45)
# The places' colours, on banners and signposts.
PLACE_COLOURS = {
    "village": (0.95, 0.3, 0.25), "ruins": (0.85, 0.75, 0.35), "cliffs": (0.4, 0.75, 0.3), "lake": (0.25, 0.55, 0.95),
    "fort": (0.75, 0.25, 0.6), "forest": (0.2, 0.6, 0.35), "heights": (0.95, 0.6, 0.2), "crags": (0.55, 0.5, 0.9),
}


class Frame:
    """A piece's own metres: an origin and three unit axes in the place's frame."""

    def __init__(self, origin, ex, ey, ez):
        self.origin, self.axes = origin, (ex, ey, ez)

    @staticmethod
    def of(box, sy=-1):
        """The frame of a collider box, from the middle of its bottom (or of its top)."""
        ex, ey, ez = [scale(a, 1.0 / l) for a, l in zip(box.axes(), box.lengths())]
        return Frame(box.corner(0, sy, 0), ex, ey, ez)

    def at(self, x, y, z):
        ex, ey, ez = self.axes
        return add(self.origin, add(scale(ex, x), add(scale(ey, y), scale(ez, z))))

    def dir(self, x, y, z):
        ex, ey, ez = self.axes
        return add(scale(ex, x), add(scale(ey, y), scale(ez, z)))

    def box(self, x0, y0, z0, x1, y1, z1):
        """A box between two corners given in the frame."""
        ex, ey, ez = self.axes
        m = sgscene.identity()
        for i in range(3):
            m[i][0], m[i][1], m[i][2], m[i][3] = ex[i], ey[i], ez[i], self.origin[i]
        return sgscene.Box(m, ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2), (x1 - x0, y1 - y0, z1 - z0))


def house(model, walls, towards=None):
    """A house on a wall collider: plaster walls with timber corners and a band, a door on the
    long side that faces `towards` (a point; else the house's -Z side), windows with shutters,
    a gabled tile roof overhanging the walls. Returns the house's frame (door toward -Z)."""
    lx, ly, lz = walls.lengths()
    f = Frame.of(walls)
    if towards is not None and dot(f.dir(0, 0, -1), sub(towards, f.origin)) < 0:
        ex, ey, ez = f.axes
        f = Frame(f.origin, scale(ex, -1), ey, scale(ez, -1))
    ground = walls.bottom()
    solid_box(model, "plaster", walls, PLASTER, ground)

    def beam(x0, y0, z0, x1, y1, z1, colour=DARK_WOOD, kind="wood"):
        solid_box(model, kind, f.box(x0, y0, z0, x1, y1, z1), colour, ground)

    hx, hz, t = lx / 2, lz / 2, 0.12
    for sx in (-1, 1):
        for sz in (-1, 1):
            beam(sx * hx - t, 0, sz * hz - t, sx * hx + t, ly, sz * hz + t)
    # The band under the eaves.
    beam(-hx - 0.06, ly - 0.25, -hz - 0.06, hx + 0.06, ly, hz + 0.06)

    def panel(u0, v0, u1, v1, side, off, colour, kind="wood"):
        """A flat board `off` metres proud of a wall: side "-z"/"+z" (u along X) or "-x"/"+x"
        (u along Z); v is the height."""
        out = -1 if side[0] == "-" else 1
        if side[1] == "z":
            z = out * (hz + off)
            pts = [f.at(u0, v0, z), f.at(u1, v0, z), f.at(u1, v1, z), f.at(u0, v1, z)]
            n = f.dir(0, 0, out)
        else:
            x = out * (hx + off)
            pts = [f.at(x, v0, u0), f.at(x, v0, u1), f.at(x, v1, u1), f.at(x, v1, u0)]
            n = f.dir(out, 0, 0)
        model.surface(kind).facing(pts, n, colour, [model.wall_shade(p, ground) for p in pts])

    panel(-0.6, 0.0, 0.6, 2.1, "-z", 0.03, DARK_WOOD)  # the door's frame, then the door
    panel(-0.48, 0.0, 0.48, 1.98, "-z", 0.06, WOOD)

    def window(u, side):
        w, h, y = 0.8, 0.9, 1.4
        panel(u - w / 2 - 0.1, y - 0.12, u + w / 2 + 0.1, y + h + 0.1, side, 0.03, DARK_WOOD)
        panel(u - w / 2, y, u + w / 2, y + h, side, 0.05, GLASS)
        for s in (-1, 1):
            a, b = u + s * (w / 2 + 0.12), u + s * (w / 2 + 0.55)
            panel(min(a, b), y, max(a, b), y + h, side, 0.05, ROOF)

    for u in (-hx + 1.0, hx - 1.0):
        window(u, "-z")
        window(u, "+z")
    window(0.0, "-x")
    window(0.0, "+x")
    # The roof: two slopes meeting in a ridge along the long side, overhanging all round.
    over, rise, thick = 0.45, min(1.7, lz * 0.42), 0.16
    roof = model.surface("roof")
    y0 = ly - 0.05
    drop = over * rise / hz
    ridge = ly + rise
    for sz in (-1, 1):
        e = sz * (hz + over)
        top = [f.at(-hx - over, y0 - drop, e), f.at(hx + over, y0 - drop, e), f.at(hx + over, ridge, 0), f.at(-hx - over, ridge, 0)]
        up = norm(cross(sub(top[1], top[0]), sub(top[3], top[0])))
        if dot(up, f.dir(0, 1, 0)) < 0:
            up = scale(up, -1)
        under = [add(p, scale(f.dir(0, -1, 0), thick)) for p in top]
        roof.facing(top, up, ROOF)
        roof.facing(under, scale(up, -1), scale(ROOF, 0.55))
        roof.facing([under[0], under[1], top[1], top[0]], f.dir(0, 0, sz), scale(ROOF, 0.8))
        for sx in (-1, 1):
            i, j = (0, 3) if sx < 0 else (1, 2)
            roof.facing([under[i], under[j], top[j], top[i]], f.dir(sx, 0, 0), scale(ROOF, 0.7))
    for sx in (-1, 1):
        model.surface("plaster").facing([f.at(sx * hx, ly, -hz), f.at(sx * hx, ly, hz), f.at(sx * hx, ridge - 0.05, 0)],
                                        f.dir(sx, 0, 0), PLASTER)
    beam(hx * 0.4 - 0.3, ly + rise * 0.3, 0.35, hx * 0.4 + 0.3, ridge + 0.7, 0.95, STONE, "stone")
    return f


HOLD_NAMES = ("climbObject", "climbObjectTop", "climbObjectOh", "climbObjectTopOh", "climbWall", "climbArea",
              "climbLedge")


def holds(model, nodes):
    """The climbing holds' bright strips as part of the rock: a patch on a wall becomes rows of
    pale knobs, an edge a pale lip, a ledge a pale block. scripts/dress-scene switches the strips'
    own renderers off."""
    for n in nodes:
        if n.name not in ("Look", "Lip") or n.parent is None or n.parent.name not in HOLD_NAMES:
            continue
        look = sgscene.Box(n.matrix, (0, 0, 0), (1, 1, 1))
        lx, ly, lz = look.lengths()
        if n.parent.name == "climbLedge":
            solid_box(model, "holds", look, HOLD)
        elif ly > 0.5 and lz < 0.1:
            knobs(model, look, seed=len(model.surface("holds").faces))
        else:
            grown = sgscene.Box(look.matrix, look.centre, (look.size[0], look.size[1] * 1.3, look.size[2] * 1.3))
            solid_box(model, "holds", grown, HOLD, skip_bottom=False)


def hold_patches(nodes):
    """Points over each hold's patch, with how far round them the rock is kept flat."""
    points = []
    for n in nodes:
        if n.name in ("Look", "Lip") and n.parent is not None and n.parent.name in HOLD_NAMES:
            look = sgscene.Box(n.matrix, (0, 0, 0), (1, 1, 1))
            lx, ly, _ = look.lengths()
            steps = max(1, round(max(lx, ly) / 0.5))
            for i in range(steps + 1):
                for j in range(steps + 1):
                    points.append((look.corner(2 * i / steps - 1, 2 * j / steps - 1, 0), 0.8))
    return points


def knobs(model, patch, seed):
    """Rows of hand holds over a flat patch (its thin axis Z, the wall's outside toward -Z)."""
    f = Frame.of(patch, 0)
    lx, ly, _ = patch.lengths()
    out = f.dir(0, 0, -1)
    s = model.surface("holds")
    rows, cols = max(1, round(ly / 0.55)), max(1, round(lx / 0.7))
    back = [f.at(-lx / 2, -ly / 2, 0), f.at(lx / 2, -ly / 2, 0), f.at(lx / 2, ly / 2, 0), f.at(-lx / 2, ly / 2, 0)]
    s.facing([add(p, scale(out, 0.02)) for p in back], out, WORN)
    for j in range(rows):
        for i in range(cols):
            x = (i + 0.5 + 0.4 * (hash01(seed, i, j) - 0.5)) / cols * lx - lx / 2
            y = (j + 0.5 + 0.3 * (hash01(seed, j, i) - 0.5)) / rows * ly - ly / 2
            w, h, d = 0.3 + 0.12 * hash01(i, j, seed), 0.17, 0.14
            base = [f.at(x - w / 2, y - h / 2, 0), f.at(x + w / 2, y - h / 2, 0), f.at(x + w / 2, y + h / 2, 0),
                    f.at(x - w / 2, y + h / 2, 0)]
            front = [add(p, scale(out, d)) for p in base]
            front[0], front[1] = add(front[0], f.dir(0.03, 0.03, 0)), add(front[1], f.dir(-0.03, 0.03, 0))
            s.facing(front, out, HOLD)
            for a in range(4):
                b = (a + 1) % 4
                mid = scale(add(base[a], base[b]), 0.5)
                s.facing([base[a], base[b], front[b], front[a]], sub(mid, f.at(x, y, 0)), scale(HOLD, 0.8))


def tree(model, trunk_node, crown_node):
    """A tree on a trunk collider: a six-sided trunk a little thicker than the collider and a
    crown of two faceted lumps where the old sphere was."""
    bottom = sgscene.apply(trunk_node.matrix, (0, -1, 0))
    top = sgscene.apply(trunk_node.matrix, (0, 1, 0))
    r = 0.5 * math.dist(sgscene.apply(trunk_node.matrix, (0, 0, 0)), sgscene.apply(trunk_node.matrix, (1, 0, 0)))
    r = max(r + 0.05, 0.2)
    bark = model.surface("wood")
    ring = [(math.cos(a * math.pi / 3), math.sin(a * math.pi / 3)) for a in range(6)]
    for a in range(6):
        b = (a + 1) % 6
        p0 = (bottom[0] + ring[a][0] * r * 1.2, bottom[1], bottom[2] + ring[a][1] * r * 1.2)
        p1 = (bottom[0] + ring[b][0] * r * 1.2, bottom[1], bottom[2] + ring[b][1] * r * 1.2)
        p2 = (top[0] + ring[b][0] * r * 0.7, top[1], top[2] + ring[b][1] * r * 0.7)
        p3 = (top[0] + ring[a][0] * r * 0.7, top[1], top[2] + ring[a][1] * r * 0.7)
        mid = scale(add(p0, p1), 0.5)
        bark.facing([p0, p1, p2, p3], sub(mid, bottom), DARK_WOOD, [0.6, 0.6, 1, 1])
    if crown_node is not None:
        c = sgscene.apply(crown_node.matrix, (0, 0, 0))
        rx = 0.5 * math.dist(c, sgscene.apply(crown_node.matrix, (1, 0, 0)))
        ry = 0.5 * math.dist(c, sgscene.apply(crown_node.matrix, (0, 1, 0)))
        lump(model, "leaves", c, rx * 1.05, ry, LEAVES, seed=c[0] + c[2])
        lump(model, "leaves", add(c, (0.2 * rx, ry * 0.75, -0.1 * rx)), rx * 0.7, ry * 0.65, scale(LEAVES, 1.1),
             seed=c[0] - c[2])


def lump(model, kind, centre, rx, ry, colour, seed=0.0, sides=7, bands=4):
    """A faceted, slightly uneven ball: leaves, bushes."""
    s = model.surface(kind)
    rings = []
    for j in range(bands + 1):
        phi = math.pi * j / bands
        ring = []
        for i in range(sides):
            th = 2 * math.pi * (i + 0.5 * (j % 2)) / sides
            k = 1.0 + (0.18 * (hash01(seed, i, j) - 0.5) if 0 < j < bands else 0)
            ring.append(add(centre, (rx * k * math.sin(phi) * math.cos(th), -ry * math.cos(phi), rx * k * math.sin(phi) * math.sin(th))))
        rings.append(ring)
    for j in range(bands):
        for i in range(sides):
            a, b = rings[j][i], rings[j][(i + 1) % sides]
            c, d = rings[j + 1][(i + 1) % sides], rings[j + 1][i]
            pts = [a, b, c, d] if 0 < j < bands - 1 else ([a, c, d] if j == 0 else [a, b, c])
            mid = scale(add(pts[0], pts[2]), 0.5)
            shade = 0.6 + 0.4 * j / bands
            s.facing(pts, sub(mid, centre), colour, [shade] * len(pts))


def prism(model, kind, bottom, radius, height, colour, sides=8, top_radius=None, cap=True, ground=None):
    """An upright prism (or a cone's frustum): barrels, posts, rims."""
    s = model.surface(kind)
    tr = radius if top_radius is None else top_radius
    g = bottom[1] if ground is None else ground
    ring = [(math.cos(2 * math.pi * i / sides), math.sin(2 * math.pi * i / sides)) for i in range(sides)]
    low = [(bottom[0] + c * radius, bottom[1], bottom[2] + d * radius) for c, d in ring]
    high = [(bottom[0] + c * tr, bottom[1] + height, bottom[2] + d * tr) for c, d in ring]
    for i in range(sides):
        j = (i + 1) % sides
        pts = [low[i], low[j], high[j], high[i]]
        s.facing(pts, sub(scale(add(low[i], low[j]), 0.5), bottom), colour, [model.wall_shade(p, g) for p in pts])
    if cap and tr > 0.01:
        s.facing(high, (0, 1, 0), colour)


CHUNK = 16.0  # metres: a surface is cut into squares this wide, drawn and lit each on its own


def export(models):
    """One Blender object per surface of each model and square of the place it covers, named as
    scenes refer to it ("Ruins_stone_2"), then the .glb. Cut so, a surface off screen or out of a
    shadow's reach is skipped whole, and a lamp or a star lights only the squares round it."""
    sgart.begin()
    for model in models:
        for kind, s in sorted(model.surfaces.items()):
            for i, part in enumerate(chunks(s)):
                add_mesh(part, "%s_%d" % (s.name, i))
    sgart.export()


def chunks(s):
    """The surface's faces in squares of CHUNK metres (by each face's middle), in a fixed order."""
    squares = {}
    for face, smooth_face in zip(s.faces, s.smooth):
        mid = scale(add(s.points[face[0]], s.points[face[len(face) // 2]]), 0.5)
        key = (math.floor(mid[0] / CHUNK), math.floor(mid[2] / CHUNK))
        squares.setdefault(key, []).append((face, smooth_face))
    parts = []
    for key in sorted(squares):
        part = Surface(s.name, s.kind)
        for face, smooth_face in squares[key]:
            part.points.extend(s.points[i] for i in face)
            part.colours.extend(s.colours[i] for i in face)
            start = len(part.points) - len(face)
            part.faces.append(tuple(range(start, start + len(face))))
            part.smooth.append(smooth_face)
        parts.append(part)
    return parts


def add_mesh(s, name):
    texture, tile = SURFACES[s.kind]
    mesh = bpy.data.meshes.new(name)
    verts = [sgart.game_to_blender(*p) for p in s.points]
    mesh.from_pydata(verts, [], s.faces)
    uv = mesh.uv_layers.new(name="UVMap")
    colours = mesh.color_attributes.new("Col", "FLOAT_COLOR", "CORNER")
    for poly, smooth_face in zip(mesh.polygons, s.smooth):
        poly.use_smooth = smooth_face
        n = (poly.normal.x, poly.normal.z, -poly.normal.y)  # back in the game's axes
        for li in poly.loop_indices:
            vi = mesh.loops[li].vertex_index
            uv.data[li].uv = planar_uv(s.points[vi], n, tile)
            colours.data[li].color = s.colours[vi]
    mesh.validate()
    mesh.update()
    obj = bpy.data.objects.new(name, mesh)
    name = texture or s.kind
    obj.data.materials.append(bpy.data.materials.get(name) or sgart.material(name, (1.0, 1.0, 1.0)))
    bpy.context.scene.collection.objects.link(obj)


def ground_at(nodes, x, z, below=1e9):
    """The top of the highest upright solid box under (x, z) that is no higher than `below`."""
    best = None
    for n in nodes:
        b = n.box()
        if b is None or not b.upright() or b.top() > below:
            continue
        if footprint_distance(b, (x, b.top(), z)) < 1e-6 and (best is None or b.top() > best):
            best = b.top()
    return best


def build_place(place, piece, decorate=None):
    """The model of a place: `piece(model, node, box)` draws each solid box (True when it did),
    `decorate(model, root, nodes)` adds the props. In the places, trees and holds are drawn alike
    everywhere and a box no piece draws becomes a stone block; in the levels' own content only
    what `piece` draws is drawn."""
    doc = sgscene.load(sgscene.scene_path("1"))
    everything = place != "levels"
    models = []
    for root, nodes in sgscene.place_nodes(doc, place):
        model = Model(sgscene.mesh_prefix(root))
        model.occluders = [n.box() for n in nodes if n.box()]
        model.flat = hold_patches(nodes)
        for n in nodes:
            box = n.box()
            if n.name == "Tree" and everything:
                kids = {c.name: c for c in nodes if c.parent is n}
                if "Trunk" in kids:
                    tree(model, kids["Trunk"], kids.get("Crown"))
            elif box is not None and not piece(model, n, box) and everything:
                if n.name == "Walls":
                    house(model, box)
                elif n.name != "climbLedge":
                    solid_box(model, "stone", box, STONE)
        if everything:
            holds(model, nodes)
        if decorate:
            decorate(model, root, nodes)
        models.append(model)
    export(models)


def planar_uv(p, n, tile):
    """Texture coordinates in tiles, projected along the face's main axis (game frame)."""
    ax = [abs(c) for c in n]
    if ax[1] >= ax[0] and ax[1] >= ax[2]:
        u, v = p[0], p[2]
    elif ax[0] >= ax[2]:
        u, v = p[2] * (1 if n[0] > 0 else -1), p[1]
    else:
        u, v = p[0] * (-1 if n[2] > 0 else 1), p[1]
    return (u / tile, v / tile)

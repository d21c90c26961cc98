"""The characters' shared parts: the skeleton from its prefab, a body lofted along the bones,
heads, hair and headgear, clothes, and the weapons, all coloured from one small palette texture.

A character script describes its figure (a Look) and calls build(); `figure.main(build)` exports
it as content/models/NAME.glb with the skinned mesh "body" and one rigid mesh per weapon.

Shapes are written in the game's axes (x right, y up, z forward, metres; the figure faces +z)
and turned into Blender's only when a mesh is made. The skinned body's weights are set by hand,
ring by ring, so the same script always gives the same file.
"""
import json
import math
import os
from dataclasses import dataclass, field

import bmesh
import bpy
from mathutils import Matrix, Vector

import sgart

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))

BONES = ("root", "spine", "spine2", "neck", "head", "upperarm_L", "forearm_L", "hand_L", "upperarm_R",
         "forearm_R", "hand_R", "thigh_L", "shin_L", "foot_L", "thigh_R", "shin_R", "foot_R")

CELL = 16  # palette cell size in texels
CELLS = 8  # cells a side: 64 colours in a 128 x 128 texture


# --- The skeleton ---------------------------------------------------------------------------

def skeleton(prefab):
    """Bone name -> (position in the character's frame, parent name) from content/prefabs/PREFAB.json."""
    with open(os.path.join(ROOT, "content", "prefabs", prefab + ".json")) as f:
        top = json.load(f)["object"]
    bones = {}

    def walk(obj, origin, parent):
        name = obj.get("name")
        t = obj.get("transform", {})
        if t.get("rotation", [0, 0, 0]) != [0, 0, 0] and name in BONES:
            raise SystemExit(f"{prefab}: bone {name} is turned at rest; the figure expects the bones unturned")
        at = tuple(o + p for o, p in zip(origin, t.get("position", [0, 0, 0])))
        if name in BONES:
            bones[name] = (at, parent)
            parent = name
        for child in obj.get("children", []):
            walk(child, at, parent)

    walk(top, (0.0, 0.0, 0.0), None)
    missing = [b for b in BONES if b not in bones]
    if missing:
        raise SystemExit(f"{prefab}: no bone objects named {', '.join(missing)}")
    return bones


def armature(bones, name="skeleton", along_limbs=False):
    """An armature with one bone per bone object, heads at their positions.

    Exported, every bone points up with no roll, so each joint's rest rotation is the identity,
    as the game's bone objects are. `along_limbs` points them at their children instead, which is
    only used to look at the rig in Blender."""
    data = bpy.data.armatures.new(name)
    obj = bpy.data.objects.new(name, data)
    bpy.context.scene.collection.objects.link(obj)
    bpy.context.view_layer.objects.active = obj
    bpy.ops.object.mode_set(mode="EDIT")
    children = {b: [c for c in BONES if bones[c][1] == b] for b in BONES}
    for b in BONES:
        head = Vector(sgart.game_to_blender(*bones[b][0]))
        edit = data.edit_bones.new(b)
        edit.head = head
        tail = head + Vector((0, 0, 0.1))
        if along_limbs and children[b]:
            tail = Vector(sgart.game_to_blender(*bones[children[b][0]][0]))
        edit.tail = tail
        edit.roll = 0.0
    for b in BONES:
        if bones[b][1]:
            data.edit_bones[b].parent = data.edit_bones[bones[b][1]]
    bpy.ops.object.mode_set(mode="OBJECT")
    return obj


# --- Building meshes ------------------------------------------------------------------------

def _v(p):
    return Vector(p)


class Shape:
    """Vertices (game axes), faces with a palette colour each, and per-vertex bone weights."""

    def __init__(self, palette):
        self.palette = palette
        self.verts = []
        self.weights = []
        self.faces = []
        self.colours = []
        self.smooth = []

    def vert(self, p, weights):
        self.verts.append(tuple(p))
        self.weights.append(dict(weights))
        return len(self.verts) - 1

    def face(self, idx, colour, smooth=True):
        if colour not in self.palette:
            raise SystemExit(f"colour '{colour}' is not in the palette")
        self.faces.append(tuple(idx))
        self.colours.append(colour)
        self.smooth.append(smooth)

    def triangles(self):
        return sum(len(f) - 2 for f in self.faces)


def _frame(tangent, ref):
    t = tangent.normalized()
    u = ref - t * ref.dot(t)
    if u.length < 1e-6:
        u = Vector((1, 0, 0)) if abs(t.x) < 0.9 else Vector((0, 1, 0))
        u = u - t * u.dot(t)
    u.normalize()
    return t, u, t.cross(u)


def tube(shape, path, radii, colours, weights, sides=8, ref=(1, 0, 0), caps=(True, True), smooth=True,
         offsets=None, phase=0.5):
    """A loft of elliptic rings along a polyline.

    radii[i] = (ru, rv): the ring's half-widths along the frame's u (nearest `ref`) and v axes;
    colours[i] colours the band from ring i to ring i + 1 (caps take the colour of their band);
    weights[i] is ring i's {bone: weight}."""
    pts = [_v(p) for p in path]
    ref = _v(ref)
    rings = []
    for i, p in enumerate(pts):
        d = (pts[min(i + 1, len(pts) - 1)] - pts[max(i - 1, 0)])
        t, u, v = _frame(d, ref)
        ru, rv = radii[i]
        ring = []
        for k in range(sides):
            a = 2 * math.pi * (k + phase) / sides
            q = p + u * (math.cos(a) * ru) + v * (math.sin(a) * rv)
            if offsets:
                q = q + _v(offsets[i])
            ring.append(shape.vert(q, weights[i]))
        rings.append(ring)
    for i in range(len(rings) - 1):
        a, b = rings[i], rings[i + 1]
        for k in range(sides):
            k1 = (k + 1) % sides
            shape.face((a[k], a[k1], b[k1], b[k]), colours[i], smooth)
    if caps[0]:
        shape.face(tuple(reversed(rings[0])), colours[0], smooth)
    if caps[1]:
        shape.face(tuple(rings[-1]), colours[-1], smooth)
    return rings


def ellipsoid(shape, centre, radii, colour, weights, segments=12, rings=8, shape_fn=None, smooth=True):
    """A closed ellipsoid; `shape_fn(direction)` may return (scale, colour) per vertex direction to
    pull parts inside (a hairline, a face opening) and colour the faces by their corners."""
    c = _v(centre)
    rows = []
    top = None
    bottom = None
    dirs = {}

    def add(dx, dy, dz):
        d = Vector((dx, dy, dz))
        s, col = shape_fn(d) if shape_fn else (1.0, colour)
        i = shape.vert(c + Vector((d.x * radii[0], d.y * radii[1], d.z * radii[2])) * s, weights)
        dirs[i] = col
        return i

    top = add(0, 1, 0)
    for r in range(1, rings):
        lat = math.pi * r / rings
        row = []
        for s in range(segments):
            lon = 2 * math.pi * (s + 0.5) / segments
            row.append(add(math.sin(lat) * math.sin(lon), math.cos(lat), math.sin(lat) * math.cos(lon)))
        rows.append(row)
    bottom = add(0, -1, 0)

    def col(idx):
        cols = [dirs[i] for i in idx]
        return max(set(cols), key=lambda x: (cols.count(x), x))

    for s in range(segments):
        s1 = (s + 1) % segments
        f = (top, rows[0][s1], rows[0][s])
        shape.face(f, col(f), smooth)
        for r in range(len(rows) - 1):
            f = (rows[r][s], rows[r][s1], rows[r + 1][s1], rows[r + 1][s])
            shape.face(f, col(f), smooth)
        f = (bottom, rows[-1][s], rows[-1][s1])
        shape.face(f, col(f), smooth)


def box(shape, centre, size, colour, weights, smooth=False):
    c, h = _v(centre), _v(size) / 2
    idx = [shape.vert(c + Vector((sx * h.x, sy * h.y, sz * h.z)), weights)
           for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
    for f in ((0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)):
        shape.face([idx[i] for i in f], colour, smooth)


# --- The palette texture and the mesh objects -----------------------------------------------

def palette_image(name, palette):
    """The palette as a texture: one flat cell per colour, in the order the look lists them."""
    size = CELL * CELLS
    img = bpy.data.images.new(name, size, size, alpha=False)
    px = [0.0] * (size * size * 4)
    for n, rgb in enumerate(palette.values()):
        cx, cy = n % CELLS, n // CELLS
        for y in range(cy * CELL, cy * CELL + CELL):
            for x in range(cx * CELL, cx * CELL + CELL):
                o = (y * size + x) * 4
                px[o:o + 4] = [rgb[0] / 255, rgb[1] / 255, rgb[2] / 255, 1.0]
    img.pixels = px
    img.pack()
    return img


def palette_material(name, image):
    mat = sgart.material(name, (1, 1, 1), roughness=0.85)
    nodes = mat.node_tree.nodes
    tex = nodes.new("ShaderNodeTexImage")
    tex.image = image
    tex.interpolation = "Closest"
    mat.node_tree.links.new(tex.outputs["Color"], nodes["Principled BSDF"].inputs["Base Color"])
    return mat


def cell_uv(palette, colour):
    n = list(palette).index(colour)
    return ((n % CELLS + 0.5) / CELLS, (n // CELLS + 0.5) / CELLS)


def mesh_object(name, shape, material, rig=None):
    """Turns a Shape into a Blender object; with a rig, a skinned one (vertex groups by bone)."""
    me = bpy.data.meshes.new(name)
    me.from_pydata([sgart.game_to_blender(*p) for p in shape.verts], [], shape.faces)
    me.polygons.foreach_set("use_smooth", shape.smooth)
    uv = me.uv_layers.new(name="UVMap")
    for poly, colour in zip(me.polygons, shape.colours):
        # Blender's image rows start at the bottom; glTF's at the top: the exporter flips v.
        u, v = cell_uv(shape.palette, colour)
        for li in poly.loop_indices:
            uv.data[li].uv = (u, v)
    me.materials.append(material)
    bm = bmesh.new()
    bm.from_mesh(me)
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    bm.to_mesh(me)
    bm.free()
    me.update()
    obj = bpy.data.objects.new(name, me)
    bpy.context.scene.collection.objects.link(obj)
    if rig is not None:
        groups = {b: obj.vertex_groups.new(name=b) for b in BONES}
        for i, w in enumerate(shape.weights):
            total = sum(w.values())
            for b, x in w.items():
                if x > 0:
                    groups[b].add([i], x / total, "REPLACE")
        mod = obj.modifiers.new("skeleton", "ARMATURE")
        mod.object = rig
    return obj


# --- The figure -----------------------------------------------------------------------------

def blend(**w):
    return w


@dataclass
class Look:
    """What makes one character: its build, clothes, head and colours (names into `palette`)."""
    name: str
    prefab: str
    palette: dict
    girth: float = 1.0           # torso width against the hero's
    limb: float = 1.0            # arm and leg thickness against the hero's
    shirt: str = "shirt"
    sleeve: str = "shirt"        # upper arm
    forearm: str = "skin"        # bare or in sleeves
    trousers: str = "trousers"
    belt: str = "belt"
    buckle: str = "buckle"
    boots: str = "boots"
    gloves: str = "gloves"
    skin: str = "skin"
    hair: str = "hair"
    eyes: str = "eyes"
    headgear: str = "hair"       # hair, helmet, hood, crest
    beard: bool = False
    pauldrons: str = ""          # colour of shoulder plates, none when empty
    tabard: str = ""             # colour of a cloth over the belly and thighs, none when empty
    collar: str = ""             # a band round the neck's base
    extras: list = field(default_factory=list)  # functions(shape, fig) adding more pieces


class Figure:
    """The bones' positions for a look, and the measures derived from them."""

    def __init__(self, look):
        self.look = look
        self.bones = skeleton(look.prefab)
        self.p = {b: _v(self.bones[b][0]) for b in BONES}

    def side(self, s):
        return {"L": -1.0, "R": 1.0}[s]


def _torso(sh, fig):
    L, g = fig.look, fig.look.girth
    y = lambda b: fig.p[b].y
    hip, sp, sp2, neck, head = y("root"), y("spine"), y("spine2"), y("neck"), y("head")
    shoulder = abs(fig.p["upperarm_R"].x)
    rings = [  # (height, half-width, half-depth, forward, colour of the band above, weights)
        (hip - 0.13, 0.11, 0.085, 0.0, L.trousers, blend(root=1)),
        (hip - 0.07, 0.16, 0.11, 0.0, L.trousers, blend(root=1)),
        (hip + 0.02, 0.165, 0.11, 0.0, L.shirt, blend(root=1)),
        (sp, 0.15, 0.105, 0.005, L.shirt, blend(root=0.4, spine=0.6)),
        (sp + 0.1, 0.16, 0.11, 0.01, L.shirt, blend(spine=1)),
        (sp2, 0.18, 0.12, 0.015, L.shirt, blend(spine=0.4, spine2=0.6)),
        (sp2 + 0.1, 0.19 * shoulder / 0.2, 0.125, 0.02, L.shirt, blend(spine2=1)),
        (neck - 0.03, 0.18 * shoulder / 0.2, 0.105, 0.0, L.shirt, blend(spine2=1)),
        (neck, 0.12, 0.08, 0.0, L.collar or L.shirt, blend(spine2=1)),
        (neck + 0.015, 0.062, 0.06, 0.0, L.skin, blend(spine2=0.6, neck=0.4)),
        (neck + 0.07, 0.052, 0.052, 0.01, L.skin, blend(neck=1)),
        (head + 0.04, 0.05, 0.05, 0.02, L.skin, blend(neck=0.3, head=0.7)),
    ]
    path = [(0, r[0], r[3]) for r in rings]
    radii = [(r[1] * (g if i < 8 else 1), r[2] * (g if i < 8 else 1)) for i, r in enumerate(rings)]
    tube(sh, path, radii, [r[4] for r in rings[:-1]], [r[5] for r in rings], sides=12, ref=(1, 0, 0))
    # The belt sits on the hips, a ring just outside the clothes, with its buckle at the front.
    by = hip + 0.02
    tube(sh, [(0, by - 0.03, 0), (0, by + 0.03, 0)], [(0.172 * g, 0.117 * g)] * 2, [L.belt],
         [blend(root=1), blend(root=0.8, spine=0.2)], sides=12, ref=(1, 0, 0))
    box(sh, (0, by, 0.117 * g + 0.008), (0.07, 0.055, 0.02), L.buckle, blend(root=1))
    if L.tabard:
        for z, sgn in ((0.1 * g, 1), (-0.1 * g, -1)):
            top, bottom = by - 0.02, fig.p["shin_R"].y + 0.12
            w = 0.15 * g
            tube(sh, [(0, top, z), (0, (top + bottom) / 2, z + 0.03 * sgn), (0, bottom, z + 0.05 * sgn)],
                 [(w, 0.012), (w * 1.05, 0.012), (w * 1.1, 0.012)], [L.tabard, L.tabard],
                 [blend(root=1)] * 3, sides=4, ref=(1, 0, 0), smooth=False, phase=0.5)


def _arm(sh, fig, s):
    L, m, k = fig.look, fig.side(s), fig.look.limb
    sho, elb, wri = fig.p["upperarm_" + s], fig.p["forearm_" + s], fig.p["hand_" + s]
    ua, fa, hd = "upperarm_" + s, "forearm_" + s, "hand_" + s
    upper, lower = abs(elb.x - sho.x), abs(wri.x - elb.x)
    x0, y0 = sho.x, sho.y
    at = lambda d: (x0 + m * d, y0, 0)
    rings = [
        (-0.08, 0.07, L.sleeve, blend(spine2=1)),
        (0.0, 0.072, L.sleeve, {"spine2": 0.3, ua: 0.7}),
        (upper * 0.45, 0.062, L.sleeve, {ua: 1}),
        (upper * 0.88, 0.054, L.forearm, {ua: 0.85, fa: 0.15}),
        (upper, 0.052, L.forearm, {ua: 0.5, fa: 0.5}),
        (upper + lower * 0.15, 0.053, L.forearm, {ua: 0.15, fa: 0.85}),
        (upper + lower * 0.5, 0.05, L.forearm, {fa: 1}),
        (upper + lower * 0.95, 0.038, L.forearm, {fa: 0.7, hd: 0.3}),
    ]
    tube(sh, [at(r[0]) for r in rings], [(r[1] * k, r[1] * k) for r in rings], [r[2] for r in rings[:-1]],
         [r[3] for r in rings], sides=8, ref=(0, 1, 0))
    # The shoulder's ball keeps the joint round when the arm swings.
    ellipsoid(sh, at(0.0), (0.085 * k, 0.08 * k, 0.08 * k), L.sleeve, {ua: 1}, segments=8, rings=5)
    # The glove: a cuff and a fist closed round the grip that the weapon objects hold.
    h0 = upper + lower
    tube(sh, [at(h0 - 0.06), at(h0 - 0.01)], [(0.05 * k, 0.05 * k)] * 2, [L.gloves],
         [{fa: 1}, {fa: 0.6, hd: 0.4}], sides=8, ref=(0, 1, 0))
    fist = [(h0 - 0.01, 0.032, 0.04), (h0 + 0.03, 0.042, 0.05), (h0 + 0.09, 0.045, 0.05), (h0 + 0.125, 0.035, 0.04)]
    tube(sh, [at(f[0]) for f in fist], [(f[1], f[2]) for f in fist], [L.gloves] * 3,
         [{fa: 0.3, hd: 0.7}] + [{hd: 1}] * 3, sides=8, ref=(0, 1, 0))
    tube(sh, [(x0 + m * (h0 + 0.04), y0 + 0.005, 0.04), (x0 + m * (h0 + 0.075), y0 + 0.01, 0.06)],
         [(0.018, 0.016), (0.015, 0.013)], [L.gloves], [{hd: 1}] * 2, sides=6, ref=(0, 1, 0))
    if L.pauldrons:
        ellipsoid(sh, (x0 + m * 0.02, y0 + 0.035, 0), (0.11 * k, 0.07, 0.105), L.pauldrons, {ua: 0.8, "spine2": 0.2},
                  segments=10, rings=6, shape_fn=lambda d: (1.0 if d.y > -0.3 else 0.6, L.pauldrons), smooth=False)


def _leg(sh, fig, s):
    L, m, k = fig.look, fig.side(s), fig.look.limb
    hip, knee, ank = fig.p["thigh_" + s], fig.p["shin_" + s], fig.p["foot_" + s]
    th, sn, ft = "thigh_" + s, "shin_" + s, "foot_" + s
    upper, lower = hip.y - knee.y, knee.y - ank.y
    x = hip.x
    at = lambda d: (x, hip.y - d, 0)
    rings = [
        (-0.1, 0.085, blend(root=1)),
        (0.0, 0.095, {"root": 0.3, th: 0.7}),
        (upper * 0.3, 0.09, {th: 1}),
        (upper * 0.85, 0.068, {th: 0.85, sn: 0.15}),
        (upper, 0.064, {th: 0.5, sn: 0.5}),
        (upper + lower * 0.15, 0.065, {th: 0.15, sn: 0.85}),
        (upper + lower * 0.4, 0.066, {sn: 1}),
        (upper + lower * 0.9, 0.045, {sn: 0.8, ft: 0.2}),
    ]
    tube(sh, [at(r[0]) for r in rings], [(r[1] * k, r[1] * k) for r in rings], [L.trousers] * 7,
         [r[2] for r in rings], sides=8, ref=(1, 0, 0))
    # The boot: a shaft from below the knee with a turned-down cuff, and the foot.
    shaft = [(upper + lower * 0.3, 0.078, {sn: 1}), (upper + lower * 0.4, 0.072, {sn: 1}),
             (upper + lower * 0.85, 0.056, {sn: 0.85, ft: 0.15}), (upper + lower + 0.02, 0.055, {sn: 0.3, ft: 0.7})]
    tube(sh, [at(b[0]) for b in shaft], [(b[1] * k, b[1] * k) for b in shaft], [L.boots] * 3, [b[2] for b in shaft],
         sides=8, ref=(1, 0, 0))
    g = ank.y - 0.05  # the ground under the foot bone
    foot = [(-0.075, g + 0.06, 0.045, 0.055), (-0.02, g + 0.06, 0.055, 0.065), (0.07, g + 0.04, 0.055, 0.045),
            (0.15, g + 0.03, 0.05, 0.032), (0.185, g + 0.025, 0.035, 0.022)]
    tube(sh, [(x, f[1], f[0]) for f in foot], [(f[2], f[3]) for f in foot], [L.boots] * 4, [{ft: 1}] * 5, sides=8,
         ref=(1, 0, 0))


def _head(sh, fig):
    L = fig.look
    h = fig.p["head"]
    c = h + Vector((0, 0.11, 0.01))
    r = (0.112, 0.13, 0.12)
    w = {"head": 1}
    ellipsoid(sh, c, r, L.skin, w, segments=12, rings=8)

    def on_face(x, y):  # a point on the face's surface, a little proud of it
        dx, dy = x / r[0], (y - c.y) / r[1]
        return c.z + r[2] * math.sqrt(max(0.0, 1 - dx * dx - dy * dy))

    ey = c.y + 0.012
    for sx in (-1, 1):
        box(sh, (sx * 0.042, ey, on_face(0.042, ey) - 0.002), (0.03, 0.032, 0.014), "white", w)
        box(sh, (sx * 0.042, ey - 0.002, on_face(0.042, ey) + 0.004), (0.016, 0.024, 0.008), L.eyes, w)
        box(sh, (sx * 0.045, ey + 0.032, on_face(0.045, ey + 0.032) + 0.0), (0.042, 0.011, 0.012),
            "brow" if "brow" in L.palette else L.hair, w)
    box(sh, (0, c.y - 0.015, on_face(0, c.y - 0.015) + 0.01), (0.026, 0.04, 0.026), L.skin, w)
    box(sh, (0, c.y - 0.058, on_face(0, c.y - 0.058) - 0.002), (0.045, 0.009, 0.01), "mouth", w)
    for sx in (-1, 1):  # ears
        ellipsoid(sh, (sx * (r[0] - 0.005), c.y, c.z - 0.01), (0.018, 0.032, 0.024), L.skin, w, segments=6, rings=4)
    if L.beard:
        def beard(d):  # the jaw and chin, under the mouth
            keep = d.y < -0.4 and d.z > -0.1
            return (1.1 if keep else 0.85), L.hair
        ellipsoid(sh, c + Vector((0, -0.012, 0.004)), r, L.hair, w, segments=12, rings=8, shape_fn=beard)
        for sx in (-1, 1):  # the moustache
            box(sh, (sx * 0.022, c.y - 0.045, on_face(0.022, c.y - 0.045) + 0.006), (0.04, 0.014, 0.016), L.hair, w)
    HEADGEAR[L.headgear](sh, fig, c, r)


def _hair(sh, fig, c, r):
    L = fig.look

    def cap(d):
        # Short hair: down to the ears at the sides, the neck at the back, a fringe over the brow.
        line = -0.05 - 0.5 * max(0.0, -d.z) + 0.35 * max(0.0, d.z) ** 2
        return (1.1 if d.y > line else 0.9), L.hair

    ellipsoid(sh, c + Vector((0, 0.012, -0.01)), r, L.hair, {"head": 1}, segments=12, rings=8, shape_fn=cap,
              smooth=False)
    # Tufts swept back from the crown.
    for x, z in ((-0.055, 0.06), (0.0, 0.075), (0.055, 0.06), (-0.035, -0.01), (0.035, -0.01)):
        base = c + Vector((x, r[1] * 0.82, z))
        tip = base + Vector((x * 0.4, 0.012, -0.1))
        tube(sh, [base, tip], [(0.04, 0.02), (0.004, 0.004)], [L.hair], [{"head": 1}] * 2, sides=5,
             ref=(0, 1, 0), smooth=False)


def _helmet(sh, fig, c, r, crest=False):
    L = fig.look
    metal = "helmet"

    def dome(d):
        return (1.12 if d.y > 0.05 else 0.88), metal

    ellipsoid(sh, c + Vector((0, 0.015, -0.005)), r, metal, {"head": 1}, segments=12, rings=8, shape_fn=dome,
              smooth=False)
    # The brow band and the nose guard.
    band_y = c.y + r[1] * 0.05 + 0.012
    tube(sh, [(0, band_y - 0.015, c.z - 0.005), (0, band_y + 0.015, c.z - 0.005)], [(r[0] * 1.13, r[2] * 1.13)] * 2,
         ["trim"], [{"head": 1}] * 2, sides=12, ref=(1, 0, 0), smooth=False)
    box(sh, (0, band_y - 0.05, c.z + r[2] * 1.07), (0.022, 0.085, 0.015), "trim", {"head": 1})
    if crest:
        top = c.y + r[1] * 1.12
        path = [(0, top - 0.02, 0.09), (0, top + 0.05, 0.04), (0, top + 0.06, -0.06), (0, top + 0.0, -0.16)]
        tube(sh, path, [(0.018, 0.03), (0.025, 0.05), (0.025, 0.05), (0.015, 0.03)], ["plume"] * 3,
             [{"head": 1}] * 4, sides=6, ref=(1, 0, 0))
    else:
        for sx in (-1, 1):
            base = c + Vector((sx * r[0] * 0.95, r[1] * 0.45, 0))
            path = [base, base + Vector((sx * 0.06, 0.035, 0)), base + Vector((sx * 0.09, 0.1, 0)),
                    base + Vector((sx * 0.085, 0.17, 0))]
            tube(sh, path, [(0.03, 0.03), (0.024, 0.024), (0.015, 0.015), (0.004, 0.004)], ["horn"] * 3,
                 [{"head": 1}] * 4, sides=6, ref=(0, 0, 1))


def _hood(sh, fig, c, r):
    L = fig.look

    def opening(d):
        # Open at the face: inside the head in front, proud of it elsewhere.
        face = d.z > 0.45 and -0.75 < d.y < 0.6
        return (0.85 if face else 1.18), "hood"

    ellipsoid(sh, c + Vector((0, 0.0, -0.015)), r, "hood", {"head": 1}, segments=12, rings=8, shape_fn=opening,
              smooth=False)
    top = c + Vector((0, r[1] * 0.9, -r[2] * 0.7))
    tube(sh, [top, top + Vector((0, 0.02, -0.09)), top + Vector((0, -0.03, -0.17))],
         [(0.06, 0.05), (0.035, 0.03), (0.006, 0.006)], ["hood"] * 2, [{"head": 1}] * 3, sides=6, ref=(1, 0, 0),
         smooth=False)
    # The cowl over the shoulders.
    n = fig.p["neck"]
    tube(sh, [n + Vector((0, -0.04, -0.01)), n + Vector((0, 0.05, -0.01))], [(0.19, 0.15), (0.11, 0.11)], ["hood"],
         [{"spine2": 1}, {"spine2": 0.5, "neck": 0.5}], sides=10, ref=(1, 0, 0), smooth=False)


HEADGEAR = {
    "hair": _hair,
    "helmet": _helmet,
    "crest": lambda sh, fig, c, r: _helmet(sh, fig, c, r, crest=True),
    "hood": _hood,
}


# --- Weapons (rigid, in their weapon object's frame) ----------------------------------------

def sword(sh, length=0.9, width=0.06, guard=0.2, blade="steel", grip="grip", trim="trim", along=(0, 0, 1),
          origin=(0, 0, 0)):
    """A sword whose grip is held at the origin and whose blade runs along `along`."""
    a = _v(along).normalized()
    o = _v(origin)
    # The blade is flat across the guard's direction: up (y) when it points forward, forward otherwise.
    side = Vector((0, 1, 0)) if abs(a.y) < 0.9 else Vector((0, 0, 1))
    at = lambda d: o + a * d
    tube(sh, [at(-0.13), at(-0.11)], [(0.025, 0.025)] * 2, [trim], [{}] * 2, sides=6, ref=side, smooth=False)
    tube(sh, [at(-0.11), at(0.06)], [(0.018, 0.018)] * 2, [grip], [{}] * 2, sides=6, ref=side, smooth=False)
    tube(sh, [at(0.06), at(0.085)], [(guard / 2, 0.022), (guard / 2, 0.022)], [trim], [{}] * 2, sides=4, ref=side,
         smooth=False, phase=0.0)
    tube(sh, [at(0.085), at(length * 0.85), at(length)], [(width / 2, 0.008), (width / 2 * 0.9, 0.007),
                                                          (0.002, 0.002)], [blade] * 2, [{}] * 3, sides=4,
         ref=side, smooth=False, phase=0.0)


def scabbard(sh, length=0.9, along=(0, -1, 0), origin=(0, 0, 0), colour="scabbard", trim="trim"):
    a = _v(along).normalized()
    o = _v(origin)
    side = Vector((0, 0, 1)) if abs(a.y) > 0.9 else Vector((0, 1, 0))
    tube(sh, [o + a * 0.07, o + a * (length * 0.9), o + a * (length + 0.02)],
         [(0.045, 0.016), (0.04, 0.015), (0.015, 0.01)], [colour, trim], [{}] * 3, sides=6, ref=side, smooth=False)


def bow(sh, height=1.2, bend=0.1, wood="wood", grip="grip", string="string", toward=(0, 0, 1)):
    """A bow standing along y, held at the origin, its belly bent toward `toward`."""
    t = _v(toward).normalized()
    n = 8
    pts, radii = [], []
    for i in range(n + 1):
        f = i / n * 2 - 1  # -1 bottom, +1 top
        pts.append(Vector((0, f * height / 2, 0)) + t * (bend * (1 - f * f)))
        w = 0.022 * (1 - 0.6 * abs(f))
        radii.append((w, w * 0.8))
    cols = [grip if abs(i - n / 2) < 1 else wood for i in range(n)]
    tube(sh, pts, radii, cols, [{}] * (n + 1), sides=6, ref=t, smooth=False)
    tube(sh, [pts[0] + t * 0.004, pts[-1] + t * 0.004], [(0.004, 0.004)] * 2, [string], [{}] * 2, sides=4, ref=t,
         smooth=False)


def quiver(sh, height=0.5, radius=0.055, leather="leather", trim="trim", arrows=5):
    """A quiver standing along y, centred on the origin, with the arrows' fletchings out of its top."""
    h = height / 2
    tube(sh, [(0, -h, 0), (0, -h + 0.04, 0), (0, h - 0.04, 0), (0, h, 0)],
         [(radius * 0.9, radius * 0.9), (radius, radius), (radius, radius), (radius * 1.08, radius * 1.08)],
         [trim, leather, trim], [{}] * 4, sides=8, ref=(1, 0, 0), smooth=False)
    for i in range(arrows):
        a = 2 * math.pi * i / arrows
        x, z = math.cos(a) * radius * 0.5, math.sin(a) * radius * 0.5
        top = h + 0.13 + 0.02 * (i % 2)
        tube(sh, [(x, h - 0.05, z), (x, top, z)], [(0.005, 0.005)] * 2, ["wood"], [{}] * 2, sides=4, smooth=False)
        box(sh, (x, top - 0.04, z), (0.004, 0.07, 0.03), "fletching", {}, smooth=False)
        box(sh, (x, top - 0.04, z), (0.03, 0.07, 0.004), "fletching", {}, smooth=False)


def shield(sh, radius=0.26, face="shield", rim="trim", boss="boss", normal=(-1, 0, 0)):
    """A round shield, its face turned along `normal` and the handle at the origin."""
    nrm = _v(normal).normalized()
    tube(sh, [nrm * 0.02, nrm * 0.045], [(radius, radius)] * 2, [face], [{}] * 2, sides=14, ref=(0, 1, 0),
         smooth=False)
    tube(sh, [nrm * 0.015, nrm * 0.05], [(radius * 1.04, radius * 1.04), (radius * 1.04, radius * 1.04)], [rim],
         [{}] * 2, sides=14, ref=(0, 1, 0), caps=(False, False), smooth=False)
    ellipsoid(sh, nrm * 0.05, (0.07, 0.07, 0.07), boss, {}, segments=8, rings=4,
              shape_fn=lambda d: ((1.0 if d.dot(nrm) > 0 else 0.3), boss), smooth=False)


def kite_shield(sh, width=0.2, height=0.55, face="shield", rim="trim", normal=(-1, 0, 0)):
    """A tall shield narrowing to a point below, its face turned along `normal`."""
    nrm = _v(normal).normalized()
    rows = [(0.22, 1.0), (0.1, 1.0), (-0.1, 0.8), (-0.25, 0.45), (-0.33, 0.08)]
    path = [Vector((0, y * height / 0.55, 0)) + nrm * 0.035 for y, _ in rows]
    tube(sh, path, [(width * f, 0.018) for _, f in rows], [face] * 4, [{}] * 5, sides=4,
         ref=Vector((0, 0, 1)) if abs(nrm.x) > 0.5 else Vector((1, 0, 0)), smooth=False, phase=0.0)
    box(sh, nrm * 0.06, (0.03, 0.28, 0.03) if abs(nrm.x) > 0.5 else (0.28, 0.03, 0.03), rim, {})
    box(sh, nrm * 0.06 + Vector((0, 0.08, 0)), (0.03, 0.03, 0.28) if abs(nrm.x) > 0.5 else (0.03, 0.03, 0.28), rim,
        {})


def _turn_from(sh, first, degrees_about_x):
    """Turns the vertices made since `first` about the x axis (a weapon laid along y, not z)."""
    m = Matrix.Rotation(math.radians(degrees_about_x), 3, "X")
    sh.verts[first:] = [tuple(m @ Vector(v)) for v in sh.verts[first:]]


def rifle(sh, muzzle_up=False):
    """A rifle held at the grip, its barrel along z (or up y, slung)."""
    first = len(sh.verts)
    box(sh, (0, 0.01, 0.12), (0.035, 0.045, 0.62), "gunmetal", {})
    box(sh, (0, -0.02, -0.2), (0.045, 0.1, 0.28), "wood", {})
    box(sh, (0, -0.05, 0.02), (0.025, 0.08, 0.04), "gunmetal", {})
    if muzzle_up:
        _turn_from(sh, first, -90)


def pistol(sh, muzzle_down=False):
    """A pistol held at the grip, its barrel along z (or down -y, holstered)."""
    first = len(sh.verts)
    box(sh, (0, 0.035, 0.05), (0.03, 0.04, 0.19), "gunmetal", {})
    box(sh, (0, -0.015, -0.01), (0.028, 0.085, 0.04), "wood", {})
    if muzzle_down:
        _turn_from(sh, first, 90)


# --- Putting a character together -----------------------------------------------------------

def build(look, weapons):
    """Builds the rig, the skinned body and the weapons (name -> function(shape)) of a look."""
    sgart.begin()
    fig = Figure(look)
    rig = armature(fig.bones)
    image = palette_image(look.name, look.palette)
    mat = palette_material(look.name, image)
    body = Shape(look.palette)
    _torso(body, fig)
    for s in ("L", "R"):
        _arm(body, fig, s)
        _leg(body, fig, s)
    _head(body, fig)
    for extra in look.extras:
        extra(body, fig)
    mesh_object("body", body, mat, rig)
    counts = {"body": body.triangles()}
    for name, make in weapons.items():
        sh = Shape(look.palette)
        make(sh)
        mesh_object(name, sh, mat)
        counts[name] = sh.triangles()
    return counts


def main(look, weapons):
    counts = build(look, weapons)
    sgart.export(skins=True)
    print(f"{look.name}: " + ", ".join(f"{k} {v} triangles" for k, v in counts.items()) +
          f", {sum(counts.values())} in all")

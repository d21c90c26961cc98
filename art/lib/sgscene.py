"""Reads a scene file the way the game places it: objects, world matrices, box colliders.

Plain Python (no Blender), shared by the world's model scripts and scripts/dress-scene, so that
both name each piece the same way and the art follows the colliders wherever the levels move them.
"""
import json
import math
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

# The places of scene "1": the objects below "World" (and the square, a root of its own) whose
# pieces one model file dresses. Each is drawn in its own frame, as its art hangs below it.
PLACES = {
    "village": ["StartArea", "World/Street"],
    "ruins": ["World/Ruins"],
    "cliffs": ["World/Cliffs"],
    "lake": ["World/Lake"],
    "fort": ["World/Fort"],
    "forest": ["World/Forest"],
    "heights": ["World/Heights"],
    "crags": ["World/Crags"],
}
# The art's object below each place (scripts/dress-scene makes and remakes it).
ART_NAME = "Art"
# Pieces inside a level's own content (switched on with the level) that the "levels" model draws,
# by name; other objects there keep the look the level gave them.
LEVEL_PIECES = ("Bridge",)


def load(path):
    with open(path) as f:
        return json.load(f)


def scene_path(name):
    return os.path.join(ROOT, "content", "scenes", name + ".json")


# 4×4 matrices as lists of rows; points are (x, y, z).
def identity():
    return [[1.0 if i == j else 0.0 for j in range(4)] for i in range(4)]


def mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(4)) for j in range(4)] for i in range(4)]


def apply(m, p):
    return tuple(m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2] + m[i][3] for i in range(3))


def apply_dir(m, d):
    return tuple(m[i][0] * d[0] + m[i][1] * d[1] + m[i][2] * d[2] for i in range(3))


def _axis(axis, degrees):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    m = identity()
    i, j = {"x": (1, 2), "y": (2, 0), "z": (0, 1)}[axis]
    m[i][i], m[i][j], m[j][i], m[j][j] = c, -s, s, c
    return m


def local_matrix(transform):
    """The game's transform: scale, then Z, X, Y rotations, then the position."""
    p = transform.get("position", [0, 0, 0])
    r = transform.get("rotation", [0, 0, 0])
    s = transform.get("scale", [1, 1, 1])
    rot = mul(_axis("y", r[1]), mul(_axis("x", r[0]), _axis("z", r[2])))
    m = mul(rot, [[s[0], 0, 0, 0], [0, s[1], 0, 0], [0, 0, s[2], 0], [0, 0, 0, 1]])
    for i in range(3):
        m[i][3] = p[i]
    return m


class Node:
    """One object of the file, with its matrix relative to the place it belongs to."""

    def __init__(self, data, parent, matrix, key):
        self.data = data
        self.parent = parent
        self.name = data.get("name", "")
        self.matrix = matrix  # object to place
        self.key = key  # stable within the place: "House.2/Walls"
        self.components = data.get("components", [])

    def component(self, kind):
        for c in self.components:
            if c.get("type") == kind:
                return c
        return None

    def box(self):
        """The solid box collider's eight corners in the place's frame, or None."""
        c = self.component("BoxCollider")
        if c is None or c.get("isTrigger"):
            return None
        centre = c.get("center", [0, 0, 0])
        size = c.get("size", [1, 1, 1])
        return Box(self.matrix, centre, size)

    def ancestors(self):
        n = self.parent
        while n is not None:
            yield n
            n = n.parent


class Box:
    """A collider box: its frame (object matrix), centre and size in the object's units."""

    def __init__(self, matrix, centre, size):
        self.matrix = matrix
        self.centre = tuple(centre)
        self.size = tuple(size)

    def corner(self, sx, sy, sz):
        """The point at signs (±1, ±1, ±1) of the half sizes, in the place's frame."""
        c, h = self.centre, self.size
        return apply(self.matrix, (c[0] + sx * h[0] / 2, c[1] + sy * h[1] / 2, c[2] + sz * h[2] / 2))

    def axes(self):
        """The box's three edge vectors (full length) in the place's frame."""
        return [apply_dir(self.matrix, (self.size[0] if i == 0 else 0, self.size[1] if i == 1 else 0,
                                        self.size[2] if i == 2 else 0)) for i in range(3)]

    def lengths(self):
        return [math.sqrt(sum(v * v for v in a)) for a in self.axes()]

    def top(self):
        return max(self.corner(sx, sy, sz)[1] for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1))

    def bottom(self):
        return min(self.corner(sx, sy, sz)[1] for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1))

    def upright(self):
        """Its Y axis is the world's up (turned about Y at most)."""
        y = self.axes()[1]
        return abs(y[0]) < 1e-4 and abs(y[2]) < 1e-4 and y[1] > 0


def find(doc, path):
    """The object at "A/B" (names from the roots down), or None."""
    objects = doc["objects"]
    found = None
    for part in path.split("/"):
        found = next((o for o in objects if o.get("name") == part), None)
        if found is None:
            return None
        objects = found.get("children", [])
    return found


def walk(root, skip_art=True):
    """Every object below `root` (not itself), in file order, with matrices in root's frame.

    Keys number objects of the same name among their siblings ("House.2"), so they stay put
    while other names come and go.
    """
    out = []

    def visit(data, parent, matrix, prefix):
        counts = {}
        for child in data.get("children", []):
            name = child.get("name", "")
            if skip_art and name == ART_NAME:
                continue
            counts[name] = counts.get(name, 0) + 1
            key = prefix + name + ("" if counts[name] == 1 else "." + str(counts[name]))
            m = mul(matrix, local_matrix(child.get("transform", {})))
            node = Node(child, parent, m, key)
            out.append(node)
            visit(child, node, m, key + "/")

    visit(root, None, identity(), "")
    return out


def level_roots(doc):
    """The level groups (and their "Course" frames) that hold a piece of LEVEL_PIECES."""
    roots = []
    levels = find(doc, "Levels")
    for group in (levels or {}).get("children", []):
        for path, frame in [("Levels/" + group["name"], group)] + [
                ("Levels/%s/%s" % (group["name"], c["name"]), c) for c in group.get("children", []) if c.get("name") == "Course"]:
            if any(c.get("name") in LEVEL_PIECES for c in frame.get("children", [])):
                roots.append(path)
    return roots


def roots_of(doc, place):
    """The scene paths a place's model dresses."""
    return level_roots(doc) if place == "levels" else PLACES[place]


def place_nodes(doc, place):
    """(place path, nodes) for each object a place's art dresses."""
    result = []
    for path in roots_of(doc, place):
        root = find(doc, path)
        if root is not None:
            result.append((path, walk(root)))
    return result


def mesh_prefix(place_path):
    """What the meshes of one place root are named by: its last name ("Ruins"), or for a level's
    content the level's and the frame's ("Level7_Course")."""
    parts = place_path.split("/")
    return ("_".join(parts[1:]) if parts[0] == "Levels" else parts[-1]).replace(" ", "_")


def mesh_name(place_path, piece):
    return mesh_prefix(place_path) + "_" + piece

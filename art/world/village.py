"""The village: the square the courses start from and the street down to the market."""
import math

import sgprops as p
import sgworld as w

SQUARE = (0.4, 0.0, -5.5)  # where the eight courses meet
# The courses leave the square at these headings (degrees about Y, 0 along +Z), by place.
COURSES = {"village": 0, "fort": 44.88, "lake": 89.76, "forest": 134.65, "crags": 179.53, "heights": -134.65,
           "ruins": -89.76, "cliffs": -44.88}


def piece(model, n, box):
    if n.name == "Walls":
        target = SQUARE if n.key.count("/") == 1 and model.prefix == "StartArea" else None
        if model.prefix == "Street":
            target = (0.0, box.bottom(), w.Frame.of(box).origin[2])
        f = w.house(model, box, target)
        lx, _, lz = box.lengths()
        p.barrel(model, f.at(lx / 2 + 0.55, 0, -lz / 2 + 0.5))
        p.barrel(model, f.at(lx / 2 + 0.6, 0, -lz / 2 + 1.3))
        p.crate(model, f.at(-lx / 2 - 0.6, 0, -lz / 2 + 0.7), yaw=15)
        return True
    if n.name in ("Ground", "Floor", "Market"):
        w.slab(model, "cobbles", "stone", box, w.WHITE, w.STONE)
        return True
    return False


def decorate(model, root, nodes):
    if model.prefix == "StartArea":
        well = next(n for n in nodes if n.name == "Well")
        at = w.Frame(w.sgscene.apply(well.matrix, (0, 0, 0)), (1, 0, 0), (0, 1, 0), (0, 0, 1))
        w.prism(model, "stone", at.at(0, 0, 0), 0.85, 0.9, w.STONE, sides=10)
        w.prism(model, "stone", at.at(0, 0.7, 0), 0.62, 0.12, (0.15, 0.22, 0.3), sides=10)  # dark water far down
        for x in (-0.75, 0.75):
            w.block(model, "wood", at.at(x, 1.35, 0), (0.14, 1.8, 0.14), w.DARK_WOOD)
        w.block(model, "wood", at.at(0, 2.05, 0), (1.7, 0.12, 0.12), w.DARK_WOOD)
        w.prism(model, "roof", at.at(0, 2.1, 0), 1.2, 0.8, w.ROOF, sides=6, top_radius=0.05)
        # Lamps round the square between the courses, and a signpost to each course.
        for heading in COURSES.values():
            a = math.radians(heading + 22.5)
            p.lamp(model, (SQUARE[0] + 7.5 * math.sin(a), 0.0, SQUARE[2] + 7.5 * math.cos(a)))
        # Between two courses each, well clear of the spawn points along the square's middle.
        boards = [(h, w.PLACE_COLOURS[name]) for name, h in sorted(COURSES.items())]
        for heading, half in ((67.5, boards[:4]), (-112.5, boards[4:])):
            a = math.radians(heading)
            p.signpost(model, (SQUARE[0] + 5.0 * math.sin(a), 0.0, SQUARE[2] + 5.0 * math.cos(a)), half)
    else:
        for z in (6.0, 16.0, 26.0):
            p.lamp(model, (-2.75, 0.0, z))
            p.lamp(model, (2.75, 0.0, z + 5))
        for z, x in ((37.0, -3.4), (41.5, 3.4), (49.0, -3.4)):
            p.barrel(model, (x, -1.5, z))
            p.crate(model, (x, -1.5, z + 1.1), yaw=20)
        for z, x in ((92.0, 3.4), (99.0, -3.4), (110.0, 3.4)):  # the lower lane past the second drop
            p.barrel(model, (x, -3.0, z))
            p.crate(model, (x, -3.0, z + 1.1), yaw=20)
        end = next(n for n in nodes if n.name == "EndWall").box()  # banners on the wall the street ends at
        for x in (-2.5, 2.5):
            p.banner(model, (x, end.top(), end.corner(0, 1, -1)[2]), w.PLACE_COLOURS["village"], height=2.2, yaw=90)


w.build_place("village", piece, decorate)

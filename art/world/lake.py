"""The lake: a shore and a ramp into the water, rock banks, the quay with its wall to climb and
the terrace above it with a house; the water's surface with a soft edge where it meets the land."""
import math

import sgprops as p
import sgscene
import sgworld as w

SAND = (1.0, 0.9, 0.7)
WATER = (0.55, 0.8, 0.95)
FOAM = (0.95, 0.98, 1.0)


def piece(model, n, box):
    if n.name == "Shore":
        w.slab(model, "grass", "dirt", box, w.GRASS, w.DIRT)
    elif n.name == "ShoreRamp":
        w.solid_box(model, "dirt", box, SAND)
    elif n.name == "LakeBed":
        w.slab(model, "dirt", "rock", box, w.scale(SAND, 0.8), w.ROCK, cell=2.0)
    elif n.name == "Bank":
        w.rock_face(model, box, w.ROCK, seed=len(n.key), top_kind="grass", top_colour=w.GRASS)
    elif n.name in ("Quay", "Terrace"):
        w.grid_top(model, "cobbles", box, w.WHITE, cell=1.5, skip=box)
        w.sides(model, "stone", box, w.STONE, ground=box.bottom() + (4.0 if n.name == "Quay" else 0.0))
    elif n.name == "Walls":
        w.house(model, box, towards=(0.0, 6.0, 40.0))
    else:
        return False
    return True


def water(model, trigger):
    """The water's top as a grid (its vertices carry the waves), clearer and foamy at the edge."""
    box = sgscene.Box(trigger.matrix, (0, 0, 0), (1, 1, 1))
    lx, _, lz = box.lengths()
    nx, nz = round(lx), round(lz)
    a = box.corner(-1, 1, -1)
    ex, _, ez = box.axes()
    s = model.surface("water")

    def vertex(i, j):
        edge = min(i, nx - i, j, nz - j)  # metres to the nearest bank
        t = w.smooth(edge / 2.5)
        return w.add(a, w.add(w.scale(ex, i / nx), w.scale(ez, j / nz))), w.lerp(FOAM, WATER, t) + (0.35 + 0.5 * t,)

    for i in range(nx):
        for j in range(nz):
            corners = [vertex(i, j), vertex(i + 1, j), vertex(i + 1, j + 1), vertex(i, j + 1)]
            s.facing([c[0] for c in corners], (0, 1, 0), [c[1] for c in corners])


def decorate(model, root, nodes):
    water(model, next(n for n in nodes if n.name == "WaterTrigger"))
    p.signpost(model, (3.6, 0.0, 11.0), [(0, w.PLACE_COLOURS["lake"])])
    for x in (-4.5, 4.5):
        p.lamp(model, (x, 0.0, 15.5))
    # Mooring posts and cargo on the quay, clear of the wall the climb comes up.
    for x in (-10.5, -7.0, 7.0, 10.5):
        w.prism(model, "wood", (x, 1.5, 34.5), 0.16, 0.6, w.DARK_WOOD, sides=6)
    for x, z in ((-9.5, 39.0), (9.0, 38.0)):
        p.barrel(model, (x, 1.5, z))
        p.crate(model, (x + 1.1, 1.5, z + 0.3), yaw=10)
    p.fence(model, (-11.5, 6.0, 53.5), (-2.0, 6.0, 53.5))
    for x in (-5.0, 5.0):
        p.banner(model, (x, 1.5, 47.8), w.PLACE_COLOURS["lake"], yaw=90)


w.build_place("lake", piece, decorate)

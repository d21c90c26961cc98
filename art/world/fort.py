"""The fort: a road to the gate, crenellated walls round the courtyard, ramparts along two sides
and the keep with its battlement."""
import sgprops as p
import sgscene
import sgworld as w

COURTYARD = (0.0, 0.0, 38.0)


def merlons(model, box, outward):
    """Merlons along the side of a wall's top that faces `outward` (a direction in the place)."""
    f = w.Frame.of(box, 1)
    lx, _, lz = box.lengths()
    # The frame axis that points most along `outward`, and the edge it marks.
    along_x = abs(w.dot(f.dir(1, 0, 0), outward)) < abs(w.dot(f.dir(0, 0, 1), outward))
    length, depth = (lx, lz) if along_x else (lz, lx)
    sign = 1 if w.dot(f.dir(0, 0, 1) if along_x else f.dir(1, 0, 0), outward) > 0 else -1
    count = max(1, int(length / 1.4))
    for i in range(count):
        u = -length / 2 + (i + 0.5) * length / count
        c = f.at(u, 0.35, sign * (depth / 2 - 0.25)) if along_x else f.at(sign * (depth / 2 - 0.25), 0.35, u)
        size = (0.8, 0.7, 0.5) if along_x else (0.5, 0.7, 0.8)
        w.solid_box(model, "stone", w.Frame(c, *f.axes).box(-size[0] / 2, -0.35, -size[2] / 2, size[0] / 2, 0.35, size[2] / 2),
                    w.STONE)


def piece(model, n, box):
    if n.name == "Road":
        w.slab(model, "dirt", "rock", box, w.DIRT, w.ROCK)
    elif n.name == "Courtyard":
        w.slab(model, "cobbles", "stone", box, w.scale(w.DIRT, 1.0), w.STONE)
    elif n.name == "Wall":
        w.solid_box(model, "stone", box, w.STONE)
        centre = box.corner(0, 0, 0)
        merlons(model, box, w.sub((centre[0], 0, centre[2]), COURTYARD))
    elif n.name == "Lintel":
        w.solid_box(model, "stone", box, w.STONE, skip_bottom=False)
        merlons(model, box, (0, 0, -1))
    elif n.name == "Keep":
        w.solid_box(model, "stone", box, w.scale(w.STONE, 0.95))
        f = w.Frame.of(box, 1)
        for x in (-1.6, 1.6):  # arrow slits
            model.surface("wood").facing([f.at(x - 0.12, -4.2, -4.02), f.at(x + 0.12, -4.2, -4.02), f.at(x + 0.12, -2.8, -4.02),
                                          f.at(x - 0.12, -2.8, -4.02)], f.dir(0, 0, -1), (0.1, 0.08, 0.07))
    elif n.name == "Battlement":
        w.solid_box(model, "stone", box, w.STONE)
    elif n.name == "Crate":
        w.solid_box(model, "wood", box, w.WOOD)
        f = w.Frame.of(box, 0)
        w.solid_box(model, "wood", f.box(-0.78, -0.08, -0.78, 0.78, 0.08, 0.78), w.DARK_WOOD)
    elif n.name == "Rampart":
        w.grid_top(model, "wood", box, w.WOOD, cell=1.0, skip=box)
        w.sides(model, "stone", box, w.STONE)
    else:
        return False
    return True


def decorate(model, root, nodes):
    # The gate's two leaves, open against the inside of the walls.
    for x in (-2.0, 2.0):
        s = 1 if x > 0 else -1
        w.block(model, "wood", (x + s * 0.9, 1.6, 26.15), (1.8, 3.2, 0.12), w.DARK_WOOD)
    for x in (-7.0, 7.0):
        p.banner(model, (x, 0.0, 23.6), w.PLACE_COLOURS["fort"], yaw=90, height=4.0)
    for x in (-3.0, 3.0):
        w.block(model, "cloth", (x, 3.9, 49.98 - 4.0 - 0.02), (1.0, 2.2, 0.04), w.PLACE_COLOURS["fort"])
    p.signpost(model, (3.6, 0.0, 11.0), [(0, w.PLACE_COLOURS["fort"])])
    for x, z in ((-6.5, 48.5), (6.5, 48.5)):
        p.barrel(model, (x, 0.0, z))
    p.lamp(model, (-3.2, 0.0, 27.5))
    p.lamp(model, (3.2, 0.0, 27.5))


w.build_place("fort", piece, decorate)

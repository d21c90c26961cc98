"""The forest hamlet: a path under the trees, undergrowth either side, houses round a clearing."""
import sgprops as p
import sgworld as w

CLEARING = (0.0, 0.0, 58.0)


def piece(model, n, box):
    if n.name == "ForestPath":
        w.slab(model, "dirt", "dirt", box, w.DIRT, w.DIRT)
    elif n.name == "Clearing":
        w.slab(model, "grass", "dirt", box, w.GRASS, w.DIRT)
    elif n.name == "Walls":
        f = w.house(model, box, CLEARING)
        p.barrel(model, f.at(3.05, 0, -1.5))
        p.fence(model, f.at(-2.9, 0, -2.6), f.at(-2.9, 0, 2.4))
    else:
        return False
    return True


def decorate(model, root, nodes):
    # Undergrowth along the path's edges, out of the way of the run.
    for i in range(14):
        z = 12.0 + i * 3.0
        side = -1 if i % 2 else 1
        x = side * (3.6 + 1.2 * w.hash01(i, 7))
        p.bush(model, (x, 0.0, z), seed=i, size=0.55 + 0.35 * w.hash01(i, 3))
    for x, z in ((-4.5, 49.0), (4.8, 50.0), (-8.5, 61.0), (8.5, 60.0)):
        p.lamp(model, (x, 0.0, z))
    p.signpost(model, (3.6, 0.0, 11.0), [(0, w.PLACE_COLOURS["forest"])])
    p.crate(model, (2.0, 0.0, 63.5))


w.build_place("forest", piece, decorate)

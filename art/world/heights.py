"""The heights: ledges stepping down past a cliff and a pillar into a basin, rocks either side."""
import sgprops as p
import sgworld as w

PALE_GRASS = (0.8, 0.9, 0.55)


def piece(model, n, box):
    if n.name in ("Ledge", "Basin"):
        w.rock_face(model, box, w.ROCK, seed=len(n.key), top_kind="grass", top_colour=PALE_GRASS, bulge=0.1)
    elif n.name in ("Cliff", "Pillar", "Stair", "Rock"):
        w.rock_face(model, box, w.scale(w.ROCK, 0.95), seed=len(n.key) + 5, top_kind="rock", top_colour=w.ROCK)
    else:
        return False
    return True


def decorate(model, root, nodes):
    p.signpost(model, (2.6, 0.0, 11.0), [(0, w.PLACE_COLOURS["heights"])])
    p.banner(model, (-2.6, 0.0, 18.0), w.PLACE_COLOURS["heights"], yaw=90)
    for i, (x, z) in enumerate(((-3.0, 52.0), (3.2, 64.0), (-2.8, 70.0))):
        p.bush(model, (x, -10.0, z), seed=i + 20)


w.build_place("heights", piece, decorate)

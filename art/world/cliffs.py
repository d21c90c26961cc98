"""The cliffs: a meadow under a rock face with its climbing holds, trees on the top, a beam across
the chasm behind it to a crag with a second wall."""
import sgprops as p
import sgworld as w


def piece(model, n, box):
    if n.name == "Meadow":
        w.slab(model, "grass", "dirt", box, w.GRASS, w.DIRT)
    elif n.name in ("CliffFace", "Top"):
        w.rock_face(model, box, w.ROCK, seed=3 if n.name == "Top" else 1, top_kind="grass", top_colour=w.GRASS)
    elif n.name == "Beam":  # across the chasm to the crag
        w.solid_box(model, "wood", box, w.WOOD, skip_bottom=False)
    else:
        return False
    return True


def decorate(model, root, nodes):
    for i, (x, z) in enumerate(((-4.2, 11.5), (4.3, 13.0), (-4.4, 17.5), (4.4, 19.0))):
        p.bush(model, (x, 0.0, z), seed=i)
    p.signpost(model, (3.6, 0.0, 10.5), [(0, w.PLACE_COLOURS["cliffs"])])
    p.fence(model, (-4.8, 0.0, 9.5), (-4.8, 0.0, 21.0))


w.build_place("cliffs", piece, decorate)

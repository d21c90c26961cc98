"""The crags: a track past blocks to climb, an overhang, a walkway on posts and a last wall."""
import sgprops as p
import sgworld as w


def piece(model, n, box):
    if n.name == "Track":
        w.slab(model, "dirt", "rock", box, w.DIRT, w.ROCK)
    elif n.name in ("CornerBlock", "Buttress", "OverhangBase", "OverhangRoof", "AreaBlock", "Step"):
        w.rock_face(model, box, w.ROCK, seed=len(n.key), top_kind="rock", top_colour=w.ROCK,
                    bottom=n.name == "OverhangRoof")
    elif n.name == "Walkway":
        w.grid_top(model, "wood", box, w.WOOD, cell=1.0, skip=box)
        w.sides(model, "wood", box, w.DARK_WOOD)
        for corners in [c for nn, c in w.box_faces(box, skip_bottom=False) if nn[1] < -0.5]:
            model.surface("wood").poly(corners, w.scale(w.DARK_WOOD, 0.7))
    elif n.name == "Post":
        w.solid_box(model, "wood", box, w.DARK_WOOD)
    else:
        return False
    return True


def decorate(model, root, nodes):
    p.signpost(model, (3.6, 0.0, 11.0), [(0, w.PLACE_COLOURS["crags"])])
    for z in (14.0, 44.0, 52.0):
        p.banner(model, (-3.6, 0.0, z), w.PLACE_COLOURS["crags"], yaw=90)
    p.crate(model, (3.4, 0.0, 30.0))
    p.barrel(model, (3.4, 0.0, 31.2))


w.build_place("crags", piece, decorate)

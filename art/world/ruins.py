"""The ruins: broken columns and an arch, a wall, two towers, and the beams across the gap."""
import sgprops as p
import sgworld as w

MOSS = (0.62, 0.85, 0.45)


def mossy(point):
    """Flagstones with moss creeping in from the edges of patches."""
    return w.lerp(w.STONE, MOSS, 0.7 * w.smooth(w.hash01(round(point[0] / 3), round(point[2] / 3)) * 1.6 - 0.6))


def piece(model, n, box):
    if n.name == "RuinFloor":
        w.grid_top(model, "stone", box, w.STONE, cell=1.5, tint=mossy, skip=box)
        w.sides(model, "rock", box, w.ROCK, ground=box.bottom() - 1)
    elif n.name == "Beam":
        w.solid_box(model, "wood", box, w.WOOD, skip_bottom=False)
        for z in (-1, 1):  # the posts the beam rests on, sunk into the floor
            end = box.corner(0, -1, z)
            w.block(model, "wood", (end[0], end[1] - 0.3, end[2] - z * 0.3), (0.55, 0.6, 0.3), w.DARK_WOOD)
    elif n.name == "TowerTop":
        w.grid_top(model, "wood", box, w.WOOD, cell=1.0, skip=box)
        w.sides(model, "wood", box, w.DARK_WOOD)
        bottom = [c for nn, c in w.box_faces(box, skip_bottom=False) if nn[1] < -0.5]
        for corners in bottom:
            model.surface("wood").poly(corners, w.scale(w.DARK_WOOD, 0.7))
    elif n.name in ("Column", "Tower", "Wall", "Arch"):
        w.solid_box(model, "stone", box, w.STONE, skip_bottom=n.name != "Arch")
        foot = box.corner(0, -1, 0)
        if n.name != "Arch":
            p.rubble(model, foot, seed=foot[0] * 7 + foot[2], count=4 if n.name == "Column" else 7,
                     spread=box.lengths()[0] * 0.5 + 0.7)
    else:
        return False
    return True


def decorate(model, root, nodes):
    for z in (12.0, 31.0):
        p.banner(model, (-4.4, 0.0, z), w.PLACE_COLOURS["ruins"])
    p.signpost(model, (3.6, 0.0, 11.0), [(0, w.PLACE_COLOURS["ruins"])])


w.build_place("ruins", piece, decorate)

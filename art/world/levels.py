"""Pieces that belong to one level's content and come and go with it: the ruins' plank bridge."""
import sgworld as w


def piece(model, n, box):
    if n.name == "Bridge":
        w.grid_top(model, "wood", box, w.WOOD, cell=1.0, skip=box)
        w.sides(model, "wood", box, w.DARK_WOOD)
        for z in (-1, 1):  # the posts it rests on, sunk into the floor
            end = box.corner(0, -1, z)
            for x in (-1, 1):
                side = box.corner(x, -1, z)
                w.block(model, "wood", w.lerp(end, side, 0.85), (0.3, 0.6, 0.3), w.DARK_WOOD)
        return True
    return False


w.build_place("levels", piece)

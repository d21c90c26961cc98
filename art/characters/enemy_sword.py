"""The sword fighter: a horned iron helmet, a red tunic under iron shoulder plates, dark breeches;
a broad sword and a round shield."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import figure  # noqa: E402

PALETTE = {
    "skin": (214, 160, 120), "hair": (40, 30, 24), "eyes": (30, 24, 20), "white": (236, 228, 214),
    "mouth": (120, 50, 44), "brow": (40, 30, 24),
    "shirt": (164, 28, 26), "trousers": (50, 40, 40), "belt": (40, 26, 18), "buckle": (170, 170, 176),
    "boots": (36, 28, 24), "gloves": (60, 42, 30), "helmet": (128, 132, 140), "trim": (88, 90, 98),
    "horn": (232, 222, 196), "pauldron": (120, 124, 132),
    "steel": (196, 200, 208), "grip": (60, 36, 22), "shield": (118, 72, 36), "boss": (150, 26, 24),
}

LOOK = figure.Look(name="enemy_sword", prefab="enemy_sword", palette=PALETTE, girth=1.3, limb=1.25,
                   headgear="helmet", pauldrons="pauldron", beard=True, forearm="gloves")

WEAPONS = {
    "sword": lambda sh: figure.sword(sh, length=1.0, width=0.085, guard=0.28),
    "shield": lambda sh: figure.shield(sh, radius=0.27),
}

# For preview renders: the weapon objects of the prefab and what they show.
HOLDERS_PREFAB = "enemy_sword"
CLIPS = "enemy_sword"
SHOWN = {"sword": "sword", "shield": "shield"}

if __name__ == "__main__":
    figure.main(LOOK, WEAPONS)

"""The captain: a sword fighter's build in black steel and gold, a helmet with a red crest, a red
tabard, a beard; a gilded sword and a kite shield."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import figure  # noqa: E402

PALETTE = {
    "skin": (222, 168, 128), "hair": (200, 200, 196), "eyes": (30, 30, 50), "white": (236, 228, 214),
    "mouth": (120, 50, 44), "brow": (200, 200, 196),
    "shirt": (56, 62, 84), "trousers": (30, 30, 36), "belt": (150, 110, 30), "buckle": (240, 200, 80),
    "boots": (24, 24, 28), "gloves": (44, 48, 64), "helmet": (70, 76, 96), "trim": (226, 180, 60),
    "plume": (200, 24, 28), "pauldron": (226, 180, 60), "tabard": (180, 22, 26), "collar": (226, 180, 60),
    "steel": (214, 218, 226), "grip": (120, 20, 24), "shield": (180, 22, 26),
}

LOOK = figure.Look(name="captain", prefab="enemy_sword", palette=PALETTE, girth=1.3, limb=1.2,
                   headgear="crest", pauldrons="pauldron", beard=True, tabard="tabard", collar="collar",
                   forearm="gloves")

WEAPONS = {
    "sword": lambda sh: figure.sword(sh, length=1.05, width=0.08, guard=0.32),
    "shield": lambda sh: figure.kite_shield(sh),
}

# For preview renders: the weapon objects of the prefab and what they show.
HOLDERS_PREFAB = "enemy_sword"
CLIPS = "enemy_sword"
SHOWN = {"sword": "sword", "shield": "shield"}

if __name__ == "__main__":
    figure.main(LOOK, WEAPONS)

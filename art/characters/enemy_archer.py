"""The archer: a pointed purple hood and cowl, a leather jerkin, green breeches; a longbow and a
quiver of red-fletched arrows on the back."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import figure  # noqa: E402

PALETTE = {
    "skin": (226, 176, 138), "hair": (150, 96, 40), "eyes": (40, 70, 40), "white": (240, 234, 222),
    "mouth": (140, 60, 52), "brow": (120, 76, 30),
    "hood": (96, 30, 110), "shirt": (126, 84, 48), "sleeve": (96, 30, 110), "trousers": (54, 84, 44),
    "belt": (70, 44, 24), "buckle": (200, 170, 80), "boots": (84, 56, 34), "gloves": (140, 100, 60),
    "wood": (150, 98, 48), "grip": (70, 40, 20), "string": (236, 232, 214), "leather": (110, 66, 34),
    "trim": (70, 44, 24), "fletching": (220, 50, 40),
}

LOOK = figure.Look(name="enemy_archer", prefab="enemy_archer", palette=PALETTE, girth=0.95, limb=0.95,
                   headgear="hood", sleeve="sleeve", forearm="sleeve")

WEAPONS = {
    "bow": lambda sh: figure.bow(sh, height=1.4, bend=0.12, toward=(0, 0, 1)),
    "quiver": lambda sh: figure.quiver(sh, height=0.5, radius=0.06, arrows=6),
}

# For preview renders: the weapon objects of the prefab and what they show.
HOLDERS_PREFAB = "enemy_archer"
CLIPS = "enemy_archer"
SHOWN = {"bow": "bow", "quiver": "quiver"}

if __name__ == "__main__":
    figure.main(LOOK, WEAPONS)

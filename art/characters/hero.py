"""The hero: brown hair, an orange tunic, blue trousers, brown leather; sword, bow and quiver."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import figure  # noqa: E402

PALETTE = {
    "skin": (236, 188, 150), "hair": (92, 52, 28), "brow": (70, 38, 20), "eyes": (40, 60, 90),
    "white": (245, 240, 232), "mouth": (150, 70, 60),
    "shirt": (238, 112, 34), "collar": (196, 70, 24), "trousers": (48, 66, 122),
    "belt": (96, 58, 30), "buckle": (222, 184, 70), "boots": (70, 44, 28), "gloves": (120, 76, 40),
    "steel": (200, 206, 214), "grip": (80, 46, 24), "trim": (200, 160, 60), "scabbard": (84, 50, 28),
    "wood": (150, 100, 52), "string": (235, 230, 210), "leather": (110, 66, 34), "fletching": (230, 60, 50),
    "gunmetal": (56, 58, 64),
}

LOOK = figure.Look(name="hero", prefab="hero_skeleton", palette=PALETTE, collar="collar", forearm="shirt")

WEAPONS = {
    # In the hand the blade points along the hand's z; on the back, down its y under the hilt.
    "sword": lambda sh: figure.sword(sh),
    "sword_back": lambda sh: (figure.sword(sh, along=(0, -1, 0), origin=(0, 0.44, 0)),
                              figure.scabbard(sh, along=(0, -1, 0), origin=(0, 0.44, 0))),
    "bow": lambda sh: figure.bow(sh, toward=(-1, 0, 0)),
    "quiver": lambda sh: figure.quiver(sh),
    "rifle": figure.rifle,
    "rifle_back": lambda sh: figure.rifle(sh, muzzle_up=True),
    "pistol": figure.pistol,
    "pistol_holstered": lambda sh: figure.pistol(sh, muzzle_down=True),
}

# For preview renders: the weapon objects of the prefab and what they show.
HOLDERS_PREFAB = "hero"
CLIPS = "hero"
SHOWN = {"sword_Holster": "sword_back"}

if __name__ == "__main__":
    figure.main(LOOK, WEAPONS)

"""Shared helpers for the model scripts: a clean scene, the game's axes, one deterministic export.

Every script in art/ (outside lib/) is run by scripts/art as
    blender -b --factory-startup --python art/PLACE/NAME.py -- OUT.glb
and must build its model from nothing and call export() once.
"""
import os
import sys

import bpy


def out_path():
    """The .glb path scripts/art gave after `--`."""
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    if len(argv) != 1 or not argv[0].endswith(".glb"):
        raise SystemExit("usage: blender -b --python SCRIPT.py -- OUT.glb")
    return os.path.abspath(argv[0])


def begin():
    """An empty scene, whatever the user's settings."""
    bpy.ops.wm.read_factory_settings(use_empty=True)


def game_to_blender(x, y, z):
    """The game is Y-up and Blender Z-up; the exporter turns (x, -z, y) back into (x, y, z)."""
    return (x, -z, y)


def material(name, colour, roughness=0.8, metallic=0.0, emissive=None):
    """A principled material with a base colour (linear RGB or RGBA)."""
    mat = bpy.data.materials.get(name) or bpy.data.materials.new(name)
    mat.use_nodes = True
    bsdf = mat.node_tree.nodes["Principled BSDF"]
    rgba = tuple(colour) + (1.0,) * (4 - len(colour))
    bsdf.inputs["Base Color"].default_value = rgba
    bsdf.inputs["Roughness"].default_value = roughness
    bsdf.inputs["Metallic"].default_value = metallic
    if emissive is not None:
        bsdf.inputs["Emission"].default_value = tuple(emissive) + (1.0,)
        bsdf.inputs["Emission Strength"].default_value = 1.0
    return mat


def export(skins=False, animations=False):
    """Writes the scene as one .glb; the same script gives the same bytes."""
    path = out_path()
    os.makedirs(os.path.dirname(path), exist_ok=True)
    bpy.ops.export_scene.gltf(
        filepath=path,
        export_format="GLB",
        export_yup=True,
        export_apply=True,
        export_skins=skins,
        export_animations=animations,
        export_extras=False,
        export_cameras=False,
        export_lights=False,
        use_selection=False,
    )

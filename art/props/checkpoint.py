"""A checkpoint gate: two stone posts with cyan bands and a timber lintel carrying a cyan
banner, six metres across as its trigger is."""
import bpy
from mathutils import Matrix

import sgart

sgart.begin()
stone = sgart.material("gate_stone", (0.82, 0.8, 0.76), roughness=0.9)
wood = sgart.material("gate_wood", (0.55, 0.36, 0.22), roughness=0.8)
cyan = sgart.material("gate_cyan", (0.2, 0.85, 0.95), roughness=0.6, emissive=(0.03, 0.25, 0.3))


def cuboid(name, centre, size, material):
    """A box in game metres."""
    bpy.ops.mesh.primitive_cube_add(size=1)
    o = bpy.context.active_object
    o.name = o.data.name = name
    o.scale = (size[0], size[2], size[1])
    o.location = sgart.game_to_blender(*centre)
    o.data.materials.append(material)
    return o


parts = []
for side in (-1, 1):
    x = side * 2.9
    parts.append(cuboid("post", (x, 1.35, 0), (0.4, 2.7, 0.4), stone))
    parts.append(cuboid("cap", (x, 2.78, 0), (0.5, 0.16, 0.5), stone))
    for y in (0.5, 2.2):
        parts.append(cuboid("band", (x, y, 0), (0.44, 0.14, 0.44), cyan))
parts.append(cuboid("lintel", (0, 2.95, 0), (6.4, 0.22, 0.3), wood))
parts.append(cuboid("banner", (0, 2.45, -0.17), (1.4, 0.8, 0.03), cyan))
bpy.ops.object.select_all(action="DESELECT")
for o in parts:
    o.select_set(True)
bpy.context.view_layer.objects.active = parts[0]
bpy.ops.object.join()
gate = bpy.context.active_object
gate.name = gate.data.name = "Checkpoint"
bpy.ops.object.transform_apply(location=True, rotation=True, scale=True)
sgart.export()

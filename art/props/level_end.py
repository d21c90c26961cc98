"""The flag at each level's end: a stone plinth ringed with a green band, a tall pole and a
green pennant; the goal reads from across the level."""
import math

import bpy

import sgart

sgart.begin()
stone = sgart.material("flag_stone", (0.82, 0.8, 0.76), roughness=0.9)
green = sgart.material("flag_green", (0.2, 0.9, 0.3), roughness=0.6, emissive=(0.05, 0.3, 0.08))
pole_white = sgart.material("flag_pole", (0.95, 0.95, 0.92), roughness=0.4)
gold = sgart.material("flag_gold", (1.0, 0.8, 0.2), roughness=0.3, emissive=(0.4, 0.28, 0.04))


def ring(name, radius, y0, y1, material, sides=12, top=True, top_radius=None):
    """An upright prism from y0 to y1 (game metres)."""
    tr = radius if top_radius is None else top_radius
    verts = []
    for r, y in ((radius, y0), (tr, y1)):
        for i in range(sides):
            a = 2 * math.pi * i / sides
            verts.append(sgart.game_to_blender(r * math.cos(a), y, r * math.sin(a)))
    faces = [(i, (i + 1) % sides, sides + (i + 1) % sides, sides + i)[::-1] for i in range(sides)]
    if top:
        faces.append(tuple(range(sides, 2 * sides))[::-1])
    mesh = bpy.data.meshes.new(name)
    mesh.from_pydata(verts, [], faces)
    mesh.validate()
    mesh.materials.append(material)
    return mesh


def part(mesh_parts, name):
    """One object from several meshes: joined, so the model stays a single node."""
    objects = []
    for m in mesh_parts:
        o = bpy.data.objects.new(m.name, m)
        bpy.context.scene.collection.objects.link(o)
        objects.append(o)
    bpy.ops.object.select_all(action="DESELECT")
    for o in objects:
        o.select_set(True)
    bpy.context.view_layer.objects.active = objects[0]
    bpy.ops.object.join()
    objects[0].name = objects[0].data.name = name


plinth = ring("plinth", 1.2, 0.0, 0.18, stone, sides=16)
band = ring("band", 1.22, 0.05, 0.13, green, sides=16, top=False)
pole = ring("pole", 0.07, 0.18, 5.2, pole_white, sides=8)
knob = ring("knob", 0.14, 5.2, 5.45, gold, sides=8, top_radius=0.02)
# The pennant: a wedge off the pole, with a kink so it looks blown.
verts = [sgart.game_to_blender(*p) for p in ((0.07, 4.9, 0), (0.8, 4.6, 0.12), (1.55, 4.35, 0), (0.07, 3.8, 0))]
cloth = bpy.data.meshes.new("pennant")
cloth.from_pydata(verts, [], [(0, 1, 3), (1, 2, 3)])
cloth.materials.append(green)
for m in (plinth, band, pole, knob, cloth):
    m.polygons.foreach_set("use_smooth", [False] * len(m.polygons))
# The pole stands where the old one stood, to one side of the pad's middle.
for m in (pole, knob, cloth):
    m.transform(__import__("mathutils").Matrix.Translation(sgart.game_to_blender(1.3, 0, 0)))
part([plinth, band, pole, knob, cloth], "LevelEnd")
sgart.export()

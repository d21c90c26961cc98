"""The star pickup: a chunky five-pointed star, bevelled so it catches the light from every side,
in a bright gold that glows (its emissive colour) so no shade makes it dull."""
import math

import bpy

import sgart

OUTER, INNER, DEPTH, BEVEL = 0.5, 0.22, 0.16, 0.06  # metres; the pickup's trigger is 0.5 across

sgart.begin()
gold = sgart.material("star_gold", (1.0, 0.78, 0.1), roughness=0.35, metallic=0.0, emissive=(0.55, 0.38, 0.02))
points = []
for i in range(10):
    a = math.pi / 2 + i * math.pi / 5
    r = OUTER if i % 2 == 0 else INNER
    points.append((r * math.cos(a), r * math.sin(a)))
# A rim on both faces, and a raised middle on each, so the faces read as facets.
verts, faces = [], []
for side in (-1, 1):
    for x, y in points:
        verts.append(sgart.game_to_blender(x, y, side * DEPTH / 2))
for side in (-1, 1):
    verts.append(sgart.game_to_blender(0, 0, side * (DEPTH / 2 + BEVEL)))
front, back = 20, 21
for i in range(10):
    j = (i + 1) % 10
    faces.append((i, j, 10 + j, 10 + i))  # the edge all round
    faces.append((j, i, front))  # the -Z face, its middle raised toward the viewer
    faces.append((10 + i, 10 + j, back))
mesh = bpy.data.meshes.new("Star")
mesh.from_pydata(verts, [], faces)
mesh.validate()
mesh.materials.append(gold)
obj = bpy.data.objects.new("Star", mesh)
bpy.context.scene.collection.objects.link(obj)
sgart.export()

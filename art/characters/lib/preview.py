"""Renders a character, standing or posed by a frame of one of its clips, to a PNG.

    blender -b --factory-startup --python art/characters/lib/preview.py -- NAME OUT.png \
        SHOT... [--size 320x400]

A SHOT is VIEW[@CLIP@TIME[@OBJECT=MESH...]]: VIEW front, three (quarter), side, back, left or a yaw
in degrees; CLIP a clip of the character's clip folder; OBJECT=MESH pairs put a weapon mesh on a
weapon object of the prefab instead of the character's SHOWN ones. The shots come side by side.

Builds the character as its script does (without exporting it), puts the weapon meshes on their
weapon objects as the prefab places them, and poses the bones from the clip file the way the
game samples it (Euler angles, Z then X then Y, between keys along the shorter arc).
"""
import importlib.util
import json
import math
import os
import sys

import bpy
from mathutils import Euler, Matrix, Quaternion, Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import figure  # noqa: E402
import sgart  # noqa: E402


def args():
    argv = sys.argv[sys.argv.index("--") + 1:]
    size = "320x400"
    if "--size" in argv:
        i = argv.index("--size")
        size = argv[i + 1]
        del argv[i:i + 2]
    if len(argv) < 3:
        raise SystemExit("usage: preview.py -- NAME OUT.png SHOT... [--size WxH]; SHOT: VIEW[@CLIP@TIME]")
    return argv[0], os.path.abspath(argv[1]), argv[2:], [int(v) for v in size.split("x")]


def game_quat(e):
    """The game's Euler(x, y, z): z first, then x, then y, about the parent's axes."""
    ax = lambda deg, axis: Quaternion(axis, math.radians(deg))
    return ax(e[1], (0, 1, 0)) @ ax(e[0], (1, 0, 0)) @ ax(e[2], (0, 0, 1))


def sample(keys, t, rotation):
    if t <= keys[0][0] or len(keys) == 1:
        k = keys[0]
    elif t >= keys[-1][0]:
        k = keys[-1]
    else:
        for a, b in zip(keys, keys[1:]):
            if a[0] <= t < b[0]:
                f = (t - a[0]) / (b[0] - a[0])
                if rotation:
                    qa, qb = game_quat(a[1:]), game_quat(b[1:])
                    if qa.dot(qb) < 0:
                        qb.negate()
                    return qa.slerp(qb, f)
                return Vector(a[1:]).lerp(Vector(b[1:]), f)
    return game_quat(k[1:]) if rotation else Vector(k[1:])


def to_blender_quat(q):
    """A rotation in game axes as one in Blender's (x, -z, y)."""
    m = Matrix(((1, 0, 0), (0, 0, -1), (0, 1, 0)))
    return (m @ q.to_matrix() @ m.transposed()).to_quaternion()


def weapon_holders(prefab):
    """Object name -> (bone, local matrix in game axes) for every object below a bone."""
    with open(os.path.join(figure.ROOT, "content", "prefabs", prefab + ".json")) as f:
        top = json.load(f)["object"]
    found = {}

    def local(t):
        pos = Vector(t.get("position", [0, 0, 0]))
        rot = game_quat(t.get("rotation", [0, 0, 0]))
        return Matrix.Translation(pos) @ rot.to_matrix().to_4x4()

    def walk(obj, bone, m):
        name = obj.get("name")
        here = m @ local(obj.get("transform", {}))
        if name in figure.BONES:
            bone, here = name, Matrix.Identity(4)
        elif bone:
            found[name] = (bone, here)
        for c in obj.get("children", []):
            walk(c, bone, here)

    walk(top, None, Matrix.Identity(4))
    return found


def pose(rig, character, clip_name, t):
    """The bones at time `t` of the clip, or at rest without one."""
    rest = figure.skeleton(character.LOOK.prefab)
    for pb in rig.pose.bones:
        pb.rotation_mode = "QUATERNION"
        pb.rotation_quaternion = (1, 0, 0, 0)
        pb.location = (0, 0, 0)
    if clip_name:
        with open(os.path.join(figure.ROOT, "content", "clips", character.CLIPS, clip_name + ".json")) as f:
            clip = json.load(f)
        for bone, curves in clip["bones"].items():
            pb = rig.pose.bones[bone]
            pb.rotation_quaternion = sample(curves["rotation"], t, True)
            if "position" in curves:
                pb.location = sample(curves["position"], t, False) - Vector(rest[bone][0])
    bpy.context.view_layer.update()


def setup(size):
    scene = bpy.context.scene
    scene.render.resolution_x, scene.render.resolution_y = size
    scene.render.engine = "BLENDER_WORKBENCH"
    shading = scene.display.shading
    shading.light = "STUDIO"
    shading.color_type = "TEXTURE"
    shading.show_shadows = True
    scene.display.render_aa = "8"
    scene.world = bpy.data.worlds.new("world")
    cam = bpy.data.objects.new("camera", bpy.data.cameras.new("camera"))
    cam.data.lens = 70
    scene.collection.objects.link(cam)
    scene.camera = cam
    floor = bpy.data.meshes.new("floor")
    floor.from_pydata([(-4, -4, 0), (4, -4, 0), (4, 4, 0), (-4, 4, 0)], [], [(0, 1, 2, 3)])
    scene.collection.objects.link(bpy.data.objects.new("floor", floor))
    scene.render.image_settings.file_format = "PNG"
    return scene, cam


def aim(cam, view):
    views = {"front": 0, "three": 35, "side": 90, "back": 180, "left": -90}
    yaw = views[view] if view in views else float(view)
    dist = 5.4
    target = Vector(sgart.game_to_blender(0, 0.95, 0))
    eye = Vector(sgart.game_to_blender(dist * math.sin(math.radians(yaw)), 1.3, dist * math.cos(math.radians(yaw))))
    cam.location = eye
    cam.rotation_euler = (target - eye).to_track_quat("-Z", "Y").to_euler()


def main():
    name, out, shots, size = args()
    path = os.path.join(figure.ROOT, "art", "characters", name + ".py")
    found = importlib.util.spec_from_file_location(name, path)
    character = importlib.util.module_from_spec(found)
    found.loader.exec_module(character)
    figure.build(character.LOOK, character.WEAPONS)
    rig = bpy.data.objects["skeleton"]
    holders = weapon_holders(character.HOLDERS_PREFAB)
    scene, cam = setup(size)
    # Bone space has the game's axes (the bones point up without roll); the meshes Blender's.
    g2b = Matrix(((1, 0, 0, 0), (0, 0, -1, 0), (0, 1, 0, 0), (0, 0, 0, 1)))
    w, h = size
    strip = [0.0] * (w * len(shots) * h * 4)
    for n, shot in enumerate(shots):
        fields = shot.split("@")
        view, clip, t = (fields[:3] + [None, "0"])[:3]
        shown = dict(f.split("=") for f in fields[3:]) or character.SHOWN
        for o in bpy.data.objects:
            if o.type == "MESH" and o.name not in ("body", "floor"):
                o.hide_render = o.name not in shown.values()
        pose(rig, character, clip, float(t))
        for obj_name, mesh in shown.items():
            bone, m = holders[obj_name]
            bpy.data.objects[mesh].matrix_world = rig.matrix_world @ rig.pose.bones[bone].matrix @ m @ g2b.transposed()
        aim(cam, view)
        scene.render.filepath = out + f".{n}.png"
        bpy.ops.render.render(write_still=True)
        img = bpy.data.images.load(scene.render.filepath)
        px = list(img.pixels)
        for y in range(h):
            row = (y * w * len(shots) + n * w) * 4
            strip[row:row + w * 4] = px[y * w * 4:(y + 1) * w * 4]
        bpy.data.images.remove(img)
        os.remove(out + f".{n}.png")
    result = bpy.data.images.new("strip", w * len(shots), h)
    result.pixels = strip
    result.filepath_raw = out
    result.file_format = "PNG"
    result.save()


main()

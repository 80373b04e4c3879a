"""Builds Pelko, the frog and the playroom in Blender and exports each as a glTF binary.

  blender -b --factory-startup -P tools/characters/make_characters.py -- OUTDIR [--preview DIR]

With --preview, also renders each figure in every clip, front and three-quarter, into DIR."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bpy  # noqa: E402

import common  # noqa: E402
import preview  # noqa: E402
import frog  # noqa: E402
import pelko  # noqa: E402
import playroom  # noqa: E402


def args():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    if not argv:
        print("usage: blender -b --factory-startup -P make_characters.py -- OUTDIR [--preview DIR]"
              " [--only NAME]")
        sys.exit(2)
    out = argv[0]
    preview_dir = argv[argv.index("--preview") + 1] if "--preview" in argv else None
    only = argv[argv.index("--only") + 1] if "--only" in argv else None
    return out, preview_dir, only


def previews(rig, clip_list, folder, name, target, distance, hide_unless=None, height=0.15):
    os.makedirs(folder, exist_ok=True)
    cam = preview.stage()
    hidden = hide_unless or {}
    for obj_name in hidden:
        bpy.data.objects[obj_name].hide_render = True
    for yaw, tag in ((0, "front"), (35, "three_quarter")):
        preview.aim(cam, target, yaw, distance, height)
        preview.pose(rig, None, 0)
        preview.render(os.path.join(folder, "%s_rest_%s.png" % (name, tag)))
    for obj_name in hidden:
        bpy.data.objects[obj_name].hide_render = True
    preview.aim(cam, (target[0], target[1], target[2] * 1.4), 20, distance * 0.45, 0.05)
    preview.render(os.path.join(folder, "%s_face.png" % name))
    if QUICK:
        return
    preview.aim(cam, target, 25, distance, height)
    label = preview.label(cam, "")
    for index, clip in enumerate(clip_list):
        for obj_name, states in hidden.items():
            bpy.data.objects[obj_name].hide_render = clip.name not in states
        label.data.body = clip.name
        # Loops at a quarter (well into the motion), one-shots at their middle.
        preview.pose(rig, clip.name, clip.seconds * (0.25 if clip.loop else 0.5))
        preview.render(os.path.join(folder, "%s_%02d_%s.png" % (name, index, clip.name)),
                       (240, 280))
    bpy.data.objects.remove(label)


QUICK = "--quick" in sys.argv


def room_preview(folder, models):
    """The room with both figures in it, seen from where the talking scene's camera stands."""
    os.makedirs(folder, exist_ok=True)
    import numpy

    # Blender 3.4's glTF importer still asks numpy for np.bool, which numpy 1.24 dropped.
    numpy.bool = bool
    for name, at in (("pelko.glb", (0, 0, 0)), ("frog.glb", (0.62, -0.12, 0))):
        path = os.path.join(models, name)
        if not os.path.exists(path):
            continue
        bpy.ops.import_scene.gltf(filepath=path)
        for obj in bpy.context.selected_objects:
            if obj.parent is None:
                obj.location = at
        for obj in bpy.data.objects:
            if obj.name.startswith("Pacifier"):
                obj.hide_render = True
    cam = preview.stage(floor=False)
    preview.aim(cam, (0.1, 0, 0.6), 0, 4.2, 0.35, lens=40)
    preview.render(os.path.join(folder, "playroom.png"), (540, 960))


def main():
    out, preview_dir, only = args()
    os.makedirs(out, exist_ok=True)
    if only in (None, "pelko"):
        rig, _, _ = pelko.make(os.path.join(out, "pelko.glb"))
        if preview_dir:
            previews(rig, pelko.clips(), preview_dir, "pelko", (0, 0, 0.5), 3.2,
                     {"Pacifier": ("Laggard_Sleep", "Sleep_Loop")})
    if only in (None, "frog"):
        rig, _ = frog.make(os.path.join(out, "frog.glb"))
        if preview_dir:
            previews(rig, frog.clips(), preview_dir, "frog", (0, 0, 0.2), 1.8, height=0.1)
    if only in (None, "playroom"):
        playroom.make(os.path.join(out, "playroom.glb"))
        if preview_dir:
            room_preview(preview_dir, out)


main()

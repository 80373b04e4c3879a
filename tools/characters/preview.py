"""Offscreen pictures of the figures for review: a camera, soft three-point light and a floor,
rendered with Eevee (no window needed)."""

import math

import bpy
from mathutils import Vector

import common as c


def stage(floor=True, world_hex="#EAF2FB"):
    scene = bpy.context.scene
    scene.render.engine = "BLENDER_EEVEE"
    scene.eevee.taa_render_samples = 16
    scene.eevee.use_soft_shadows = True
    scene.eevee.use_gtao = True
    scene.eevee.gtao_distance = 0.3
    scene.view_settings.view_transform = "Standard"
    world = bpy.data.worlds.new("PreviewWorld")
    world.use_nodes = True
    bg = world.node_tree.nodes["Background"]
    bg.inputs["Color"].default_value = (*c.srgb(world_hex), 1)
    bg.inputs["Strength"].default_value = 0.8
    scene.world = world
    for name, rot, energy, hex_value in (
        ("Key", (50, 0, -35), 1.9, "#FFF4E6"),
        ("Fill", (60, 0, 55), 0.7, "#E6F0FF"),
        ("Rim", (-55, 0, 180), 1.6, "#FFFFFF"),
    ):
        data = bpy.data.lights.new(name, "SUN")
        data.energy = energy
        data.color = c.srgb(hex_value)
        data.angle = math.radians(12)
        obj = c.link(bpy.data.objects.new(name, data))
        obj.rotation_euler = [math.radians(a) for a in rot]
    if floor:
        bpy.ops.mesh.primitive_plane_add(size=8, location=(0, 0, 0))
        plane = bpy.context.active_object
        plane.name = "PreviewFloor"
        c.assign(plane, c.material("PreviewFloor", "#F3E6D8", 0.95))
    cam_data = bpy.data.cameras.new("PreviewCam")
    cam = c.link(bpy.data.objects.new("PreviewCam", cam_data))
    scene.camera = cam
    return cam


def aim(cam, target, yaw_deg, distance, height, lens=60):
    yaw = math.radians(yaw_deg)
    target = Vector(target)
    cam.location = target + Vector((math.sin(yaw) * distance, -math.cos(yaw) * distance, height))
    cam.data.lens = lens
    direction = target - cam.location
    cam.rotation_euler = direction.to_track_quat("-Z", "Y").to_euler()


def label(cam, text):
    """A caption along the bottom of the picture, carried by the camera."""
    curve = bpy.data.curves.new("Label", "FONT")
    curve.body = text
    curve.size = 0.045
    curve.align_x = "CENTER"
    obj = link(bpy.data.objects.new("Label", curve))
    obj.parent = cam
    obj.location = (0, -0.128, -1.0)
    c.assign(obj, c.material("LabelInk", "#45385E", 1.0, emission=1.0))
    return obj


def link(obj):
    return c.link(obj)


def pose(rig, clip, seconds):
    if rig is None:
        return
    # The exporter leaves the tracks live; only the clip under review may play.
    for track in rig.animation_data.nla_tracks:
        track.mute = True
        track.is_solo = False
    # Channels a clip does not key stay where the last clip left them: start from rest.
    rig.animation_data.action = None
    for pb in rig.pose.bones:
        pb.rotation_quaternion = (1, 0, 0, 0)
        pb.location = (0, 0, 0)
        pb.scale = (1, 1, 1)
    rig.animation_data.action = bpy.data.actions[clip] if clip else None
    bpy.context.scene.frame_set(int(round(seconds * c.FPS)))


def render(path, size=(360, 420)):
    scene = bpy.context.scene
    scene.render.resolution_x, scene.render.resolution_y = size
    scene.render.resolution_percentage = 100
    scene.render.film_transparent = False
    scene.render.filepath = path
    bpy.ops.render.render(write_still=True)


def contact_sheet(paths, out_path, columns, cell=(240, 280), labels=None, background=0.96):
    """Lays pictures out in a grid (row by row) and writes one PNG; numpy does the copying."""
    import numpy as np

    rows = (len(paths) + columns - 1) // columns
    w, h = cell
    sheet = np.full((rows * h, columns * w, 4), background, dtype=np.float32)
    sheet[..., 3] = 1.0
    for i, path in enumerate(paths):
        img = bpy.data.images.load(path)
        iw, ih = img.size
        px = np.array(img.pixels[:], dtype=np.float32).reshape(ih, iw, 4)
        bpy.data.images.remove(img)
        # nearest-neighbour fit into the cell, keeping the aspect
        scale = min(w / iw, h / ih)
        tw, th = max(1, int(iw * scale)), max(1, int(ih * scale))
        ys = (np.arange(th) / scale).astype(int).clip(0, ih - 1)
        xs = (np.arange(tw) / scale).astype(int).clip(0, iw - 1)
        fitted = px[ys][:, xs]
        r, col = divmod(i, columns)
        # Blender pictures start at the bottom row
        y0 = (rows - 1 - r) * h + (h - th) // 2
        x0 = col * w + (w - tw) // 2
        sheet[y0:y0 + th, x0:x0 + tw] = fitted
    out = bpy.data.images.new("ContactSheet", columns * w, rows * h, alpha=True)
    out.pixels[:] = sheet.ravel()
    out.filepath_raw = out_path
    out.file_format = "PNG"
    out.save()
    bpy.data.images.remove(out)

"""The playroom behind the figures: a warm wooden floor with a round rug, a pastel wall with a
skirting board, a window onto a blue sky with curtains, a framed picture and bunting, and a
few toys (a stack of blocks, a ball, a toy drum)."""

import math

import bmesh
import bpy
from mathutils import Matrix, Vector

import common as c

WALL_Y = 1.3  # the wall stands this far behind the figures (−Z after export)


def box(name, size, at, mat, bevel=0.0, segments=3):
    bpy.ops.mesh.primitive_cube_add(size=1, location=at)
    obj = bpy.context.active_object
    obj.name = name
    obj.data.name = name
    obj.scale = size
    bpy.ops.object.transform_apply(location=False, rotation=False, scale=True)
    if bevel > 0:
        mod = obj.modifiers.new("round", "BEVEL")
        mod.width = bevel
        mod.segments = segments
        c.apply_modifiers(obj)
    c.assign(obj, mat)
    for p in obj.data.polygons:
        p.use_smooth = bevel > 0
    return obj


def cylinder(name, radius, depth, at, mat, vertices=32, rotation=(0, 0, 0), bevel=0.0):
    bpy.ops.mesh.primitive_cylinder_add(vertices=vertices, radius=radius, depth=depth,
                                        location=at, rotation=[math.radians(a) for a in rotation])
    obj = bpy.context.active_object
    obj.name = name
    obj.data.name = name
    if bevel > 0:
        mod = obj.modifiers.new("round", "BEVEL")
        mod.width = bevel
        mod.segments = 2
        mod.limit_method = "ANGLE"
        c.apply_modifiers(obj)
    c.assign(obj, mat)
    for p in obj.data.polygons:
        p.use_smooth = True
    return obj


def materials():
    return {
        "floor": c.material("Room_Floor", "#EFD2AE", 0.85),
        "board": c.material("Room_FloorBoard", "#E6C39A", 0.85),
        "wall": c.material("Room_Wall", "#BDE0F5", 0.95),
        "skirting": c.material("Room_Skirting", "#FFFFFF", 0.7),
        "rug": c.material("Room_Rug", "#F9CBD6", 0.98),
        "rug_ring": c.material("Room_RugRing", "#FFF1C9", 0.98),
        "frame": c.material("Room_WindowFrame", "#FFFFFF", 0.6),
        "sky": c.material("Room_Sky", "#A9DCFF", 0.9, emission=0.6),
        "cloud": c.material("Room_Cloud", "#FFFFFF", 0.9, emission=0.5),
        "curtain": c.material("Room_Curtain", "#FFD88A", 0.95),
        "red": c.material("Toy_Red", "#F58C8C", 0.6),
        "yellow": c.material("Toy_Yellow", "#FFD66B", 0.6),
        "blue": c.material("Toy_Blue", "#8CC3F5", 0.6),
        "green": c.material("Toy_Green", "#9EDB9A", 0.6),
        "purple": c.material("Toy_Purple", "#C7A8F0", 0.6),
    }


def build():
    m = materials()
    objs = []
    # Floor: a few wide boards in two tones.
    for i in range(16):
        x = -3.2 + i * 0.4
        objs.append(box("FloorBoard%d" % i, (0.39, 4.2, 0.04), (x + 0.2, -0.8, -0.02),
                        m["floor"] if i % 2 else m["board"]))
    objs.append(box("Wall", (8.0, 0.06, 3.6), (0, WALL_Y + 0.03, 1.8), m["wall"]))
    objs.append(box("Skirting", (8.0, 0.05, 0.12), (0, WALL_Y - 0.02, 0.06), m["skirting"], 0.01, 2))
    rug = cylinder("Rug", 0.95, 0.012, (0.15, -0.1, 0.006), m["rug"], 48)
    rug.scale = (1.35, 0.75, 1)
    ring = cylinder("RugRing", 0.8, 0.014, (0.15, -0.1, 0.007), m["rug_ring"], 48)
    ring.scale = (1.35, 0.75, 1)
    inner = cylinder("RugInner", 0.62, 0.016, (0.15, -0.1, 0.008), m["rug"], 48)
    inner.scale = (1.35, 0.75, 1)
    objs += [rug, ring, inner]
    # The window, up and to the left of the figures.
    wx, wz = -0.3, 1.6
    objs.append(box("WindowSky", (1.0, 0.02, 0.9), (wx, WALL_Y - 0.005, wz), m["sky"]))
    for name, size, at in (
        ("WindowTop", (1.12, 0.06, 0.07), (wx, WALL_Y - 0.03, wz + 0.48)),
        ("WindowBottom", (1.2, 0.1, 0.07), (wx, WALL_Y - 0.05, wz - 0.48)),
        ("WindowLeft", (0.07, 0.06, 1.0), (wx - 0.53, WALL_Y - 0.03, wz)),
        ("WindowRight", (0.07, 0.06, 1.0), (wx + 0.53, WALL_Y - 0.03, wz)),
        ("WindowBarV", (0.04, 0.04, 0.9), (wx, WALL_Y - 0.025, wz)),
        ("WindowBarH", (1.0, 0.04, 0.04), (wx, WALL_Y - 0.025, wz)),
    ):
        objs.append(box(name, size, at, m["frame"], 0.015, 2))
    # Curtains: soft gathered panels either side, tied back in the middle.
    for i, (dx, dz, r) in enumerate(((-0.22, 0.2, 0.09), (-0.1, 0.22, 0.12), (0.02, 0.19, 0.08),
                                     (0.26, -0.12, 0.07), (0.36, -0.1, 0.09))):
        cl = c.sphere("Cloud%d" % i, r, Vector((wx + dx, WALL_Y - 0.012, wz + dz)), 12, 6,
                      scale=(1.3, 0.1, 0.8))
        c.assign(cl, m["cloud"])
        objs.append(cl)
    for side in (-1, 1):
        # A soft panel, gathered at a tie a little below the middle.
        x = wx + side * 0.66
        upper = box("CurtainUpper%d" % (side + 1), (0.3, 0.05, 0.62), (x, WALL_Y - 0.09, wz + 0.26),
                    m["curtain"], 0.024, 3)
        lower = box("CurtainLower%d" % (side + 1), (0.24, 0.05, 0.5), (x, WALL_Y - 0.09, wz - 0.3),
                    m["curtain"], 0.024, 3)
        tie = c.sphere("CurtainTie%d" % (side + 1), 0.045, Vector((x, WALL_Y - 0.12, wz - 0.06)),
                       10, 6, scale=(2.0, 0.7, 0.7))
        c.assign(tie, m["red"])
        objs += [upper, lower, tie]
    rail = cylinder("CurtainRail", 0.02, 1.6, (wx, WALL_Y - 0.1, wz + 0.66), m["skirting"], 10,
                    rotation=(0, 90, 0))
    objs.append(rail)
    # A framed sun on the right, and bunting across the wall.
    px, pz = 0.85, 1.45
    objs.append(box("PictureFrame", (0.5, 0.05, 0.5), (px, WALL_Y - 0.025, pz), m["frame"], 0.02, 2))
    objs.append(box("PicturePaper", (0.4, 0.02, 0.4), (px, WALL_Y - 0.05, pz), m["rug_ring"]))
    sun = cylinder("PictureSun", 0.11, 0.02, (px, WALL_Y - 0.065, pz + 0.02), m["yellow"], 24,
                   rotation=(90, 0, 0))
    objs.append(sun)
    hill = c.sphere("PictureHill", 0.2, Vector((px, WALL_Y - 0.06, pz - 0.2)), 16, 8,
                    scale=(1.0, 0.05, 0.35))
    c.assign(hill, m["green"])
    objs.append(hill)
    flags = (m["red"], m["yellow"], m["blue"], m["green"], m["purple"])
    for i in range(13):
        x = -1.8 + i * 0.3
        sag = 0.12 * (1 - ((x / 1.8) ** 2))
        flag = cylinder("Flag%d" % i, 0.085, 0.015, (x, WALL_Y - 0.04, 2.1 - sag), flags[i % 5],
                        3, rotation=(90, 180, 0))
        objs.append(flag)
    # Toys: blocks stacked on the right, a ball on the left, a drum at the back.
    for i, (mat, at, turn) in enumerate(((m["red"], (0.78, 0.62, 0.11), 8),
                                         (m["blue"], (1.04, 0.66, 0.11), -12),
                                         (m["yellow"], (0.9, 0.63, 0.33), 20),
                                         (m["green"], (-0.95, 0.75, 0.11), 30))):
        b = box("Block%d" % i, (0.22, 0.22, 0.22), at, mat, 0.03, 3)
        b.rotation_euler = (0, 0, math.radians(turn))
        objs.append(b)
    ball = c.sphere("Ball", 0.15, Vector((-0.72, 0.35, 0.15)), 24, 14)
    c.assign(ball, m["purple"])
    band = c.sphere("BallBand", 0.152, Vector((-0.72, 0.35, 0.15)), 24, 14, scale=(1, 1, 0.34))
    c.assign(band, m["yellow"])
    objs += [ball, band]
    drum = cylinder("Drum", 0.2, 0.24, (-0.3, 1.05, 0.12), m["red"], 32, bevel=0.02)
    drum_top = cylinder("DrumTop", 0.19, 0.02, (-0.3, 1.05, 0.245), m["skirting"], 32)
    objs += [drum, drum_top]
    for side in (-1, 1):
        stick = cylinder("DrumStick%d" % (side + 1), 0.012, 0.3,
                         (-0.3 + side * 0.08, 0.87, 0.29), m["yellow"], 8,
                         rotation=(70, 0, side * 25))
        objs.append(stick)
    # Freeze transforms so the exported nodes carry plain geometry.
    for o in objs:
        c.select_only([o], o)
        bpy.ops.object.transform_apply(location=False, rotation=True, scale=True)
    # One node per material keeps the draw count low: join by material.
    by_mat = {}
    for o in objs:
        by_mat.setdefault(o.data.materials[0].name, []).append(o)
    out = []
    for name, group in sorted(by_mat.items()):
        target = c.join(group[0], group[1:]) if len(group) > 1 else group[0]
        target.name = name.replace("Room_", "").replace("Toy_", "Toys")
        target.data.name = target.name
        out.append(target)
    return out


def make(out_path):
    c.reset_scene()
    objs = build()
    c.export_glb(out_path, objs)
    return objs

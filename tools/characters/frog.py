"""The frog companion: a squat pastel-green frog with big eyes on top of its head (round white
eyes, dark pupils with a highlight, lids that blink), a wide smiling mouth, front legs it waves
with and folded back legs that it jumps with."""

import math

import bmesh
import bpy
from mathutils import Euler, Matrix, Vector

import common as c
from pelko import K, ball, capsule, mirror

EYE_L = Vector((-0.08, -0.055, 0.285))
EYE_R = Vector((0.08, -0.055, 0.285))
EYE_RADIUS = 0.05
LID_OPEN = 166.0
LID_CLOSED_DEG = LID_OPEN - 30.0
JAW_OPEN_DEG = 18.0
SHOULDER = Vector((0.1, -0.07, 0.13))
HAND = Vector((0.125, -0.12, 0.03))
HIP = Vector((0.12, 0.06, 0.09))
KNEE = Vector((0.17, 0.0, 0.06))
FOOT = Vector((0.17, -0.07, 0.015))


def elements():
    out = [
        ball((0, 0.01, 0.15), 0.155, (1.22, 1.02, 0.82)),
        ball((0, -0.02, 0.21), 0.13, (1.15, 0.95, 0.72)),
    ]
    for side in (-1, 1):
        f = (lambda v: Vector(v)) if side > 0 else (lambda v: mirror(Vector(v)))
        eye = EYE_R if side > 0 else EYE_L
        out += [
            ball(eye + Vector((0, 0.03, -0.03)), 0.045),
            capsule(f(SHOULDER), f(HAND), 0.032),
            ball(f(HAND + Vector((0.0, -0.012, -0.012))), 0.034, (1.3, 1.3, 0.55)),
            ball(f(HIP + Vector((0.015, -0.02, -0.01))), 0.075, (0.8, 1.3, 0.72)),
            ball(f(FOOT), 0.045, (1.45, 1.6, 0.45)),
        ]
    return out


def parts():
    out = [("Body", Vector((0, 0.01, 0.12)), Vector((0, -0.02, 0.2)), 0.14)]
    for side, tag in ((1, "R"), (-1, "L")):
        f = (lambda v: Vector(v)) if side > 0 else (lambda v: mirror(Vector(v)))
        out += [
            ("Arm_" + tag, f(SHOULDER), f(HAND), 0.032),
            ("Leg_" + tag, f(HIP), f(KNEE), 0.06),
            ("Foot_" + tag, f(FOOT), f(FOOT), 0.04),
        ]
    return out


def materials():
    return {
        "skin": c.material("Frog_Skin", "#9FDC8E", 0.7),
        "belly": c.material("Frog_Belly", "#EEF7C9", 0.8),
        "pink": c.material("Frog_Pink", "#F6A3B4", 0.8),
        "eye_white": c.material("Frog_EyeWhite", "#FFFFFF", 0.3, emission=0.35),
        "eye": c.material("Frog_Pupil", "#233029", 0.12),
        "mouth": c.material("Frog_Mouth", "#5E2A3A", 0.6),
    }


def build_eye(centre, mats, tag):
    objs = []
    white = c.sphere("FrogEyeWhite_" + tag, EYE_RADIUS, centre, 16, 10)
    c.assign(white, mats["eye_white"])
    c.weight_all(white, "Head")
    inward = 0.006 if tag == "L" else -0.006  # a touch cross-eyed reads as friendly
    pupil = c.sphere("FrogPupil_" + tag, EYE_RADIUS * 0.56,
                     centre + Vector((inward, -EYE_RADIUS * 0.9, -0.004)), 14, 8,
                     scale=(1.1, 0.45, 1.0))
    c.assign(pupil, mats["eye"])
    c.weight_all(pupil, "Head")
    shine = c.sphere("FrogShine_" + tag, 0.009,
                     centre + Vector((inward + 0.008, -EYE_RADIUS * 1.12, 0.008)),
                     8, 6, scale=(1, 0.4, 1))
    c.assign(shine, mats["eye_white"])
    c.weight_all(shine, "Head")
    objs += [white, pupil, shine]
    mesh = bpy.data.meshes.new("FrogEyelid_" + tag)
    bm = bmesh.new()
    bmesh.ops.create_uvsphere(bm, u_segments=16, v_segments=12, radius=EYE_RADIUS * 1.22)
    bmesh.ops.delete(bm, geom=[v for v in bm.verts if v.co.y > 0.003], context="VERTS")
    open_rot = Euler((math.radians(-LID_OPEN), 0, 0)).to_matrix().to_4x4()
    bmesh.ops.transform(bm, matrix=Matrix.Translation(centre) @ open_rot, verts=bm.verts)
    bm.to_mesh(mesh)
    bm.free()
    for p in mesh.polygons:
        p.use_smooth = True
    lid = c.link(bpy.data.objects.new("FrogEyelid_" + tag, mesh))
    shell = lid.modifiers.new("thickness", "SOLIDIFY")
    shell.thickness = 0.005
    c.apply_modifiers(lid)
    c.assign(lid, mats["skin"])
    c.weight_all(lid, "Eyelid_" + tag)
    objs.append(lid)
    return objs


def build_mouth(mats, body):
    """A wide smile across the front, laid on the skin by ray casts; its lower half follows
    the jaw."""
    cols, rows = 20, 3
    grid = []
    mesh = bpy.data.meshes.new("FrogMouth")
    bm = bmesh.new()
    top_z = []
    for j in range(rows + 1):
        row = []
        for i in range(cols + 1):
            s = (i / cols) * 2 - 1
            curve = 0.03 * s * s  # the corners turn up into a smile
            z = 0.175 + curve - 0.012 * (j / rows) * (1 - 0.6 * s * s)
            x = s * 0.115
            hit, normal = c.surface_hit(body, Vector((x, -0.5, z)), Vector((0, 1, 0)))
            row.append(bm.verts.new(hit - normal * 0.0015 + Vector((0, -0.0025, 0))))
            if j == 0:
                top_z.append(hit.z)
        grid.append(row)
    for j in range(rows):
        for i in range(cols):
            bm.faces.new((grid[j][i], grid[j][i + 1], grid[j + 1][i + 1], grid[j + 1][i]))
    bm.normal_update()
    for f in bm.faces:
        if f.normal.y > 0:
            f.normal_flip()
    bm.to_mesh(mesh)
    bm.free()
    mouth = c.link(bpy.data.objects.new("FrogMouth", mesh))
    c.assign(mouth, mats["mouth"])
    jaw = mouth.vertex_groups.new(name="Jaw")
    head = mouth.vertex_groups.new(name="Head")
    for v in mesh.vertices:
        j = (v.index // (cols + 1)) / rows
        jaw.add([v.index], j, "REPLACE")
        head.add([v.index], 1 - j, "REPLACE")
    objs = [mouth]
    for tag, sx in (("L", -1), ("R", 1)):
        hit, normal = c.surface_hit(body, Vector((sx * 0.115, -0.5, 0.15)), Vector((0, 1, 0)))
        cheek = c.sphere("FrogCheek_" + tag, 0.022, hit - normal * 0.004, 10, 6,
                         scale=(1.3, 0.35, 0.8))
        c.assign(cheek, mats["pink"])
        c.weight_all(cheek, "Head")
        objs.append(cheek)
    return objs


BONES = [
    ("Root", (0, 0, 0), (0, 0, 0.06), None, False),
    ("Body", (0, 0.02, 0.06), (0, 0.0, 0.2), "Root", True),
    ("Head", (0, -0.01, 0.17), (0, -0.03, 0.33), "Body", True),
    ("Jaw", (0, -0.02, 0.17), (0, -0.14, 0.16), "Head", True),
    ("Eyelid_L", tuple(EYE_L), tuple(EYE_L + Vector((0, -0.05, 0))), "Head", True),
    ("Eyelid_R", tuple(EYE_R), tuple(EYE_R + Vector((0, -0.05, 0))), "Head", True),
    ("Arm_L", tuple(mirror(SHOULDER)), tuple(mirror(HAND)), "Body", True),
    ("Arm_R", tuple(SHOULDER), tuple(HAND), "Body", True),
    ("Leg_L", tuple(mirror(HIP)), tuple(mirror(KNEE)), "Root", True),
    ("Foot_L", tuple(mirror(KNEE)), tuple(mirror(FOOT)), "Leg_L", True),
    ("Leg_R", tuple(HIP), tuple(KNEE), "Root", True),
    ("Foot_R", tuple(KNEE), tuple(FOOT), "Leg_R", True),
]
BONE_NAMES = [b[0] for b in BONES]


def build():
    mats = materials()
    body = c.metaball_mesh("Frog", elements(), resolution=0.008)
    c.remesh_smooth(body, voxel=0.02, subdivide=0)
    face_parts = c.classify_faces(body, parts())
    for key in ("skin", "belly", "pink", "eye_white", "eye", "mouth"):
        body.data.materials.append(mats[key])
    c.cylinder_uvs(body, face_parts, {})
    rig = c.make_rig("FrogRig", BONES)
    c.auto_weights(body, rig, skip={"Root", "Jaw", "Eyelid_L", "Eyelid_R"})
    extras = build_eye(EYE_L, mats, "L") + build_eye(EYE_R, mats, "R")
    extras += build_mouth(mats, body)
    # A sewn-on belly patch, like a plush toy's.
    hit, normal = c.surface_hit(body, Vector((0, -0.5, 0.095)), Vector((0, 1, 0)))
    belly = c.sphere("FrogBelly", 0.07, hit + normal * -0.012, 16, 10, scale=(1.25, 0.35, 0.95),
                     rotation=(-20, 0, 0))
    c.assign(belly, mats["belly"])
    c.weight_all(belly, "Body")
    extras.append(belly)
    c.join(body, extras)
    body.data.name = "Frog"
    return rig, body


S = math.sin
PI = math.pi


def clips():
    out = []

    def put(p, bone, rot=(0, 0, 0), loc=(0, 0, 0), scale=(1, 1, 1)):
        old = p.get(bone)
        if old:
            rot = tuple(a + b for a, b in zip(old[0], rot))
            loc = tuple(a + b for a, b in zip(old[1], loc))
            scale = tuple(a * b for a, b in zip(old[2], scale))
        p[bone] = (rot, loc, scale)

    def idle(t, d):
        # Breathing: the throat and body swell and settle; the head looks about a little.
        p = {}
        k = 2 * PI * t / d
        s = 1 + 0.03 * S(k)
        put(p, "Body", scale=(1 + 0.02 * S(k), s, 1 + 0.02 * S(k)))
        put(p, "Head", (2 * S(k), 0, 4 * S(k + 1)))
        return p

    def wave(t, d):
        # Stands up a little on its back legs and waves its right front leg, mouth open.
        x = t / d
        p = {}
        up = c.smooth(x / 0.2) * (1 - c.smooth((x - 0.8) / 0.2))
        wag = S(2 * PI * x * 3) * up
        put(p, "Body", (-12 * up, 0, 0))
        put(p, "Arm_R", (-15 * up, -125 * up - 18 * wag, 0))
        put(p, "Arm_L", (-10 * up, 10 * up, 0))
        put(p, "Head", (6 * up, 6 * wag, 0))
        put(p, "Root", loc=(0, 0, 0.04 * abs(S(2 * PI * x * 2)) * up))
        put(p, "Jaw", (JAW_OPEN_DEG * 0.7 * up, 0, 0))
        return p

    def jump(t, d):
        # Crouch, a big leap with the back legs stretched, and a squashy landing.
        x = t / d
        p = {}
        crouch = c.pulse(x, 0.0, 0.28)
        air = c.pulse(x, 0.22, 0.92)
        land = c.pulse(x, 0.88, 1.0)
        put(p, "Root", (-14 * air, 0, 0), loc=(0, 0, 0.28 * air - 0.02 * crouch))
        sq = 1 - 0.15 * crouch + 0.15 * air - 0.12 * land
        put(p, "Body", scale=(1 / math.sqrt(sq), sq, 1 / math.sqrt(sq)))
        for tag, sgn in (("L", 1), ("R", -1)):
            put(p, "Leg_" + tag, (50 * air, 0, 0))
            put(p, "Foot_" + tag, (45 * air, 0, 0))
            put(p, "Arm_" + tag, (-40 * air, sgn * 30 * air, 0))
        put(p, "Jaw", (JAW_OPEN_DEG * air, 0, 0))
        return p

    def pose_jaw(t, d):
        return {"Jaw": ((JAW_OPEN_DEG, 0, 0), (0, 0, 0), (1, 1, 1))}

    def pose_lids(t, d):
        return {b: ((LID_CLOSED_DEG, 0, 0), (0, 0, 0), (1, 1, 1)) for b in ("Eyelid_L", "Eyelid_R")}

    out.append(c.Clip("Idle", 1.0, True, idle))
    out.append(c.Clip("Wave", 0.9, False, wave))
    out.append(c.Clip("Jump", 0.9, False, jump))
    out.append(c.Clip("Pose_JawOpen", 0.05, False, pose_jaw))
    out.append(c.Clip("Pose_EyesClosed", 0.05, False, pose_lids))
    return out


def make(out_path):
    c.reset_scene()
    rig, body = build()
    c.bake_clips(rig, clips(), BONE_NAMES)
    c.export_glb(out_path, [rig, body])
    return rig, body

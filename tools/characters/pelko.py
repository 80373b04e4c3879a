"""Pelko: a soft plush creature with a big round head, round pink-lined ears, a pom tail, short
arms and legs, wearing a onesie (the outfit material) over its body and arms."""

import math

import bmesh
import bpy
from mathutils import Euler, Matrix, Vector

import common as c

K = 1.0 / 0.573  # metaball radius for a wanted surface radius of one lone element

HEAD = Vector((0.0, 0.0, 0.70))
EYE_L = Vector((-0.105, -0.205, 0.735))  # L/R as the figure is seen (the LeftArm zone's side)
EYE_R = Vector((0.105, -0.205, 0.735))
EYE_RADIUS = 0.068
SHOULDER = Vector((0.16, 0.0, 0.42))
WRIST = Vector((0.27, -0.03, 0.285))
HIP = Vector((0.095, 0.0, 0.17))
ANKLE = Vector((0.1, -0.01, 0.06))
TOE = Vector((0.1, -0.12, 0.04))
EAR = Vector((0.225, 0.04, 0.965))


def mirror(v):
    return Vector((-v.x, v.y, v.z))


def capsule(a, b, radius, stiff=2.0):
    a, b = Vector(a), Vector(b)
    d = b - a
    q = Vector((1, 0, 0)).rotation_difference(d.normalized())
    e = q.to_euler()
    return {"type": "CAPSULE", "co": (a + b) / 2, "r": radius * K, "size": (d.length / 2, 1, 1),
            "rot": [math.degrees(x) for x in e], "stiff": stiff}


def ball(co, radius, size=None, rot=None, stiff=2.0):
    e = {"type": "ELLIPSOID" if size else "BALL", "co": Vector(co), "r": radius * K,
         "stiff": stiff}
    if size:
        e["size"] = size
    if rot:
        e["rot"] = rot
    return e


def elements():
    out = [
        ball(HEAD, 0.27, (1.08, 0.94, 0.97)),
        ball((0, 0.0, 0.275), 0.185, (1.0, 0.92, 1.02)),
        ball((0, 0.0, 0.40), 0.14, (1.0, 0.9, 1.0)),
        # a pom tail
        ball((0.0, 0.205, 0.22), 0.05),
    ]
    for side in (-1, 1):
        f = (lambda v: Vector(v)) if side > 0 else (lambda v: mirror(Vector(v)))
        out += [
            ball(f(EAR), 0.082, (1.0, 0.6, 1.0), (0, -35 * side, 0), stiff=1.6),
            capsule(f(SHOULDER), f(WRIST), 0.05),
            ball(f(WRIST + Vector((0.012, -0.01, -0.03))), 0.062, (1.0, 0.95, 1.05)),
            capsule(f(HIP), f(ANKLE), 0.075),
            ball(f(Vector((0.1, -0.045, 0.045))), 0.07, (1.0, 1.45, 0.62)),
        ]
    return out


def parts():
    """Named rounded segments for materials and UVs: (name, a, b, radius)."""
    out = [
        ("Head", HEAD, HEAD, 0.26),
        ("Body", Vector((0, 0, 0.16)), Vector((0, 0, 0.44)), 0.17),
        ("Tail", Vector((0, 0.205, 0.22)), Vector((0, 0.205, 0.22)), 0.05),
    ]
    for side, tag in ((1, "R"), (-1, "L")):
        f = (lambda v: Vector(v)) if side > 0 else (lambda v: mirror(Vector(v)))
        out += [
            ("Ear_" + tag, f(EAR), f(EAR), 0.08),
            ("Arm_" + tag, f(SHOULDER), f(WRIST), 0.05),
            ("Hand_" + tag, f(WRIST + Vector((0.012, -0.01, -0.03))),
             f(WRIST + Vector((0.012, -0.01, -0.03))), 0.058),
            ("Leg_" + tag, f(HIP), f(ANKLE), 0.072),
            ("Foot_" + tag, f((0.1, -0.045, 0.045)), f((0.1, -0.045, 0.045)), 0.065),
        ]
    return out


def materials():
    return {
        "fur": c.material("Pelko_Fur", "#FFD3B0", 0.9),
        "outfit": c.material("Pelko_Outfit", "#FFFFFF", 0.85,
                             image=c.stripe_image("Pelko_Outfit_Default", "#A9CBF5", "#FFFFFF")),
        "pink": c.material("Pelko_Pink", "#F7A1B5", 0.8),
        "eye_white": c.material("Pelko_EyeWhite", "#FFFFFF", 0.3, emission=0.35),
        "eye": c.material("Pelko_EyeDark", "#2B2140", 0.15),
        "mouth": c.material("Pelko_Mouth", "#7A2E3F", 0.6),
        "pacifier": c.material("Pelko_Pacifier", "#9FD8F0", 0.35),
    }


COLLAR_Z = 0.475
HEM_Z = 0.155


def cuff_plane(side):
    """The plane of a sleeve's cuff, a little above the wrist, normal pointing to the hand."""
    a, b = (SHOULDER, WRIST) if side > 0 else (mirror(SHOULDER), mirror(WRIST))
    n = (b - a).normalized()
    return a + (b - a) * 0.88, n


def cut_onesie(body):
    """Cuts clean edge loops where the onesie ends (collar, hem, cuffs) so its border is a
    straight seam instead of a stair of faces."""
    bm = bmesh.new()
    bm.from_mesh(body.data)
    for z in (COLLAR_Z, HEM_Z):
        geom = bm.verts[:] + bm.edges[:] + bm.faces[:]
        bmesh.ops.bisect_plane(bm, geom=geom, plane_co=(0, 0, z), plane_no=(0, 0, 1))
    for side in (-1, 1):
        bm.verts.index_update()
        bm.edges.index_update()
        co, no = cuff_plane(side)
        near = [f for f in bm.faces if (f.calc_center_median() - co).length < 0.11]
        verts = sorted({v.index: v for f in near for v in f.verts}.items())
        edges = sorted({e.index: e for f in near for e in f.edges}.items())
        geom = [v for _, v in verts] + [e for _, e in edges] + near
        bmesh.ops.bisect_plane(bm, geom=geom, plane_co=co, plane_no=no)
    bm.to_mesh(body.data)
    bm.free()
    for poly in body.data.polygons:
        poly.use_smooth = True


def in_onesie(p, part):
    if part.startswith("Tail") or part.startswith("Ear") or part == "Head":
        return False
    if not (HEM_Z < p.z < COLLAR_Z):
        return False
    for side in (-1, 1):
        co, no = cuff_plane(side)
        if (p - co).length < 0.12 and (p - co).dot(no) > 0:
            return False
    return True


def head_surface_point(direction):
    """Where a ray from the head centre meets the head's ellipsoid, roughly."""
    d = Vector(direction).normalized()
    sx, sy, sz = 0.27 * 1.08, 0.27 * 0.94, 0.27 * 0.97
    t = 1.0 / math.sqrt((d.x / sx) ** 2 + (d.y / sy) ** 2 + (d.z / sz) ** 2)
    return HEAD + d * t


def face_part(name, bm_builder, mat, groups):
    mesh = bpy.data.meshes.new(name)
    bm = bmesh.new()
    bm_builder(bm)
    bm.to_mesh(mesh)
    bm.free()
    for p in mesh.polygons:
        p.use_smooth = True
    obj = c.link(bpy.data.objects.new(name, mesh))
    c.assign(obj, mat)
    for gname, weight_of in groups:
        vg = obj.vertex_groups.new(name=gname)
        for v in mesh.vertices:
            w = weight_of(v.co)
            if w > 0:
                vg.add([v.index], w, "REPLACE")
    return obj


def build_eye(centre, mats, tag):
    """A glossy dark eye with a thin white rim and two highlights, under a fur lid that the
    eyelid bone swings down over it."""
    objs = []
    white = c.sphere("EyeWhite_" + tag, EYE_RADIUS, centre, 16, 10)
    c.assign(white, mats["eye_white"])
    c.weight_all(white, "Head")
    dark = c.sphere("EyeDark_" + tag, EYE_RADIUS * 0.93, centre + Vector((0, -0.012, 0.0)), 16, 10)
    c.assign(dark, mats["eye"])
    c.weight_all(dark, "Head")
    objs += [white, dark]
    for i, (dx, dz, r) in enumerate(((0.022, 0.026, 0.017), (-0.02, -0.022, 0.008))):
        sx = dx if tag == "R" else -dx
        p = centre + Vector((-sx * 0.6 if tag == "L" else sx, 0, dz))
        p = centre + (p - centre)
        direction = Vector((p.x - centre.x, -0.06, p.z - centre.z)).normalized()
        spot = centre + direction * (EYE_RADIUS * 0.93 + 0.001) + Vector((0, -0.012, 0))
        h = c.sphere("EyeShine%d_%s" % (i, tag), r, spot, 10, 6, scale=(1, 0.35, 1))
        c.assign(h, mats["eye_white"])
        c.weight_all(h, "Head")
        objs.append(h)
    # The lid: a fur shell over the front half of the eye, swung up and back when open.
    lid_r = EYE_RADIUS * 1.24
    mesh = bpy.data.meshes.new("Eyelid_" + tag)
    bm = bmesh.new()
    bmesh.ops.create_uvsphere(bm, u_segments=16, v_segments=12, radius=lid_r)
    bmesh.ops.delete(bm, geom=[v for v in bm.verts if v.co.y > 0.004], context="VERTS")
    open_rot = Euler((math.radians(-LID_OPEN), 0, 0)).to_matrix().to_4x4()
    bmesh.ops.transform(bm, matrix=Matrix.Translation(centre) @ open_rot, verts=bm.verts)
    bm.to_mesh(mesh)
    bm.free()
    for p in mesh.polygons:
        p.use_smooth = True
    lid = c.link(bpy.data.objects.new("Eyelid_" + tag, mesh))
    shell = lid.modifiers.new("thickness", "SOLIDIFY")
    shell.thickness = 0.006
    c.apply_modifiers(lid)
    c.assign(lid, mats["fur"])
    c.weight_all(lid, "Eyelid_" + tag)
    objs.append(lid)
    return objs


# The lid's open angle: its edge rests this far above the eye's middle less 90 degrees.
LID_OPEN = 165.0


def on_face(body, direction, lift):
    """The point of the head's actual surface in a direction from its centre, lifted off it."""
    d = Vector(direction).normalized()
    hit, normal = c.surface_hit(body, HEAD + d * 0.6, -d)
    return hit + normal * lift


def build_mouth(mats, body):
    """A dark D-shaped mouth set into the face: a smile when closed; the jaw bone pulls its lower
    edge down (bottom vertices follow the jaw, the top edge stays with the head), and a pink
    tongue sits at its floor."""
    width, depth = 0.052, 0.024
    rows, cols = 5, 14

    def builder(bm):
        grid = []
        for j in range(rows + 1):
            row = []
            for i in range(cols + 1):
                s = (i / cols) * 2 - 1
                top = 0.010 * (1 - s * s)  # the upper lip curves up a touch in the middle
                bottom = -depth * math.sqrt(max(0.0, 1 - s * s)) - 0.004
                zz = c.lerp(top, bottom, j / rows)
                row.append(bm.verts.new(on_face(body, (s * width, -0.27, -0.085 + zz), 0.0015)))
            grid.append(row)
        for j in range(rows):
            for i in range(cols):
                bm.faces.new((grid[j][i], grid[j + 1][i], grid[j + 1][i + 1], grid[j][i + 1]))

    mouth_top_z = on_face(body, (0, -0.27, -0.085), 0.0).z

    def jaw_weight(co):
        return c.smooth((mouth_top_z + 0.004 - co.z) / 0.022)

    def head_weight(co):
        return 1.0 - jaw_weight(co)

    mouth = face_part("Mouth", builder, mats["mouth"], [("Jaw", jaw_weight), ("Head", head_weight)])
    tongue = c.sphere("Tongue", 0.024, on_face(body, (0, -0.27, -0.112), -0.006), 10, 6,
                      scale=(1.2, 0.5, 0.55))
    c.assign(tongue, mats["pink"])
    c.weight_all(tongue, "Jaw")
    return [mouth, tongue]


def build_face_extras(mats, body):
    objs = []
    for tag, sx in (("L", -1), ("R", 1)):
        p = head_surface_point((sx * 0.2, -0.22, -0.07))
        cheek = c.sphere("Cheek_" + tag, 0.036, HEAD + (p - HEAD) * 0.992, 12, 6,
                         scale=(1.25, 0.35, 0.8), rotation=(0, 0, -sx * 35))
        c.assign(cheek, mats["pink"])
        c.weight_all(cheek, "Head")
        objs.append(cheek)
        # the inside of the ear
        ear = Vector((EAR.x * sx, EAR.y, EAR.z - 0.008))
        hit, normal = c.surface_hit(body, ear + Vector((0, -0.3, 0)), Vector((0, 1, 0)))
        inner = c.sphere("EarInner_" + tag, 0.046, hit - normal * 0.008, 12, 6,
                         scale=(0.8, 0.3, 0.8), rotation=(0, 35 * sx, 0))
        c.assign(inner, mats["pink"])
        c.weight_all(inner, "Ear_" + tag)
        objs.append(inner)
    nose_p = head_surface_point((0, -0.27, -0.035))
    nose = c.sphere("Nose", 0.018, HEAD + (nose_p - HEAD) * 0.995, 10, 6, scale=(1.3, 0.7, 0.85))
    c.assign(nose, mats["pink"])
    c.weight_all(nose, "Head")
    objs.append(nose)
    return objs


def build_pacifier(mats, rig):
    """A baby's pacifier, its own node under the head bone: shown only while Pelko sleeps."""
    p = head_surface_point((0, -0.27, -0.1))
    shield = c.sphere("PacifierShield", 0.045, p + Vector((0, -0.006, 0)), 16, 8,
                      scale=(1.25, 0.28, 0.85))
    ring = bpy.data.meshes.new("PacifierRing")
    torus_bm = bmesh.new()
    for i in range(16):
        a0 = 2 * math.pi * i / 16
        for j in range(8):
            b0 = 2 * math.pi * j / 8
            x = (0.026 + 0.007 * math.cos(b0)) * math.cos(a0)
            z = (0.026 + 0.007 * math.cos(b0)) * math.sin(a0)
            y = 0.007 * math.sin(b0)
            torus_bm.verts.new((x, y, z))
    torus_bm.verts.ensure_lookup_table()
    for i in range(16):
        for j in range(8):
            a = i * 8 + j
            b = ((i + 1) % 16) * 8 + j
            cc = ((i + 1) % 16) * 8 + (j + 1) % 8
            d = i * 8 + (j + 1) % 8
            torus_bm.faces.new([torus_bm.verts[k] for k in (a, b, cc, d)])
    bmesh.ops.transform(torus_bm, matrix=Matrix.Translation(p + Vector((0, -0.022, -0.012))),
                        verts=torus_bm.verts)
    bmesh.ops.recalc_face_normals(torus_bm, faces=torus_bm.faces)
    torus_bm.to_mesh(ring)
    torus_bm.free()
    ring_obj = c.link(bpy.data.objects.new("PacifierRing", ring))
    for poly in ring.polygons:
        poly.use_smooth = True
    c.assign(shield, mats["pacifier"])
    c.assign(ring_obj, mats["pacifier"])
    pac = c.join(shield, [ring_obj])
    pac.name = "Pacifier"
    pac.data.name = "Pacifier"
    # Parent to the head bone keeping its place.
    head_bone = rig.data.bones["Head"]
    pac.parent = rig
    pac.parent_type = "BONE"
    pac.parent_bone = "Head"
    bone_world = rig.matrix_world @ head_bone.matrix_local @ Matrix.Translation((0, head_bone.length, 0))
    pac.matrix_parent_inverse = bone_world.inverted()
    return pac


BONES = [
    ("Root", (0, 0, 0), (0, 0, 0.08), None, False),
    ("Body", (0, 0, 0.17), (0, 0, 0.46), "Root", True),
    ("Head", (0, 0, 0.47), (0, 0, 0.9), "Body", True),
    ("Jaw", (0, -0.12, 0.63), (0, -0.24, 0.61), "Head", True),
    ("Eyelid_L", tuple(EYE_L), tuple(EYE_L + Vector((0, -0.06, 0))), "Head", True),
    ("Eyelid_R", tuple(EYE_R), tuple(EYE_R + Vector((0, -0.06, 0))), "Head", True),
    ("Ear_L", (-0.15, 0.03, 0.86), (-0.21, 0.03, 0.98), "Head", True),
    ("Ear_R", (0.15, 0.03, 0.86), (0.21, 0.03, 0.98), "Head", True),
    ("Arm_L", tuple(mirror(SHOULDER)), tuple(mirror(WRIST)), "Body", True),
    ("Hand_L", tuple(mirror(WRIST)), tuple(mirror(WRIST + Vector((0.03, -0.01, -0.08)))), "Arm_L", True),
    ("Arm_R", tuple(SHOULDER), tuple(WRIST), "Body", True),
    ("Hand_R", tuple(WRIST), tuple(WRIST + Vector((0.03, -0.01, -0.08))), "Arm_R", True),
    ("Leg_L", tuple(mirror(HIP)), tuple(mirror(ANKLE)), "Root", True),
    ("Foot_L", tuple(mirror(ANKLE)), tuple(mirror(TOE)), "Leg_L", True),
    ("Leg_R", tuple(HIP), tuple(ANKLE), "Root", True),
    ("Foot_R", tuple(ANKLE), tuple(TOE), "Leg_R", True),
]
BONE_NAMES = [b[0] for b in BONES]

# Where the lids and jaw go: closed lids turn down by the open angle, the jaw opens this far.
LID_CLOSED_DEG = LID_OPEN - 18.0
JAW_OPEN_DEG = 20.0


def build():
    mats = materials()
    body = c.metaball_mesh("Pelko", elements(), resolution=0.011)
    c.remesh_smooth(body, voxel=0.033, subdivide=0)
    cut_onesie(body)
    face_parts = c.classify_faces(body, parts())
    for key in ("fur", "outfit", "pink", "eye_white", "eye", "mouth"):
        body.data.materials.append(mats[key])
    for poly, part in zip(body.data.polygons, face_parts):
        poly.material_index = 1 if in_onesie(poly.center, part[0]) else 0
    # Body: the onesie wraps twice round the waist; arms once round, a little denser along.
    c.cylinder_uvs(body, face_parts, {"Body": (2.0, 2.2), "Arm_L": (1.0, 3.0),
                                      "Arm_R": (1.0, 3.0)}, default_scale=2.0)
    rig = c.make_rig("PelkoRig", BONES)
    c.auto_weights(body, rig, skip={"Root", "Jaw", "Eyelid_L", "Eyelid_R"})
    extras = []
    extras += build_eye(EYE_L, mats, "L")
    extras += build_eye(EYE_R, mats, "R")
    extras += build_mouth(mats, body)
    extras += build_face_extras(mats, body)
    c.join(body, extras)
    body.data.name = "Pelko"
    pacifier = build_pacifier(mats, rig)
    return rig, body, pacifier


def _unused_mouth_shape_key(body):
    """"MouthOpen": the same opening as the jaw at full, for engines that prefer a morph."""
    body.shape_key_add(name="Basis", from_mix=False)
    key = body.shape_key_add(name="MouthOpen", from_mix=False)
    jaw = body.vertex_groups["Jaw"].index
    pivot = Vector(BONES[3][1])
    rot = Matrix.Rotation(math.radians(JAW_OPEN_DEG), 3, "X")
    for v in body.data.vertices:
        w = 0.0
        for g in v.groups:
            if g.group == jaw:
                w = g.weight
        if w > 0:
            moved = pivot + rot @ (v.co - pivot)
            key.data[v.index].co = v.co.lerp(moved, w)


# ---- clips ----------------------------------------------------------------------------------

S = math.sin
PI = math.pi


def clips():
    """Every state of the talking scene's graph, the dance loops and two pose references."""
    L = []

    def add(name, seconds, loop, fn):
        L.append(c.Clip(name, seconds, loop, fn))

    def P():
        return {}

    def put(p, bone, rot=(0, 0, 0), loc=(0, 0, 0), scale=(1, 1, 1)):
        old = p.get(bone)
        if old:
            rot = tuple(a + b for a, b in zip(old[0], rot))
            loc = tuple(a + b for a, b in zip(old[1], loc))
            scale = tuple(a * b for a, b in zip(old[2], scale))
        p[bone] = (rot, loc, scale)

    def arms(p, left_up=0.0, right_up=0.0, left_fwd=0.0, right_fwd=0.0):
        # Raising is a swing out and up from the shoulder; forward brings the hand in front.
        put(p, "Arm_L", (-left_fwd, left_up, 0))
        put(p, "Arm_R", (-right_fwd, -right_up, 0))

    def breathe(p, t, period, amount=0.02):
        s = 1.0 + amount * S(2 * PI * t / period)
        put(p, "Body", scale=(1.0 / math.sqrt(s), s, 1.0 / math.sqrt(s)))

    def lids(p, closed):
        put(p, "Eyelid_L", (LID_CLOSED_DEG * closed, 0, 0))
        put(p, "Eyelid_R", (LID_CLOSED_DEG * closed, 0, 0))

    def jaw(p, open_):
        put(p, "Jaw", (JAW_OPEN_DEG * open_, 0, 0))

    def ears(p, flop):
        put(p, "Ear_L", (0, -flop, 0))
        put(p, "Ear_R", (0, flop, 0))

    def idle(t, d):
        p = P()
        breathe(p, t, d / 2)
        put(p, "Head", (2 * S(2 * PI * t / d), 3 * S(2 * PI * t / d + 1.0), 4 * S(2 * PI * t / d)))
        arms(p, 4 + 3 * S(2 * PI * t / d * 2), 4 + 3 * S(2 * PI * t / d * 2 + 0.5))
        ears(p, 4 * S(2 * PI * t / d * 2 + 0.8))
        return p

    add("Idle", 4.0, True, idle)

    def idle_clasic(t, d):
        # The classic idle: a gentle side-to-side sway from the feet up, weight shifting.
        p = P()
        sway = S(2 * PI * t / d)
        put(p, "Body", (0, 5 * sway, 0))
        put(p, "Head", (0, -3 * sway, 3 * S(2 * PI * t / d + 1.2)))
        put(p, "Root", loc=(0, 0, 0.008 * abs(S(2 * PI * t / d))))
        arms(p, 6 - 4 * sway, 6 + 4 * sway)
        ears(p, -5 * sway)
        return p

    add("Idle_clasic", 3.0, True, idle_clasic)

    def listen_pose(amount, t=0.0):
        p = P()
        put(p, "Head", (8 * amount, 16 * amount, -10 * amount))
        put(p, "Body", (5 * amount, 0, 0))
        put(p, "Ear_R", (0, -18 * amount, 0))
        put(p, "Ear_L", (0, 8 * amount, 0))
        arms(p, 4, 10 * amount, 0, 18 * amount)
        put(p, "Hand_R", (-30 * amount, 0, 0))
        return p

    add("Listen", 0.25, False, lambda t, d: listen_pose(c.smooth(t / d) * 0.6))
    add("Listen_B", 0.6, False, lambda t, d: listen_pose(0.6 + 0.4 * c.smooth(t / d)))

    def listen_stay(t, d):
        p = listen_pose(1.0)
        put(p, "Head", (2 * S(2 * PI * t / d), 0, 0))
        put(p, "Ear_R", (0, -6 * S(2 * PI * t / d), 0))
        breathe(p, t, d, 0.015)
        return p

    add("Listen_Stay", 1.2, True, listen_stay)
    add("Listen_Stop", 0.4, False, lambda t, d: listen_pose(1.0 - c.smooth(t / d)))

    def talking(t, d):
        p = P()
        k = 2 * PI * t / d
        put(p, "Head", (4 * S(2 * k), 4 * S(k), 5 * S(k + 0.7)))
        put(p, "Body", (0, 3 * S(k), 0), scale=(1, 1 + 0.02 * S(2 * k), 1))
        arms(p, 14 + 10 * S(k), 14 - 10 * S(k), 10 + 8 * S(k), 10 - 8 * S(k))
        ears(p, 6 * S(2 * k))
        return p

    add("Talking", 0.8, True, talking)

    def stop_talking(t, d):
        p = talking(0, 0.8)
        f = 1 - c.smooth(t / d)
        return {b: (tuple(a * f for a in r), tuple(a * f for a in l),
                    tuple(1 + (a - 1) * f for a in s)) for b, (r, l, s) in p.items()}

    add("StopTalking", 0.3, False, stop_talking)

    def looking_flowers(t, d):
        # Looks down at the new outfit, turns to admire one side, then the other, arms out.
        p = P()
        x = t / d
        env = c.smooth(x / 0.15) * (1 - c.smooth((x - 0.85) / 0.15))
        put(p, "Head", (22 * env, 0, 28 * S(2 * PI * x) * env))
        put(p, "Body", (8 * env, 0, 16 * S(2 * PI * x) * env))
        arms(p, 28 * env, 28 * env, 20 * env, 20 * env)
        put(p, "Hand_L", (0, 20 * env, 0))
        put(p, "Hand_R", (0, -20 * env, 0))
        ears(p, 10 * env)
        return p

    add("LookingFlowers", 1.4, False, looking_flowers)

    # -- the ten reactions, each 0.9 s, out of and back into the rest pose
    def head_spin(t, d):
        # A happy twirl on the spot: a little hop, the whole figure turns once round, the head
        # trailing the turn a touch so it reads as dizzy fun.
        x = t / d
        p = P()
        turn = 360 * c.smooth(x)
        lag = -25 * S(PI * c.smooth(x)) * S(PI * x)
        put(p, "Root", (0, 0, turn), loc=(0, 0, 0.05 * c.pulse(x, 0.05, 0.9)))
        put(p, "Head", (0, 6 * c.pulse(x, 0.1, 0.9), lag))
        put(p, "Body", scale=(1, 1 - 0.06 * c.pulse(x, 0, 0.15) + 0.04 * c.pulse(x, 0.15, 0.85), 1))
        ears(p, 25 * c.pulse(x, 0.1, 0.9))
        arms(p, 55 * c.pulse(x, 0.05, 0.95), 55 * c.pulse(x, 0.05, 0.95))
        jaw(p, 0.6 * c.pulse(x, 0.15, 0.85))
        return p

    def head_nod(t, d):
        x = t / d
        p = P()
        put(p, "Head", (18 * S(2 * PI * x * 2) * c.pulse(x, 0, 1), 0, 0))
        put(p, "Body", (4 * S(2 * PI * x * 2) * c.pulse(x, 0, 1), 0, 0))
        ears(p, 10 * c.pulse(x, 0, 1))
        jaw(p, 0.35 * c.pulse(x, 0.2, 0.8))
        return p

    def body_squash(t, d):
        x = t / d
        p = P()
        sq = 1 - 0.22 * c.pulse(x, 0.0, 0.45) + 0.12 * c.pulse(x, 0.45, 0.8) - 0.04 * c.pulse(x, 0.8, 1)
        put(p, "Body", scale=(1 / math.sqrt(sq), sq, 1 / math.sqrt(sq)))
        put(p, "Root", scale=(1, 1, 1), loc=(0, 0, 0))
        jaw(p, 0.6 * c.pulse(x, 0.4, 0.85))
        arms(p, 35 * c.pulse(x, 0.0, 0.5), 35 * c.pulse(x, 0.0, 0.5))
        ears(p, -20 * c.pulse(x, 0.0, 0.45) + 15 * c.pulse(x, 0.45, 0.85))
        return p

    def body_wiggle(t, d):
        x = t / d
        p = P()
        env = c.pulse(x, 0, 1)
        w = S(2 * PI * x * 3) * env
        put(p, "Body", (0, 12 * w, 8 * w))
        put(p, "Head", (0, -8 * w, 0))
        arms(p, 30 * env + 15 * w, 30 * env - 15 * w)
        jaw(p, 0.5 * env)
        ears(p, 15 * w)
        return p

    def arm_wave(side):
        def fn(t, d):
            x = t / d
            p = P()
            up = c.smooth(x / 0.25) * (1 - c.smooth((x - 0.78) / 0.22))
            wag = S(2 * PI * x * 3) * up
            if side == "L":
                arms(p, left_up=100 * up + 14 * wag, left_fwd=25 * up)
                put(p, "Hand_L", (0, 25 * wag, 0))
                put(p, "Head", (0, -8 * up, -10 * up))
            else:
                arms(p, right_up=100 * up + 14 * wag, right_fwd=25 * up)
                put(p, "Hand_R", (0, -25 * wag, 0))
                put(p, "Head", (0, 8 * up, 10 * up))
            put(p, "Body", (0, (4 if side == "L" else -4) * up, 0))
            jaw(p, 0.45 * up)
            return p
        return fn

    def arm_flap(side):
        def fn(t, d):
            x = t / d
            p = P()
            env = c.pulse(x, 0, 1)
            flap = (0.5 + 0.5 * S(2 * PI * x * 4 - PI / 2)) * env
            if side == "L":
                arms(p, left_up=70 * flap + 10 * env, right_up=15 * env)
                put(p, "Hand_L", (0, 20 * flap, 0))
            else:
                arms(p, right_up=70 * flap + 10 * env, left_up=15 * env)
                put(p, "Hand_R", (0, -20 * flap, 0))
            put(p, "Root", loc=(0, 0, 0.02 * flap))
            ears(p, 12 * flap)
            jaw(p, 0.4 * env)
            return p
        return fn

    def legs_jump(t, d):
        x = t / d
        p = P()
        crouch = c.pulse(x, 0.0, 0.3)
        air = c.pulse(x, 0.25, 0.95)
        land = c.pulse(x, 0.9, 1.0)
        put(p, "Root", loc=(0, 0, 0.22 * air - 0.03 * crouch - 0.02 * land))
        sq = 1 - 0.12 * crouch + 0.08 * air - 0.1 * land
        put(p, "Body", (6 * crouch, 0, 0), scale=(1 / math.sqrt(sq), sq, 1 / math.sqrt(sq)))
        arms(p, 110 * air + 10 * crouch, 110 * air + 10 * crouch)
        put(p, "Leg_L", (-25 * air, 0, 0))
        put(p, "Leg_R", (-25 * air, 0, 0))
        put(p, "Foot_L", (20 * air, 0, 0))
        put(p, "Foot_R", (20 * air, 0, 0))
        ears(p, -22 * air + 20 * land)
        jaw(p, 0.8 * air)
        return p

    def legs_stomp(t, d):
        x = t / d
        p = P()
        env = c.pulse(x, 0, 1)
        l = c.pulse(x, 0.0, 0.5)
        r = c.pulse(x, 0.5, 1.0)
        put(p, "Leg_L", (-40 * l, 0, -8 * l))
        put(p, "Foot_L", (30 * l, 0, 0))
        put(p, "Leg_R", (-40 * r, 0, 8 * r))
        put(p, "Foot_R", (30 * r, 0, 0))
        put(p, "Body", (0, 8 * (r - l), 0))
        put(p, "Root", loc=(0, 0, 0.015 * (l + r)))
        put(p, "Head", (0, -5 * (r - l), 0))
        arms(p, 30 * env + 20 * l, 30 * env + 20 * r)
        jaw(p, 0.6 * env)
        ears(p, 10 * (l - r))
        return p

    add("Head_Spin", 0.9, False, head_spin)
    add("Head_Nod", 0.9, False, head_nod)
    add("Body_Squash", 0.9, False, body_squash)
    add("Body_Wiggle", 0.9, False, body_wiggle)
    add("LeftArm_Wave", 0.9, False, arm_wave("L"))
    add("LeftArm_Flap", 0.9, False, arm_flap("L"))
    add("RightArm_Wave", 0.9, False, arm_wave("R"))
    add("RightArm_Flap", 0.9, False, arm_flap("R"))
    add("Legs_Jump", 0.9, False, legs_jump)
    add("Legs_Stomp", 0.9, False, legs_stomp)

    # -- sleep
    def sleepy(amount, t=0.0, period=2.2):
        p = P()
        breath = S(2 * PI * t / period)
        put(p, "Head", (16 * amount + 2 * breath * amount, 10 * amount, 0))
        put(p, "Body", (10 * amount, 0, 0),
            scale=(1, 1 - 0.04 * amount + 0.025 * breath * amount, 1))
        arms(p, 2, 2, 12 * amount, 12 * amount)
        ears(p, -18 * amount)
        return p

    def laggard_sleep(t, d):
        x = t / d
        # Two heavy nods, then the head settles; the lids droop and shut by 60 %.
        nod = 8 * c.pulse(x, 0.05, 0.3) + 4 * c.pulse(x, 0.3, 0.5)
        p = sleepy(c.smooth(x / 0.9))
        put(p, "Head", (nod, 0, 0))
        lids(p, min(1.0, 0.45 * c.smooth(x / 0.3) + 0.55 * c.smooth((x - 0.3) / 0.3)))
        jaw(p, 0.25 * c.pulse(x, 0.0, 0.4))  # a yawn
        return p

    def sleep_loop(t, d):
        p = sleepy(1.0, t, d)
        lids(p, 1.0)
        jaw(p, 0.12 + 0.08 * S(2 * PI * t / d))
        return p

    def wake_up(t, d):
        # Eyes open, a big stretch with both arms up.
        x = t / d
        p = sleepy(1 - c.smooth(x / 0.5))
        lids(p, 1 - c.smooth(x / 0.35))
        stretch = c.smooth((x - 0.2) / 0.6)
        arms(p, 112 * stretch, 112 * stretch, 10 * stretch, 10 * stretch)
        put(p, "Body", scale=(1, 1 + 0.06 * stretch, 1))
        put(p, "Head", (-8 * stretch, 0, 0))
        jaw(p, 0.9 * c.pulse(x, 0.25, 1.2))
        return p

    def wake_up_b(t, d):
        # Lets the arms down with a happy little hop.
        x = t / d
        p = P()
        down = 1 - c.smooth(x)
        arms(p, 112 * down, 112 * down, 10 * down, 10 * down)
        put(p, "Body", scale=(1, 1 + 0.06 * down, 1))
        put(p, "Head", (-8 * down, 0, 0))
        put(p, "Root", loc=(0, 0, 0.05 * c.pulse(x, 0.35, 0.85)))
        jaw(p, 0.9 * down * (1 - c.smooth(x / 0.4)))
        ears(p, 12 * c.pulse(x, 0.35, 1))
        return p

    add("Laggard_Sleep", 1.2, False, laggard_sleep)
    add("Sleep_Loop", 2.2, True, sleep_loop)
    add("WakeUp", 0.8, False, wake_up)
    add("WakeUp_B", 0.6, False, wake_up_b)

    # -- dances: a bouncy one to the piano (two bars of 4/4 at 120), a swaying waltz (two bars
    # of 3/4 at 90)
    def dance_piano(t, d):
        beat = t / 0.5
        k = 2 * PI * beat
        p = P()
        bounce = abs(S(k / 2))
        put(p, "Root", loc=(0, 0, 0.035 * bounce))
        put(p, "Body", (0, 10 * S(k / 2), 6 * S(k / 4)),
            scale=(1, 1 - 0.05 * (1 - bounce), 1))
        put(p, "Head", (5 * S(k), -8 * S(k / 2), 0))
        arms(p, 60 + 40 * S(k / 2), 60 - 40 * S(k / 2), 10, 10)
        put(p, "Hand_L", (0, 25 * S(k), 0))
        put(p, "Hand_R", (0, -25 * S(k), 0))
        put(p, "Leg_L", (-20 * max(0, S(k / 2)), 0, 0))
        put(p, "Leg_R", (-20 * max(0, -S(k / 2)), 0, 0))
        ears(p, 12 * S(k))
        jaw(p, 0.4 + 0.3 * S(k))
        return p

    def waltz(t, d):
        bar = t / 2.0  # one bar of three beats
        k = 2 * PI * bar
        p = P()
        put(p, "Root", (0, 0, 25 * S(k / 2)),
            loc=(0.06 * S(k / 2), 0, 0.02 * abs(S(k * 1.5))))
        put(p, "Body", (0, 9 * S(k), 0))
        put(p, "Head", (4, -6 * S(k), 6 * S(k)))
        arms(p, 70 + 20 * S(k), 70 - 20 * S(k), 35, 35)
        jaw(p, 0.2)
        ears(p, 8 * S(k))
        put(p, "Leg_L", (-12 * max(0, S(k)), 0, 0))
        put(p, "Leg_R", (-12 * max(0, -S(k)), 0, 0))
        return p

    add("Dance_Piano", 4.0, True, dance_piano)
    add("Vals", 4.0, True, waltz)

    # -- single-pose references for the procedural layers (the engine blends toward them)
    def pose_jaw(t, d):
        p = P()
        jaw(p, 1.0)
        return p

    def pose_lids(t, d):
        p = P()
        lids(p, 1.0)
        return p

    add("Pose_JawOpen", 0.05, False, pose_jaw)
    add("Pose_EyesClosed", 0.05, False, pose_lids)
    return L


def make(out_path):
    c.reset_scene()
    rig, body, pacifier = build()
    c.bake_clips(rig, clips(), BONE_NAMES)
    c.export_glb(out_path, [rig, body, pacifier])
    return rig, body, pacifier

#!/usr/bin/env python3
"""Writes the demo game's models into resources/models/ and its sprite into resources/sprites/:

- "soldier": a textured biped of eight boxes on eight bones, with every animation the biped
  animation chooser names: idle, walk, run, air, die, dieair and dead, the crouch forms of all but
  dead, and the forms with the extension "blaster" for when it holds the blaster;
- "blaster": a textured weapon whose bone "muzzle" is its hotspot (the bone's y axis points out of
  the barrel); it is held by its bone "root" at the soldier's bone "hand_right";
- "medkit": a white case with red crosses and a handle;
- "ammopack": an olive crate of bolt cells, glowing as the bolts do;
- the sprites "lamp", a 64 x 64 warm glow, and "bolt", a 32 x 32 cyan spark, both with alpha.

Each model is a material script, a mesh XML file and a skeleton XML file in the form the game reads
(no declarations, no comments), with lengths in tenths of a world unit. Models face -y, their left
is +x and their top +z, except the blaster: the game draws the weapon in hand with a fixed matrix
that takes a model's +z into the view and its -y up the screen, so the blaster's barrel runs along
+z and its top is -y, and the soldier's hand turns it to face the soldier's front. Because that
drawing has no depth test, the blaster's faces are written far to near as seen from the eye there.
Textures are drawn here, pixel by pixel, and written as PNG files with the standard library only.
The output is committed and byte for byte the same on every run: run this only to change the demo
models."""

import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
MODELS = os.path.join(ROOT, "resources", "models")
SPRITES = os.path.join(ROOT, "resources", "sprites")


def num(value):
    """A number as the game reads it: up to six significant digits, rounding noise and "-0" as 0."""
    if abs(value) < 1e-9:
        return "0"
    text = format(value, ".6g")
    return "0" if text == "-0" else text


def write_text(path, text):
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write(text)


# PNG files ----------------------------------------------------------------------------------------


def png_bytes(width, height, rows, channels):
    """An 8-bit RGB (3 channels) or RGBA (4 channels) PNG of rows of pixel tuples."""

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    colour_type = 2 if channels == 3 else 6
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for pixel in row:
            raw.extend(pixel[:channels])
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def write_png(path, width, height, pixel, channels):
    rows = [[pixel(x, y) for x in range(width)] for y in range(height)]
    with open(path, "wb") as f:
        f.write(png_bytes(width, height, rows, channels))


# Boxes --------------------------------------------------------------------------------------------

# The six faces of a box: name, outward normal and the corners (as 0/1 choices of min/max per
# axis), counter-clockwise seen from outside, starting at the corner drawn at the top left of the
# texture region.
BOX_FACES = [
    ("front", (0, -1, 0), [(0, 0, 1), (0, 0, 0), (1, 0, 0), (1, 0, 1)]),  # -y
    ("back", (0, 1, 0), [(1, 1, 1), (1, 1, 0), (0, 1, 0), (0, 1, 1)]),  # +y
    ("left", (1, 0, 0), [(1, 0, 1), (1, 0, 0), (1, 1, 0), (1, 1, 1)]),  # +x
    ("right", (-1, 0, 0), [(0, 1, 1), (0, 1, 0), (0, 0, 0), (0, 0, 1)]),  # -x
    ("top", (0, 0, 1), [(0, 1, 1), (0, 0, 1), (1, 0, 1), (1, 1, 1)]),  # +z
    ("bottom", (0, 0, -1), [(0, 0, 0), (0, 1, 0), (1, 1, 0), (1, 0, 0)]),  # -z
]
REGION_CORNERS = [(0, 0), (0, 1), (1, 1), (1, 0)]


def region(column, row, cells, size):
    """The region of cell (column, row) of a picture of cells x cells, each stopping half a texel
    inside, so that filtering never reaches the next."""
    inset = 0.5 / size
    return (column / cells + inset, row / cells + inset, (column + 1) / cells - inset, (row + 1) / cells - inset)


def looks_at(normal, low, high, eye):
    """Whether the face of the box low..high with this outward normal faces the eye."""
    axis = [abs(c) for c in normal].index(1)
    plane = high[axis] if normal[axis] > 0 else low[axis]
    return (eye[axis] - plane) * normal[axis] > 0


def far_to_near(boxes, eye):
    """Boxes (low, high, ...) that do not overlap, in an order that draws each box before every box
    that could hide it from the eye. Two boxes are parted by a plane across one axis; the box on the
    eye's side of it is the nearer one along every line of sight."""
    count = len(boxes)
    before = {i: set() for i in range(count)}  # the boxes that must be drawn before box i
    for i in range(count):
        for j in range(i + 1, count):
            (low_i, high_i), (low_j, high_j) = boxes[i][:2], boxes[j][:2]
            for axis in range(3):
                if high_i[axis] <= low_j[axis]:
                    near, far = (i, j) if eye[axis] < high_i[axis] else (j, i)
                    break
                if high_j[axis] <= low_i[axis]:
                    near, far = (j, i) if eye[axis] < high_j[axis] else (i, j)
                    break
            else:
                raise ValueError("boxes %d and %d overlap" % (i, j))
            before[near].add(far)
    order = []
    while len(order) < count:
        ready = [i for i in range(count) if i not in order and before[i] <= set(order)]
        if not ready:
            raise ValueError("no far-to-near order of the boxes")
        order.append(ready[0])
    return [boxes[i] for i in order]


class Submesh:
    """Vertices (position, normal, uv, weights) and triangles of one material."""

    def __init__(self, material, textured):
        self.material = material
        self.textured = textured
        self.vertices = []
        self.faces = []

    def add_box(self, low, high, weights, region, faces=None, eye=None):
        """A box from low to high (file units) moved by the weighted bones; each face shows the
        texture region (u0, v0, u1, v1), or the region faces gives for its name. weights(p) gives
        the (bone, weight) list of a corner. With an eye (a point in model space), the faces that
        look away from it come first, so that drawn in order the nearer ones cover them."""
        order = BOX_FACES
        if eye is not None:
            order = sorted(BOX_FACES, key=lambda face: looks_at(face[1], low, high, eye))
        for name, normal, corners in order:
            u0, v0, u1, v1 = (faces or {}).get(name, region)
            first = len(self.vertices)
            for (cx, cy, cz), (ru, rv) in zip(corners, REGION_CORNERS):
                p = (high[0] if cx else low[0], high[1] if cy else low[1], high[2] if cz else low[2])
                uv = (u0 + (u1 - u0) * ru, v0 + (v1 - v0) * rv)
                self.vertices.append((p, normal, uv, weights(p)))
            self.faces.append((first, first + 1, first + 2))
            self.faces.append((first, first + 2, first + 3))


def mesh_xml(submeshes):
    out = ["<mesh>\n  <submeshes>\n"]
    for s in submeshes:
        out.append('    <submesh material="%s" usesharedvertices="false" use32bitindexes="false" '
                   'operationtype="triangle_list">\n' % s.material)
        out.append('      <faces count="%d">\n' % len(s.faces))
        for a, b, c in s.faces:
            out.append('        <face v1="%d" v2="%d" v3="%d"/>\n' % (a, b, c))
        out.append("      </faces>\n")
        out.append('      <geometry vertexcount="%d">\n' % len(s.vertices))
        coords = ' texture_coords="1" texture_coord_dimensions_0="2"' if s.textured else ""
        out.append('        <vertexbuffer positions="true" normals="true"%s>\n' % coords)
        for p, n, uv, _ in s.vertices:
            out.append("          <vertex>\n")
            out.append('            <position x="%s" y="%s" z="%s"/>\n' % tuple(num(c) for c in p))
            out.append('            <normal x="%s" y="%s" z="%s"/>\n' % tuple(num(c) for c in n))
            if s.textured:
                out.append('            <texcoord u="%s" v="%s"/>\n' % (num(uv[0]), num(uv[1])))
            out.append("          </vertex>\n")
        out.append("        </vertexbuffer>\n      </geometry>\n      <boneassignments>\n")
        for index, (_, _, _, weights) in enumerate(s.vertices):
            for bone, weight in weights:
                out.append('        <vertexboneassignment vertexindex="%d" boneindex="%d" weight="%s"/>\n'
                           % (index, bone, num(weight)))
        out.append("      </boneassignments>\n    </submesh>\n")
    out.append("  </submeshes>\n</mesh>\n")
    return "".join(out)


def material_script(blocks):
    """Blocks of (name, texture file or None)."""
    out = []
    for name, texture in blocks:
        out.append("material %s\n{\n  technique\n  {\n    pass\n    {\n" % name)
        out.append("      ambient 0.5 0.5 0.5 1\n      diffuse 1 1 1 1\n")
        if texture:
            out.append("      texture_unit\n      {\n        texture %s\n      }\n" % texture)
        out.append("    }\n  }\n}\n")
    return "".join(out)


# Skeletons ----------------------------------------------------------------------------------------


class Bone:
    def __init__(self, name, parent, position, angle=0.0, axis=(0, 0, 1)):
        self.name, self.parent, self.position, self.angle, self.axis = name, parent, position, angle, axis


def skeleton_xml(bones, animations):
    """animations: (name, length in seconds, keyframes), each keyframe a map from bone name to
    (angle about x in radians, translation)."""
    out = ["<skeleton>\n  <bones>\n"]
    for index, bone in enumerate(bones):
        out.append('    <bone id="%d" name="%s">\n' % (index, bone.name))
        out.append('      <position x="%s" y="%s" z="%s"/>\n' % tuple(num(c) for c in bone.position))
        out.append('      <rotation angle="%s">\n' % num(bone.angle))
        out.append('        <axis x="%s" y="%s" z="%s"/>\n' % tuple(num(c) for c in bone.axis))
        out.append("      </rotation>\n    </bone>\n")
    out.append("  </bones>\n  <bonehierarchy>\n")
    for bone in bones:
        if bone.parent:
            out.append('    <boneparent bone="%s" parent="%s"/>\n' % (bone.name, bone.parent))
    out.append("  </bonehierarchy>\n")
    if animations:
        out.append("  <animations>\n")
        for name, length, keyframes in animations:
            out.append('    <animation name="%s" length="%s">\n      <tracks>\n' % (name, num(length)))
            for bone in bones:
                out.append('        <track bone="%s">\n          <keyframes>\n' % bone.name)
                for k, keyframe in enumerate(keyframes):
                    angle, (tx, ty, tz) = keyframe.get(bone.name, (0.0, (0, 0, 0)))
                    time = length * k / max(1, len(keyframes) - 1)
                    out.append('            <keyframe time="%s">\n' % num(time))
                    out.append('              <translate x="%s" y="%s" z="%s"/>\n' % (num(tx), num(ty), num(tz)))
                    out.append('              <rotate angle="%s">\n' % num(angle))
                    out.append('                <axis x="1" y="0" z="0"/>\n')
                    out.append("              </rotate>\n            </keyframe>\n")
                out.append("          </keyframes>\n        </track>\n")
            out.append("      </tracks>\n    </animation>\n")
        out.append("  </animations>\n")
    out.append("</skeleton>\n")
    return "".join(out)


# The soldier --------------------------------------------------------------------------------------

SOLDIER_BONES = [
    Bone("root", None, (0, 0, 0)),
    Bone("spine", "root", (0, 0, 1)),
    Bone("head", "spine", (0, 0, 5)),
    Bone("arm_left", "spine", (2.3, 0, 4.6)),
    Bone("arm_right", "spine", (-2.3, 0, 4.6)),
    # Turned half about y, so that a held blaster's barrel (+z) runs down the arm and its top (-y)
    # faces the soldier's front: with the arm raised forward, the barrel points ahead and the top up.
    Bone("hand_right", "arm_right", (0, 0, -5), math.pi, (0, 1, 0)),
    Bone("leg_left", "root", (1, 0, 0)),
    Bone("leg_right", "root", (-1, 0, 0)),
]
BONE_INDEX = {bone.name: index for index, bone in enumerate(SOLDIER_BONES)}


# Texture regions of the soldier's 128 x 128 picture (u0, v0, u1, v1), a 4 x 4 grid of 32-texel cells.
def cell(column, row):
    return region(column, row, 4, 128)


SKIN, FACE, UNIFORM, BELT, TROUSERS, GLOVE = cell(0, 0), cell(1, 0), cell(2, 0), cell(3, 0), cell(0, 1), cell(1, 1)


def rigid(bone):
    return lambda p: [(BONE_INDEX[bone], 1.0)]


def soldier_mesh():
    body = Submesh("Soldier/Body", True)
    body.add_box((-1.8, -1, -1), (1.8, 1, 1), rigid("root"), BELT)
    # The waist bends with both the pelvis and the spine.
    body.add_box((-1.8, -1.1, 1), (1.8, 1.1, 5.8),
                 lambda p: [(BONE_INDEX["root"], 0.5), (BONE_INDEX["spine"], 0.5)] if p[2] == 1 else [(BONE_INDEX["spine"], 1.0)],
                 UNIFORM)
    body.add_box((-1, -1, 6), (1, 1, 8.6), rigid("head"), SKIN, {"front": FACE})
    body.add_box((1.9, -0.45, 1), (2.7, 0.45, 5.8), rigid("arm_left"), UNIFORM)
    body.add_box((-2.7, -0.45, 1), (-1.9, 0.45, 5.8), rigid("arm_right"), UNIFORM)
    body.add_box((-2.6, -0.4, 0.2), (-2, 0.4, 1), rigid("hand_right"), GLOVE)
    body.add_box((0.2, -0.7, -9), (1.7, 0.7, -1), rigid("leg_left"), TROUSERS)
    body.add_box((-1.7, -0.7, -9), (-0.2, 0.7, -1), rigid("leg_right"), TROUSERS)
    return [body]


def soldier_texture(x, y):
    column, row = x // 32, y // 32
    lx, ly = x % 32, y % 32
    edge = lx in (0, 31) or ly in (0, 31)
    if (column, row) == (0, 0):  # skin
        return (214, 168, 130)
    if (column, row) == (1, 0):  # face: skin with eyes and a mouth
        if 10 <= ly <= 13 and (7 <= lx <= 11 or 20 <= lx <= 24):
            return (30, 40, 60)
        if 22 <= ly <= 23 and 11 <= lx <= 20:
            return (120, 60, 50)
        return (214, 168, 130)
    if (column, row) == (2, 0):  # uniform: teal with seams
        return (40, 70, 80) if edge or lx == 16 else (58, 125, 140)
    if (column, row) == (3, 0):  # belt: dark with an amber buckle
        return (227, 163, 59) if 12 <= lx <= 19 and 12 <= ly <= 19 else (35, 30, 28)
    if (column, row) == (0, 1):  # trousers: slate, darker boots at the bottom
        return (25, 25, 30) if ly >= 26 else (35, 64, 90)
    if (column, row) == (1, 1):  # gloves
        return (60, 45, 35)
    return (70, 70, 70)


def walk_cycle(phase, swing_legs, swing_arms, lean):
    s = math.sin(2 * math.pi * phase)
    return {
        "leg_left": (-swing_legs * s, (0, 0, 0)),
        "leg_right": (swing_legs * s, (0, 0, 0)),
        "arm_left": (swing_arms * s, (0, 0, 0)),
        "arm_right": (-swing_arms * s, (0, 0, 0)),
        "spine": (lean, (0, 0, 0)),
        "root": (0.0, (0, 0, 0.3 * abs(s) if swing_legs > 0.5 else 0)),
    }


def base_keyframes(base):
    """The keyframes of an animation before crouching and holding an item."""
    phases = [k / 4 for k in range(5)]
    if base == "idle":
        return [{"spine": (0.03 * math.sin(2 * math.pi * p), (0, 0, 0)),
                 "head": (0.05 * math.sin(2 * math.pi * p), (0, 0, 0))} for p in phases]
    if base == "walk":
        return [walk_cycle(p, 0.45, 0.35, 0.05) for p in phases]
    if base == "run":
        return [walk_cycle(p, 0.9, 0.7, 0.25) for p in phases]
    if base == "air":
        return [{"leg_left": (-0.6, (0, 0, 0)), "leg_right": (-0.2, (0, 0, 0)),
                 "arm_left": (-2.4, (0, 0, 0)), "arm_right": (-2.4, (0, 0, 0))},
                {"leg_left": (-0.4, (0, 0, 0)), "leg_right": (-0.3, (0, 0, 0)),
                 "arm_left": (-2.6, (0, 0, 0)), "arm_right": (-2.6, (0, 0, 0))}]
    if base in ("die", "dieair"):
        frames = []
        for k in range(5):
            f = k / 4
            frame = {"root": (-f * math.pi / 2, (0, 0, -8 * f)), "arm_left": (0.3 * f, (0, 0, 0)),
                     "arm_right": (0.3 * f, (0, 0, 0)), "head": (0.4 * f, (0, 0, 0))}
            if base == "dieair":
                frame["leg_left"] = (-0.8 * (1 - f), (0, 0, 0))
                frame["leg_right"] = (-0.5 * (1 - f), (0, 0, 0))
            frames.append(frame)
        return frames
    if base == "dead":
        return [{"root": (-math.pi / 2, (0, 0, -8)), "arm_left": (0.3, (0, 0, 0)), "arm_right": (0.3, (0, 0, 0)),
                 "head": (0.4, (0, 0, 0))}]
    raise ValueError(base)


def adjust(keyframe, bone, angle=0.0, translation=(0, 0, 0), replace_angle=None):
    old_angle, old_t = keyframe.get(bone, (0.0, (0, 0, 0)))
    new_angle = replace_angle if replace_angle is not None else old_angle + angle
    keyframe[bone] = (new_angle, tuple(a + b for a, b in zip(old_t, translation)))


def soldier_animations():
    lengths = {"idle": 2.0, "walk": 1.0, "run": 0.6, "air": 1.0, "die": 1.0, "dieair": 1.0, "dead": 1.0}
    animations = [("dead", lengths["dead"], base_keyframes("dead"))]
    for base in ("idle", "walk", "run", "air", "die", "dieair"):
        for crouch in (False, True):
            for held in (False, True):
                keyframes = [dict(k) for k in base_keyframes(base)]
                for k in keyframes:
                    if crouch:
                        adjust(k, "root", translation=(0, 0, -3))
                        adjust(k, "leg_left", angle=-0.7)
                        adjust(k, "leg_right", angle=-0.7)
                        adjust(k, "spine", angle=0.3)
                    if held and base not in ("die", "dieair"):
                        # The blaster held level in the right hand, steadied by the left, however
                        # far the spine leans (a positive angle leans it forward).
                        lean = k.get("spine", (0.0, None))[0]
                        adjust(k, "arm_right", replace_angle=-math.pi / 2 - lean)
                        adjust(k, "arm_left", replace_angle=-1.2 - lean)
                name = base + ("crouch" if crouch else "") + ("_blaster" if held else "")
                animations.append((name, lengths[base], keyframes))
    return animations


# The blaster and the items ------------------------------------------------------------------------

# Where the game draws a held item in first person: 1 right, 1 down and 3 ahead of the eye, its
# +x to the right, -y up and +z ahead. The eye there, in the item's own frame and file units.
FIRST_PERSON_EYE = (-10, -10, -30)

BLASTER_BONES = [
    Bone("root", None, (0, 0, 0)),
    # Turned a quarter about x so that its y axis, the firing direction, runs out of the barrel (+z).
    Bone("muzzle", "root", (0, -0.8, 7.8), math.pi / 2, (1, 0, 0)),
]


def blaster_mesh():
    body = Submesh("Blaster/Body", True)
    root = lambda p: [(0, 1.0)]
    barrel, grip, rail, emitter = (region(0, 0, 2, 64), region(1, 0, 2, 64), region(0, 1, 2, 64),
                                   region(1, 1, 2, 64))
    boxes = [
        ((-0.4, -1.3, -1), (0.4, -0.3, 7), barrel),
        ((-0.3, -0.3, -0.8), (0.3, 1.8, 0.2), grip),
        ((-0.5, -1.7, 2), (0.5, -1.3, 5), rail),
        ((-0.55, -1.45, 7), (0.55, -0.15, 7.8), emitter),
    ]
    for low, high, texture in far_to_near(boxes, FIRST_PERSON_EYE):
        body.add_box(low, high, root, texture, eye=FIRST_PERSON_EYE)
    return [body]


def blaster_texture(x, y):
    if y < 32 and x < 32:  # barrel: gunmetal with bands
        return (90, 100, 110) if (x // 4) % 4 else (60, 66, 74)
    if y < 32:  # grip: dark with ridges
        return (40, 36, 34) if y % 4 else (25, 22, 20)
    if x < 32:  # rail: amber lights
        return (227, 163, 59) if (x // 8 + y // 8) % 2 else (120, 80, 30)
    # emitter: cyan rings on a dark ring, the colour of the bolts
    return (120, 235, 255) if (y // 4) % 2 else (30, 70, 90)


def medkit_mesh():
    box = Submesh("Medkit/Body", True)
    root = lambda p: [(0, 1.0)]
    cross, side, handle = region(0, 0, 2, 64), region(1, 0, 2, 64), region(0, 1, 2, 64)
    # A flat white case, the cross on its top and on its long sides, a dark handle on top.
    box.add_box((-2.2, -1.5, -1), (2.2, 1.5, 1), root, side, {"top": cross, "front": cross, "back": cross})
    box.add_box((-1.2, -0.25, 1), (-0.8, 0.25, 1.6), root, handle)
    box.add_box((0.8, -0.25, 1), (1.2, 0.25, 1.6), root, handle)
    box.add_box((-1.2, -0.25, 1.6), (1.2, 0.25, 1.9), root, handle)
    return [box]


def medkit_texture(x, y):
    lx, ly = x % 32, y % 32
    edge = lx in (0, 31) or ly in (0, 31)
    if y < 32 and x < 32:  # white with a red cross
        if 12 <= lx <= 19 and 4 <= ly <= 27 or 4 <= lx <= 27 and 12 <= ly <= 19:
            return (205, 30, 35)
        return (170, 170, 165) if edge else (240, 240, 232)
    if y < 32:  # plain white sides with a grey seam
        return (150, 150, 145) if edge or ly == 16 else (232, 232, 224)
    return (45, 45, 50) if ly % 8 else (30, 30, 34)  # handle


def ammo_mesh():
    crate = Submesh("Ammopack/Body", True)
    root = lambda p: [(0, 1.0)]
    wood, stripe, cell = region(0, 0, 2, 64), region(1, 0, 2, 64), region(0, 1, 2, 64)
    # An olive crate banded in yellow, with three glowing bolt cells standing on its lid.
    crate.add_box((-1.6, -1.1, -1), (1.6, 1.1, 0.6), root, wood, {"front": stripe, "back": stripe})
    for x in (-1.0, 0.0, 1.0):
        crate.add_box((x - 0.35, -0.35, 0.6), (x + 0.35, 0.35, 1.8), root, cell)
    return [crate]


def ammo_texture(x, y):
    lx, ly = x % 32, y % 32
    edge = lx in (0, 31) or ly in (0, 31)
    if y < 32 and x < 32:  # olive planks
        return (50, 58, 30) if edge or ly % 8 == 0 else (92, 104, 52)
    if y < 32:  # olive with a yellow and black band
        if 10 <= ly <= 21:
            return (240, 200, 40) if ((lx + ly) // 4) % 2 else (25, 25, 20)
        return (50, 58, 30) if edge else (92, 104, 52)
    if x < 32:  # cell: cyan glow between dark caps
        return (30, 40, 45) if ly < 5 or ly > 26 else (120, 235, 255) if 10 <= lx <= 21 else (60, 170, 210)
    return (70, 70, 70)


# The sprites --------------------------------------------------------------------------------------


def glow(outer, spread, sharpness, core_size):
    """The pixel function of a round glow over a whole square picture of the given side: white at
    the middle, the outer colour around it, fading out through its alpha towards the edge."""

    def pixel(x, y, size):
        half = size / 2
        dx, dy = (x + 0.5 - half) / half, (y + 0.5 - half) / half
        r = math.sqrt(dx * dx + dy * dy)
        alpha = int(round(255 * min(1.0, max(0.0, 1 - r) * spread) ** sharpness))
        core = max(0.0, 1 - r * core_size)
        return tuple(int(round(c + (255 - c) * core)) for c in outer) + (alpha,)

    return pixel


LAMP = glow((255, 190, 90), 1.6, 1.5, 3)  # a warm lamp
BOLT = glow((90, 220, 255), 2.0, 1.2, 2.5)  # a cyan spark


def main():
    os.makedirs(MODELS, exist_ok=True)
    os.makedirs(SPRITES, exist_ok=True)

    write_text(os.path.join(MODELS, "soldier.material"), material_script([("Soldier/Body", "soldier.png")]))
    write_text(os.path.join(MODELS, "soldier.mesh.xml"), mesh_xml(soldier_mesh()))
    write_text(os.path.join(MODELS, "soldier.skeleton.xml"), skeleton_xml(SOLDIER_BONES, soldier_animations()))
    write_png(os.path.join(MODELS, "soldier.png"), 128, 128, soldier_texture, 3)

    write_text(os.path.join(MODELS, "blaster.material"), material_script([("Blaster/Body", "blaster.png")]))
    write_text(os.path.join(MODELS, "blaster.mesh.xml"), mesh_xml(blaster_mesh()))
    write_text(os.path.join(MODELS, "blaster.skeleton.xml"), skeleton_xml(BLASTER_BONES, []))
    write_png(os.path.join(MODELS, "blaster.png"), 64, 64, blaster_texture, 3)

    for name, mesh, texture in (("medkit", medkit_mesh, medkit_texture), ("ammopack", ammo_mesh, ammo_texture)):
        material = name.capitalize() + "/Body"
        write_text(os.path.join(MODELS, name + ".material"), material_script([(material, name + ".png")]))
        write_text(os.path.join(MODELS, name + ".mesh.xml"), mesh_xml(mesh()))
        write_text(os.path.join(MODELS, name + ".skeleton.xml"), skeleton_xml([Bone("root", None, (0, 0, 0))], []))
        write_png(os.path.join(MODELS, name + ".png"), 64, 64, texture, 3)

    write_png(os.path.join(SPRITES, "lamp.png"), 64, 64, lambda x, y: LAMP(x, y, 64), 4)
    write_png(os.path.join(SPRITES, "bolt.png"), 32, 32, lambda x, y: BOLT(x, y, 32), 4)


if __name__ == "__main__":
    main()

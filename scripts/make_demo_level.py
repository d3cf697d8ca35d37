#!/usr/bin/env python3
"""Builds the demo level "courtyard" from its map, byte for byte the same on every run.

Sources (resources/levels/courtyard/source/): courtyard.mef, the map as the level editor exports
it, and courtyard.objects, the level's ModelNames, SpriteNames and Objects sections. The
definitions file is resources/settings/game-def.xml.

The level-building tools do what they can: mefimport, brushsort, colbrush (a cross-check of the
collision conversion), growbrush, bspbuild, bspportals, layerportals and navbuild. This script makes
what they do not:
  - the polygon files that bspbuild compiles: the faces of the brushes that look into open space
    (faces or parts of faces inside another brush, against another brush or on the outside of the
    map are removed), once for rendering and once per collision map from the expanded brushes;
  - the onion tree: the collision BSP tree of every map's polygons together, each leaf given one
    solidity bit per map by testing a point inside the leaf against that map's expanded brushes;
  - the visibility table: a leaf sees the leaves it reaches through a chain of portals each of
    which lies partly in front of all portals before it (conservative);
  - the lightmaps: one PNG per render polygon, lit by the lights file with distance and angle
    falloff and no shadows;
  - the level textures (resources/textures/*.png);
  - the lit level file resources/levels/courtyard/courtyard.bsp and its unlit twin, the test
    fixture tests/data/game/courtyard-unlit.bsp.

Before anything is built it checks that every model and sprite that the objects or an archetype of
the definitions name is listed in the ModelNames or SpriteNames section and has its files under
resources/, so that a name the game would fail on at its first use fails here instead.

Run from anywhere, after building the tools (cmake --build build/release -j3):
    scripts/make_demo_level.py [--tools build/release/bin]
Python 3 standard library only.
"""

import argparse
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVEL = "courtyard"
SOURCE_DIR = os.path.join(ROOT, "resources", "levels", LEVEL, "source")
DEFINITIONS = "game-def.xml"
TOOLS = ["mefimport", "brushsort", "colbrush", "growbrush", "bspbuild", "bspportals", "layerportals", "navbuild"]

EPS = 0.001  # the system's point-on-plane tolerance
LUXEL = 0.5  # world units per lightmap texel
MAX_LIGHTMAP = 64
AMBIENT = (0.22, 0.22, 0.25)


# ---- numbers and vectors ---------------------------------------------------------------------

def num(value):
    """A number as the system's streams write it: six significant digits."""
    text = "%g" % value
    return "0" if text == "-0" else text


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def scale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def length(a):
    return math.sqrt(dot(a, a))


def normalise(a):
    n = length(a)
    return (a[0] / n, a[1] / n, a[2] / n)


# ---- polygons --------------------------------------------------------------------------------
# A polygon is (vertices, aux): each vertex a tuple whose first three members are x, y, z (render
# vertices carry u and v after them); aux is the texture name or (map index, walkable).

def polygon_plane(vertices):
    p0, p1, p2 = vertices[0][:3], vertices[1][:3], vertices[2][:3]
    n = normalise(cross(sub(p1, p0), sub(p2, p0)))
    return n, dot(n, p0)


def distances(vertices, plane):
    n, d = plane
    return [dot(n, v[:3]) - d for v in vertices]


def classify(vertices, plane):
    """0 behind, 1 on the plane, 2 in front, 3 straddling."""
    back = front = False
    for s in distances(vertices, plane):
        if s <= -EPS:
            back = True
        elif s >= EPS:
            front = True
    if back and front:
        return 3
    return 0 if back else 2 if front else 1


def split(vertices, plane):
    """(back part, front part) of a straddling polygon; on-plane vertices join both."""
    s = distances(vertices, plane)
    back, front = [], []
    count = len(vertices)
    for i in range(count):
        a, b = vertices[i], vertices[(i + 1) % count]
        sa, sb = s[i], s[(i + 1) % count]
        if sa <= -EPS:
            back.append(a)
        elif sa >= EPS:
            front.append(a)
        else:
            back.append(a)
            front.append(a)
        if (sa <= -EPS and sb >= EPS) or (sa >= EPS and sb <= -EPS):
            t = sa / (sa - sb)
            cut = tuple(a[k] + (b[k] - a[k]) * t for k in range(len(a)))
            back.append(cut)
            front.append(cut)
    return back, front


def tidy(vertices):
    """Drops repeated and collinear vertices; None when no area is left."""
    result = list(vertices)
    changed = True
    while changed and len(result) >= 3:
        changed = False
        for i in range(len(result)):
            a, b, c = result[i - 1][:3], result[i][:3], result[(i + 1) % len(result)][:3]
            if length(sub(a, b)) < 1e-4 or length(cross(sub(b, a), sub(c, b))) < 1e-6:
                del result[i]
                changed = True
                break
    return result if len(result) >= 3 else None


# ---- reading the tools' files ----------------------------------------------------------------

def parse_polygon_line(line):
    """(vertices, aux text) of a polygon line."""
    line = line.strip()
    count = int(line.split(" ", 1)[0])
    last = line.rindex(")")
    aux = line[last + 2:].strip()
    tokens = line[line.index(" ") + 1:last + 1].split()
    per = len(tokens) // count
    vertices = []
    for i in range(count):
        vertices.append(tuple(float(t) for t in tokens[i * per + 1:i * per + per - 1]))
    return vertices, aux


def collision_aux(text):
    words = text.split()
    return int(words[1]), words[2] == "1"


def load_brushes(path, textured):
    """Brushes of a brush file with brush-function lines: lists of polygons."""
    lines = open(path).read().split("\n")
    brushes = []
    i = 0
    while i < len(lines) and lines[i] == "{":
        count = int(lines[i + 3])
        faces = []
        for k in range(count):
            vertices, aux = parse_polygon_line(lines[i + 4 + k])
            faces.append((vertices, aux if textured else collision_aux(aux)))
        brushes.append(faces)
        assert lines[i + 4 + count] == "}", path
        i += 5 + count
    return brushes


def load_brushes_old(path):
    """Collision brushes of a brush file in the older layout (no brush-function line)."""
    lines = open(path).read().split("\n")
    brushes = []
    i = 0
    while i < len(lines) and lines[i] == "{":
        count = int(lines[i + 2])
        brushes.append([(v, collision_aux(aux)) for v, aux in (parse_polygon_line(l) for l in lines[i + 3:i + 3 + count])])
        i += 4 + count
    return brushes


def read_section_lines(lines, start, name):
    """The lines of a polygon section from its name line; returns (polygon lines, next index)."""
    assert lines[start] == name and lines[start + 1] == "{", (name, lines[start:start + 2])
    count = int(lines[start + 2])
    body = lines[start + 3:start + 3 + count]
    assert lines[start + 3 + count] == "}"
    return body, start + 4 + count


def load_tree_file(path, tree_name):
    """A tools' tree file: (polygon lines, tree node lines)."""
    lines = open(path).read().split("\n")
    polygons, i = read_section_lines(lines, 0, "Polygons")
    assert lines[i] == tree_name and lines[i + 1] == "{"
    count = int(lines[i + 2])
    nodes = lines[i + 3:i + 3 + count]
    assert lines[i + 3 + count] == "}"
    return polygons, nodes


class Node:
    def __init__(self, kind, plane=None, left=None, right=None, polygons=None):
        self.kind = kind  # "B", "E" or "S"
        self.plane = plane
        self.left = left
        self.right = right
        self.polygons = polygons or []
        self.leaf_index = -1


def build_tree(node_lines):
    """The tree of postorder node lines; returns (root, nodes in postorder)."""
    nodes = []
    for line in node_lines:
        tokens = line.split()
        if tokens[1] == "B":
            n = (float(tokens[6]), float(tokens[7]), float(tokens[8]))
            size = length(n)
            node = Node("B", (scale(n, 1 / size), float(tokens[9]) / size), nodes[int(tokens[2])],
                        nodes[int(tokens[3])])
            node.plane_text = " ".join(tokens[6:10])
            nodes.append(node)
        elif tokens[1] == "E":
            nodes.append(Node("E", polygons=[int(t) for t in tokens[5:-1]]))
        else:
            nodes.append(Node("S"))
    return nodes[-1], nodes


# ---- faces looking into open space ---------------------------------------------------------

def brush_planes(faces):
    return [polygon_plane(vertices) for vertices, _ in faces]


def open_faces(brushes, world_min, world_max):
    """Every part of every brush face that looks into open space.

    A part inside another brush goes; so does a part lying on another brush's face that looks the
    other way (the two brushes touch there). Of two parts lying on each other and looking the same
    way, the earlier brush keeps its own. Everything outside the map's box is solid."""
    planes = [brush_planes(faces) for faces in brushes]
    box = [((-1, 0, 0), -world_min[0]), ((0, -1, 0), -world_min[1]), ((0, 0, -1), -world_min[2]),
           ((1, 0, 0), world_max[0]), ((0, 1, 0), world_max[1]), ((0, 0, 1), world_max[2])]
    result = []
    for a, faces in enumerate(brushes):
        for vertices, aux in faces:
            normal = polygon_plane(vertices)[0]
            parts = [vertices]
            # Outside the box is solid: keep what lies inside it.
            for plane in box:
                kept = []
                for part in parts:
                    side = classify(part, plane)
                    if side == 0:
                        kept.append(part)
                    elif side == 3:
                        kept.append(split(part, plane)[0])
                parts = kept
            for b, other in enumerate(planes):
                if b == a or not parts:
                    continue
                kept = []
                for part in parts:
                    inside = part
                    facing = None
                    for plane in other:
                        side = classify(inside, plane)
                        if side == 2:
                            kept.append(inside)
                            inside = None
                            break
                        if side == 3:
                            back, front = split(inside, plane)
                            kept.append(front)
                            inside = back
                        elif side == 1:
                            facing = dot(normal, plane[0]) > 0
                    if inside is not None and facing is True and a < b:
                        kept.append(inside)
                parts = kept
            for part in parts:
                part = tidy(part)
                if part:
                    result.append((part, aux))
    return result


# ---- writing polygon text --------------------------------------------------------------------

def vertex_text(vertex):
    return "( " + " ".join(num(c) for c in vertex) + " )"


def polygon_line(vertices, aux_text):
    return "%d %s %s" % (len(vertices), " ".join(vertex_text(v) for v in vertices), aux_text)


def collision_aux_text(aux):
    return "[ %d %d ]" % (aux[0], 1 if aux[1] else 0)


# ---- onion tree ------------------------------------------------------------------------------

def clip_cell(faces, plane):
    """The part of a convex cell (a list of face polygons) behind plane, with its new cap face."""
    kept = []
    cut = []
    for face in faces:
        side = classify(face, plane)
        if side == 0:
            kept.append(face)
        elif side == 3:
            kept.append(split(face, plane)[0])
        elif side == 1:
            kept.append(face)
        for v, s in zip(face, distances(face, plane)):
            if abs(s) < EPS:
                cut.append(v)
        if side == 3:
            back = split(face, plane)[0]
            cut.extend(v for v, s in zip(back, distances(back, plane)) if abs(s) < EPS)
    unique = []
    for v in cut:
        if all(length(sub(v, u)) > 1e-6 for u in unique):
            unique.append(v)
    if len(unique) >= 3:
        centre = scale(tuple(map(sum, zip(*unique))), 1 / len(unique))
        n = plane[0]
        axis_u = normalise(sub(unique[0], centre))
        axis_v = cross(n, axis_u)
        unique.sort(key=lambda v: math.atan2(dot(sub(v, centre), axis_v), dot(sub(v, centre), axis_u)))
        kept.append(unique)
    return kept


def flip(plane):
    return (scale(plane[0], -1), -plane[1])


def box_faces(lo, hi):
    faces = []
    for axis in range(3):
        a1, a2 = (axis + 1) % 3, (axis + 2) % 3
        for value in (lo[axis], hi[axis]):
            corners = []
            for s, t in ((lo[a1], lo[a2]), (hi[a1], lo[a2]), (hi[a1], hi[a2]), (lo[a1], hi[a2])):
                c = [0, 0, 0]
                c[axis], c[a1], c[a2] = value, s, t
                corners.append(tuple(c))
            faces.append(corners)
    return faces


def leaf_points(root, lo, hi):
    """Points inside each leaf's cell (within the box lo..hi), by leaf node: the centre first, then
    one near each corner; an empty list for a cell that lies wholly outside the box."""
    points = {}

    def walk(node, cell):
        if node.kind != "B":
            vertices = [v for face in cell for v in face]
            points[node] = []
            if vertices:
                centre = scale(tuple(map(sum, zip(*vertices))), 1 / len(vertices))
                points[node] = [centre] + [add(centre, scale(sub(v, centre), 0.9)) for v in vertices]
            return
        # Front (left) keeps n.p - d >= 0: clip away what lies behind the plane.
        walk(node.left, clip_cell(cell, flip(node.plane)) if cell else cell)
        walk(node.right, clip_cell(cell, node.plane) if cell else cell)

    walk(root, box_faces(lo, hi))
    return points


def inside_brush(point, planes):
    """Whether a point lies in a brush or on its surface (where two brushes touch, a point on the
    seam is solid)."""
    return all(dot(n, point) - d < 1e-6 for n, d in planes)


def make_onion_tree(polygon_lines, node_lines, expanded, world_min, world_max):
    """The onion tree text of a collision BSP tree: every leaf with its polygons and one solidity
    bit per map."""
    root, nodes = build_tree(node_lines)
    for node in nodes:
        node.polygons = []
    # Each polygon goes to the leaf on its front side (a polygon in a splitter's plane goes to the
    # side it faces), as the compiler sorted it; polygons in solid leaves are kept too.
    for index, line in enumerate(polygon_lines):
        vertices, _ = parse_polygon_line(line)
        normal = polygon_plane(vertices)[0]
        node = root
        while node.kind == "B":
            side = classify(vertices, node.plane)
            if side == 3:
                centre = scale(tuple(map(sum, zip(*[v[:3] for v in vertices]))), 1 / len(vertices))
                side = 2 if dot(node.plane[0], centre) - node.plane[1] >= 0 else 0
            if side == 1:
                side = 2 if dot(normal, node.plane[0]) > 0 else 0
            node = node.left if side == 2 else node.right
        node.polygons.append(index)
    margin = (4, 4, 4)
    points = leaf_points(root, sub(world_min, margin), add(world_max, margin))
    brush_planes_by_map = [[brush_planes(faces) for faces in brushes] for brushes in expanded]

    def solid(point, m):
        if any(point[k] < world_min[k] or point[k] > world_max[k] for k in range(3)):
            return True
        return any(inside_brush(point, planes) for planes in brush_planes_by_map[m])

    lines = ["OnionTree", "{", str(len(expanded)), str(len(nodes))]
    index_of = {id(node): i for i, node in enumerate(nodes)}
    parent = {}
    for i, node in enumerate(nodes):
        if node.kind == "B":
            parent[id(node.left)] = i
            parent[id(node.right)] = i
    for i, node in enumerate(nodes):
        p = parent.get(id(node), -1)
        if node.kind == "B":
            lines.append("%d B %d %d %d ( %s )" % (i, index_of[id(node.left)], index_of[id(node.right)], p,
                                                   node.plane_text))
        else:
            bits = ""
            for m in range(len(expanded)):
                states = {solid(point, m) for point in points[node]} or {True}
                # No polygon crosses a leaf, so the whole cell is solid or empty in each map.
                if len(states) != 1:
                    sys.exit("Onion leaf %d is partly solid in map %d: the collision faces leave a gap" % (i, m))
                bits += "1" if states.pop() else "0"
            indices = "".join("%d " % k for k in node.polygons)
            lines.append("%d ( %s ) %d %d [ %s]" % (i, bits, p, len(node.polygons), indices))
    lines.append("}")
    return lines


def check_render_tree(node_lines, brushes, world_min, world_max):
    """Every empty leaf of the render tree lies in open space and every solid one in the brushes."""
    root, _ = build_tree(node_lines)
    planes = [brush_planes(faces) for faces in brushes]
    margin = (4, 4, 4)
    for leaf, points in leaf_points(root, sub(world_min, margin), add(world_max, margin)).items():
        for point in points:
            outside = any(point[k] < world_min[k] or point[k] > world_max[k] for k in range(3))
            solid = outside or any(inside_brush(point, p) for p in planes)
            if solid != (leaf.kind == "S"):
                sys.exit("The render tree's leaf at (%g, %g, %g) is %s" %
                         (point[0], point[1], point[2], "empty in a brush" if solid else "solid in open space"))


# ---- visibility ------------------------------------------------------------------------------

def vis_table(empty_leaves, portals):
    """Row i, column j: 1 when leaf j may be seen from leaf i."""
    out = {i: [] for i in range(empty_leaves)}
    for vertices, (a, b) in portals:
        out[a].append((vertices, polygon_plane(vertices), b))
    table = [[0] * empty_leaves for _ in range(empty_leaves)]
    budget_per_leaf = 200000
    for source in range(empty_leaves):
        seen = table[source]
        seen[source] = 1
        steps = [0]

        def reaches(vertices, plane):
            return any(s > EPS for s in distances(vertices, plane))

        def behind(vertices, plane):
            return any(s < -EPS for s in distances(vertices, plane))

        def walk(leaf, chain, path):
            for vertices, plane, to in out[leaf]:
                if to in path:
                    continue
                steps[0] += 1
                if steps[0] > budget_per_leaf:
                    raise OverflowError
                if any(not reaches(vertices, p) or not behind(v, plane) for v, p in chain):
                    continue
                seen[to] = 1
                path.add(to)
                walk(to, chain + [(vertices, plane)], path)
                path.discard(to)

        try:
            walk(source, [], {source})
        except OverflowError:
            # Too many chains: everything reachable counts as seen.
            stack = [source]
            while stack:
                leaf = stack.pop()
                for _, _, to in out[leaf]:
                    if not seen[to]:
                        seen[to] = 1
                        stack.append(to)
    for i in range(empty_leaves):
        for j in range(empty_leaves):
            if table[i][j]:
                table[j][i] = 1
    return table


def check_vis_table(table, node_lines, world_min, world_max):
    """Sight lines between points of two empty leaves that pass through no solid leaf must be in the
    table: a sampled check that it is conservative."""
    root, _ = build_tree(node_lines)
    leaves = [leaf for leaf in leaves_of(root)]
    empty = [leaf for leaf in leaves if leaf.kind == "E"]
    index = {id(leaf): i for i, leaf in enumerate(empty)}
    points = leaf_points(root, world_min, world_max)
    samples = {id(leaf): points[leaf][:1] + [add(points[leaf][0], scale(sub(p, points[leaf][0]), 0.8 / 0.9))
                                             for p in points[leaf][1::4]] for leaf in empty}

    def clear(a, b):
        steps = int(length(sub(b, a)) / 0.05) + 1
        for k in range(steps + 1):
            point = add(a, scale(sub(b, a), k / steps))
            if leaf_at(root, point).kind == "S":
                return False
        return True

    for i, a in enumerate(empty):
        for b in empty[i + 1:]:
            if table[index[id(a)]][index[id(b)]]:
                continue
            for p in samples[id(a)]:
                for q in samples[id(b)]:
                    if clear(p, q):
                        sys.exit("Empty leaves %d and %d see each other but the vis table says not" %
                                 (index[id(a)], index[id(b)]))


def leaves_of(root):
    """The leaves in the order the trees number them: empty leaves first, each kind left to right."""
    order = []

    def walk(node):
        if node.kind == "B":
            walk(node.left)
            walk(node.right)
        else:
            order.append(node)
    walk(root)
    return [leaf for leaf in order if leaf.kind == "E"] + [leaf for leaf in order if leaf.kind != "E"]


def leaf_at(root, point):
    node = root
    while node.kind == "B":
        n, d = node.plane
        v = dot(n, point) - d
        node = node.left if abs(v) < EPS or v > 0 else node.right
    return node


# ---- lightmaps and pictures ------------------------------------------------------------------

def png(width, height, pixels):
    """A 24-bit PNG of rows of (r, g, b) bytes, row 0 at the top."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + bytes(row) for row in pixels)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def power_of_two_at_least(n):
    size = 2
    while size < n and size < MAX_LIGHTMAP:
        size *= 2
    return size


def load_lights(path):
    lines = open(path).read().split("\n")
    assert lines[0] == "Lights" and lines[1] == "{"
    lights = []
    for line in lines[3:3 + int(lines[2])]:
        words = line.split()
        position = tuple(float(w) for w in words[1:4])
        colour = tuple(float(w) for w in words[6:9])
        lights.append((position, colour, float(words[10])))
    return lights


def light_polygon(vertices, lights):
    """The lightmap of one polygon: (PNG bytes, lightmap coordinates of each vertex)."""
    positions = [v[:3] for v in vertices]
    normal = polygon_plane(positions)[0]
    helper = (0, 0, 1) if abs(normal[2]) < 0.9 else (1, 0, 0)
    axis_u = normalise(cross(helper, normal))
    axis_v = cross(normal, axis_u)
    origin = positions[0]
    s = [dot(sub(p, origin), axis_u) for p in positions]
    t = [dot(sub(p, origin), axis_v) for p in positions]
    s0, s1, t0, t1 = min(s), max(s), min(t), max(t)
    width = power_of_two_at_least(int(math.ceil((s1 - s0) / LUXEL)) + 1)
    height = power_of_two_at_least(int(math.ceil((t1 - t0) / LUXEL)) + 1)

    def texel_centre(value, lo, hi, size):
        # Texel k's centre lies at lo + k (hi - lo) / (size - 1): the edge texels sit on the edges.
        return (0.5 + (value - lo) / (hi - lo) * (size - 1)) / size if hi - lo > 1e-9 else 0.5

    rows = []
    for j in range(height):
        row = []
        tv = t0 + (t1 - t0) * j / (height - 1)
        for i in range(width):
            sv = s0 + (s1 - s0) * i / (width - 1)
            point = add(origin, add(scale(axis_u, sv), scale(axis_v, tv)))
            colour = list(AMBIENT)
            for position, light_colour, radius in lights:
                to_light = sub(position, point)
                distance = length(to_light)
                if distance < 1e-6 or distance >= radius:
                    continue
                facing = dot(normal, to_light) / distance
                if facing <= 0:
                    continue
                strength = facing * (1 - distance / radius)
                for k in range(3):
                    colour[k] += light_colour[k] * strength
            row.extend(min(255, int(round(min(1.0, c) * 255))) for c in colour)
        rows.append(row)
    coordinates = [(texel_centre(s[k], s0, s1, width), texel_centre(t[k], t0, t1, height)) for k in range(len(vertices))]
    return png(width, height, rows), coordinates


def make_texture(name):
    """The level's 64 × 64 textures, drawn from simple patterns."""
    size = 64
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            if name == "floor":
                # Flagstones: four per side, dark joints, a little variation per stone.
                joint = x % 16 in (0, 15) or y % 16 in (0, 15)
                tone = 150 + ((x // 16) * 7 + (y // 16) * 13) % 4 * 10
                rgb = (70, 66, 60) if joint else (tone, tone - 8, tone - 22)
            elif name == "wall":
                # Bricks in a running bond.
                course = y // 8
                offset = 8 if course % 2 else 0
                joint = y % 8 == 7 or (x + offset) % 16 == 15
                tone = 140 + ((course * 5 + (x + offset) // 16 * 3) % 4) * 9
                rgb = (200, 196, 186) if joint else (tone + 30, tone - 30, tone - 55)
            elif name == "step":
                # Planks running along x.
                edge = y % 16 in (0, 15)
                grain = ((x * 3 + y * 7) % 11) * 2
                rgb = (60, 40, 24) if edge else (130 + grain, 90 + grain, 50 + grain // 2)
            else:
                # Plaster with a faint grid of beams.
                beam = x % 32 < 3 or y % 32 < 3
                rgb = (92, 70, 50) if beam else (210, 206, 196)
            row.extend(rgb)
        rows.append(row)
    return png(size, size, rows)


# ---- the tool chain --------------------------------------------------------------------------

class Chain:
    def __init__(self, tools_dir, work):
        self.work = work
        # The tools find the definitions file beside their own executable: give them a folder of
        # their own holding this definitions file.
        self.bin = os.path.join(work, "bin")
        os.makedirs(os.path.join(self.bin, "resources", "settings"))
        for tool in TOOLS:
            if not os.path.isfile(os.path.join(tools_dir, tool)):
                sys.exit("No %s in %s: build the tools first (cmake --build build/release -j3)" % (tool, tools_dir))
            shutil.copy2(os.path.join(tools_dir, tool), os.path.join(self.bin, tool))
        shutil.copy2(os.path.join(ROOT, "resources", "settings", DEFINITIONS),
                     os.path.join(self.bin, "resources", "settings", DEFINITIONS))

    def path(self, name):
        return os.path.join(self.work, name)

    def run(self, tool, *arguments):
        result = subprocess.run([os.path.join(self.bin, tool)] + list(arguments), cwd=self.work,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if result.returncode != 0:
            sys.exit("%s failed: %s" % (tool, result.stdout.strip()))
        if result.stdout and "Warning" not in result.stdout:
            print("%s: %s" % (tool, result.stdout.strip()))


def definitions_bounds_count():
    text = open(os.path.join(ROOT, "resources", "settings", DEFINITIONS)).read()
    return text.count("<bound ")


def string_value(text):
    """The string of a property value text such as "soldier" (with its quotes)."""
    text = text.strip()
    if len(text) < 2 or text[0] != '"' or text[-1] != '"' or '"' in text[1:-1] or "\\" in text:
        sys.exit("Not a plain string value: %s" % text)
    return text[1:-1]


def check_resource_names(objects_text):
    """Every model and sprite that the level's objects or an archetype of the definitions name is
    listed in the level's ModelNames or SpriteNames section, and every listed one has its files:
    otherwise the game would fail at the first object that uses it (a bolt, at the first shot)."""
    lines = [line.strip() for line in objects_text.split("\n")]

    def listed(section):
        start = lines.index(section)
        if lines[start + 1] != "{":
            sys.exit("%s: expected {" % section)
        end = lines.index("}", start)
        return {name for name in lines[start + 2:end] if name}

    models, sprites = listed("ModelNames"), listed("SpriteNames")
    named = []  # (who names it, property, name)
    for line in lines[lines.index("Objects"):]:
        name, _, value = line.partition(" = ")
        if name in ("ModelName", "SpriteName"):
            named.append(("The level's objects name", name, string_value(value)))
    definitions = ElementTree.parse(os.path.join(ROOT, "resources", "settings", DEFINITIONS)).getroot()
    for archetype in definitions.iter("archetype"):
        for component in archetype.iter("component"):
            for prop in component.iter("property"):
                if prop.get("name") in ("ModelName", "SpriteName"):
                    named.append(("The archetype " + archetype.get("name") + " names", prop.get("name"),
                                  string_value(prop.get("default"))))
    for where, kind, name in named:
        if name not in (models if kind == "ModelName" else sprites):
            sys.exit("%s the %s %s, which the level's %s section does not list" %
                     (where, "model" if kind == "ModelName" else "sprite", name,
                      "ModelNames" if kind == "ModelName" else "SpriteNames"))
    files = [os.path.join("models", m + extension) for m in sorted(models)
             for extension in (".material", ".mesh.xml", ".skeleton.xml")]
    files += [os.path.join("sprites", s + ".png") for s in sorted(sprites)]
    for name in files:
        if not os.path.isfile(os.path.join(ROOT, "resources", name)):
            sys.exit("The level lists a resource without its file: resources/%s" % name)


def world_box(brushes):
    points = [v[:3] for faces in brushes for vertices, _ in faces for v in vertices]
    return tuple(min(p[k] for p in points) for k in range(3)), tuple(max(p[k] for p in points) for k in range(3))


def polygons_section(name, lines):
    return [name, "{", str(len(lines))] + lines + ["}"]


def main():
    sys.setrecursionlimit(20000)
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--tools", default=os.path.join(ROOT, "build", "release", "bin"),
                        help="folder of the built tools (default: build/release/bin)")
    args = parser.parse_args()
    check_resource_names(open(os.path.join(SOURCE_DIR, LEVEL + ".objects")).read())

    with tempfile.TemporaryDirectory() as work:
        chain = Chain(args.tools, work)
        p = chain.path
        chain.run("mefimport", os.path.join(SOURCE_DIR, LEVEL + ".mef"), p("map.brushes"), p("map.defspec"),
                  p("map.objects"), p("map.lights"))
        chain.run("brushsort", p("map.brushes"), p("normal.brushes"), p("collision.brushes"), p("detail.brushes"),
                  p("hint.polys"), p("special.brushes"))

        # colbrush converts the same brushes in the older layout: it must agree with brushsort.
        text = open(p("normal.brushes")).read().split("\n")
        old = [line for i, line in enumerate(text) if not (i > 0 and text[i - 1] == "{")]
        open(p("normal-old.brushes"), "w").write("\n".join(old))
        chain.run("colbrush", p("normal-old.brushes"), p("collision-old.brushes"))
        converted = load_brushes_old(p("collision-old.brushes"))
        sorted_collision = load_brushes(p("collision.brushes"), textured=False)
        if converted != sorted_collision:
            sys.exit("colbrush and brushsort disagree on the collision brushes")

        with open(p("map.defspec"), "w") as spec:
            spec.write("DefinitionsSpecifier\n{\n%s\n}\n" % DEFINITIONS)
        chain.run("growbrush", p("map.defspec"), p("collision.brushes"))
        maps = definitions_bounds_count()
        expanded = [load_brushes(p("collision-%d.ebr" % m), textured=False) for m in range(maps)]

        # Render geometry, its tree and portals.
        render_brushes = load_brushes(p("normal.brushes"), textured=True)
        world_min, world_max = world_box(render_brushes)
        render_faces = open_faces(render_brushes, world_min, world_max)
        with open(p("render.polys"), "w") as out:
            out.writelines(polygon_line(v, aux) + "\n" for v, aux in render_faces)
        hints = p("hint.polys") if os.path.getsize(p("hint.polys")) else "nohints"
        chain.run("bspbuild", "-r", p("render.polys"), hints, p("render.bsp"))
        chain.run("bspportals", "-r", p("render.bsp"), p("render.portals"))

        # Collision geometry of every map in one onion tree.
        collision_lines = []
        for m in range(maps):
            for v, aux in open_faces(expanded[m], world_min, world_max):
                collision_lines.append(polygon_line(v, collision_aux_text((m, aux[1]))))
        with open(p("collision.polys"), "w") as out:
            out.writelines(line + "\n" for line in collision_lines)
        chain.run("bspbuild", "-c", p("collision.polys"), "nohints", p("collision.bsp"))
        onion_polygons, collision_nodes = load_tree_file(p("collision.bsp"), "BSPTree")
        onion_tree = make_onion_tree(onion_polygons, collision_nodes, expanded, world_min, world_max)
        with open(p("map.onion"), "w") as out:
            out.write("\n".join(polygons_section("Polygons", onion_polygons) + onion_tree) + "\n")
        chain.run("layerportals", "-c", p("map.onion"), p("map.oportals"))
        chain.run("navbuild", p("map.defspec"), p("map.onion"), p("map.nav"))

        # Visibility from the render portals.
        render_polygons, render_nodes = load_tree_file(p("render.bsp"), "BSPTree")
        check_render_tree(render_nodes, render_brushes, world_min, world_max)
        portal_text = open(p("render.portals")).read().split("\n")
        empty_leaves = int(portal_text[0])
        portal_lines, _ = read_section_lines(portal_text, 1, "Portals")
        portals = []
        for line in portal_lines:
            vertices, aux = parse_polygon_line(line)
            words = aux.split()
            portals.append((vertices, (int(words[1]), int(words[2]))))
        table = vis_table(empty_leaves, portals)
        check_vis_table(table, render_nodes, world_min, world_max)

        # Lightmaps, one per render polygon.
        lights = load_lights(p("map.lights"))
        lit_lines, unlit_lines, lightmaps = [], [], []
        for line in render_polygons:
            vertices, texture = parse_polygon_line(line)
            image, coordinates = light_polygon(vertices, lights)
            lightmaps.append(image)
            lit = [v + c for v, c in zip(vertices, coordinates)]
            lit_lines.append(polygon_line(lit, texture))
            unlit_lines.append(line.strip())
        textures = sorted({parse_polygon_line(line)[1] for line in render_polygons})

        # The level file's sections in their order.
        tree_text = ["BSPTree", "{", str(len(render_nodes))] + render_nodes + ["}"]
        portals_text = polygons_section("Portals", portal_lines)
        vis_text = ["VisTable", "{", str(empty_leaves)] + ["".join(str(c) for c in row) for row in table] + ["}"]
        onion_text = polygons_section("OnionPolygons", onion_polygons) + onion_tree + \
            open(p("map.oportals")).read().rstrip("\n").split("\n")
        nav_bytes = open(p("map.nav"), "rb").read()
        spec_text = ["DefinitionsSpecifier", "{", DEFINITIONS, "}"]
        objects_bytes = open(os.path.join(SOURCE_DIR, LEVEL + ".objects"), "rb").read()

        def text(lines):
            return ("\n".join(lines) + "\n").encode()

        lightmap_bytes = b"Lightmaps\n{\n" + str(len(lightmaps)).encode() + b"\n" + \
            b"".join(struct.pack("<i", len(image)) + image for image in lightmaps) + b"\n}\n"
        tail = text(onion_text) + nav_bytes + text(spec_text) + objects_bytes
        lit_file = b"KBSPL\n" + text(polygons_section("Polygons", lit_lines) + tree_text + portals_text + vis_text) + \
            lightmap_bytes + tail
        unlit_file = b"KBSPU\n" + text(polygons_section("Polygons", unlit_lines) + tree_text + portals_text + vis_text) + \
            tail

    level_dir = os.path.join(ROOT, "resources", "levels", LEVEL)
    with open(os.path.join(level_dir, LEVEL + ".bsp"), "wb") as out:
        out.write(lit_file)
    fixture_dir = os.path.join(ROOT, "tests", "data", "game")
    os.makedirs(fixture_dir, exist_ok=True)
    with open(os.path.join(fixture_dir, LEVEL + "-unlit.bsp"), "wb") as out:
        out.write(unlit_file)
    texture_dir = os.path.join(ROOT, "resources", "textures")
    os.makedirs(texture_dir, exist_ok=True)
    for name in textures:
        with open(os.path.join(texture_dir, name + ".png"), "wb") as out:
            out.write(make_texture(name))
    print("%s: %d render polygons, %d empty leaves, %d portals, %d onion polygons, %d maps" %
          (LEVEL, len(render_polygons), empty_leaves, len(portal_lines), len(onion_polygons), maps))


if __name__ == "__main__":
    main()

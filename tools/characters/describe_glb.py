#!/usr/bin/env python3
"""Prints what a .glb holds, for the models' manifest: nodes with their parents, skins, meshes
with their primitives' materials and triangle counts, and every animation with its length.

  python3 tools/characters/describe_glb.py assets/characters/pelko.glb"""

import json
import struct
import sys


def read(path):
    data = open(path, "rb").read()
    magic, version, _ = struct.unpack_from("<III", data, 0)
    if magic != 0x46546C67 or version != 2:
        raise SystemExit("%s: not a glTF 2.0 binary" % path)
    length, kind = struct.unpack_from("<II", data, 12)
    doc = json.loads(data[20:20 + length])
    blob = b""
    if len(data) > 20 + length:
        blen, _ = struct.unpack_from("<II", data, 20 + length)
        blob = data[28 + length:28 + length + blen]
    return doc, blob


def floats(doc, blob, accessor_index):
    acc = doc["accessors"][accessor_index]
    view = doc["bufferViews"][acc["bufferView"]]
    width = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}[acc["type"]]
    offset = view.get("byteOffset", 0) + acc.get("byteOffset", 0)
    values = struct.unpack_from("<%df" % (acc["count"] * width), blob, offset)
    return [values[i:i + width] for i in range(0, len(values), width)]


def main(path):
    doc, blob = read(path)
    nodes = doc["nodes"]
    parent = {}
    for i, n in enumerate(nodes):
        for ch in n.get("children", []):
            parent[ch] = i
    print("nodes (name <- parent):")
    for i, n in enumerate(nodes):
        p = nodes[parent[i]]["name"] if i in parent else "-"
        extra = " mesh=%s" % doc["meshes"][n["mesh"]]["name"] if "mesh" in n else ""
        print("  %-14s <- %s%s" % (n["name"], p, extra))
    for s in doc.get("skins", []):
        print("skin joints:", " ".join(nodes[j]["name"] for j in s["joints"]))
    for m in doc.get("meshes", []):
        for p in m["primitives"]:
            tris = doc["accessors"][p["indices"]]["count"] // 3
            mat = doc["materials"][p["material"]]["name"] if "material" in p else "-"
            print("mesh %s: %s, %d triangles" % (m["name"], mat, tris))
    for a in doc.get("animations", []):
        end = 0.0
        for s in a["samplers"]:
            end = max(end, doc["accessors"][s["input"]]["max"][0])
        print("animation %-16s %.2f s, %d channels" % (a["name"], end, len(a["channels"])))


if __name__ == "__main__":
    main(sys.argv[1])

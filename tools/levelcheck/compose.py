#!/usr/bin/env python3
"""Composes a full preview of a level source: every layer and every item instance at its place.

Each piece is rasterised with rsvg-convert into the output folder (librsvg only follows images
beside the composed file), then one SVG places them by z-order and is rasterised to PNG. It is a
look-at tool for artists; it does not check the level (check.py does).
Usage: compose.py LEVEL [--out DIR] [--colliders] [--camera] [--width PX]
"""
import argparse
import os
import shutil
import subprocess
import sys

import levelsource as ls


def rasterise(src, dst, width=None, height=None):
    cmd = ["rsvg-convert", src, "-o", dst]
    if width:
        cmd += ["-w", str(width)]
    if height:
        cmd += ["-h", str(height)]
    subprocess.run(cmd, check=True)


def compose(level_dir, out_dir, colliders=False, camera=False, width=None):
    m = ls.load_manifest(level_dir)
    ppu = m["pixelsPerUnit"]
    mw, mh = m["mapSize"]
    W, H = round(mw * ppu), round(mh * ppu)
    os.makedirs(out_dir, exist_ok=True)
    pieces = []  # (z, order, svg fragment)
    order = 0
    for layer in m["layers"]:
        if "file" not in layer:
            continue
        png = "layer_%s.png" % layer["name"]
        rasterise(os.path.join(level_dir, layer["file"]), os.path.join(out_dir, png))
        pieces.append((layer["z"], order, '<image x="0" y="0" width="%d" height="%d" xlink:href="%s"/>' % (W, H, png)))
        order += 1
    iz = ls.items_z(m)
    overlay = []
    for item in m["items"]:
        w, h = item["size"][0] * ppu, item["size"][1] * ppu
        png = "item_%s.png" % item["id"]
        # Rasterised at twice the drawn size so scaled-up instances stay crisp in the preview.
        rasterise(os.path.join(level_dir, item["file"]), os.path.join(out_dir, png), round(w * 2), round(h * 2))
        for inst in item["instances"]:
            px, py = ls.world_to_px(m, inst["x"], inst["y"])
            s = inst.get("scale", 1)
            rot = -inst.get("rotation", 0)  # world rotation is counter-clockwise, SVG is clockwise
            frag = '<image transform="translate(%.1f %.1f) rotate(%.1f) scale(%.3f)" x="%.1f" y="%.1f" width="%.1f" height="%.1f" xlink:href="%s"/>' % (
                px, py, rot, s, -w / 2, -h / 2, w, h, png)
            pieces.append((inst.get("z", iz), order, frag))
            order += 1
            if colliders:
                c = inst["collider"]
                ox, oy = c.get("offset", [0, 0])
                if c["type"] == "circle":
                    overlay.append('<circle transform="translate(%.1f %.1f) rotate(%.1f)" cx="%.1f" cy="%.1f" r="%.1f"/>' % (
                        px, py, rot, ox * ppu, -oy * ppu, c["radius"] * ppu))
                else:
                    bw, bh = c["size"][0] * ppu, c["size"][1] * ppu
                    overlay.append('<rect transform="translate(%.1f %.1f) rotate(%.1f)" x="%.1f" y="%.1f" width="%.1f" height="%.1f"/>' % (
                        px, py, rot, ox * ppu - bw / 2, -oy * ppu - bh / 2, bw, bh))
                overlay.append('<text x="%.1f" y="%.1f">%s</text>' % (px, py - c.get("radius", 0.6) * ppu - 6, item["id"]))
    pieces.sort(key=lambda p: (p[0], p[1]))
    body = [p[2] for p in pieces]
    if overlay:
        body.append('<g fill="none" stroke="#ff00aa" stroke-width="4" font-size="26" font-family="Noto Sans">%s</g>' % "".join(
            overlay).replace("<text", '<text fill="#ff00aa" stroke="none" text-anchor="middle"'))
    if camera:
        s = m["cameraSize"]
        cx, cy = m.get("cameraPos", [(m["mapLeftBottom"][0] + m["mapRightTop"][0]) / 2, (m["mapLeftBottom"][1] + m["mapRightTop"][1]) / 2])
        vw, vh = 2 * s * 1080 / 1920, 2 * s
        x0, y0 = ls.world_to_px(m, cx - vw / 2, cy + vh / 2)
        body.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="none" stroke="#0066ff" stroke-width="6" stroke-dasharray="24 12"/>' % (
            x0, y0, vw * ppu, vh * ppu))
    svg = '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>' % (
        W, H, W, H, "".join(body))
    name = m["id"]
    svg_path = os.path.join(out_dir, name + "_preview.svg")
    with open(svg_path, "w", encoding="utf-8") as f:
        f.write(svg)
    png_path = os.path.join(out_dir, name + "_preview.png")
    rasterise(svg_path, png_path, width)
    return png_path


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("level")
    ap.add_argument("--out", default=None, help="output folder (default /tmp/levelpreview/<id>)")
    ap.add_argument("--colliders", action="store_true", help="draw collider outlines and ids")
    ap.add_argument("--camera", action="store_true", help="draw the starting camera view")
    ap.add_argument("--width", type=int, default=None, help="width of the preview PNG")
    a = ap.parse_args(argv[1:])
    if shutil.which("rsvg-convert") is None:
        print("compose: rsvg-convert not found (install librsvg2-bin)", file=sys.stderr)
        return 2
    level_dir = ls.level_dirs([a.level])[0]
    out = a.out or os.path.join("/tmp/levelpreview", os.path.basename(os.path.normpath(level_dir)))
    print(compose(level_dir, out, a.colliders, a.camera, a.width))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

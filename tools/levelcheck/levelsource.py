"""Shared reading of level sources: manifest loading, paths and the world-to-pixel mapping.

Used by the checker, the composer and the object sync tool; it validates nothing itself.
"""
import json
import os
import re

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
LEVEL_SOURCES = os.path.join(REPO, "content", "VantorelleGame", "LevelSources")
OBJECT_LIBRARY = os.path.join(REPO, "content", "VantorelleGame", "Art", "objects")

DEFAULT_ITEMS_Z = 20


def level_dirs(names=None):
    """Level folders to work on: the given ones (ids or paths), or every folder with a manifest."""
    if names:
        out = []
        for n in names:
            out.append(n if os.path.isdir(n) else os.path.join(LEVEL_SOURCES, n))
        return out
    if not os.path.isdir(LEVEL_SOURCES):
        return []
    return sorted(
        os.path.join(LEVEL_SOURCES, d)
        for d in os.listdir(LEVEL_SOURCES)
        if os.path.isfile(os.path.join(LEVEL_SOURCES, d, "level.json"))
    )


def load_manifest(level_dir):
    with open(os.path.join(level_dir, "level.json"), encoding="utf-8") as f:
        return json.load(f)


def items_z(manifest):
    for layer in manifest.get("layers", []):
        if layer.get("name") == "items" and "file" not in layer:
            return layer.get("z", DEFAULT_ITEMS_Z)
    return DEFAULT_ITEMS_Z


def world_to_px(manifest, x, y):
    """World units (y up) to map pixels (y down, origin at the map's top-left corner)."""
    ppu = manifest["pixelsPerUnit"]
    left = manifest["mapLeftBottom"][0]
    top = manifest["mapRightTop"][1]
    return (x - left) * ppu, (top - y) * ppu


_SIZE_RE = re.compile(r'(<svg\b[^>]*?)\bwidth="[^"]*"([^>]*?)\bheight="[^"]*"', re.S)


def with_size(svg_text, width, height):
    """The same SVG with its root width and height replaced (the viewBox keeps the drawing scaled)."""
    new, n = _SIZE_RE.subn(
        lambda m: '%swidth="%d"%sheight="%d"' % (m.group(1), width, m.group(2), height), svg_text, count=1
    )
    if n != 1:
        raise ValueError("root <svg> has no width/height pair")
    return new

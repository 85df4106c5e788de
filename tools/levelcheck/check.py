#!/usr/bin/env python3
"""Validates level sources before the level builder packs them.

Checks each manifest against the format of docs/level-source.md: schema and types, files that
exist and parse as SVG without bitmaps or outside references, snake_case ids, one icon per
treasure id, hit areas of at least 9 mm at the starting zoom, instances inside the map, the
prompt of theme and reward levels, a display setting the scene can satisfy, and no time or miss
limit on the catalogues' first level (played under the tutorial). It does not
judge the drawing itself (compose.py renders a preview for that).
Usage: check.py [--catalogue FILE]... [level_id_or_dir ...]   (default: every level under LevelSources/;
       the packaged catalogue and the CDN copies under content/cdn/level-configs/)
Exit status: 0 when every level passes, 1 when any error was found, 2 on bad usage.
"""
import json
import math
import os
import re
import sys
import xml.etree.ElementTree as ET

import levelsource as ls

SVG_NS = "{http://www.w3.org/2000/svg}"
XLINK_HREF = "{http://www.w3.org/1999/xlink}href"
SNAKE = re.compile(r"^[a-z][a-z0-9]*(_[a-z0-9]+)*$")
LEVEL_ID = re.compile(r"^l\d{2}_[a-z]+_(normal|theme|reward)$")
DESIGN_HEIGHT = 1920.0
DESIGN_WIDTH = 1080.0
MIN_HIT_PX = 144.0  # about 9 mm on a phone at the design resolution
ICON_SIZE = 128
PROMPT_SIZE = (900, 600)
TYPE_RANGE = (10, 14)
INSTANCE_RANGE = (16, 30)
PLAY_TYPES = {1: "AllDisplay", 2: "StageDisplay", 3: "ReplenishDisplay", 4: "SingleDisplay"}
SIZE_TOLERANCE_PX = 1.5


class Report:
    def __init__(self, level):
        self.level = level
        self.errors = []
        self.warnings = []

    def error(self, msg):
        self.errors.append(msg)

    def warn(self, msg):
        self.warnings.append(msg)


def _num(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool) and math.isfinite(v)


def _vec2(v):
    return isinstance(v, list) and len(v) == 2 and all(_num(x) for x in v)


def _length(text):
    """An SVG length in pixels; units other than px (or none) are not accepted for sprite sizes."""
    if text is None:
        return None
    m = re.fullmatch(r"\s*([0-9]*\.?[0-9]+)\s*(px)?\s*", text)
    return float(m.group(1)) if m else None


def check_svg(rep, level_dir, rel, want_size=None, what="file"):
    """Parses an SVG file; returns (width, height) or None. want_size checks the pixel size."""
    path = os.path.normpath(os.path.join(level_dir, rel))
    if os.path.isabs(rel) or not path.startswith(os.path.normpath(level_dir) + os.sep):
        rep.error("%s '%s' must be a relative path inside the level folder" % (what, rel))
        return None
    if not os.path.isfile(path):
        rep.error("%s '%s' does not exist" % (what, rel))
        return None
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as e:
        rep.error("%s '%s' is not well-formed XML: %s" % (what, rel, e))
        return None
    if root.tag != SVG_NS + "svg":
        rep.error("%s '%s' has no <svg> root in the SVG namespace" % (what, rel))
        return None
    w, h = _length(root.get("width")), _length(root.get("height"))
    if w is None or h is None:
        rep.error("%s '%s' needs width and height in pixels on its root (the rasteriser renders at that size)" % (what, rel))
        return None
    for el in root.iter():
        tag = el.tag.replace(SVG_NS, "")
        href = el.get(XLINK_HREF) or el.get("href")
        if tag == "image":
            rep.error("%s '%s' embeds or references a bitmap (<image>); draw it as vector shapes" % (what, rel))
            break
        if href and not href.startswith("#"):
            rep.error("%s '%s' references an outside resource '%s'" % (what, rel, href[:60]))
            break
    if want_size:
        ww, wh = want_size
        if abs(w - ww) > SIZE_TOLERANCE_PX or abs(h - wh) > SIZE_TOLERANCE_PX:
            rep.error("%s '%s' is %gx%g px, expected %gx%g px" % (what, rel, w, h, ww, wh))
    return w, h


def check_library_copy(rep, level_dir, tid, item_rel, icon_rel, isize, ppu):
    """A drawing that comes from the object library must match it, or the list icon and the
    object on the map would drift apart after a library edit (sync_objects.py rewrites both)."""
    lib = os.path.join(ls.OBJECT_LIBRARY, tid + ".svg")
    if not os.path.isfile(lib) or not isize:
        return
    with open(lib, encoding="utf-8") as f:
        text = f.read()
    for rel, w, h in ((item_rel, round(isize[0] * ppu), round(isize[1] * ppu)), (icon_rel, ICON_SIZE, ICON_SIZE)):
        path = os.path.join(level_dir, rel) if isinstance(rel, str) else None
        if not path or not os.path.isfile(path):
            continue
        try:
            want = ls.with_size(text, w, h)
        except ValueError:
            rep.error("library drawing Art/objects/%s.svg has no width/height on its root" % tid)
            return
        with open(path, encoding="utf-8") as f:
            if f.read() != want:
                rep.error("%s differs from Art/objects/%s.svg at %dx%d; run tools/levelcheck/sync_objects.py"
                          % (rel, tid, w, h))


def min_radius(camera_size):
    """Smallest hit radius in world units: at orthographic size S one unit is 960/S design pixels."""
    return (MIN_HIT_PX / 2.0) * camera_size / (DESIGN_HEIGHT / 2.0)


def check_collider(rep, where, c, camera_size):
    if not isinstance(c, dict) or c.get("type") not in ("circle", "box"):
        rep.error("%s: collider must be an object with type 'circle' or 'box'" % where)
        return None
    if "offset" in c and not _vec2(c["offset"]):
        rep.error("%s: collider offset must be [dx, dy]" % where)
        return None
    need = min_radius(camera_size)
    if c["type"] == "circle":
        r = c.get("radius")
        if not _num(r) or r <= 0:
            rep.error("%s: circle collider needs a positive radius" % where)
            return None
        if r + 1e-9 < need:
            rep.error("%s: collider radius %.3f is below the 9 mm minimum %.3f at cameraSize %g (%.0f design px across, need 144)"
                      % (where, r, need, camera_size, 2 * r * 960 / camera_size))
        return r
    size = c.get("size")
    if not _vec2(size) or size[0] <= 0 or size[1] <= 0:
        rep.error("%s: box collider needs size [w, h] > 0" % where)
        return None
    if min(size) + 1e-9 < 2 * need:
        rep.error("%s: box collider %gx%g has a side below the 9 mm minimum %.3f at cameraSize %g"
                  % (where, size[0], size[1], 2 * need, camera_size))
    return math.hypot(size[0], size[1]) / 2


def _ints(parts):
    out = []
    for p in parts:
        try:
            out.append(int(p))
        except ValueError:
            return None
    return out


def check_display(rep, display, types, label="display"):
    """The display settings must be ones the game can load with this scene."""
    if not isinstance(display, dict):
        rep.error("%s: missing or not an object" % label)
        return
    err, warn = rep.error, rep.warn

    class _Prefixed:
        # Keeps the messages below readable while naming where the settings came from.
        def error(self, msg):
            err(msg.replace("display", label, 1))

        def warn(self, msg):
            warn(msg.replace("display", label, 1))

    rep = _Prefixed()
    pt = display.get("level_play_type")
    param = display.get("level_type_param")
    if pt not in PLAY_TYPES:
        rep.error("display.level_play_type must be one of %s" % sorted(PLAY_TYPES))
        return
    if not isinstance(param, str):
        rep.error("display.level_type_param must be a string")
        return
    for k in ("time", "life"):
        if k in display and (not isinstance(display[k], int) or isinstance(display[k], bool) or display[k] < 0):
            rep.error("display.%s must be a whole number >= 0" % k)
    counts = {tid: n for tid, n in types}
    total = sum(counts.values())
    if pt in (1, 4):
        head = param.split("#")[0]
        v = _ints([head])
        if v is None or v[0] <= 0:
            rep.error("display: %s needs a positive whole number of items, got '%s'" % (PLAY_TYPES[pt], param))
        elif v[0] > total:
            rep.error("display: %s asks for %d items but the scene has only %d instances (the load would fail)"
                      % (PLAY_TYPES[pt], v[0], total))
    elif pt == 2:
        stages = []
        for part in param.split("#"):
            pair = _ints(part.split("*")) if part.count("*") == 1 else None
            if pair is None or pair[0] <= 0 or pair[1] <= 0:
                rep.error("display: StageDisplay stage '%s' must be '<types>*<shown each>' with positive numbers" % part)
                return
            stages.append(pair)
        for i, (n, show) in enumerate(stages):
            if n > len(counts):
                rep.error("display: stage %d asks for %d types but the scene has %d" % (i + 1, n, len(counts)))
            enough = sum(1 for c in counts.values() if c >= show)
            if enough < n:
                rep.warn("display: stage %d shows %d of each type but only %d types have that many instances"
                         % (i + 1, show, enough))
        if sum(n for n, _ in stages) > len(counts):
            rep.warn("display: the stages ask for %d types in all, more than the scene's %d (types will repeat)"
                     % (sum(n for n, _ in stages), len(counts)))
    elif pt == 3:
        v = _ints(param.split("#")[:3]) if len(param.split("#")) >= 3 else None
        if v is None or min(v) <= 0:
            rep.error("display: ReplenishDisplay needs '<cells>#<types>#<shown each>' with positive numbers, got '%s'" % param)
        else:
            cells, ntypes, _show = v
            if ntypes > len(counts):
                rep.error("display: ReplenishDisplay keeps %d types but the scene has %d" % (ntypes, len(counts)))
            if cells > ntypes:
                rep.warn("display: ReplenishDisplay lists %d cells but keeps only %d types" % (cells, ntypes))


CATALOGUE = os.path.join(ls.REPO, "content", "VantorelleGame", "Bundles", "Configs", "MainLevelDB.json")
CDN_CATALOGUES = os.path.join(ls.REPO, "content", "cdn", "level-configs")
# --catalogue FILE (repeatable) replaces these: the first named one then stands for the packaged one.
catalogue_override = None
_catalogue_cache = {}


def catalogue_paths():
    """The packaged catalogue first, then the CDN copies; only those that exist."""
    if catalogue_override is not None:
        return list(catalogue_override)
    cdn = []
    if os.path.isdir(CDN_CATALOGUES):
        cdn = [os.path.join(CDN_CATALOGUES, f) for f in sorted(os.listdir(CDN_CATALOGUES)) if f.endswith(".json")]
    return [p for p in [CATALOGUE] + cdn if os.path.isfile(p)]


def _catalogue_records(path):
    if path not in _catalogue_cache:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        datas = doc.get("datas", []) if isinstance(doc, dict) else []
        _catalogue_cache[path] = [e for e in datas if isinstance(e, dict)] if isinstance(datas, list) else []
    return _catalogue_cache[path]


def catalogue_entry(level_id):
    """The level's entry in the packaged catalogue, or None (no catalogue, or the level is not listed)."""
    paths = catalogue_paths()
    packaged = paths[0] if paths and (catalogue_override is not None or paths[0] == CATALOGUE) else None
    if packaged is None:
        return None
    for e in _catalogue_records(packaged):
        if e.get("id") == level_id:
            return e
    return None


def check_first_level(rep, level_id):
    """Level 0 is played under the first-level tutorial, which must not end in a failure: every
    catalogue that lists the level first gives it neither a time limit nor a miss limit."""
    for path in catalogue_paths():
        try:
            records = _catalogue_records(path)
        except ValueError as e:
            rep.error("catalogue %s is not valid JSON: %s" % (path, e))
            continue
        if not records or records[0].get("id") != level_id:
            continue
        for key, limit in (("time", "time limit"), ("life", "miss limit")):
            v = records[0].get(key, 0)
            if not (isinstance(v, int) and not isinstance(v, bool) and v == 0):
                rep.error("catalogue %s: level 0 is the tutorial's level and may have no %s, but %s is %r"
                          % (os.path.basename(path), limit, key, v))


def check_catalogue(rep, level_id, display, types):
    """The catalogue decides how the level is played; its settings must fit the scene too."""
    try:
        entry = catalogue_entry(level_id)
    except ValueError as e:
        rep.error("catalogue %s is not valid JSON: %s" % (CATALOGUE, e))
        return
    if entry is None:
        return
    check_display(rep, entry, types, "catalogue")
    if isinstance(display, dict):
        for k in ("level_play_type", "level_type_param", "time", "life"):
            if k in display and k in entry and display[k] != entry[k]:
                rep.warn("display.%s %r differs from the catalogue's %r" % (k, display[k], entry[k]))


def check_level(level_dir):
    rep = Report(os.path.basename(os.path.normpath(level_dir)))
    try:
        m = ls.load_manifest(level_dir)
    except FileNotFoundError:
        rep.error("level.json is missing")
        return rep
    except ValueError as e:
        rep.error("level.json is not valid JSON: %s" % e)
        return rep
    if not isinstance(m, dict):
        rep.error("level.json must hold an object")
        return rep

    lid = m.get("id")
    if not isinstance(lid, str) or not LEVEL_ID.match(lid):
        rep.error("id must look like l01_kitchen_normal (lNN_place_normal|theme|reward), got %r" % lid)
        lid = ""
    elif lid != rep.level:
        rep.error("id '%s' differs from the folder name '%s' (the scene is named by the level id)" % (lid, rep.level))
    level_type = lid.rsplit("_", 1)[-1] if lid else None
    if m.get("levelType") != level_type:
        rep.error("levelType must be '%s' (the ending of the id)" % level_type)
    if not isinstance(m.get("title"), str) or not m.get("title"):
        rep.error("title must be a non-empty string")

    ppu = m.get("pixelsPerUnit")
    if not _num(ppu) or ppu <= 0:
        rep.error("pixelsPerUnit must be a positive number")
        return rep
    lb, rt, size = m.get("mapLeftBottom"), m.get("mapRightTop"), m.get("mapSize")
    if not (_vec2(lb) and _vec2(rt) and _vec2(size)):
        rep.error("mapLeftBottom, mapRightTop and mapSize must be [x, y] pairs")
        return rep
    if rt[0] <= lb[0] or rt[1] <= lb[1]:
        rep.error("mapRightTop must lie right of and above mapLeftBottom")
        return rep
    if abs((rt[0] - lb[0]) - size[0]) > 1e-6 or abs((rt[1] - lb[1]) - size[1]) > 1e-6:
        rep.error("mapSize %s does not match the corners (%g x %g)" % (size, rt[0] - lb[0], rt[1] - lb[1]))
    cam = m.get("cameraSize")
    if not _num(cam) or cam <= 0:
        rep.error("cameraSize must be a positive number")
        return rep
    view_w, view_h = 2 * cam * DESIGN_WIDTH / DESIGN_HEIGHT, 2 * cam
    screens = (size[0] * size[1]) / (view_w * view_h)
    if not 2.0 - 0.05 <= screens <= 4.0 + 0.05:
        rep.error("the map covers %.2f screens at cameraSize %g; a level is two to four screens" % (screens, cam))
    if "cameraPos" in m and not _vec2(m["cameraPos"]):
        rep.error("cameraPos must be [x, y]")
    map_px = (size[0] * ppu, size[1] * ppu)

    layers = m.get("layers")
    if not isinstance(layers, list) or not layers:
        rep.error("layers must be a non-empty list")
        layers = []
    names = set()
    has_items_layer = False
    for i, layer in enumerate(layers):
        if not isinstance(layer, dict) or not isinstance(layer.get("name"), str) or not _num(layer.get("z")):
            rep.error("layers[%d] needs a name and a numeric z" % i)
            continue
        if layer["name"] in names:
            rep.error("layer name '%s' is used twice" % layer["name"])
        names.add(layer["name"])
        if "file" in layer:
            check_svg(rep, level_dir, layer["file"], map_px, "layer")
        elif layer["name"] == "items":
            has_items_layer = True
        else:
            rep.error("layer '%s' has no file" % layer["name"])
    for needed in ("background", "midground", "foreground"):
        if needed not in names:
            rep.error("layers lack '%s'" % needed)
    if not has_items_layer:
        rep.error("layers lack the 'items' entry that sets the z of the findable objects")

    if level_type in ("theme", "reward"):
        if not isinstance(m.get("prompt"), str):
            rep.error("a %s level needs a prompt picture ('prompt': 'prompt.svg')" % level_type)
        else:
            got = check_svg(rep, level_dir, m["prompt"], None, "prompt")
            if got and (abs(got[0] - PROMPT_SIZE[0]) > 100 or abs(got[1] - PROMPT_SIZE[1]) > 100):
                rep.warn("prompt is %gx%g px; about %dx%d is expected" % (got[0], got[1], PROMPT_SIZE[0], PROMPT_SIZE[1]))

    items = m.get("items")
    if not isinstance(items, list):
        rep.error("items must be a list")
        items = []
    seen = set()
    types = []
    placed = []  # (id, index, x, y, reach)
    for i, item in enumerate(items):
        if not isinstance(item, dict):
            rep.error("items[%d] must be an object" % i)
            continue
        tid = item.get("id")
        where = "item '%s'" % tid
        if not isinstance(tid, str) or not SNAKE.match(tid):
            rep.error("items[%d]: id %r must be lowercase snake_case (it is the object's name and its icon's name)" % (i, tid))
            continue
        if tid in seen:
            rep.error("%s is listed twice; put every instance under one entry" % where)
            continue
        seen.add(tid)
        isize = item.get("size")
        if not _vec2(isize) or min(isize) <= 0:
            rep.error("%s: size must be [w, h] in world units" % where)
            isize = None
        f = item.get("file")
        if f != "items/%s.svg" % tid:
            rep.error("%s: file must be 'items/%s.svg'" % (where, tid))
        else:
            check_svg(rep, level_dir, f, (isize[0] * ppu, isize[1] * ppu) if isize else None, "item drawing")
        icon = item.get("icon")
        if icon != "icons/%s.svg" % tid:
            rep.error("%s: icon must be 'icons/%s.svg' (the list finds the icon by the treasure id)" % (where, tid))
        else:
            check_svg(rep, level_dir, icon, (ICON_SIZE, ICON_SIZE), "icon")
        check_library_copy(rep, level_dir, tid, f, icon, isize, ppu)
        insts = item.get("instances")
        if not isinstance(insts, list) or not insts:
            rep.error("%s: needs at least one instance" % where)
            continue
        types.append((tid, len(insts)))
        for j, inst in enumerate(insts):
            w = "%s instance %d" % (where, j + 1)
            if not isinstance(inst, dict) or not _num(inst.get("x")) or not _num(inst.get("y")):
                rep.error("%s: needs numeric x and y" % w)
                continue
            for k, default in (("rotation", 0), ("scale", 1)):
                if k in inst and not _num(inst[k]):
                    rep.error("%s: %s must be a number" % (w, k))
            scale = inst.get("scale", 1) if _num(inst.get("scale", 1)) else 1
            if scale <= 0:
                rep.error("%s: scale must be positive" % w)
            if "z" in inst and not _num(inst["z"]):
                rep.error("%s: z must be a number" % w)
            reach = check_collider(rep, w, inst.get("collider"), cam)
            x, y = inst["x"], inst["y"]
            if not (lb[0] <= x <= rt[0] and lb[1] <= y <= rt[1]):
                rep.error("%s at (%g, %g) lies outside the map %s..%s" % (w, x, y, lb, rt))
            elif isize:
                half = math.hypot(isize[0], isize[1]) * scale / 2
                # A rotated drawing may poke out a little; only its centre region must stay on the map.
                if x - half * 0.6 < lb[0] or x + half * 0.6 > rt[0] or y - half * 0.6 < lb[1] or y + half * 0.6 > rt[1]:
                    rep.error("%s at (%g, %g) is cut by the map edge" % (w, x, y))
            c = inst.get("collider") if isinstance(inst.get("collider"), dict) else {}
            off = c.get("offset", [0, 0]) if _vec2(c.get("offset", [0, 0])) else [0, 0]
            placed.append((tid, j + 1, x + off[0], y + off[1], reach or 0))

    n_types, n_inst = len(types), sum(n for _, n in types)
    if not TYPE_RANGE[0] <= n_types <= TYPE_RANGE[1]:
        rep.error("%d treasure types; a level has %d to %d" % (n_types, TYPE_RANGE[0], TYPE_RANGE[1]))
    if not INSTANCE_RANGE[0] <= n_inst <= INSTANCE_RANGE[1]:
        rep.error("%d instances in all; a level has %d to %d" % (n_inst, INSTANCE_RANGE[0], INSTANCE_RANGE[1]))
    if n_types and not any(n >= 2 for _, n in types):
        rep.warn("no treasure type has more than one instance")

    # Two colliders whose centres nearly coincide make a tap ambiguous for the player.
    hit = min_radius(cam)
    for a in range(len(placed)):
        for b in range(a + 1, len(placed)):
            pa, pb = placed[a], placed[b]
            d = math.hypot(pa[2] - pb[2], pa[3] - pb[3])
            if d < hit:
                rep.error("'%s' %d and '%s' %d are only %.2f units apart; taps could not tell them apart"
                          % (pa[0], pa[1], pb[0], pb[1], d))

    check_display(rep, m.get("display"), types)
    check_catalogue(rep, lid, m.get("display"), types)
    check_first_level(rep, lid)

    # Files that the manifest does not name are left-overs the builder would ignore.
    for sub, key in (("items", "file"), ("icons", "icon")):
        folder = os.path.join(level_dir, sub)
        if os.path.isdir(folder):
            named = {it.get(key) for it in items if isinstance(it, dict)}
            for fn in sorted(os.listdir(folder)):
                if "%s/%s" % (sub, fn) not in named:
                    rep.warn("%s/%s is not named by the manifest" % (sub, fn))
    return rep


def main(argv):
    global catalogue_override
    args = []
    rest = iter(argv[1:])
    for a in rest:
        if a == "--catalogue":
            path = next(rest, None)
            if path is None:
                print("levelcheck: --catalogue needs a file", file=sys.stderr)
                return 2
            catalogue_override = (catalogue_override or []) + [path]
        else:
            args.append(a)
    dirs = ls.level_dirs(args)
    if not dirs:
        print("levelcheck: no level sources found", file=sys.stderr)
        return 2
    failed = 0
    for d in dirs:
        if not os.path.isdir(d):
            print("%s: ERROR: no such level folder" % d)
            failed += 1
            continue
        rep = check_level(d)
        for w in rep.warnings:
            print("%s: warning: %s" % (rep.level, w))
        for e in rep.errors:
            print("%s: ERROR: %s" % (rep.level, e))
        if rep.errors:
            failed += 1
        else:
            print("%s: ok" % rep.level)
    print("levelcheck: %d level(s), %d failed" % (len(dirs), failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""Level builder: turns a level source folder into the level scene the game loads, and refuses scenes
that break what the game needs of a level.

    build_level.py LEVEL_DIR --out DIR [--catalogue FILE]... [--assets DIR]...
    build_level.py --check SCENE --assets DIR... [--catalogue FILE]... [--level-dir LEVEL_DIR]

Building writes DIR/<level id>.scene (the engine's template format, docs/templates.md) and, for a level
whose pixels per unit differ from the engine's default, the sprite sidecars beside the rasterised
sprites. The sprites themselves are the level's SVGs rasterised by the content pipeline into the same
folder (the generated tree), and the pipeline packs that folder into the level bundle. Sprite
addresses are "Assets/VantorelleGame/LevelSources/<id>/<file>.png".

The scene is checked after it is made, the same check --check runs on any scene file:
  - exactly one RadaVevSceneData;
  - every object with an InteractionItem is named (its treasure id), starts active and carries a
    collider with a positive size on the same object;
  - every treasure id has an icon among treasureSprites named exactly like it, and that sprite exists;
  - the level's catalogue record (the first catalogue that lists it; the manifest's suggested display
    settings when none does) can be met: enough instances for the all and single modes, enough types
    for every stage, a refill parameter of three positive numbers, and something to find at all;
  - a level that a catalogue lists first (level 0, played under the tutorial) has neither a time
    limit nor a miss limit there, so the tutorial cannot end in a failure.
A refused scene is not written (an older one is removed), the reasons go to stderr, and the exit
status is 1, so the build stops before it packs a level the game could not play.

Python rather than a C++ tool on the engine: the level sources are JSON and SVG read by the existing
level tools (tools/levelcheck/levelsource.py is the reference for their coordinates), the output is
JSON, rasterising stays with rsvg-convert in the pipeline, and the check needs no game code linked in.
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "levelcheck"))
import levelsource as ls  # noqa: E402

ADDRESS_ROOT = "Assets/VantorelleGame/LevelSources"
DEFAULT_PPU = 100
COLLIDERS = ("CircleCollider2D", "BoxCollider2D", "PolygonCollider2D")
PLAY_TYPES = {1: "AllDisplay", 2: "StageDisplay", 3: "ReplenishDisplay", 4: "SingleDisplay"}


class Refused(Exception):
    def __init__(self, reasons):
        super().__init__("; ".join(reasons))
        self.reasons = reasons


def png_of(rel):
    return os.path.splitext(rel)[0] + ".png"


def stem(address):
    return os.path.splitext(os.path.basename(address))[0]


# ---------------------------------------------------------------- building


def build_scene(manifest):
    """The scene document of a level manifest (checked afterwards, not here)."""
    lid = manifest["id"]
    prefix = "%s/%s/" % (ADDRESS_ROOT, lid)
    left, bottom = manifest["mapLeftBottom"]
    right, top = manifest["mapRightTop"]
    centre = [(left + right) / 2.0, (bottom + top) / 2.0, 0]
    items_z = ls.items_z(manifest)

    layers = []
    for layer in manifest.get("layers", []):
        if "file" not in layer:
            continue
        layers.append({
            "name": layer.get("name", stem(layer["file"])),
            "transform": {"position": centre},
            "components": [{"type": "SpriteRenderer",
                            "fields": {"sprite": prefix + png_of(layer["file"]), "sortingOrder": layer.get("z", 0)}}],
        })

    instances = []
    icons = []
    count = 0
    for item in manifest.get("items", []):
        tid = item["id"]
        if item.get("icon"):
            icons.append(prefix + png_of(item["icon"]))
        for inst in item.get("instances", []):
            count += 1
            scale = float(inst.get("scale", 1)) or 1.0
            obj = {
                "name": tid,
                "transform": {"position": [inst["x"], inst["y"], 0], "rotation": inst.get("rotation", 0),
                              "scale": [scale, scale]},
                "components": [
                    {"type": "SpriteRenderer",
                     "fields": {"sprite": prefix + png_of(item["file"]), "sortingOrder": inst.get("z", items_z)}},
                    {"type": "InteractionItem", "fields": {"interactionEffect": "Find"}},
                ],
            }
            if inst.get("active") is False:
                obj["active"] = False
            collider = collider_component(inst.get("collider"), scale)
            if collider:
                obj["components"].append(collider)
            instances.append(obj)

    data = {
        "cameraPos": manifest.get("cameraPos", centre[:2]),
        "cameraSize": manifest.get("cameraSize", 4),
        "mapLeftBottom": [left, bottom],
        "mapRightTop": [right, top],
        "treasureNum": count,
        "treasureSprites": icons,
        "promptTexture": prefix + png_of(manifest["prompt"]) if manifest.get("prompt") else "",
    }
    return {
        "version": 1,
        "objects": [
            {"name": "SceneData", "components": [{"type": "RadaVevSceneData", "fields": data}]},
            {"name": "Map", "children": layers},
            {"name": "Treasures", "children": instances},
        ],
    }


def collider_component(c, scale):
    """Manifest colliders are in world units at the instance's scale; the engine's scale with the object."""
    if not isinstance(c, dict):
        return None
    fields = {}
    if "offset" in c:
        fields["offset"] = [c["offset"][0] / scale, c["offset"][1] / scale]
    kind = c.get("type")
    if kind == "circle":
        fields["radius"] = c.get("radius", 0) / scale
        return {"type": "CircleCollider2D", "fields": fields}
    if kind == "box":
        fields["size"] = [c["size"][0] / scale, c["size"][1] / scale]
        return {"type": "BoxCollider2D", "fields": fields}
    if kind == "polygon":
        fields["points"] = [[p[0] / scale, p[1] / scale] for p in c.get("points", [])]
        return {"type": "PolygonCollider2D", "fields": fields}
    return None


def sprite_addresses(scene):
    out = []

    def walk(obj):
        for comp in obj.get("components", []):
            f = comp.get("fields", {})
            if comp.get("type") == "SpriteRenderer" and f.get("sprite"):
                out.append(f["sprite"])
            if comp.get("type") == "RadaVevSceneData":
                out.extend(f.get("treasureSprites", []))
                if f.get("promptTexture"):
                    out.append(f["promptTexture"])
        for ch in obj.get("children", []):
            walk(ch)

    for o in scene.get("objects", []):
        walk(o)
    return sorted(set(out))


# ---------------------------------------------------------------- checking


def catalogue_record(level_id, catalogues):
    for path in catalogues:
        with open(path, encoding="utf-8") as f:
            table = json.load(f)
        for rec in table.get("datas", []):
            if isinstance(rec, dict) and rec.get("id") == level_id:
                return rec, path
    return None, None


def first_level_reasons(level_id, catalogues):
    """Level 0 is played under the first-level tutorial, which must not end in a failure: in every
    catalogue that lists the level first, it has neither a time limit nor a miss limit."""
    reasons = []
    for path in catalogues:
        with open(path, encoding="utf-8") as f:
            table = json.load(f)
        datas = table.get("datas", []) if isinstance(table, dict) else []
        first = datas[0] if datas and isinstance(datas[0], dict) else None
        if first is None or first.get("id") != level_id:
            continue
        for key, limit in (("time", "time limit"), ("life", "miss limit")):
            v = first.get(key, 0)
            if not (isinstance(v, int) and not isinstance(v, bool) and v == 0):
                reasons.append("catalogue %s: level 0 is the tutorial's level and may have no %s, but %s is %r"
                               % (os.path.basename(path), limit, key, v))
    return reasons


def _int(text):
    try:
        return int(text.strip())
    except (ValueError, AttributeError):
        return None


def check_record(record, counts, where):
    """Reasons why the display mode of `record` cannot be played on a scene with these type counts."""
    reasons = []
    pt = record.get("level_play_type")
    param = record.get("level_type_param")
    total = sum(counts.values())
    if pt not in PLAY_TYPES:
        return ["%s: level_play_type %r is not one of 1 to 4" % (where, pt)]
    if not isinstance(param, str):
        return ["%s: level_type_param must be text" % where]
    name = PLAY_TYPES[pt]
    if pt in (1, 4):
        n = _int(param.split("#")[0] if pt == 4 else param)
        if n is None or n <= 0:
            reasons.append("%s: %s parameter '%s' leaves nothing to find" % (where, name, param))
        elif n > total:
            reasons.append("%s: %s asks for %d instances but the scene has %d" % (where, name, n, total))
    elif pt == 2:
        for i, part in enumerate(param.split("#")):
            pair = part.split("*")
            nums = [_int(p) for p in pair[:2]] if len(pair) >= 2 else [None]
            if None in nums or nums[0] <= 0 or nums[1] <= 0:
                reasons.append("%s: StageDisplay stage %d '%s' is not '<types>*<shown each>'" % (where, i + 1, part))
            elif nums[0] > len(counts):
                reasons.append("%s: StageDisplay stage %d asks for %d types but the scene has %d"
                               % (where, i + 1, nums[0], len(counts)))
    elif pt == 3:
        parts = param.split("#")
        nums = [_int(p) for p in parts[:3]]
        if len(parts) < 3 or None in nums or min(nums) <= 0:
            reasons.append("%s: ReplenishDisplay parameter '%s' is not three positive numbers" % (where, param))
    return reasons


def check_scene(scene, level_id, asset_exists, record, record_where):
    """Every reason the game could not play this scene; empty when it can."""
    reasons = []
    datas = []
    counts = {}
    order = []

    def walk(obj, path):
        name = obj.get("name", "GameObject")
        here = path + "/" + name if path else name
        comps = obj.get("components", [])
        types = [c.get("type") for c in comps]
        for c in comps:
            if c.get("type") == "RadaVevSceneData":
                datas.append(c.get("fields", {}))
        if "InteractionItem" in types:
            if not name or name == "GameObject":
                reasons.append("%s: a findable object needs its treasure id as its name" % here)
            if obj.get("active") is False:
                reasons.append("%s: a findable object must start active" % here)
            colliders = [c for c in comps if c.get("type") in COLLIDERS]
            if not colliders:
                reasons.append("%s: instance of '%s' has no collider" % (here, name))
            elif not any(collider_has_area(c) for c in colliders):
                reasons.append("%s: instance of '%s' has a collider without area" % (here, name))
            if name not in counts:
                order.append(name)
            counts[name] = counts.get(name, 0) + 1
        for ch in obj.get("children", []):
            walk(ch, here)

    for o in scene.get("objects", []):
        walk(o, "")
    if not datas:
        reasons.append("the scene has no RadaVevSceneData")
    elif len(datas) > 1:
        reasons.append("the scene has %d RadaVevSceneData (one per level)" % len(datas))
    if not counts:
        reasons.append("the scene has no InteractionItem to find")
    if datas:
        icons = {}
        for a in datas[0].get("treasureSprites", []):
            icons.setdefault(stem(a), a)
        for tid in order:
            if tid not in icons:
                reasons.append("treasure '%s' has no icon in treasureSprites" % tid)
            elif not asset_exists(icons[tid]):
                reasons.append("treasure '%s': icon %s does not exist" % (tid, icons[tid]))
        for key in ("mapLeftBottom", "mapRightTop"):
            v = datas[0].get(key)
            if not (isinstance(v, list) and len(v) == 2):
                reasons.append("RadaVevSceneData.%s must be [x, y]" % key)
        lb, rt = datas[0].get("mapLeftBottom"), datas[0].get("mapRightTop")
        if isinstance(lb, list) and isinstance(rt, list) and len(lb) == 2 and len(rt) == 2:
            if not (rt[0] > lb[0] and rt[1] > lb[1]):
                reasons.append("RadaVevSceneData: mapRightTop must lie right of and above mapLeftBottom")
    listed_icons = set(datas[0].get("treasureSprites", [])) if datas else set()
    for a in sprite_addresses(scene):
        if a not in listed_icons and not asset_exists(a):
            reasons.append("sprite %s does not exist" % a)
    if record is not None and counts:
        reasons.extend(check_record(record, counts, record_where))
    return reasons


def collider_has_area(c):
    f = c.get("fields", {})
    if c["type"] == "CircleCollider2D":
        return f.get("radius", 0.5) > 0
    if c["type"] == "BoxCollider2D":
        size = f.get("size", [1, 1])
        return size[0] > 0 and size[1] > 0
    pts = f.get("points", [])
    area = 0.0
    for i in range(len(pts)):
        x0, y0 = pts[i - 1]
        x1, y1 = pts[i]
        area += x0 * y1 - x1 * y0
    return len(pts) >= 3 and abs(area) > 0


def make_exists(roots):
    def exists(address):
        if not address.startswith("Assets/"):
            return False
        rel = address[len("Assets/"):]
        if ".." in rel.split("/"):
            return False
        return any(os.path.isfile(os.path.join(r, rel)) for r in roots)

    return exists


# ---------------------------------------------------------------- main


def build(level_dir, out_dir, catalogues, asset_roots):
    manifest = ls.load_manifest(level_dir)
    lid = manifest.get("id")
    if lid != os.path.basename(os.path.normpath(level_dir)):
        raise Refused(["manifest id %r differs from its folder name" % lid])
    scene = build_scene(manifest)
    record, where = catalogue_record(lid, catalogues)
    if record is None:
        record, where = manifest.get("display"), "level.json display"
    else:
        where = "catalogue %s" % os.path.basename(where)
    roots = [out_dir] + asset_roots
    # An address under the level's own prefix resolves in the output folder (the rasterised sprites).
    level_prefix = "%s/%s/" % (ADDRESS_ROOT, lid)

    def exists(address):
        if address.startswith(level_prefix) and os.path.isfile(os.path.join(out_dir, address[len(level_prefix):])):
            return True
        return make_exists(roots)(address)

    reasons = check_scene(scene, lid, exists, record, where) + first_level_reasons(lid, catalogues)
    target = os.path.join(out_dir, lid + ".scene")
    if reasons:
        if os.path.exists(target):
            os.remove(target)
        raise Refused(reasons)
    os.makedirs(out_dir, exist_ok=True)
    ppu = manifest.get("pixelsPerUnit", DEFAULT_PPU)
    if ppu != DEFAULT_PPU:
        for a in sprite_addresses(scene):
            if a.startswith(level_prefix):
                side = os.path.join(out_dir, os.path.splitext(a[len(level_prefix):])[0] + ".sprite.json")
                with open(side, "w", encoding="utf-8") as f:
                    json.dump({"pixelsPerUnit": ppu}, f)
    tmp = target + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(scene, f, separators=(",", ":"))
        f.write("\n")
    os.replace(tmp, target)
    return target


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("level_dir", nargs="?")
    ap.add_argument("--out")
    ap.add_argument("--check", metavar="SCENE")
    ap.add_argument("--catalogue", action="append", default=[])
    ap.add_argument("--assets", action="append", default=[], help="folder that serves Assets/<path>")
    ap.add_argument("--level-dir", dest="check_level_dir")
    a = ap.parse_args(argv)
    try:
        if a.check:
            with open(a.check, encoding="utf-8") as f:
                scene = json.load(f)
            lid = stem(a.check)
            record, where = catalogue_record(lid, a.catalogue)
            if record is None and a.check_level_dir:
                record, where = ls.load_manifest(a.check_level_dir).get("display"), "level.json display"
            reasons = check_scene(scene, lid, make_exists(a.assets), record,
                                  "catalogue %s" % os.path.basename(where) if where and where.endswith(".json")
                                  and os.path.isfile(where) else (where or ""))
            reasons += first_level_reasons(lid, a.catalogue)
            if reasons:
                raise Refused(reasons)
            print("level builder: %s: the scene meets the level contract" % lid)
            return 0
        if not a.level_dir or not a.out:
            ap.error("LEVEL_DIR and --out are needed to build")
        target = build(a.level_dir, a.out, a.catalogue, a.assets)
        print("level builder: wrote %s" % target)
        return 0
    except Refused as e:
        name = a.check or a.level_dir
        for r in e.reasons:
            sys.stderr.write("level builder: %s: %s\n" % (name, r))
        return 1
    except (OSError, ValueError, KeyError, TypeError, IndexError) as e:
        sys.stderr.write("level builder: %s: cannot read the level: %s\n" % (a.check or a.level_dir, e))
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""Copies object drawings from the shared library into level sources.

For every treasure id of a level manifest, items/<id>.svg is written at the item's drawn size
(size x pixelsPerUnit) and icons/<id>.svg at 128x128, both from Art/objects/<id>.svg. A level may
keep its own drawing instead: an items/<id>.svg that has no library counterpart is left alone.
Usage: sync_objects.py [level_id_or_dir ...]
"""
import os
import sys

import levelsource as ls


def sync_level(level_dir):
    m = ls.load_manifest(level_dir)
    ppu = m["pixelsPerUnit"]
    written = 0
    for item in m.get("items", []):
        tid = item["id"]
        src = os.path.join(ls.OBJECT_LIBRARY, tid + ".svg")
        if not os.path.isfile(src):
            continue
        with open(src, encoding="utf-8") as f:
            text = f.read()
        w, h = item["size"]
        targets = [
            (os.path.join(level_dir, item.get("file", "items/%s.svg" % tid)), round(w * ppu), round(h * ppu)),
            (os.path.join(level_dir, item.get("icon", "icons/%s.svg" % tid)), 128, 128),
        ]
        for path, pw, ph in targets:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            out = ls.with_size(text, pw, ph)
            old = None
            if os.path.isfile(path):
                with open(path, encoding="utf-8") as f:
                    old = f.read()
            if old != out:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(out)
                written += 1
    return written


def main(argv):
    total = 0
    for d in ls.level_dirs(argv[1:]):
        n = sync_level(d)
        total += n
        print("%s: %d file(s) written" % (os.path.basename(d), n))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

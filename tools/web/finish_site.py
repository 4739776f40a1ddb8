#!/usr/bin/python3
"""Finishes the browser build's folder: the service worker that keeps the game's files on the
phone, named after this build's version, and a gzip copy beside every file that compresses, for
static servers that send precompressed files (nginx gzip_static, Caddy precompressed, ...).

usage: finish_site.py SITE-DIR SERVICE-WORKER-TEMPLATE
"""
import gzip
import hashlib
import json
import pathlib
import sys

# What the page loads, in the order it needs it; "./" is the page itself.
KEPT = ["./", "index.html", "bakeshop.js", "bakeshop.wasm", "bakeshop.data", "manifest.webmanifest",
        "icons/icon-192.png", "icons/icon-512.png", "icons/icon-maskable-512.png"]
COMPRESSED = {".html", ".js", ".wasm", ".data", ".webmanifest", ".svg", ".json"}


def main():
    site, template = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    for old in site.rglob("*.gz"):
        old.unlink()
    digest = hashlib.sha256()
    for name in KEPT[1:]:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes())
    version = digest.hexdigest()[:16]
    worker = template.read_text(encoding="utf-8")
    worker = worker.replace("@VERSION@", version).replace("@FILES@", json.dumps(KEPT))
    (site / "service-worker.js").write_text(worker, encoding="utf-8")
    for path in sorted(site.rglob("*")):
        if path.suffix not in COMPRESSED or not path.is_file():
            continue
        data = path.read_bytes()
        packed = gzip.compress(data, compresslevel=9, mtime=0)
        if len(packed) < len(data) * 0.9:
            path.with_name(path.name + ".gz").write_bytes(packed)
    print(f"browser build {version}")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the folder that any static web server can serve as an installable
app: the page as index.html with its manifest named, the web app manifest,
the service worker (named by a hash of the page, so that a new page is a
new worker) and the window's icon at the sizes installers ask for, drawn
from its XPM pixel for pixel.

    make_site.py PAGE.html SW.js ICON.xpm OUT_FOLDER"""
import hashlib
import json
import os
import struct
import sys
import zlib

SIZES = (192, 512)


def xpm_pixels(path):
    """The rows of the XPM as lists of (r, g, b)."""
    text = open(path, encoding="ascii").read()
    strings = [part.split('"')[0] for part in text.split('"')[1::2]]
    width, height, count, per = (int(x) for x in strings[0].split())
    colours = {}
    for line in strings[1:1 + count]:
        key, value = line[:per], line[per:].split()[-1]
        colours[key] = tuple(int(value[i:i + 2], 16) for i in (1, 3, 5))
    rows = strings[1 + count:1 + count + height]
    return [[colours[row[x * per:(x + 1) * per]] for x in range(width)] for row in rows]


def png(pixels, scale):
    """The pixels, each a square of scale x scale, as a PNG file."""
    raw = b""
    for row in pixels:
        line = b"\0" + b"".join(bytes(colour) * scale for colour in row)
        raw += line * scale
    size = len(pixels[0]) * scale, len(pixels) * scale

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size[0], size[1], 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    page, worker, icon, out = sys.argv[1:5]
    os.makedirs(out, exist_ok=True)
    html = open(page, encoding="utf-8").read()
    # The served page may name its manifest, register its worker and show
    # its icons; the single file allows none of these.
    head = ('<link rel="manifest" href="manifest.webmanifest">\n<meta name="theme-color" content="#000000">\n'
            '<link rel="icon" href="icon-192.png">\n')
    if html.count("<title>") != 1 or html.count("default-src 'none';") != 1:
        sys.exit("make_site.py: the page has no title or no content policy to extend")
    html = html.replace("<title>", head + "<title>")
    # The sweep's workers stay allowed from blob: addresses: a policy takes
    # only the first of two directives of one name.
    if html.count("worker-src blob:") != 1:
        sys.exit("make_site.py: the page's content policy must allow workers from blob: addresses")
    html = html.replace("default-src 'none';", "default-src 'none'; manifest-src 'self';")
    html = html.replace("worker-src blob:", "worker-src 'self' blob:")
    html = html.replace("connect-src data:", "connect-src 'self' data:")
    html = html.replace("img-src data: blob:;", "img-src 'self' data: blob:;")
    with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as f:
        f.write(html)
    version = hashlib.sha256(html.encode("utf-8")).hexdigest()[:16]
    with open(os.path.join(out, "sw.js"), "w", encoding="utf-8") as f:
        f.write(open(worker, encoding="utf-8").read().replace("/*VERSION*/", version))
    pixels = xpm_pixels(icon)
    for size in SIZES:
        with open(os.path.join(out, f"icon-{size}.png"), "wb") as f:
            f.write(png(pixels, size // len(pixels)))
    manifest = {
        "name": "Nelineárny elektrický systém",
        "short_name": "nelin",
        "lang": "sk",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "background_color": "#f0f0f0",
        "theme_color": "#000000",
        "icons": [{"src": f"icon-{size}.png", "sizes": f"{size}x{size}", "type": "image/png", "purpose": "any"}
                  for size in SIZES],
    }
    with open(os.path.join(out, "manifest.webmanifest"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, ensure_ascii=False, indent=2)


if __name__ == "__main__":
    main()

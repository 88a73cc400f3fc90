#!/usr/bin/env python3
"""Writes the one self-contained page: the template with the style sheet,
the WebAssembly module (already inlined in its script) and the view put in
place of their markers, so that the page needs no other file and nothing
from the network.

    make_page.py PAGE.html PAGE.css CORE.js VIEW.js OUT.html"""
import sys


def main():
    page, css, core, view, out = sys.argv[1:6]
    text = open(page, encoding="utf-8").read()
    parts = {
        "/*STYLE*/": open(css, encoding="utf-8").read(),
        "/*CORE*/": open(core, encoding="utf-8").read(),
        "/*VIEW*/": open(view, encoding="utf-8").read(),
    }
    for marker, content in parts.items():
        if text.count(marker) != 1:
            sys.exit(f"make_page.py: {marker} must stand once in {page}")
        # A script must not end its own element early.
        text = text.replace(marker, content.replace("</script", "<\\/script"))
    with open(out, "w", encoding="utf-8") as file:
        file.write(text)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the one self-contained page: the template with the style sheet,
the core's script, its WebAssembly and the view put in place of their
markers, so that the page needs no other file and nothing from the
network; and the core's texts (TEXTS.json, from page_texts.mjs) written
into it, so that it shows its layout and texts at once, its controls
disabled until the core is ready.

The core's script comes with its WebAssembly inside as a base64 data
address. The page takes that out into an element of its own that is not a
script: a browser parses a script's text as JavaScript before it runs it,
and half a megabyte of string in it costs a slow phone a tenth of a
second or more. A small script in the page's head decodes the element's
text and starts compiling it, beside the first layout; the module is
compiled once, for the page and for the sweep's workers.

    make_page.py PAGE.html PAGE.css CORE.js VIEW.js TEXTS.json OUT.html"""
import html
import json
import re
import sys

WASM_ADDRESS = re.compile(r'"data:application/octet-stream;base64,([A-Za-z0-9+/=]+)"')


def attribute(name, value):
    return f' {name}="{html.escape(value, quote=True)}"'


def hint(text):
    """The hint of a control, shown on hover and told to screen readers."""
    return attribute("title", text) + attribute("aria-description", text) if text else ""


def fields(texts):
    """The fields, laid out in the order the window shows them, each with
    its label, disabled until the core is ready."""
    out = []
    for index in texts["fieldOrder"]:
        spec = texts["fields"][index]
        out.append(f'<label for="{spec["edit"]}">{html.escape(spec["label"])}</label>'
                   f'<input id="{spec["edit"]}"{attribute("value", spec["text"])}{hint(spec["hint"])}'
                   f' autocomplete="off"{attribute("inputmode", spec["keyboard"])} spellcheck="false"'
                   f' disabled data-until-ready>')
    return "".join(out)


def replacements(texts):
    values = {"title": html.escape(texts["title"]), "fields": fields(texts),
              # For the view, which needs them before the core is ready;
              # "<" escaped so that no text ends the script element.
              "texts": json.dumps(texts, ensure_ascii=False).replace("<", "\\u003c")}
    for control, entry in texts["controls"].items():
        values[control] = html.escape(entry["text"])
        values[control + ".hint"] = hint(entry["hint"])
    for number in range(1, 7):
        chart = attribute("title", texts["chartHint"]) + attribute("aria-description", texts["chartHint"])
        chart += attribute("aria-describedby", f"Chart{number}-description")
        if number <= len(texts["charts"]):
            chart += attribute("aria-label", texts["charts"][number - 1])
        values[f"chart{number}"] = chart
    sweep = texts["sweep"]
    for key in ("title", "field", "from", "to", "step", "run", "stop", "save"):
        values["sweep." + key] = html.escape(sweep[key])
    values["sweep.options"] = "".join(
        f'<option{attribute("value", texts["fields"][i]["option"])}'
        f'{" selected" if texts["fields"][i]["option"] == "uo" else ""}>'
        f'{html.escape(texts["fields"][i]["quantity"])}</option>' for i in texts["fieldOrder"])
    return values


def split_core(script):
    """The core's script without its WebAssembly, and the WebAssembly as
    base64. The script's own address of it is left empty: the view hands
    the core its compiled module instead."""
    found = WASM_ADDRESS.findall(script)
    if len(found) != 1:
        sys.exit("make_page.py: the core's script must hold its WebAssembly as one base64 data address")
    return WASM_ADDRESS.sub('""', script), found[0]


def main():
    page, css, core, view, texts_file, out = sys.argv[1:7]
    text = open(page, encoding="utf-8").read()
    values = replacements(json.load(open(texts_file, encoding="utf-8")))

    def fill(match):
        if match.group(1) not in values:
            sys.exit(f"make_page.py: no text for {{{{{match.group(1)}}}}} in {page}")
        return values[match.group(1)]

    text = re.sub(r"\{\{([A-Za-z0-9.]+)\}\}", fill, text)
    core_script, wasm = split_core(open(core, encoding="utf-8").read())
    parts = {
        "/*STYLE*/": open(css, encoding="utf-8").read(),
        "/*WASM*/": wasm,
        "/*CORE*/": core_script,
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

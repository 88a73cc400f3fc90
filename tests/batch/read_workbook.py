#!/usr/bin/env python3
"""Prints the first sheet of a workbook as JSON rows, as a spreadsheet reads
it: numbers as numbers, texts as texts, empty cells as null.

    read_workbook.py BOOK.xlsx                the cells as openpyxl reads them
    read_workbook.py --libreoffice BOOK.xlsx  as LibreOffice opens the book
                                              and saves it as CSV"""
import glob
import json
import os
import subprocess
import sys
import tempfile


def read_with_openpyxl(book):
    import openpyxl

    sheet = openpyxl.load_workbook(book, read_only=True).worksheets[0]
    return [list(row) for row in sheet.iter_rows(values_only=True)]


def csv_cells(line):
    """The cells of one line of LibreOffice's CSV with every text quoted:
    a quoted cell is a text, an empty one is null, any other a number."""
    cells, i = [], 0
    while True:
        if i < len(line) and line[i] == '"':
            text, i = "", i + 1
            while True:
                end = line.index('"', i)
                text += line[i:end]
                i = end + 1
                if i < len(line) and line[i] == '"':
                    text += '"'
                    i += 1
                else:
                    break
            cells.append(text)
        else:
            end = line.find(",", i)
            end = len(line) if end < 0 else end
            cells.append(float(line[i:end]) if end > i else None)
            i = end
        if i >= len(line):
            return cells
        i += 1  # the comma


def read_with_libreoffice(book):
    with tempfile.TemporaryDirectory() as folder:
        # Comma, double quote, UTF-8, from line 1; every text quoted; the
        # values themselves, not as a cell's format shows them.
        subprocess.run(["soffice", "-env:UserInstallation=file://" + folder + "/profile", "--headless",
                        "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true,true,false,false",
                        "--outdir", folder, book],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
        [converted] = glob.glob(os.path.join(folder, "*.csv"))
        with open(converted, encoding="utf-8", newline="") as text:
            return [csv_cells(line.rstrip("\r\n")) for line in text if line.rstrip("\r\n")]


def main():
    if sys.argv[1] == "--libreoffice":
        rows = read_with_libreoffice(sys.argv[2])
    else:
        rows = read_with_openpyxl(sys.argv[1])
    json.dump(rows, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Prints the first sheet of a workbook as JSON rows, as a spreadsheet reads
it: numbers as numbers, texts as texts, empty cells as null.

    read_workbook.py BOOK.xlsx"""
import json
import sys

import openpyxl


def main():
    sheet = openpyxl.load_workbook(sys.argv[1], read_only=True).worksheets[0]
    json.dump([list(row) for row in sheet.iter_rows(values_only=True)], sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()

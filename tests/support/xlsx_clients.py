#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Qelvo developers
"""Opens an .xlsx file in a real client and compares what it reads with what the engine holds.

    /usr/bin/python3 tests/support/xlsx_clients.py openpyxl|soffice BOOK.xlsx EXPECTED.jsonl WORKDIR

EXPECTED.jsonl is written by the test (tests/support/clientcheck.h): a first line
{"sheets": [names], "date1904": bool}, then one line per cell that holds a value:
{"sheet": i, "row": r, "col": c (from 1), "kind": k, "v": value}, with kind
  n  a number (v: its shortest exact decimal text)    s  a text
  b  a Boolean                                       e  an error value ("#N/A")
  d  a number shown as a date (v: "yyyy-mm-dd[ hh:mm:ss]", "serial": the number)
  t  a number shown as a time of day or a duration (v: "hh:mm:ss", "serial": the number)

openpyxl reads the file itself: every value must be the same (numbers bit for bit), and no
other cell may hold one. soffice converts every sheet to CSV (as LibreOffice Calc does when a
clerk saves one), must report no error, and every field must match: numbers to the 15
significant digits Calc prints, dates and times as Calc writes them. Prints each difference;
exit status 0 when there is none, 1 otherwise, 2 when the client could not be run.
"""
import csv
import datetime
import json
import math
import os
import subprocess
import sys


def load(path):
    with open(path, encoding="utf-8") as f:
        lines = [json.loads(line) for line in f if line.strip()]
    return lines[0], lines[1:]


def seconds_text(serial):
    s = round((serial - math.floor(serial)) * 86400)
    if s == 86400:
        s = 0
    return "%02d:%02d:%02d" % (s // 3600, s // 60 % 60, s % 60)


class Report:
    def __init__(self, client):
        self.client = client
        self.faults = []

    def fault(self, where, text):
        self.faults.append("%s: %s: %s" % (self.client, where, text))

    def done(self):
        for f in self.faults[:40]:
            print(f)
        if len(self.faults) > 40:
            print("... and %d more" % (len(self.faults) - 40))
        return 1 if self.faults else 0


def where(head, cell):
    return "sheet %r %s%d" % (head["sheets"][cell["sheet"]], column_letters(cell["col"]), cell["row"])


def column_letters(col):
    s = ""
    while col:
        col, rem = divmod(col - 1, 26)
        s = chr(65 + rem) + s
    return s


def openpyxl_decodes(text):
    """openpyxl 3.0 does not decode the format's _xHHHH_ escapes (it only drops "x005F_"), so
    it cannot give back a text with a control character or a literal "_x" sequence; Calc can,
    and checks those."""
    return "_x" not in text and not any(ord(ch) < 32 and ch not in "\t\n" for ch in text)


def check_openpyxl(book, head, cells):
    import openpyxl
    from openpyxl.utils.datetime import to_excel, CALENDAR_MAC_1904, CALENDAR_WINDOWS_1900

    report = Report("openpyxl")
    wb = openpyxl.load_workbook(book)
    if wb.sheetnames != head["sheets"]:
        report.fault("workbook", "sheets %r, expected %r" % (wb.sheetnames, head["sheets"]))
        return report.done()
    epoch = CALENDAR_MAC_1904 if head["date1904"] else CALENDAR_WINDOWS_1900
    if wb.epoch != epoch:
        report.fault("workbook", "date system %s" % wb.epoch)
    expected = {(c["sheet"], c["row"], c["col"]): c for c in cells}
    for si, ws in enumerate(wb.worksheets):
        for row in ws.iter_rows():
            for cell in row:
                if cell.value is None:
                    continue
                key = (si, cell.row, cell.column)
                want = expected.pop(key, None)
                at = "sheet %r %s" % (ws.title, cell.coordinate)
                if want is None:
                    report.fault(at, "holds %r, expected nothing" % (cell.value,))
                    continue
                got = cell.value
                kind = want["kind"]
                if isinstance(got, (datetime.datetime, datetime.date, datetime.time, datetime.timedelta)):
                    # openpyxl turns numbers with date formats into dates: compare the number.
                    serial = to_excel(got, epoch)
                    number = float(want.get("serial", want["v"])) if kind in "ndt" else None
                    if number is None or abs(serial - number) > 1e-6:
                        report.fault(at, "holds %r (serial %r), expected %r" % (got, serial, want["v"]))
                elif kind in "ndt":
                    number = float(want.get("serial", want["v"]))
                    if not isinstance(got, (int, float)) or isinstance(got, bool) or float(got) != number \
                            or math.copysign(1, float(got)) != math.copysign(1, number):
                        report.fault(at, "holds %r, expected %r" % (got, want["v"]))
                elif kind == "b":
                    if got is not want["v"]:
                        report.fault(at, "holds %r, expected %r" % (got, want["v"]))
                elif kind == "s" and not openpyxl_decodes(want["v"]):
                    pass  # present, but openpyxl cannot give it back (see openpyxl_decodes)
                elif kind in "se":
                    if got != want["v"] or (kind == "e") != (cell.data_type == "e"):
                        report.fault(at, "holds %r (type %s), expected %r" % (got, cell.data_type, want["v"]))
    for cell in expected.values():
        report.fault(where(head, cell), "is empty, expected %r" % (cell["v"],))
    return report.done()


def check_soffice(book, head, cells, workdir):
    report = Report("LibreOffice")
    profile = os.path.join(workdir, "profile")
    out = os.path.join(workdir, "csv")
    os.makedirs(out, exist_ok=True)
    # Comma, double quotes, UTF-8, values not as shown, every sheet to a file of its own.
    filt = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1"
    try:
        run = subprocess.run(["soffice", "--headless", "--norestore", "-env:UserInstallation=file://" + profile,
                              "--convert-to", filt, "--outdir", out, book],
                             capture_output=True, text=True, timeout=300)
    except (OSError, subprocess.TimeoutExpired) as e:
        print("LibreOffice could not be run: %s" % e)
        return 2
    said = (run.stdout + run.stderr).splitlines()
    errors = [l for l in said if "error" in l.lower() and "javaldx" not in l]
    if run.returncode != 0 or errors:
        report.fault("conversion", "exit %d: %s" % (run.returncode, " / ".join(said)))
        return report.done()
    stem = os.path.splitext(os.path.basename(book))[0]
    for si, name in enumerate(head["sheets"]):
        path = os.path.join(out, "%s-%s.csv" % (stem, name))
        if not os.path.exists(path):
            report.fault("sheet %r" % name, "no CSV among %s" % sorted(os.listdir(out)))
            continue
        with open(path, encoding="utf-8", newline="") as f:
            rows = list(csv.reader(f))
        want = {(c["row"], c["col"]): c for c in cells if c["sheet"] == si}
        for r, fields in enumerate(rows, 1):
            for c, text in enumerate(fields, 1):
                cell = want.pop((r, c), None)
                at = "sheet %r %s%d" % (name, column_letters(c), r)
                if cell is None:
                    if text != "":
                        report.fault(at, "shows %r, expected nothing" % text)
                    continue
                if not same_in_csv(cell, text, head):
                    report.fault(at, "shows %r, expected %r" % (text, cell["v"]))
        for cell in want.values():
            report.fault(where(head, cell), "is missing, expected %r" % (cell["v"],))
    return report.done()


CALC_ERRORS = {"#GETTING_DATA": "Err:509", "#SPILL!": "#NAME?", "#CALC!": "#NAME?", "#FIELD!": "#NAME?",
               "#BLOCKED!": "#NAME?", "#CONNECT!": "#NAME?", "#UNKNOWN!": "#NAME?", "#BUSY!": "#NAME?",
               "#PYTHON!": "#NAME?"}


def same_in_csv(cell, text, head):
    kind, v = cell["kind"], cell["v"]
    if kind == "n":
        x = float(v)
        if text == "INF" and abs(x) > 1.797693134862315e308:
            return True  # Calc prints the largest doubles so: 15 digits round up past them
        try:
            got = float(text)
        except ValueError:
            return False
        return got == x or abs(got - x) <= 5e-15 * abs(x)
    if kind == "s":
        return text == v
    if kind == "b":
        return text == ("TRUE" if v else "FALSE")
    if kind == "e":
        # Calc 7.4 knows only the classic error values; it shows the newer ones so.
        return text == CALC_ERRORS.get(v, v)
    if kind == "d":
        return text == v
    if kind == "t":
        # Calc writes times in its default format, with AM/PM; durations past a day as hours.
        parts = text.replace(" AM", "").replace(" PM", "").split(":")
        if len(parts) != 3:
            return False
        h, m, s = int(parts[0]), int(parts[1]), int(parts[2])
        if text.endswith(" PM") and h != 12:
            h += 12
        elif text.endswith(" AM") and h == 12:
            h = 0
        return "%02d:%02d:%02d" % (h % 24, m, s) == seconds_text(float(cell["serial"]))
    return False


def main():
    if len(sys.argv) != 5 or sys.argv[1] not in ("openpyxl", "soffice"):
        print(__doc__)
        return 2
    client, book, expected, workdir = sys.argv[1:]
    head, cells = load(expected)
    if client == "openpyxl":
        return check_openpyxl(book, head, cells)
    return check_soffice(book, head, cells, workdir)


if __name__ == "__main__":
    sys.exit(main())

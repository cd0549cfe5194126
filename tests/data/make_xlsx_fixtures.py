#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Qelvo developers
"""Makes the .xlsx fixtures of the engine tests: tests/data/<case>/input.xlsx.

Run with Debian's Python (it has python3-openpyxl):  /usr/bin/python3 tests/data/make_xlsx_fixtures.py
The expected dumps (expected.txt) beside each input are written by hand from what each case
holds, never generated from the reader's own output.
"""
import datetime
import io
import os
import random
import re
import sys
import zipfile

import openpyxl
from openpyxl.styles import Alignment, Border, Font, PatternFill, Side
from openpyxl.styles.colors import Color
from openpyxl.utils.datetime import CALENDAR_MAC_1904
from openpyxl.utils.indexed_list import IndexedList
from openpyxl.worksheet.pagebreak import Break, RowBreak

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
import workbookskeleton as wk  # noqa: E402


def out(case, name="input.xlsx"):
    d = os.path.join(HERE, case)
    os.makedirs(d, exist_ok=True)
    return os.path.join(d, name)


def rewrite(path, edits):
    """Rewrites members of a zip: edits maps a member name to a function of its text.
    Entries get a fixed time so that the files do not change from run to run."""
    src = zipfile.ZipFile(path)
    items = [(i.filename, src.read(i.filename)) for i in src.infolist()]
    src.close()
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in items:
            if name in edits:
                data = edits[name](data.decode("utf-8")).encode("utf-8")
            if name == "docProps/core.xml":
                data = re.sub(rb"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ", b"2026-12-01T00:00:00Z", data)
            z.writestr(zipfile.ZipInfo(name, wk.FIXED_TIME), data, zipfile.ZIP_DEFLATED)


def songti_workbook():
    wb = openpyxl.Workbook()
    # The workbook's default font (font 0) is 宋体 11, as Chinese Excel makes it.
    wb._fonts = IndexedList()
    wb._fonts.add(Font(name="宋体", sz=11))
    return wb


BLACK = "FF000000"
THIN = Side(style="thin", color=BLACK)
BOX = Border(left=THIN, right=THIN, top=THIN, bottom=THIN)


def payroll(case="payroll", date1904=False):
    """The salary table; with date1904 a copy whose dates count from 1904 (as Excel for Mac
    saved them), paid on 2026-11-30."""
    wb = songti_workbook()
    if date1904:
        wb.epoch = CALENDAR_MAC_1904
    ws = wb.active
    ws.title = "工资表"
    center = Alignment(horizontal="center", vertical="center")

    ws["A1"] = "2026年12月工资表"
    ws["A1"].font = Font(name="宋体", sz=14, b=True)
    ws["A1"].alignment = center
    ws.merge_cells("A1:H1")
    ws.row_dimensions[1].height = 24

    # Merge first: openpyxl restyles the covered cells of a merge when it is made.
    for rng in ("A2:A3", "B2:B3", "C2:C3", "D2:F2", "G2:G3", "H2:H3"):
        ws.merge_cells(rng)
    for ref, text in (("A2", "工号"), ("B2", "姓名"), ("C2", "部门"), ("D2", "应发"),
                      ("D3", "基本工资"), ("E3", "津贴"), ("F3", "扣款"),
                      ("G2", "实发工资"), ("H2", "发放日期")):
        ws[ref] = text
    header_font = Font(name="宋体", sz=11, b=True)
    header_fill = PatternFill(fill_type="solid", fgColor="FFFFFF99")
    for row in (2, 3):
        for col in "ABCDEFGH":
            c = ws[f"{col}{row}"]
            c.font = header_font
            c.fill = header_fill
            c.border = BOX
            c.alignment = center

    pay_date = datetime.date(2026, 11, 30) if date1904 else datetime.date(2026, 12, 10)
    rows = [
        (1001, "张三", "财务部", 5000, 800.5, 120, "=D4+E4-F4"),
        (1002, "李四", "人事部", 4500, 600, 0, 5100),
        (1003, "  ", "销售部", 6000.25, 1000, 250.75, 6749.5),
        (1004, "王五", "技术部", 5200, 0, 0, 5200),
    ]
    for i, values in enumerate(rows):
        r = 4 + i
        for col, v in zip("ABCDEFG", values):
            c = ws[f"{col}{r}"]
            c.value = v
            c.border = BOX
            if col in "DEFG":
                c.number_format = "#,##0.00"
        c = ws[f"H{r}"]
        c.value = pay_date
        c.number_format = "yyyy-mm-dd"
        c.border = BOX
    ws["A9"] = "合计"
    ws["A9"].font = Font(name="宋体", sz=11, b=True)

    for col, width in (("A", 8), ("B", 10), ("C", 12), ("D", 11), ("E", 11), ("F", 11),
                       ("G", 11), ("H", 12)):
        ws.column_dimensions[col].width = width

    notes = wb.create_sheet("说明")
    notes["A1"] = "说明文字"
    wb.active = 0

    path = out(case)
    wb.save(path)
    # openpyxl keeps no cached formula results; give G4 the one Excel would have saved.
    rewrite(path, {"xl/worksheets/sheet1.xml":
                   lambda s: s.replace("<f>D4+E4-F4</f><v></v>", "<f>D4+E4-F4</f><v>5680.5</v>")
                   .replace("<f>D4+E4-F4</f><v />", "<f>D4+E4-F4</f><v>5680.5</v>")})


def values_and_styles():
    """Cell types, built-in and custom number formats, theme and indexed colours, every kind
    of font flag, fill pattern, border style and alignment, column spans, print setup."""
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Values"
    ws["A1"] = True
    ws["B1"] = False
    ws["C1"] = "#DIV/0!"        # openpyxl stores a known error text as an error cell
    ws["D1"] = -1234.5678
    ws["E1"] = 1e-300
    ws["F1"] = 123456789012345
    ws["G1"] = "=CONCATENATE(\"a\",\"b\")"
    ws["A2"] = datetime.datetime(2026, 12, 10, 8, 30)
    ws["A2"].number_format = "mm-dd-yy"                       # built-in 14
    ws["B2"] = datetime.date(1900, 1, 1)
    ws["B2"].number_format = 'yyyy"年"m"月"d"日"'
    ws["C2"] = 0.125
    ws["C2"].number_format = "0.00%"                          # built-in 10
    ws["D2"] = 0.5
    ws["D2"].number_format = "h:mm:ss"                        # built-in 21

    ws["A3"] = "italic underline strike"
    ws["A3"].font = Font(name="Arial", sz=9.5, i=True, u="double", strike=True,
                         color=Color(theme=4, tint=0.3999755851924192))
    ws["B3"] = "indexed red"
    ws["B3"].font = Font(name="Arial", sz=10, color=Color(indexed=10))
    ws["C3"] = "grid"
    ws["C3"].fill = PatternFill(fill_type="lightGrid", fgColor="FF0000FF", bgColor="FFFFFF00")
    ws["D3"] = "borders"
    ws["D3"].border = Border(left=Side(style="medium", color="FFFF0000"),
                             right=Side(style="dashed", color=Color(theme=1)),
                             top=Side(style="double", color=Color(indexed=12)),
                             bottom=Side(style="hair"))
    ws["E3"] = "wrapped and indented"
    ws["E3"].alignment = Alignment(horizontal="left", vertical="top", wrap_text=True, indent=2)
    ws["F3"].fill = PatternFill(fill_type="solid", fgColor=Color(theme=5, tint=-0.25))

    ws.row_dimensions[5].hidden = True
    ws.row_dimensions[6].height = 30.75
    ws.column_dimensions.group("J", "L", hidden=False)
    ws.column_dimensions["J"].width = 20.7109375  # as Excel stores a column of 145 pixels
    ws.column_dimensions["B"].width = 0
    ws.column_dimensions["B"].hidden = True

    ws.page_setup.orientation = "landscape"
    ws.page_setup.paperSize = ws.PAPERSIZE_A4
    ws.sheet_properties.pageSetUpPr.fitToPage = True
    ws.page_setup.fitToWidth = 1
    ws.page_setup.fitToHeight = 0
    ws.page_margins.left = 0.25
    ws.page_margins.right = 0.3
    ws.page_margins.top = 0.5
    ws.page_margins.bottom = 0.6
    ws.row_breaks = RowBreak()
    ws.row_breaks.append(Break(id=10))
    ws.row_breaks.append(Break(id=20))

    path = out("values")
    wb.save(path)

    def recolour(styles):
        # The file's own palette wins over the default one: index 10 becomes a darker red.
        colours = re.findall(r'<rgbColor rgb="[0-9A-F]{8}"/>', styles)
        assert len(colours) == 64
        head, tail = styles.split("<indexedColors>", 1)
        body, rest = tail.split("</indexedColors>", 1)
        colours[10] = '<rgbColor rgb="00C00000"/>'
        return head + "<indexedColors>" + "".join(colours) + "</indexedColors>" + rest

    rewrite(path, {"xl/styles.xml": recolour, "xl/worksheets/sheet1.xml":
                   lambda s: re.sub(r"<f>(CONCATENATE[^<]*)</f><v\s*/?>(</v>)?",
                                    r"<f>\1</f><v>ab</v>", s)
                   .replace('<c r="G1"', '<c r="G1" t="str"')})


# The handmade workbook's parts live outside xl/.
def formulas():
    """Formulas as openpyxl writes them, without results: arithmetic, SUM, ROUND (2.675 rounds
    to 2.68, as spreadsheets round), IF, a comparison, a reference to another sheet, a formula
    using another formula's result, an unsupported function (VLOOKUP) in a column of its own,
    and one formula given a saved result, which is kept as saved."""
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "工资"
    heads = ["工号", "姓名", "基本工资", "津贴", "应发", "个税", "实发", "档次", "补贴", "合计", "高于五千", "舍入", "查找"]
    for c, h in enumerate(heads):
        ws.cell(row=1, column=c + 1, value=h)
    people = [(1001, "张三", 5000, 800.5), (1002, "李四", 4500, 600), (1003, "王五", 6000.25, 1000)]
    for i, (no, name, base, extra) in enumerate(people):
        r = i + 2
        ws[f"A{r}"] = no
        ws[f"B{r}"] = name
        ws[f"C{r}"] = base
        ws[f"D{r}"] = extra
        ws[f"E{r}"] = f"=C{r}+D{r}"
        ws[f"F{r}"] = f"=ROUND(E{r}*0.03,2)"
        ws[f"G{r}"] = f"=E{r}-F{r}"
        ws[f"H{r}"] = f'=IF(G{r}>5500,"高","低")'
        ws[f"I{r}"] = f"='补贴'!B{r}"
        ws[f"J{r}"] = f"=SUM(C{r}:D{r})"
        ws[f"K{r}"] = f"=C{r}>5000"
        ws[f"L{r}"] = "=ROUND(2.675,2)" if r == 2 else f"=ROUNDDOWN(-C{r}/7,1)"
        ws[f"M{r}"] = f"=VLOOKUP(A{r},'补贴'!A2:B4,2,0)"
    extra = wb.create_sheet("补贴")
    for i, (no, amount) in enumerate([(1001, 100), (1002, 200.5), (1003, 300)]):
        extra[f"A{i + 2}"] = no
        extra[f"B{i + 2}"] = amount
    path = out("formulas")
    wb.save(path)
    # J2 as Excel would have saved it, with a result that differs from a recount: it is kept.
    rewrite(path, {"xl/worksheets/sheet1.xml":
                   lambda s: re.sub(r"<f>SUM\(C2:D2\)</f><v\s*/?>(</v>)?", "<f>SUM(C2:D2)</f><v>1</v>", s)})


CT = wk.content_types([("/book/wb.xml", "workbook")])
ROOT_RELS = wk.root_relationships("/book/wb.xml")

NS = 'xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" ' \
     'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'


def handmade():
    """What openpyxl does not write: a prefixed main namespace, parts outside xl/ named by
    absolute and relative targets with "..", inline and rich-text strings with phonetic runs,
    cells and rows without references, rows out of order, ISO dates, the 1904 date system, no styles part, a
    hidden chart-less second sheet made active."""
    wb = f"""<?xml version="1.0" encoding="UTF-8"?>
<x:workbook {NS}><x:workbookPr date1904="1"/>
<x:bookViews><x:workbookView activeTab="1"/></x:bookViews>
<x:sheets><x:sheet name="First" sheetId="1" r:id="rIdA"/><x:sheet name="Second" sheetId="2" state="hidden" r:id="rIdB"/></x:sheets>
</x:workbook>"""
    rels = """<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rIdA" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/sheets/one.xml"/>
<Relationship Id="rIdB" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="../sheets/two.xml"/>
<Relationship Id="rIdS" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="strings.xml"/>
<Relationship Id="rIdX" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" Target="http://example.com/" TargetMode="External"/>
</Relationships>"""
    sst = f"""<?xml version="1.0" encoding="UTF-8"?>
<x:sst {NS} count="3" uniqueCount="3">
<x:si><x:t xml:space="preserve"> plain </x:t></x:si>
<x:si><x:r><x:rPr><x:b/></x:rPr><x:t>粗</x:t></x:r><x:r><x:t xml:space="preserve"> and </x:t></x:r><x:r><x:rPr><x:i/></x:rPr><x:t>斜</x:t></x:r><x:rPh sb="0" eb="1"><x:t>cu</x:t></x:rPh></x:si>
<x:si><x:t>line1&#10;line2 &amp; &lt;tag&gt;</x:t></x:si>
</x:sst>"""
    one = f"""<?xml version="1.0" encoding="UTF-8"?>
<x:worksheet {NS}><x:dimension ref="A1:ZZ999999"/><x:sheetData>
<x:row r="1"><x:c r="A1" t="s"><x:v>0</x:v></x:c><x:c r="B1" t="s"><x:v>1</x:v></x:c><x:c r="C1" t="s"><x:v>2</x:v></x:c></x:row>
<x:row r="2"><x:c r="A2" t="inlineStr"><x:is><x:t>inline 文本</x:t></x:is></x:c><x:c r="B2" t="inlineStr"><x:is><x:r><x:t>rich</x:t></x:r><x:r><x:rPr><x:b/></x:rPr><x:t xml:space="preserve"> inline</x:t></x:r></x:is></x:c></x:row>
<x:row><x:c><x:v>1</x:v></x:c><x:c><x:v>2</x:v></x:c><x:c t="d"><x:v>2026-12-10</x:v></x:c><x:c t="d"><x:v>1904-01-02T12:00:00</x:v></x:c></x:row>
<x:row r="5"><x:c r="C5"><x:v>3</x:v></x:c><x:c><x:v>4</x:v></x:c><x:c r="A5" t="e"><x:v>#N/A</x:v></x:c><x:c r="C5"><x:v>5</x:v></x:c></x:row>
<x:row r="6"><x:c r="A6"><x:f>NOW()</x:f></x:c><x:c r="B6" t="b"><x:f>TRUE()</x:f><x:v>1</x:v></x:c></x:row>
</x:sheetData></x:worksheet>"""
    two = f"""<?xml version="1.0" encoding="UTF-8"?>
<x:worksheet {NS}><x:sheetData><x:row r="3"><x:c r="B3"><x:v>42</x:v></x:c></x:row><x:row r="1"><x:c r="A1"><x:v>7</x:v></x:c></x:row></x:sheetData></x:worksheet>"""
    wk.write_zip(out("handmade"), [
        ("[Content_Types].xml", CT), ("_rels/.rels", ROOT_RELS), ("book/wb.xml", wb),
        ("book/_rels/wb.xml.rels", rels), ("book/strings.xml", sst),
        ("sheets/one.xml", one), ("sheets/two.xml", two)])


def bad_inputs():
    """Files that are no workbook or are damaged, each for one message."""
    d = os.path.join(HERE, "bad")
    os.makedirs(d, exist_ok=True)

    def path(name):
        return os.path.join(d, name)

    open(path("empty.xlsx"), "wb").close()
    rnd = random.Random(3)
    with open(path("random.xlsx"), "wb") as f:
        f.write(bytes(rnd.getrandbits(8) for _ in range(4096)))
    with open(out("payroll"), "rb") as f:
        whole = f.read()
    with open(path("truncated.xlsx"), "wb") as f:
        f.write(whole[: len(whole) // 2])
    wk.write_zip(path("plainzip.xlsx"), [("readme.txt", "just a zip")])

    def package(sheet_xml, workbook_xml=None):
        members = wk.xlsx_package(sheet_xml, shared_strings=f'<sst xmlns="{wk.SML_NS}"><si><t>only</t></si></sst>',
                                  sheet_name="S")
        if workbook_xml:
            members = [(n, workbook_xml if n == "xl/workbook.xml" else d) for n, d in members]
        return members

    def sheet(body):
        return f'<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>{body}</sheetData></worksheet>'

    wk.write_zip(path("noworkbook.xlsx"), [("[Content_Types].xml", CT),
                                        ("_rels/.rels", ROOT_RELS), ("word/document.xml", "<w/>")])
    wk.write_zip(path("bigrow.xlsx"), package(sheet('<row r="1048577"><c r="A1048577"><v>1</v></c></row>')))
    wk.write_zip(path("bigcol.xlsx"), package(sheet('<row r="1"><c r="XFE1"><v>1</v></c></row>')))
    wk.write_zip(path("badnumber.xlsx"), package(sheet('<row r="2"><c r="B2"><v>12abc</v></c></row>')))
    wk.write_zip(path("badshared.xlsx"), package(sheet('<row r="1"><c r="A1" t="s"><v>7</v></c></row>')))
    wk.write_zip(path("malformed.xlsx"), package('<?xml version="1.0"?>\n<worksheet>\n<sheetData>\n<row r="1"></sheetData></worksheet>'))
    dtd = """<?xml version="1.0"?>
<!DOCTYPE lolz [<!ENTITY lol "lol"><!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">]>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>&lol2;</t></is></c></row></sheetData></worksheet>"""
    wk.write_zip(path("dtd.xlsx"), package(dtd))
    wk.write_zip(path("nosheets.xlsx"), package(sheet(""), f"""<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" {NS}><sheets/></workbook>"""))
    missing = package(sheet(""))
    missing = [m for m in missing if m[0] != "xl/worksheets/sheet1.xml"]
    wk.write_zip(path("missingsheet.xlsx"), missing)
    # 20 MiB of blanks between two tags: well-formed, tiny when deflated, and far beyond the
    # expansion any real sheet has.
    bomb = ('<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
            + " " * (20 << 20) + "</sheetData></worksheet>")
    wk.write_zip(path("bomb.xlsx"), package(bomb))
    wk.write_zip(path("textdoc.ods"), [("mimetype", "application/vnd.oasis.opendocument.text"),
                                   ("content.xml", "<x/>")])


if __name__ == "__main__":
    payroll()
    payroll("payroll1904", date1904=True)
    values_and_styles()
    formulas()
    handmade()
    bad_inputs()

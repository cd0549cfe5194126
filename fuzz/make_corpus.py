#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Qelvo developers
"""Builds the fuzzers' seed corpus: fuzz/corpus/fuzz_xlsx, fuzz_ods and fuzz_xls.

Copies the engine's fixtures from tests/data (by content type, whatever their names say) and
adds a few tiny hand-made workbooks that reach the readers' less common paths: inline and rich
strings, shared formulas, dates, errors, merges, repeated and spanned ODS cells, styles.
Small files keep each fuzz run fast. Run with Debian's python (needs python3-xlwt):

    /usr/bin/python3 fuzz/make_corpus.py
"""
import hashlib
import io
import os
import pathlib
import shutil
import sys
import zipfile

HERE = pathlib.Path(__file__).resolve().parent
DATA = HERE.parent / "tests" / "data"
sys.path.insert(0, str(HERE.parent / "scripts"))
import workbookskeleton as wk  # noqa: E402

CORPUS = HERE / "corpus"
MAX_SEED = 64 * 1024

XLSX_STYLES = """<?xml version="1.0" encoding="UTF-8"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="1"><numFmt numFmtId="164" formatCode="yyyy&quot;年&quot;m&quot;月&quot;"/></numFmts>
<fonts count="2"><font><sz val="11"/><name val="宋体"/></font><font><b/><u/><sz val="14"/><color theme="1" tint="-0.25"/><name val="黑体"/></font></fonts>
<fills count="3"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill><fill><patternFill patternType="solid"><fgColor indexed="13"/></patternFill></fill></fills>
<borders count="2"><border/><border><left style="thin"><color auto="1"/></left><right style="medium"/><top style="double"><color rgb="FFFF0000"/></top><bottom style="hair"/></border></borders>
<cellStyleXfs count="1"><xf/></cellStyleXfs>
<cellXfs count="4"><xf/><xf fontId="1" fillId="2" borderId="1" applyAlignment="1"><alignment horizontal="centerContinuous" vertical="center" wrapText="1" indent="2"/></xf><xf numFmtId="164"/><xf numFmtId="10"/></cellXfs>
</styleSheet>"""
XLSX_SST = """<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="3" uniqueCount="3">
<si><t>姓名</t></si><si><r><rPr><b/></rPr><t xml:space="preserve"> 张 </t></r><r><t>三</t></r></si><si><t>a_x000D_b</t></si></sst>"""
XLSX_SHEET = """<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<sheetFormatPr defaultRowHeight="15" defaultColWidth="9.5"/>
<cols><col min="1" max="3" width="12.5" customWidth="1" style="1"/></cols>
<sheetData>
<row r="1" ht="30" customHeight="1"><c r="A1" s="1" t="s"><v>0</v></c><c r="B1" s="1"/><c r="C1" t="inlineStr"><is><t>内联</t></is></c></row>
<row r="2"><c r="A2" t="s"><v>1</v></c><c r="B2" s="2"><v>45413.5</v></c><c r="C2" t="b"><v>1</v></c><c r="D2" t="e"><v>#N/A</v></c></row>
<row r="3" hidden="1"><c r="A3"><f>SUM(B3:C3)</f><v>3</v></c><c r="B3" s="3"><v>0.125</v></c><c r="C3" t="str"><f>"x"</f><v>x</v></c><c t="s"><v>2</v></c></row>
<row r="5"><c r="A5"><f t="shared" ref="A5:A6" si="0">B5*2</f><v>-1E+21</v></c></row>
<row r="6"><c r="A6"><f t="shared" si="0"/><v>4.9406564584124654E-324</v></c></row>
</sheetData>
<mergeCells count="2"><mergeCell ref="A1:B1"/><mergeCell ref="C5:D6"/></mergeCells>
<pageMargins left="0.5" right="0.5" top="1" bottom="1" header="0.3" footer="0.3"/>
<pageSetup paperSize="9" orientation="landscape" fitToWidth="1"/>
<rowBreaks count="1" manualBreakCount="1"><brk id="3" max="16383" man="1"/></rowBreaks>
</worksheet>"""

ODS_NS = wk.ODS_NS
ODS_STYLES = f"""<?xml version="1.0" encoding="UTF-8"?>
<office:document-styles {ODS_NS}><office:styles>
<style:default-style style:family="table-cell"><style:text-properties style:font-name="宋体" fo:font-size="11pt"/></style:default-style>
<style:style style:name="Default" style:family="table-cell"/>
</office:styles></office:document-styles>"""
ODS_CONTENT = f"""<?xml version="1.0" encoding="UTF-8"?>
<office:document-content {ODS_NS}>
<office:automatic-styles>
<number:date-style style:name="N1"><number:year number:style="long"/><number:text>-</number:text><number:month/><number:text>-</number:text><number:day/></number:date-style>
<number:number-style style:name="N2"><number:number number:decimal-places="2" number:grouping="true"/></number:number-style>
<style:style style:name="co1" style:family="table-column"><style:table-column-properties style:column-width="2.5cm"/></style:style>
<style:style style:name="ro1" style:family="table-row"><style:table-row-properties style:row-height="0.8cm"/></style:style>
<style:style style:name="ce1" style:family="table-cell" style:parent-style-name="Default"><style:table-cell-properties fo:background-color="#ffff00" fo:border="0.06pt solid #000000" fo:wrap-option="wrap"/><style:paragraph-properties fo:text-align="center"/><style:text-properties fo:font-weight="bold" fo:font-size="14pt" fo:color="#ff0000"/></style:style>
<style:style style:name="ce2" style:family="table-cell" style:data-style-name="N1"/>
<style:style style:name="ce3" style:family="table-cell" style:data-style-name="N2"/>
</office:automatic-styles>
<office:body><office:spreadsheet>
<table:table table:name="工资">
<table:table-column table:style-name="co1" table:number-columns-repeated="3" table:default-cell-style-name="ce3"/>
<table:table-row table:style-name="ro1"><table:table-cell table:style-name="ce1" table:number-columns-spanned="2" table:number-rows-spanned="2" office:value-type="string"><text:p>工资<text:s text:c="2"/>表</text:p></table:table-cell><table:covered-table-cell/><table:table-cell office:value-type="boolean" office:boolean-value="true"><text:p>TRUE</text:p></table:table-cell></table:table-row>
<table:table-row><table:covered-table-cell table:number-columns-repeated="2"/><table:table-cell table:style-name="ce2" office:value-type="date" office:date-value="2024-05-01T12:00:00"><text:p>2024-05-01</text:p></table:table-cell></table:table-row>
<table:table-row table:number-rows-repeated="2"><table:table-cell office:value-type="float" office:value="1234.5"><text:p>1234.5</text:p></table:table-cell><table:table-cell table:formula="of:=1/0" office:value-type="float" office:value="0"><text:p>#DIV/0!</text:p></table:table-cell><table:table-cell office:value-type="time" office:time-value="PT1H30M"/><table:table-cell office:value-type="percentage" office:value="0.25"/></table:table-row>
<table:table-row table:number-rows-repeated="1048570"><table:table-cell table:number-columns-repeated="16384"/></table:table-row>
</table:table>
<table:table table:name="空"/>
</office:spreadsheet></office:body></office:document-content>"""


def handmade_xlsx():
    def book(target="worksheets/sheet1.xml", d1904=0, compress=True):
        return wk.zip_bytes(wk.xlsx_package(XLSX_SHEET, XLSX_STYLES, XLSX_SST, sheet_name="工资", date1904=d1904,
                                            sheet_target=target), compress)
    return {
        "handmade.xlsx": book(),
        "handmade_stored.xlsx": book(compress=False),
        "handmade_absolute.xlsx": book(target="/xl/worksheets/sheet1.xml", d1904=1),
    }


def handmade_ods():
    members = wk.ods_package(ODS_CONTENT, ODS_STYLES)
    return {"handmade.ods": wk.zip_bytes(members), "handmade_stored.ods": wk.zip_bytes(members, False)}


def handmade_xls():
    import xlwt  # Debian's python3-xlwt
    import datetime
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("工资")
    head = xlwt.easyxf("font: bold on, height 280; pattern: pattern solid, fore_colour yellow; "
                       "borders: left thin, right thin, top thin, bottom double; "
                       "align: horiz center, vert center, wrap on")
    sheet.write_merge(0, 0, 0, 2, "工资表", head)
    sheet.write(1, 0, " 张三 ")
    sheet.write(1, 1, 1234.5, xlwt.easyxf(num_format_str="#,##0.00"))
    sheet.write(1, 2, datetime.datetime(2024, 5, 1, 12, 0), xlwt.easyxf(num_format_str="yyyy-mm-dd hh:mm"))
    sheet.write(2, 0, True)
    sheet.write(2, 1, xlwt.Formula("B2*2"))
    sheet.write(2, 2, 123456789)
    sheet.col(0).width = 256 * 14
    sheet.row(0).height_mismatch = True
    sheet.row(0).height = 600
    book.add_sheet("空")
    out = io.BytesIO()
    book.save(out)
    return {"handmade.xls": out.getvalue()}


def kind(data):
    if data[:8] == bytes.fromhex("D0CF11E0A1B11AE1"):
        return "fuzz_xls"
    if data[:2] == b"PK":
        try:
            names = set(zipfile.ZipFile(io.BytesIO(data)).namelist())
        except zipfile.BadZipFile:
            return "fuzz_xlsx"
        return "fuzz_ods" if "content.xml" in names or "mimetype" in names else "fuzz_xlsx"
    return None


def main():
    if CORPUS.exists():
        shutil.rmtree(CORPUS)
    seeds = {}
    for path in sorted(DATA.rglob("*")):
        if path.is_file() and path.suffix in (".xlsx", ".xls", ".ods") and path.stat().st_size <= MAX_SEED:
            seeds[f"{path.parent.name}_{path.name}"] = path.read_bytes()
    seeds.update(handmade_xlsx())
    seeds.update(handmade_ods())
    seeds.update(handmade_xls())
    seen = set()
    for name, data in sorted(seeds.items()):
        target = kind(data)
        digest = hashlib.sha1(data).hexdigest()
        if target is None or digest in seen:
            continue
        seen.add(digest)
        folder = CORPUS / target
        folder.mkdir(parents=True, exist_ok=True)
        (folder / name).write_bytes(data)
    for folder in sorted(CORPUS.iterdir()):
        files = list(folder.iterdir())
        print(f"{folder.name}: {len(files)} seeds, {sum(f.stat().st_size for f in files)} bytes")


if __name__ == "__main__":
    main()

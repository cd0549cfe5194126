#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Qelvo developers
"""Writes a payroll workbook for the benchmarks: N employees x 20 columns.

    /usr/bin/python3 bench/make_payroll.py N OUT.xlsx|OUT.xls|OUT.ods

Layout (the same as qelvo-engine-bench --synthetic): row 1 a title merged over A1:T1; rows 2
and 3 a two-row header with merged cells (single columns span both rows, two group heads span
their columns), bold, filled and bordered; then one row per employee: number, id, a Chinese
name from a fixed list, department, post, thirteen money columns, two bordered blanks. The
payslip run's header settings for it are rows 2 to 3, columns A to T.

.xlsx and .ods are written straight as XML (openpyxl and odfpy take minutes for 100,000 rows):
shared strings and a style table, as spreadsheet programs write them. .xls goes through xlwt
and holds at most 65,532 employees (the format's 65,536 rows).
"""
import io
import os
import sys
import zipfile
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
import workbookskeleton as wk  # noqa: E402

SURNAMES = "王李张刘陈杨黄赵吴周"
GIVEN = "伟芳娜敏静丽强磊军洋勇艳杰涛明"
DEPARTMENTS = ["财务部", "人事部", "销售部", "生产部", "技术部", "行政部"]
HEADS = ["序号", "工号", "姓名", "部门", "岗位", "基本工资", "岗位工资", "绩效", "加班费", "补贴",
         "应发合计", "养老保险", "医疗保险", "失业保险", "公积金", "个税", "扣款合计", "实发工资",
         "签名", "备注"]
GROUPS = {5: "应发项目", 11: "扣除项目"}  # first column of each group head
GROUP_SPANS = [(5, 10), (11, 16)]
TITLE = "2024年5月工资表"
COLS = 20
WIDTHS = [10 if c == 2 else 16 if c == 19 else 12 for c in range(COLS)]


def grouped(c):
    return any(a <= c <= b for a, b in GROUP_SPANS)


def employee(i):
    """The values of employee i (0-based), as the engine's synthetic payroll makes them."""
    k = (i * 2654435761) & 0xFFFFFFFF
    name = SURNAMES[k % 10] + GIVEN[(k >> 8) % 15]
    if (k >> 16) % 3 == 0:
        name += GIVEN[(k >> 20) % 15]
    row = [i + 1, "E%d" % (100000 + i), name, DEPARTMENTS[(k >> 4) % 6],
           "主管" if (k >> 12) % 4 == 0 else "职员"]
    row += [((k >> (c % 16)) % 900000) / 100.0 for c in range(5, 18)]
    row += [None, None]
    return row


def merges():
    """Merged ranges as (first row, first col, last row, last col), 0-based."""
    m = [(0, 0, 0, COLS - 1)]
    m += [(1, c, 2, c) for c in range(COLS) if not grouped(c)]
    m += [(1, a, 1, b) for a, b in GROUP_SPANS]
    return m


def col_name(c):
    s = ""
    c += 1
    while c:
        c, r = divmod(c - 1, 26)
        s = chr(65 + r) + s
    return s


def number_text(v):
    return repr(float(v)) if isinstance(v, float) else str(v)


# --- .xlsx -------------------------------------------------------------------------------

def write_xlsx(n, out):
    strings, index = [], {}

    def sid(text):
        if text not in index:
            index[text] = len(strings)
            strings.append(text)
        return index[text]

    # Styles: 0 default, 1 title, 2 head, 3 bordered text, 4 bordered money.
    styles = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<fonts count="3"><font><sz val="11"/><name val="宋体"/><family val="3"/><charset val="134"/></font><font><b/><sz val="16"/><name val="宋体"/></font><font><b/><sz val="11"/><name val="宋体"/></font></fonts>
<fills count="3"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill><fill><patternFill patternType="solid"><fgColor rgb="FFDDEBF7"/><bgColor indexed="64"/></patternFill></fill></fills>
<borders count="2"><border><left/><right/><top/><bottom/><diagonal/></border><border><left style="thin"><color auto="1"/></left><right style="thin"><color auto="1"/></right><top style="thin"><color auto="1"/></top><bottom style="thin"><color auto="1"/></bottom><diagonal/></border></borders>
<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>
<cellXfs count="5"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/><xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1" applyAlignment="1"><alignment horizontal="center"/></xf><xf numFmtId="0" fontId="2" fillId="2" borderId="1" xfId="0" applyFont="1" applyFill="1" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="center" wrapText="1"/></xf><xf numFmtId="0" fontId="0" fillId="0" borderId="1" xfId="0" applyBorder="1"/><xf numFmtId="4" fontId="0" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyBorder="1"/></cellXfs>
<cellStyles count="1"><cellStyle name="常规" xfId="0" builtinId="0"/></cellStyles>
</styleSheet>"""

    def sheet_xml(w):
        w('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
          '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
          'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
          '<dimension ref="A1:T%d"/><sheetViews><sheetView tabSelected="1" workbookViewId="0"/>'
          '</sheetViews><sheetFormatPr defaultRowHeight="13.5"/><cols>' % (n + 3))
        for c, width in enumerate(WIDTHS):
            w('<col min="%d" max="%d" width="%s" customWidth="1"/>' % (c + 1, c + 1, width))
        w('</cols><sheetData>')
        w('<row r="1" ht="27" customHeight="1"><c r="A1" s="1" t="s"><v>%d</v></c>' % sid(TITLE))
        for c in range(1, COLS):
            w('<c r="%s1" s="1"/>' % col_name(c))
        w('</row>')
        for r in (2, 3):
            w('<row r="%d">' % r)
            for c in range(COLS):
                if r == 2:
                    text = GROUPS.get(c, "") if grouped(c) else HEADS[c]
                else:
                    text = HEADS[c] if grouped(c) else ""
                if text:
                    w('<c r="%s%d" s="2" t="s"><v>%d</v></c>' % (col_name(c), r, sid(text)))
                else:
                    w('<c r="%s%d" s="2"/>' % (col_name(c), r))
            w('</row>')
        names = [col_name(c) for c in range(COLS)]
        for i in range(n):
            r = i + 4
            v = employee(i)
            parts = ['<row r="%d"><c r="A%d" s="3"><v>%d</v></c>' % (r, r, v[0])]
            for c in range(1, 5):
                parts.append('<c r="%s%d" s="3" t="s"><v>%d</v></c>' % (names[c], r, sid(v[c])))
            for c in range(5, 18):
                parts.append('<c r="%s%d" s="4"><v>%s</v></c>' % (names[c], r, number_text(v[c])))
            parts.append('<c r="S%d" s="3"/><c r="T%d" s="3"/></row>' % (r, r))
            w("".join(parts))
        w('</sheetData><mergeCells count="%d">' % len(merges()))
        for a, b, c, d in merges():
            w('<mergeCell ref="%s%d:%s%d"/>' % (col_name(b), a + 1, col_name(d), c + 1))
        w('</mergeCells><pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" '
          'header="0.3" footer="0.3"/><pageSetup paperSize="9" orientation="landscape"/>'
          '</worksheet>')

    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=6) as z:
        z.writestr("[Content_Types].xml", wk.content_types([
            ("/xl/workbook.xml", "workbook"), ("/xl/worksheets/sheet1.xml", "worksheet"),
            ("/xl/styles.xml", "styles"), ("/xl/sharedStrings.xml", "sharedStrings")]))
        z.writestr("_rels/.rels", wk.root_relationships())
        z.writestr("xl/workbook.xml", wk.workbook_xml([("工资表", "rId1")]))
        z.writestr("xl/_rels/workbook.xml.rels", wk.relationships([
            ("rId1", "worksheet", "worksheets/sheet1.xml"), ("rId2", "styles", "styles.xml"),
            ("rId3", "sharedStrings", "sharedStrings.xml")]))
        z.writestr("xl/styles.xml", styles)
        with z.open("xl/worksheets/sheet1.xml", "w") as f:
            buf = io.TextIOWrapper(f, encoding="utf-8", write_through=False)
            sheet_xml(buf.write)
            buf.flush()
            buf.detach()
        with z.open("xl/sharedStrings.xml", "w") as f:
            buf = io.TextIOWrapper(f, encoding="utf-8")
            buf.write('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<sst xmlns='
                      '"http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="%d" '
                      'uniqueCount="%d">' % (len(strings), len(strings)))
            for s in strings:
                buf.write("<si><t>%s</t></si>" % escape(s))
            buf.write("</sst>")
            buf.flush()
            buf.detach()


# --- .ods --------------------------------------------------------------------------------

ODS_NS = wk.ODS_NS


def write_ods(n, out):
    border = 'fo:border="0.06pt solid #000000"'

    def content(w):
        w('<?xml version="1.0" encoding="UTF-8"?>\n<office:document-content %s>'
          '<office:automatic-styles>' % ODS_NS)
        w('<number:number-style style:name="N4"><number:number number:decimal-places="2" '
          'number:min-integer-digits="1" number:grouping="true"/></number:number-style>')
        for width in sorted(set(WIDTHS)):
            w('<style:style style:name="co%d" style:family="table-column"><style:table-column-'
              'properties style:column-width="%.3fin"/></style:style>' % (width, width * 0.0735))
        w('<style:style style:name="ro1" style:family="table-row"><style:table-row-properties '
          'style:row-height="0.375in"/></style:style>')
        w('<style:style style:name="ce1" style:family="table-cell"><style:paragraph-properties '
          'fo:text-align="center"/><style:text-properties fo:font-weight="bold" '
          'fo:font-size="16pt"/></style:style>')
        w('<style:style style:name="ce2" style:family="table-cell"><style:table-cell-properties '
          'fo:background-color="#ddebf7" %s fo:wrap-option="wrap" style:vertical-align="middle"/>'
          '<style:paragraph-properties fo:text-align="center"/><style:text-properties '
          'fo:font-weight="bold"/></style:style>' % border)
        w('<style:style style:name="ce3" style:family="table-cell"><style:table-cell-properties '
          '%s/></style:style>' % border)
        w('<style:style style:name="ce4" style:family="table-cell" style:data-style-name="N4">'
          '<style:table-cell-properties %s/></style:style>' % border)
        w('</office:automatic-styles><office:body><office:spreadsheet>'
          '<table:table table:name="工资表">')
        for width in WIDTHS:
            w('<table:table-column table:style-name="co%d"/>' % width)
        w('<table:table-row table:style-name="ro1"><table:table-cell table:style-name="ce1" '
          'office:value-type="string" table:number-columns-spanned="20" '
          'table:number-rows-spanned="1"><text:p>%s</text:p></table:table-cell>'
          '<table:covered-table-cell table:style-name="ce1" table:number-columns-repeated="19"/>'
          '</table:table-row>' % TITLE)
        for r in (1, 2):
            w('<table:table-row>')
            c = 0
            while c < COLS:
                if r == 1 and grouped(c) and c in GROUPS:
                    a, b = next(s for s in GROUP_SPANS if s[0] == c)
                    w('<table:table-cell table:style-name="ce2" office:value-type="string" '
                      'table:number-columns-spanned="%d" table:number-rows-spanned="1"><text:p>%s'
                      '</text:p></table:table-cell>' % (b - a + 1, GROUPS[c]))
                    w('<table:covered-table-cell table:style-name="ce2" '
                      'table:number-columns-repeated="%d"/>' % (b - a))
                    c = b + 1
                    continue
                if r == 1:
                    w('<table:table-cell table:style-name="ce2" office:value-type="string" '
                      'table:number-columns-spanned="1" table:number-rows-spanned="2"><text:p>%s'
                      '</text:p></table:table-cell>' % HEADS[c])
                elif grouped(c):
                    w('<table:table-cell table:style-name="ce2" office:value-type="string">'
                      '<text:p>%s</text:p></table:table-cell>' % HEADS[c])
                else:
                    w('<table:covered-table-cell table:style-name="ce2"/>')
                c += 1
            w('</table:table-row>')
        for i in range(n):
            v = employee(i)
            parts = ['<table:table-row><table:table-cell table:style-name="ce3" '
                     'office:value-type="float" office:value="%d"><text:p>%d</text:p>'
                     '</table:table-cell>' % (v[0], v[0])]
            for c in range(1, 5):
                parts.append('<table:table-cell table:style-name="ce3" office:value-type="string">'
                             '<text:p>%s</text:p></table:table-cell>' % v[c])
            for c in range(5, 18):
                parts.append('<table:table-cell table:style-name="ce4" office:value-type="float" '
                             'office:value="%s"><text:p>%s</text:p></table:table-cell>'
                             % (number_text(v[c]), "{:,.2f}".format(v[c])))
            parts.append('<table:table-cell table:style-name="ce3" '
                         'table:number-columns-repeated="2"/></table:table-row>')
            w("".join(parts))
        w('</table:table></office:spreadsheet></office:body></office:document-content>')

    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=6) as z:
        z.writestr(zipfile.ZipInfo("mimetype"), wk.ODS_MIME, compress_type=zipfile.ZIP_STORED)
        z.writestr("META-INF/manifest.xml", wk.ods_manifest())
        z.writestr("styles.xml", '<?xml version="1.0" encoding="UTF-8"?>\n'
                   '<office:document-styles %s><office:styles/></office:document-styles>' % ODS_NS)
        with z.open("content.xml", "w") as f:
            buf = io.TextIOWrapper(f, encoding="utf-8")
            content(buf.write)
            buf.flush()
            buf.detach()


# --- .xls --------------------------------------------------------------------------------

def write_xls(n, out):
    import xlwt  # Debian's python3-xlwt
    if n + 3 > 65536:
        sys.exit("make_payroll: an .xls sheet holds at most 65,536 rows (65,533 employees)")
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("工资表")
    title = xlwt.easyxf("font: bold on, height 320; align: horiz center")
    head = xlwt.easyxf("font: bold on; pattern: pattern solid, fore_colour pale_blue; "
                       "borders: left thin, right thin, top thin, bottom thin; "
                       "align: horiz center, vert center, wrap on")
    text = xlwt.easyxf("borders: left thin, right thin, top thin, bottom thin")
    money = xlwt.easyxf("borders: left thin, right thin, top thin, bottom thin",
                        num_format_str="#,##0.00")
    sheet.write_merge(0, 0, 0, COLS - 1, TITLE, title)
    for c in range(COLS):
        if grouped(c):
            sheet.write(2, c, HEADS[c], head)
        else:
            sheet.write_merge(1, 2, c, c, HEADS[c], head)
    for a, b in GROUP_SPANS:
        sheet.write_merge(1, 1, a, b, GROUPS[a], head)
    for i in range(n):
        v = employee(i)
        r = i + 3
        for c in range(5):
            sheet.write(r, c, v[c], text)
        for c in range(5, 18):
            sheet.write(r, c, v[c], money)
        sheet.write(r, 18, None, text)
        sheet.write(r, 19, None, text)
        if i % 1000 == 999:
            sheet.flush_row_data()
    for c, width in enumerate(WIDTHS):
        sheet.col(c).width = int(width * 256)
    book.save(out)


def main():
    if len(sys.argv) != 3 or not sys.argv[1].isdigit():
        sys.exit("usage: make_payroll.py N OUT.xlsx|OUT.xls|OUT.ods")
    n, out = int(sys.argv[1]), sys.argv[2]
    if out.endswith(".xlsx"):
        write_xlsx(n, out)
    elif out.endswith(".ods"):
        write_ods(n, out)
    elif out.endswith(".xls"):
        write_xls(n, out)
    else:
        sys.exit("make_payroll: the output must end in .xlsx, .xls or .ods")


if __name__ == "__main__":
    main()

#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Qelvo developers
"""Writes the legacy-format test fixtures (.xls and .ods) under tests/data/, and prints what
python3-xlrd reads from an .xls so that a test can hold the engine's reader against it.

    /usr/bin/python3 tests/data/make_legacy_fixtures.py            # (re)write every fixture
    /usr/bin/python3 tests/data/make_legacy_fixtures.py --xlrd-dump FILE

Needs Debian's python3-xlwt, python3-odf and python3-xlrd (run it with /usr/bin/python3).
The output is deterministic, so rerunning it leaves the committed files unchanged.

Cases written:
  payroll/input.xls, payroll/input.ods  the standard payroll table (the .xlsx is made elsewhere).
      xlwt cannot store a formula's cached result, so G4:G7 hold the results as plain numbers.
  payroll1904/input.xls  the same table counting dates from 1904 (its .xlsx is made elsewhere too).
  xls_cells/        RK, MULRK, NUMBER, BOOLERR, MULBLANK styled blanks, 1904 dates, a palette
                    override, a hidden column and row, three sheets with the second active
  xls_sst_continue/ shared strings split across CONTINUE records: long Chinese (UTF-16), long
                    Latin (8-bit) and mixed texts, and splits that fall between strings
  xls_handmade/     records written byte by byte where xlwt cannot: formula results (number,
                    text in a STRING record that itself continues, bool, error, empty), a rich
                    text string with phonetic data split across CONTINUE, a string that starts
                    exactly at a CONTINUE, LABEL, a chart sheet and an embedded chart substream
                    to skip, the font index gap, a style XF as parent
  ods_repeats/      repeated rows and columns (a huge trailing repeat), spanned and covered
                    cells, every value type, text with spaces, tabs, line breaks and spans
  ods_dates1904/    date values in a document whose null date is 1904-01-01
  ods_formulas/     formulas with results, and formulas the file gives no result for
  bad_legacy/       damaged and refused files for the error-message tables
"""

import datetime
import io
import os
import struct
import sys
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts'))
import workbookskeleton as wk  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


# ---------------------------------------------------------------------------------------------
# .xls helpers

# The payroll fixture's employees, the same in every format: number, name (one of blanks only),
# department, base, allowance, deduction, net.
PAYROLL_PEOPLE = [
    (1001, '张三', '财务部', 5000, 800.5, 120, 5680.5),
    (1002, '李四', '人事部', 4500, 600, 0, 5100),
    (1003, '  ', '销售部', 6000.25, 1000, 250.75, 6749.5),
    (1004, '王五', '技术部', 5200, 0, 0, 5200),
]


def xls_payroll(path, date1904=False):
    """The salary table; with date1904 a copy whose dates count from 1904, paid on 2026-11-30."""
    import xlwt

    wb = xlwt.Workbook(encoding='utf-8')
    wb.dates_1904 = date1904
    # The workbook's default font (behind XF 15) is the table's font, as in the .xlsx; xlwt has
    # no setting for it, so its font records are changed in place.
    styles = wb._Workbook__styles
    for font in (styles._font_x2id[0], styles.default_style.font):
        font.name, font.height = '宋体', 11 * 20
    ws = wb.add_sheet('工资表')
    notes = wb.add_sheet('说明')

    def style(font='宋体', size=11, bold=False, border=False, fill=False, center=False,
              fmt=None):
        parts = ['font: name %s, height %d%s' % (font, size * 20, ', bold on' if bold else '')]
        if center:
            parts.append('align: horiz center, vert center')
        if border:
            parts.append('borders: left thin, right thin, top thin, bottom thin, '
                         'left_colour black, right_colour black, top_colour black, '
                         'bottom_colour black')
        if fill:
            parts.append('pattern: pattern solid, fore_colour light_yellow')
        return xlwt.easyxf('; '.join(parts), num_format_str=fmt)

    title = style(font='宋体', size=14, bold=True, center=True)
    head = style(bold=True, border=True, fill=True, center=True)
    text = style(border=True)
    money = style(border=True, fmt='#,##0.00')
    date = style(border=True, fmt='yyyy-mm-dd')
    bold = style(bold=True)

    ws.write_merge(0, 0, 0, 7, '2026年12月工资表', title)
    ws.row(0).height_mismatch = True
    ws.row(0).height = 24 * 20
    ws.write_merge(1, 2, 0, 0, '工号', head)
    ws.write_merge(1, 2, 1, 1, '姓名', head)
    ws.write_merge(1, 2, 2, 2, '部门', head)
    ws.write_merge(1, 1, 3, 5, '应发', head)
    ws.write(2, 3, '基本工资', head)
    ws.write(2, 4, '津贴', head)
    ws.write(2, 5, '扣款', head)
    ws.write_merge(1, 2, 6, 6, '实发工资', head)
    ws.write_merge(1, 2, 7, 7, '发放日期', head)
    people = PAYROLL_PEOPLE
    for i, (no, name, dept, base, extra, minus, net) in enumerate(people):
        r = 3 + i
        ws.write(r, 0, no, text)
        ws.write(r, 1, name, text)
        ws.write(r, 2, dept, text)
        ws.write(r, 3, base, money)
        ws.write(r, 4, extra, money)
        ws.write(r, 5, minus, money)
        ws.write(r, 6, net, money)
        ws.write(r, 7, datetime.date(2026, 11, 30) if date1904 else datetime.date(2026, 12, 10), date)
    ws.write(8, 0, '合计', bold)
    for col, width in enumerate([8, 10, 12, 11, 11, 11, 11, 12]):
        ws.col(col).width = width * 256
    notes.write(0, 0, '说明文字', style())
    wb.active_sheet = 0
    wb.save(path)


def xls_cells(path):
    import xlwt

    wb = xlwt.Workbook(encoding='utf-8')
    wb.dates_1904 = True
    wb.set_colour_RGB(0x21, 0x12, 0x34, 0x56)  # index 33 in the palette, overridden
    first = wb.add_sheet('数字')
    second = wb.add_sheet('Blanks')
    wb.add_sheet('Empty')

    plain = xlwt.easyxf('font: name Arial, height 200')
    # RK integers, RK hundredths, full NUMBER records, in runs that become MULRK.
    numbers = [0, 1, -1, 536870911, -536870912, 536870912, 12.34, -0.05, 1e-300, 3.141592653589793,
               123456789.123, 0.1 + 0.2]
    for c, v in enumerate(numbers):
        first.write(0, c, v, plain)
    first.write(1, 0, 7, plain)           # a lone RK
    first.write(1, 2, 2.5, plain)         # RK*100 after a gap
    first.write(2, 0, True)
    first.write(2, 1, False)
    first.write(2, 2, xlwt.Formula('1/0'))  # a formula without a cached result
    first.row(2).set_cell_error(3, 0x07)
    first.row(2).set_cell_error(4, 0x2A)
    first.write(3, 0, datetime.date(2026, 12, 10), xlwt.easyxf(num_format_str='yyyy-mm-dd'))
    first.write(3, 1, 0.75, xlwt.easyxf(num_format_str='hh:mm'))
    first.write(3, 2, 0.125, xlwt.easyxf(num_format_str='0.00%'))
    first.write(4, 0, 'wrapped and indented',
                xlwt.easyxf('align: wrap on, horiz left, indent 2, vert top; '
                            'font: italic on, underline single, struck_out on, colour red'))
    first.write(4, 1, 'custom colour', xlwt.easyxf('font: colour_index 0x21; '
                                                   'pattern: pattern fine_dots, '
                                                   'fore_colour 0x21, back_colour yellow'))
    first.col(5).hidden = True
    first.col(5).width = 20 * 256
    first.row(6).hidden = True
    first.write(6, 0, 'hidden row')

    boxed = xlwt.easyxf('borders: left medium, right dashed, top double, bottom hair, '
                        'left_colour red, right_colour blue, top_colour green, '
                        'bottom_colour 0x21; pattern: pattern solid, fore_colour gray25')
    second.write(0, 0, 'before', boxed)
    for c in range(1, 6):
        second.write(0, c, None, boxed)   # a MULBLANK of styled blanks
    second.write(1, 3, None, boxed)       # a lone BLANK
    second.write(2, 0, 'after')
    wb.active_sheet = 1
    wb.save(path)


def xls_sst_continue(path):
    import xlwt

    wb = xlwt.Workbook(encoding='utf-8')
    ws = wb.add_sheet('长文本')
    chinese = ''.join(chr(0x4E00 + (i * 37) % 20000) for i in range(6000))  # 12,000 bytes
    latin = ''.join(chr(ord('a') + i % 26) for i in range(10000))
    mixed = 'x' * 8000 + '工资条' * 300
    ws.write(0, 0, '短')
    ws.write(1, 0, chinese)
    ws.write(2, 0, latin)
    ws.write(3, 0, mixed)
    for r in range(4, 1504):  # many short strings so that splits fall between strings too
        ws.write(r, 0, '员工%04d' % r)
        ws.write(r, 1, 'name-%d' % r)
    ws.write(1504, 0, chinese)  # a repeated long string refers to the same entry
    wb.save(path)


# A minimal BIFF8 writer for the hand-made cases.

def rec(rid, data=b''):
    return struct.pack('<HH', rid, len(data)) + data


def bof(dt):
    return rec(0x0809, struct.pack('<HHHHII', 0x0600, dt, 0x0DBB, 0x07CC, 0, 0x06))


def eof():
    return rec(0x000A)


def short_u16(s):
    b = s.encode('utf-16-le')
    return struct.pack('<BB', len(s), 1) + b


def xlstr(s):
    try:
        b = s.encode('latin-1')
        return struct.pack('<HB', len(s), 0) + b
    except UnicodeEncodeError:
        return struct.pack('<HB', len(s), 1) + s.encode('utf-16-le')


def font(name, size, bold=False, colour=0x7FFF):
    return rec(0x0031, struct.pack('<HHHHHBBBB', int(size * 20), 0, colour, 700 if bold else 400,
                                   0, 0, 0, 0x86, 0) + short_u16(name))


def xf(font_index, fmt=0, style=False, parent=0, align=0x20, border1=0, border2=0, pattern=0x20C0):
    prot = 0xFFF5 if style else (parent << 4) | 0x0001
    return rec(0x00E0, struct.pack('<HHHBBBBIIH', font_index, fmt, prot, align, 0, 0,
                                   0xF4 if style else 0xF8, border1, border2, pattern))


def xls_handmade():
    """The stream as bytes, and the stream with the sheet offsets filled in."""
    globals_ = []
    globals_.append(bof(0x0005))
    globals_.append(rec(0x0042, struct.pack('<H', 1200)))          # CODEPAGE
    globals_.append(rec(0x003D, struct.pack('<HHHHHHHHH', 0, 0, 10000, 8000, 0x38, 2, 0, 1, 600)))
    globals_.append(rec(0x0022, struct.pack('<H', 0)))             # DATEMODE 1900
    globals_.append(font('Arial', 10))                               # 0
    globals_.append(font('Arial', 10))                               # 1
    globals_.append(font('Arial', 10))                               # 2
    globals_.append(font('Arial', 10))                               # 3
    globals_.append(font('黑体', 12, bold=True, colour=10))          # index 5 (4 is never used)
    globals_.append(font('Courier New', 9, colour=0x7FFF))           # index 6
    globals_.append(rec(0x041E, struct.pack('<H', 164) + xlstr('0.000"元"')))
    globals_.append(rec(0x041E, struct.pack('<H', 165) + xlstr('[$-804]yyyy"年"m"月"d"日"')))
    for i in range(15):                                             # style XFs 0..14
        globals_.append(xf(0, style=True))
    globals_.append(xf(0))                                           # 15: the default cell XF
    globals_.append(xf(5, fmt=164, align=0x12, border1=0x1111 | (8 << 16) | (8 << 23),
                       border2=8 | (8 << 7) | (1 << 26), pattern=13 | (65 << 7)))  # 16
    globals_.append(xf(6, fmt=14))                                   # 17: built-in date
    globals_.append(xf(5, fmt=165))                                  # 18: custom date
    globals_.append(xf(0, fmt=4))                                    # 19: built-in, no FORMAT
    # PALETTE after the XFs: index 13 (yellow) becomes 0xAB 0xCD 0xEF.
    pal = [list(bytes.fromhex(h)) for h in (
        '000000 FFFFFF FF0000 00FF00 0000FF ABCDEF FF00FF 00FFFF 800000 008000 000080 808000 '
        '800080 008080 C0C0C0 808080 9999FF 993366 FFFFCC CCFFFF 660066 FF8080 0066CC CCCCFF '
        '000080 FF00FF FFFF00 00FFFF 800080 800000 008080 0000FF 00CCFF CCFFFF CCFFCC FFFF99 '
        '99CCFF FF99CC CC99FF FFCC99 3366FF 33CCCC 99CC00 FFCC00 FF9900 FF6600 666699 969696 '
        '003366 339966 003300 333300 993300 993366 333399 333333').split()]
    globals_.append(rec(0x0092, struct.pack('<H', 56) + b''.join(bytes(p) + b'\0' for p in pal)))

    names = ['Data', 'Chart1', 'Second']
    types = [0, 2, 0]

    def boundsheets(offsets):
        return b''.join(rec(0x0085, struct.pack('<IBB', off, 0, t) + short_u16(n))
                        for off, t, n in zip(offsets, types, names))

    # The SST: entry 0 a plain string; entry 1 a rich string with phonetic data whose runs are
    # split by the first CONTINUE (at a run boundary, as Excel splits them); entry 2 has phonetic
    # data that straddles the second CONTINUE, followed by entry 3; entry 4 starts exactly at the
    # third CONTINUE; entry 5 changes from 8-bit to UTF-16 at the fourth.
    s0 = xlstr('plain')
    rich_text = 'Rich 富文本'
    s1 = (struct.pack('<HBHI', len(rich_text), 0x01 | 0x04 | 0x08, 2, 12)
          + rich_text.encode('utf-16-le') + struct.pack('<HHHH', 0, 5, 4, 5) + b'\x01' * 12)
    head = struct.pack('<II', 7, 6) + s0 + s1
    cut = len(head) - 16                      # between the two runs
    s1b = struct.pack('<HBI', 3, 0x04, 10) + b'xyz' + b'\x02' * 10
    seg_b = head[cut:] + s1b[:-4]             # phonetic data cut short
    s2 = xlstr('starts a segment')
    s3 = struct.pack('<HB', 5, 0) + 'abc'.encode('latin-1')
    sst = (rec(0x00FC, head[:cut]) + rec(0x003C, seg_b) + rec(0x003C, s1b[-4:] + xlstr('mid'))
           + rec(0x003C, s2 + s3) + rec(0x003C, b'\x01' + '中文'.encode('utf-16-le')))

    def sheet_data():
        out = [bof(0x0010)]
        out.append(rec(0x0055, struct.pack('<H', 10)))               # DEFCOLWIDTH
        out.append(rec(0x0225, struct.pack('<HH', 0, 300)))          # DEFAULTROWHEIGHT 15pt
        out.append(rec(0x007D, struct.pack('<HHHHHH', 0, 1, 15 * 256, 16, 0, 0)))
        out.append(rec(0x007D, struct.pack('<HHHHHH', 3, 256, 4 * 256, 15, 0, 0)))
        out.append(rec(0x0200, struct.pack('<IIHHH', 0, 10, 0, 4, 0)))
        out.append(rec(0x0208, struct.pack('<HHHHHHI', 0, 0, 4, 600, 0, 0, 0x0140 | (15 << 16))))
        out.append(rec(0x0208, struct.pack('<HHHHHHI', 1, 0, 4, 360, 0, 0, 0x0100 | (15 << 16))))
        out.append(rec(0x00FD, struct.pack('<HHHI', 0, 0, 16, 0)))
        out.append(rec(0x00FD, struct.pack('<HHHI', 0, 1, 15, 1)))
        out.append(rec(0x00FD, struct.pack('<HHHI', 0, 2, 15, 2)))
        out.append(rec(0x00FD, struct.pack('<HHHI', 0, 3, 15, 3)))
        out.append(rec(0x00FD, struct.pack('<HHHI', 0, 4, 15, 4)))
        out.append(rec(0x00FD, struct.pack('<HHHI', 0, 5, 15, 5)))
        # FORMULA results: number, text (STRING after a SHRFMLA, continued), bool, error, empty.
        def formula(r, c, xfi, result):
            return rec(0x0006, struct.pack('<HHH', r, c, xfi) + result
                       + struct.pack('<HI', 0, 0) + struct.pack('<H', 3) + b'\x1e\x01\x00')
        out.append(formula(1, 0, 19, struct.pack('<d', 5680.5)))
        out.append(formula(1, 1, 15, struct.pack('<BBBBHH', 0, 0, 0, 0, 0, 0xFFFF)))
        out.append(rec(0x04BC, b'\x00' * 10))
        long_text = '结果' * 10
        body = struct.pack('<HB', len(long_text), 1) + long_text.encode('utf-16-le')
        out.append(rec(0x0207, body[:13]) + rec(0x003C, b'\x01' + body[13:]))
        out.append(formula(1, 2, 15, struct.pack('<BBBBHH', 1, 0, 1, 0, 0, 0xFFFF)))
        out.append(formula(1, 3, 15, struct.pack('<BBBBHH', 2, 0, 0x17, 0, 0, 0xFFFF)))
        out.append(formula(1, 4, 15, struct.pack('<BBBBHH', 3, 0, 0, 0, 0, 0xFFFF)))
        out.append(rec(0x0204, struct.pack('<HHH', 2, 0, 17) + xlstr('label 标签')))
        out.append(rec(0x027E, struct.pack('<HHHI', 2, 1, 17, (46366 << 2) | 2)))
        out.append(rec(0x0203, struct.pack('<HHHd', 2, 2, 18, 46366.5)))
        out.append(rec(0x0205, struct.pack('<HHHBB', 2, 3, 15, 0x2A, 1)))
        # An embedded chart substream, whose cells must not land on the sheet.
        out.append(bof(0x0020) + rec(0x0203, struct.pack('<HHHd', 9, 9, 15, 99.0)) + eof())
        out.append(rec(0x00E5, struct.pack('<HHHHH', 1, 3, 4, 0, 1)))
        out.append(rec(0x023E, struct.pack('<HHHH', 0x06B6, 0, 0, 64) + b'\0' * 10))
        out.append(eof())
        return b''.join(out)

    def chart_data():
        return bof(0x0020) + rec(0x0203, struct.pack('<HHHd', 0, 0, 15, 1.0)) + eof()

    def second_data():
        return (bof(0x0010) + rec(0x00FD, struct.pack('<HHHI', 0, 0, 15, 0))
                + rec(0x023E, struct.pack('<HHHH', 0x02B6, 0, 0, 64) + b'\0' * 10) + eof())

    pre = b''.join(globals_)
    glob_len = len(pre) + len(boundsheets([0, 0, 0])) + len(sst) + len(eof())
    data_off = glob_len
    chart_off = data_off + len(sheet_data())
    second_off = chart_off + len(chart_data())
    stream = pre + boundsheets([data_off, chart_off, second_off]) + sst + eof() \
        + sheet_data() + chart_data() + second_data()
    return stream


def ole_with_stream(stream, stream_name='Workbook'):
    """A compound file holding `stream` under `stream_name` (xlwt's writer, then renamed)."""
    from xlwt.CompoundDoc import XlsDoc

    out = io.BytesIO()
    XlsDoc().save(out, stream)
    data = bytearray(out.getvalue())
    if stream_name != 'Workbook':
        old = 'Workbook\x00'.encode('utf-16-le')
        at = data.find(old)
        assert at > 0
        new = (stream_name + '\x00').encode('utf-16-le')
        data[at:at + 64] = new + b'\x00' * (64 - len(new))
        struct.pack_into('<H', data, at + 64, len(new))
    return bytes(data)


def bad_legacy(folder, payroll_xls):
    with open(payroll_xls, 'rb') as f:
        good = f.read()
    write(os.path.join(folder, 'truncated.xls'), good[:len(good) // 2])
    write(os.path.join(folder, 'ole_header_only.xls'), good[:512])
    # A record that claims more bytes than the stream holds.
    stream = bof(0x0005) + struct.pack('<HH', 0x0031, 0x2000) + b'\0' * 16
    write(os.path.join(folder, 'long_record.xls'), ole_with_stream(stream))
    # Excel 5.0/95: BIFF5 BOF, once in a "Book" stream, once in a "Workbook" stream.
    biff5 = rec(0x0809, struct.pack('<HHHH', 0x0500, 0x0005, 0x0DBB, 0x07CC)) + eof()
    write(os.path.join(folder, 'biff5_book.xls'), ole_with_stream(biff5, 'Book'))
    write(os.path.join(folder, 'biff5_workbook.xls'), ole_with_stream(biff5))
    # FILEPASS (RC4 encryption header) right after BOF, as Excel writes it.
    filepass = bof(0x0005) + rec(0x002F, struct.pack('<HHH', 1, 1, 1) + b'\0' * 48) + eof()
    write(os.path.join(folder, 'encrypted_filepass.xls'), ole_with_stream(filepass))
    # An encrypted .xlsx: a compound file with EncryptionInfo and no workbook stream.
    write(os.path.join(folder, 'encrypted_ooxml.xlsx'),
          ole_with_stream(b'\x04\x00\x04\x00' + b'\0' * 64, 'EncryptionInfo'))
    # A compound file holding something else entirely.
    write(os.path.join(folder, 'no_workbook.xls'), ole_with_stream(b'\0' * 64, 'WordDocument'))
    # A sheet offset that points outside the stream.
    stream = bof(0x0005) + rec(0x0085, struct.pack('<IBB', 0x7FFFFFF0, 0, 0) + short_u16('S')) \
        + eof()
    write(os.path.join(folder, 'bad_sheet_offset.xls'), ole_with_stream(stream))
    # A shared string that claims more characters than its record holds.
    sst = rec(0x00FC, struct.pack('<II', 1, 1) + struct.pack('<HB', 500, 0) + b'abc')
    stream = bof(0x0005) + sst + eof()
    write(os.path.join(folder, 'short_sst.xls'), ole_with_stream(stream))


# ---------------------------------------------------------------------------------------------
# .ods helpers

# The fixtures' default font is 宋体 11, whose digit "0" is 0.5 em wide: N characters are
# N * 5.5pt, the width LibreOffice gives such a column when it saves a spreadsheet as .ods.
DIGIT_PT = 0.5 * 11


def chars_to_cm(chars):
    return '%.4fcm' % (chars * DIGIT_PT * 2.54 / 72)


def pt_to_cm(pt):
    return '%.4fcm' % (pt * 2.54 / 72)


def save_ods(doc, path):
    """Saves with fixed member dates, so the file does not change from run to run."""
    out = io.BytesIO()
    doc.write(out)
    with zipfile.ZipFile(io.BytesIO(out.getvalue())) as z:
        members = [(info.filename, z.read(info)) for info in z.infolist()]
    zip_package(path, members)


def ods_base(active):
    from odf.opendocument import OpenDocumentSpreadsheet
    from odf.style import DefaultStyle, FontFace, Style, TextProperties
    from odf.config import ConfigItem, ConfigItemMapEntry, ConfigItemMapIndexed, ConfigItemSet

    doc = OpenDocumentSpreadsheet()
    for name in ('Calibri', '宋体'):
        doc.fontfacedecls.addElement(FontFace(name=name, fontfamily=name))
    default = DefaultStyle(family='table-cell')
    default.addElement(TextProperties(fontname='宋体', fontsize='11pt', fontnameasian='宋体'))
    doc.styles.addElement(default)
    doc.styles.addElement(Style(name='Default', family='table-cell'))
    views = ConfigItemSet(name='ooo:view-settings')
    indexed = ConfigItemMapIndexed(name='Views')
    entry = ConfigItemMapEntry()
    entry.addElement(ConfigItem(name='ViewId', type='string', text='view1'))
    entry.addElement(ConfigItem(name='ActiveTable', type='string', text=active))
    indexed.addElement(entry)
    views.addElement(indexed)
    doc.settings.addElement(views)
    return doc


def cell_style(doc, name, bold=False, font=None, size=None, fill=None, border=False,
               center=False, datastyle=None, extra_cell=None, extra_par=None):
    from odf.style import ParagraphProperties, Style, TableCellProperties, TextProperties

    kw = {'name': name, 'family': 'table-cell', 'parentstylename': 'Default'}
    if datastyle:
        kw['datastylename'] = datastyle
    st = Style(**kw)
    cell = dict(extra_cell or {})
    if fill:
        cell['backgroundcolor'] = fill
    if border:
        cell['border'] = '0.06pt solid #000000'
    if center:
        cell['verticalalign'] = 'middle'
        cell['textalignsource'] = 'fix'
    if cell:
        st.addElement(TableCellProperties(**cell))
    par = dict(extra_par or {})
    if center:
        par['textalign'] = 'center'
    if par:
        st.addElement(ParagraphProperties(**par))
    text = {}
    if bold:
        text.update(fontweight='bold', fontweightasian='bold')
    if font:
        text.update(fontname=font, fontnameasian=font)
    if size:
        text.update(fontsize=size, fontsizeasian=size)
    if text:
        st.addElement(TextProperties(**text))
    doc.automaticstyles.addElement(st)
    return st


def column_style(doc, name, width):
    from odf.style import Style, TableColumnProperties
    st = Style(name=name, family='table-column')
    st.addElement(TableColumnProperties(columnwidth=width))
    doc.automaticstyles.addElement(st)
    return st


def row_style(doc, name, height_pt, optimal):
    from odf.style import Style, TableRowProperties
    st = Style(name=name, family='table-row')
    st.addElement(TableRowProperties(rowheight=pt_to_cm(height_pt),
                                     useoptimalrowheight='true' if optimal else 'false'))
    doc.automaticstyles.addElement(st)
    return st


def tcell(v=None, style=None, text=None, **kw):
    """A table cell: an int/float `v` is a float cell, a str a string cell; other value types
    come as attributes in `kw`."""
    from odf.table import TableCell

    if style is not None:
        kw['stylename'] = style
    if isinstance(v, bool):
        kw.update(valuetype='boolean', booleanvalue='true' if v else 'false')
    elif isinstance(v, (int, float)):
        kw.update(valuetype='float', value=v)
    elif isinstance(v, str):
        kw.update(valuetype='string')
        text = v if text is None else text
    c = TableCell(**kw)
    if text is None and isinstance(v, (int, float)) and not isinstance(v, bool):
        text = str(v)
    if text is not None:
        c.addElement(paragraph(text))
    return c


def paragraph(text):
    """A text:p holding `text` as LibreOffice writes it: blanks at either end and all but the
    first of an inner run of blanks as text:s (a reader collapses the others)."""
    from odf.text import P, S

    p = P()
    i = 0
    while i < len(text):
        j = i
        while j < len(text) and text[j] == ' ':
            j += 1
        if j > i:
            n = j - i
            if i == 0 or j == len(text):
                p.addElement(S(c=n))
            else:
                p.addText(' ')
                if n > 1:
                    p.addElement(S(c=n - 1))
            i = j
            continue
        while j < len(text) and text[j] != ' ':
            j += 1
        p.addText(text[i:j])
        i = j
    return p


def ods_payroll(path):
    from odf.number import Day, DateStyle, Month, Number, NumberStyle, Text, Year
    from odf.table import CoveredTableCell, Table, TableColumn, TableRow

    doc = ods_base('工资表')
    money_fmt = NumberStyle(name='N4')
    money_fmt.addElement(Number(decimalplaces=2, minintegerdigits=1, grouping='true'))
    doc.automaticstyles.addElement(money_fmt)
    date_fmt = DateStyle(name='N37')
    date_fmt.addElement(Year(style='long'))
    date_fmt.addElement(Text(text='-'))
    date_fmt.addElement(Month(style='long'))
    date_fmt.addElement(Text(text='-'))
    date_fmt.addElement(Day(style='long'))
    doc.automaticstyles.addElement(date_fmt)

    title = cell_style(doc, 'ce1', bold=True, font='宋体', size='14pt', center=True)
    head = cell_style(doc, 'ce2', bold=True, fill='#ffff99', border=True, center=True)
    text = cell_style(doc, 'ce3', border=True)
    money = cell_style(doc, 'ce4', border=True, datastyle='N4')
    date = cell_style(doc, 'ce5', border=True, datastyle='N37')
    bold = cell_style(doc, 'ce6', bold=True)
    ro_title = row_style(doc, 'ro1', 24, optimal=False)
    ro = row_style(doc, 'ro2', 15, optimal=True)

    ws = Table(name='工资表')
    for i, width in enumerate([8, 10, 12, 11, 11, 11, 11, 12]):
        ws.addElement(TableColumn(stylename=column_style(doc, 'co%d' % (i + 1), chars_to_cm(width)),
                                  defaultcellstylename='Default'))
    ws.addElement(TableColumn(stylename=column_style(doc, 'co9', chars_to_cm(8.43)),
                              numbercolumnsrepeated=1016, defaultcellstylename='Default'))

    r = TableRow(stylename=ro_title)
    r.addElement(tcell('2026年12月工资表', title, numbercolumnsspanned=8, numberrowsspanned=1))
    for _ in range(7):
        r.addElement(CoveredTableCell(stylename=title))
    r.addElement(tcell(numbercolumnsrepeated=1016))
    ws.addElement(r)

    r = TableRow(stylename=ro)
    for label in ('工号', '姓名', '部门'):
        r.addElement(tcell(label, head, numberrowsspanned=2, numbercolumnsspanned=1))
    r.addElement(tcell('应发', head, numbercolumnsspanned=3, numberrowsspanned=1))
    r.addElement(CoveredTableCell(stylename=head))
    r.addElement(CoveredTableCell(stylename=head))
    r.addElement(tcell('实发工资', head, numberrowsspanned=2, numbercolumnsspanned=1))
    r.addElement(tcell('发放日期', head, numberrowsspanned=2, numbercolumnsspanned=1))
    r.addElement(tcell(numbercolumnsrepeated=1016))
    ws.addElement(r)

    r = TableRow(stylename=ro)
    for _ in range(3):
        r.addElement(CoveredTableCell(stylename=head))
    for label in ('基本工资', '津贴', '扣款'):
        r.addElement(tcell(label, head))
    r.addElement(CoveredTableCell(stylename=head))
    r.addElement(CoveredTableCell(stylename=head))
    r.addElement(tcell(numbercolumnsrepeated=1016))
    ws.addElement(r)

    people = PAYROLL_PEOPLE
    for i, (no, name, dept, base, extra, minus, net) in enumerate(people):
        n = 4 + i
        r = TableRow(stylename=ro)
        r.addElement(tcell(no, text))
        r.addElement(tcell(name, text))
        r.addElement(tcell(dept, text))
        for v in (base, extra, minus):
            r.addElement(tcell(v, money, text='{:,.2f}'.format(v)))
        r.addElement(tcell(net, money, text='{:,.2f}'.format(net),
                           formula='of:=[.D%d]+[.E%d]-[.F%d]' % (n, n, n)))
        r.addElement(tcell(style=date, valuetype='date', datevalue='2026-12-10', text='2026-12-10'))
        r.addElement(tcell(numbercolumnsrepeated=1016))
        ws.addElement(r)
    r = TableRow(stylename=ro)
    r.addElement(tcell(numbercolumnsrepeated=1024))
    ws.addElement(r)
    r = TableRow(stylename=ro)
    r.addElement(tcell('合计', bold))
    r.addElement(tcell(numbercolumnsrepeated=1023))
    ws.addElement(r)
    # LibreOffice's way of ending a sheet: one row element repeated to the last row.
    r = TableRow(stylename=ro, numberrowsrepeated=1048576 - 9)
    r.addElement(tcell(numbercolumnsrepeated=1024))
    ws.addElement(r)
    doc.spreadsheet.addElement(ws)

    notes = Table(name='说明')
    notes.addElement(TableColumn(stylename='co9', numbercolumnsrepeated=1024))
    r = TableRow(stylename=ro)
    r.addElement(tcell('说明文字'))
    notes.addElement(r)
    doc.spreadsheet.addElement(notes)
    save_ods(doc, path)


def ods_repeats(path):
    from odf.number import (Boolean, BooleanStyle, CurrencyStyle, CurrencySymbol, DateStyle, Day,
                            Hours, Minutes, Month, Number, NumberStyle, PercentageStyle, Seconds,
                            Text, TimeStyle, Year)
    from odf.style import Map, TextProperties
    from odf.table import CoveredTableCell, Table, TableColumn, TableRow
    from odf.text import LineBreak, P, S, Span, Tab
    from odf.office import Annotation

    doc = ods_base('Second')
    pct = PercentageStyle(name='N11')
    pct.addElement(Number(decimalplaces=1, minintegerdigits=1))
    pct.addElement(Text(text='%'))
    doc.automaticstyles.addElement(pct)
    pos = CurrencyStyle(name='N20P0', volatile='true')
    pos.addElement(CurrencySymbol(text='¥'))
    pos.addElement(Number(decimalplaces=2, minintegerdigits=1, grouping='true'))
    doc.styles.addElement(pos)  # referenced only through style:map
    neg = CurrencyStyle(name='N20')
    neg.addElement(TextProperties(color='#ff0000'))
    neg.addElement(Text(text='-'))
    neg.addElement(CurrencySymbol(text='¥'))
    neg.addElement(Number(decimalplaces=2, minintegerdigits=1, grouping='true'))
    neg.addElement(Map(condition='value()>=0', applystylename='N20P0'))
    doc.styles.addElement(neg)
    elapsed = TimeStyle(name='N46', truncateonoverflow='false')
    elapsed.addElement(Hours())
    elapsed.addElement(Text(text=':'))
    elapsed.addElement(Minutes(style='long'))
    elapsed.addElement(Text(text=':'))
    elapsed.addElement(Seconds(style='long'))
    doc.automaticstyles.addElement(elapsed)
    stamp = DateStyle(name='N50')
    stamp.addElement(Year(style='long'))
    stamp.addElement(Text(text='年'))
    stamp.addElement(Month())
    stamp.addElement(Text(text='月'))
    stamp.addElement(Day())
    stamp.addElement(Text(text='日 '))
    stamp.addElement(Hours(style='long'))
    stamp.addElement(Text(text=':'))
    stamp.addElement(Minutes(style='long'))
    doc.automaticstyles.addElement(stamp)
    yesno = BooleanStyle(name='N99')
    yesno.addElement(Boolean())
    doc.automaticstyles.addElement(yesno)

    border = cell_style(doc, 'ce1', extra_cell={'borderleft': '2.5pt solid #ff0000',
                                                'borderright': '1.75pt dashed #0000ff',
                                                'bordertop': '0.74pt double #00ff00',
                                                'borderbottom': '0.06pt dotted #123456'})
    fill = cell_style(doc, 'ce2', fill='#c0c0c0')
    cell_style(doc, 'ce3', datastyle='N11')
    cell_style(doc, 'ce4', datastyle='N20')
    cell_style(doc, 'ce5', datastyle='N46')
    cell_style(doc, 'ce6', datastyle='N50')
    cell_style(doc, 'ce7', datastyle='N99')
    cell_style(doc, 'ce8', extra_cell={'wrapoption': 'wrap', 'verticalalign': 'top'},
               extra_par={'textalign': 'end', 'marginleft': pt_to_cm(20)})
    ro_tall = row_style(doc, 'ro1', 20, optimal=False)
    ro = row_style(doc, 'ro2', 15, optimal=True)
    co = column_style(doc, 'co1', chars_to_cm(6))
    co_default = column_style(doc, 'co2', chars_to_cm(9))

    ws = Table(name='Repeats')
    ws.addElement(TableColumn(stylename=co, numbercolumnsrepeated=2))
    ws.addElement(TableColumn(stylename=co, visibility='collapse'))
    ws.addElement(TableColumn(stylename=co_default, numbercolumnsrepeated=3,
                              defaultcellstylename='ce2'))
    ws.addElement(TableColumn(stylename=co_default, numbercolumnsrepeated=16384 - 6))

    # Row 1: a value repeated over three columns, a gap, a text, a value under a column style.
    r = TableRow(stylename=ro)
    r.addElement(tcell(1, numbercolumnsrepeated=3))
    r.addElement(tcell(numbercolumnsrepeated=1))
    r.addElement(tcell('x'))
    r.addElement(tcell(2.5))
    r.addElement(tcell(numbercolumnsrepeated=16384 - 6))
    ws.addElement(r)
    # Rows 2-4: one element repeated, with a text and two bordered blanks, 20pt high.
    r = TableRow(stylename=ro_tall, numberrowsrepeated=3)
    r.addElement(tcell('rep'))
    r.addElement(tcell(style=border, numbercolumnsrepeated=2))
    ws.addElement(r)
    # Rows 5-104: empty.
    r = TableRow(stylename=ro, numberrowsrepeated=100)
    r.addElement(tcell(numbercolumnsrepeated=1024))
    ws.addElement(r)
    # Row 105: a merged block and every value type.
    r = TableRow(stylename=ro)
    r.addElement(tcell('merged', numbercolumnsspanned=2, numberrowsspanned=3))
    r.addElement(CoveredTableCell())
    r.addElement(tcell(style='ce3', valuetype='percentage', value=0.125, text='12.5%'))
    r.addElement(tcell(style='ce4', valuetype='currency', currency='CNY', value=-12.5,
                       text='-¥12.50'))
    r.addElement(tcell(True, 'ce7', text='TRUE'))
    r.addElement(tcell(style='ce5', valuetype='time', timevalue='PT36H30M00S', text='36:30:00'))
    r.addElement(tcell(style='ce6', valuetype='date', datevalue='2026-12-10T12:00:00',
                       text='2026年12月10日 12:00'))
    c = tcell(style='ce8', valuetype='string')
    p = P()
    p.addText('  lead  and ')  # collapses to "lead and " 
    p.addElement(S(c=3))
    p.addText('gap')
    p.addElement(Tab())
    p.addElement(Span(text='span'))
    p.addElement(LineBreak())
    p.addText('next')
    c.addElement(p)
    note = Annotation()
    note.addElement(P(text='a comment, not the value'))
    c.addElement(note)
    c.addElement(P(text='second paragraph'))
    r.addElement(c)
    r.addElement(error_cell('#DIV/0!'))
    r.addElement(tcell(numbercolumnsrepeated=1024 - 10))
    ws.addElement(r)
    # Rows 106-107: the rest of the merged block.
    r = TableRow(stylename=ro, numberrowsrepeated=2)
    r.addElement(CoveredTableCell(numbercolumnsrepeated=2))
    r.addElement(tcell(numbercolumnsrepeated=1022))
    ws.addElement(r)
    # Rows 108-2107: bordered blanks across whole rows of a long run: formatting, not cells.
    r = TableRow(stylename=ro, numberrowsrepeated=2000)
    r.addElement(tcell(style=border, numbercolumnsrepeated=1024))
    ws.addElement(r)
    # Row 2108: a value past the long run.
    r = TableRow(stylename=ro)
    r.addElement(tcell('last'))
    ws.addElement(r)
    r = TableRow(stylename=ro, numberrowsrepeated=1048576 - 2108)
    r.addElement(tcell(numbercolumnsrepeated=16384))
    ws.addElement(r)
    doc.spreadsheet.addElement(ws)

    second = Table(name='Second')
    r = TableRow()
    r.addElement(tcell(42))
    second.addElement(r)
    doc.spreadsheet.addElement(second)
    save_ods(doc, path)


def error_cell(shown):
    """A formula cell whose result is an error, as LibreOffice writes it."""
    from odf.table import TableCell
    from odf.text import P

    c = TableCell(valuetype='string', stringvalue='', formula='of:=1/0')
    c.setAttrNS('urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0',
                'value-type', 'error')
    c.addElement(P(text=shown))
    return c


def zip_package(path, members):
    """An .ods package from raw members, mimetype first and stored."""
    write(path, wk.zip_bytes(members))


ODS_MIME = wk.ODS_MIME.encode()
MANIFEST = wk.ods_manifest(('content.xml',)).encode()


def ods_content(rows_xml, prolog=b''):
    return (b'<?xml version="1.0" encoding="UTF-8"?>\n' + prolog
            + b'<office:document-content'
            b' xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"'
            b' xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"'
            b' xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0">'
            b'<office:body><office:spreadsheet><table:table table:name="S">'
            + rows_xml + b'</table:table></office:spreadsheet></office:body>'
            b'</office:document-content>')


def ods_dates(path):
    """Dates and times in a document whose null date is 1904-01-01."""
    rows = b''.join(
        b'<table:table-row><table:table-cell office:value-type="date" office:date-value="'
        + d + b'"><text:p>x</text:p></table:table-cell></table:table-row>'
        for d in (b'1904-01-01', b'2026-12-10T18:00:00', b'1900-01-01'))
    content = ods_content(rows).replace(
        b'<office:spreadsheet>',
        b'<office:spreadsheet><table:calculation-settings><table:null-date'
        b' table:date-value="1904-01-01"/></table:calculation-settings>')
    zip_package(path, [('mimetype', ODS_MIME), ('META-INF/manifest.xml', MANIFEST),
                       ('content.xml', content)])


def ods_formulas(path):
    """Formula cells with their results, and ones the file gives no result for (as some exports
    write them): those must be reported as not computed, never read as blanks."""
    rows = (
        b'<table:table-row>'
        b'<table:table-cell office:value-type="float" office:value="5000"><text:p>5000</text:p></table:table-cell>'
        b'<table:table-cell table:formula="of:=[.A1]*2" office:value-type="float" office:value="10000">'
        b'<text:p>10000</text:p></table:table-cell>'
        b'<table:table-cell table:formula="of:=[.A1]+[.B1]"/>'
        b'</table:table-row>'
        b'<table:table-row table:number-rows-repeated="2">'
        b'<table:table-cell table:formula="of:=SUM([.A1:.B1])" table:number-columns-repeated="2"/>'
        b'</table:table-row>')
    zip_package(path, [('mimetype', ODS_MIME), ('META-INF/manifest.xml', MANIFEST),
                       ('content.xml', ods_content(rows))])


def bad_ods(folder):
    one_row = b'<table:table-row><table:table-cell office:value-type="string"><text:p>&big;</text:p></table:table-cell></table:table-row>'
    dtd = b'<!DOCTYPE office:document-content [<!ENTITY big "' + b'x' * 100 + b'">]>\n'
    zip_package(os.path.join(folder, 'ods_dtd.ods'),
                [('mimetype', ODS_MIME), ('META-INF/manifest.xml', MANIFEST),
                 ('content.xml', ods_content(one_row, dtd))])
    zip_package(os.path.join(folder, 'ods_no_content.ods'),
                [('mimetype', ODS_MIME), ('META-INF/manifest.xml', MANIFEST)])
    encrypted_manifest = MANIFEST.replace(
        b'manifest:media-type="text/xml"/>',
        b'manifest:media-type="text/xml"><manifest:encryption-data manifest:checksum-type="SHA1"'
        b' manifest:checksum="AAAA"/></manifest:file-entry>')
    zip_package(os.path.join(folder, 'ods_encrypted.ods'),
                [('mimetype', ODS_MIME), ('META-INF/manifest.xml', encrypted_manifest),
                 ('content.xml', b'\x8f\x01 not xml')])
    value = b'<table:table-cell office:value-type="float" office:value="1"/>'
    zip_package(os.path.join(folder, 'ods_beyond_edge.ods'),
                [('mimetype', ODS_MIME), ('META-INF/manifest.xml', MANIFEST),
                 ('content.xml', ods_content(
                     b'<table:table-row table:number-rows-repeated="1048576"/>'
                     b'<table:table-row>' + value + b'</table:table-row>'))])
    zip_package(os.path.join(folder, 'ods_repeat_bomb.ods'),
                [('mimetype', ODS_MIME), ('META-INF/manifest.xml', MANIFEST),
                 ('content.xml', ods_content(
                     b'<table:table-row table:number-rows-repeated="1000000">'
                     b'<table:table-cell office:value-type="float" office:value="1"'
                     b' table:number-columns-repeated="16384"/></table:table-row>'))])
    zip_package(os.path.join(folder, 'ods_malformed.ods'),
                [('mimetype', ODS_MIME), ('META-INF/manifest.xml', MANIFEST),
                 ('content.xml', ods_content(b'<table:table-row>')[:-40])])


# ---------------------------------------------------------------------------------------------
# xlrd's reading of an .xls, one line per fact, for the engine's reader to be held against.

def xlrd_dump(path):
    import xlrd

    book = xlrd.open_workbook(path, formatting_info=True)
    cmap = book.colour_map
    defined = set(f.format_key for f in book.format_list)

    def colour(index):
        c = cmap.get(index)
        return 'auto' if c is None else '%02X%02X%02X' % c

    def style_of(xfi):
        xf = book.xf_list[xfi]
        f = book.font_list[xf.font_index]
        out = ['font=%s/%g' % (f.name, f.height / 20.0)]
        if f.weight >= 600:
            out.append('bold')
        if f.italic:
            out.append('italic')
        if f.struck_out:
            out.append('strike')
        if f.underline_type:
            out.append('underline=%d' % f.underline_type)
        out.append('color=' + colour(f.colour_index))
        bg = xf.background
        if bg.fill_pattern:
            out.append('fill=%d/%s/%s' % (bg.fill_pattern, colour(bg.pattern_colour_index),
                                          colour(bg.background_colour_index)))
        b = xf.border
        for side in ('left', 'right', 'top', 'bottom'):
            line = getattr(b, side + '_line_style')
            if line:
                out.append('%s=%d/%s' % (side, line, colour(getattr(b, side + '_colour_index'))))
        a = xf.alignment
        out.append('align=%d/%d' % (a.hor_align, a.vert_align))
        if a.text_wrapped:
            out.append('wrap')
        if a.indent_level:
            out.append('indent=%d' % a.indent_level)
        # Built-in formats that no FORMAT record defines are named by id: xlrd's table of them
        # follows another locale.
        if xf.format_key in defined:
            out.append('numfmt=' + book.format_map[xf.format_key].format_str)
        else:
            out.append('numfmt=builtin:%d' % xf.format_key)
        return ' '.join(out)

    lines = ['date1904 %d' % book.datemode]
    for si in range(book.nsheets):
        sh = book.sheet_by_index(si)
        lines.append('sheet %s' % sh.name)
        for (rlo, rhi, clo, chi) in sorted(sh.merged_cells):
            lines.append('merge %d,%d:%d,%d' % (rlo, clo, rhi - 1, chi - 1))
        for c in sorted(sh.colinfo_map):
            ci = sh.colinfo_map[c]
            lines.append('col %d width=%g' % (c, 0 if ci.hidden else ci.width / 256.0))
        default_height = sh.default_row_height
        for r in sorted(sh.rowinfo_map):
            ri = sh.rowinfo_map[r]
            custom = ri.height_mismatch or (not ri.has_default_height
                                            and ri.height != default_height and ri.height > 0)
            if custom:
                lines.append('row %d height=%g' % (r, ri.height / 20.0))
            if ri.hidden:
                lines.append('row %d hidden' % r)
        for r in range(sh.nrows):
            for c in range(sh.ncols):
                cell = sh.cell(r, c)
                t = cell.ctype
                if t == xlrd.XL_CELL_EMPTY:
                    continue
                if t == xlrd.XL_CELL_TEXT:
                    v = 'text ' + cell.value.encode('unicode_escape').decode('ascii')
                elif t in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE):
                    v = 'number %.15g' % cell.value
                elif t == xlrd.XL_CELL_BOOLEAN:
                    v = 'bool %d' % cell.value
                elif t == xlrd.XL_CELL_ERROR:
                    v = 'error ' + xlrd.error_text_from_code.get(cell.value, '?')
                else:
                    v = 'blank'
                lines.append('cell %d,%d %s | %s' % (r, c, v, style_of(cell.xf_index)))
    sys.stdout.write('\n'.join(lines) + '\n')


# ---------------------------------------------------------------------------------------------

def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == '--xlrd-dump':
        xlrd_dump(sys.argv[2])
        return
    if len(sys.argv) != 1:
        sys.exit(__doc__)
    payroll_xls = os.path.join(HERE, 'payroll', 'input.xls')
    os.makedirs(os.path.dirname(payroll_xls), exist_ok=True)
    xls_payroll(payroll_xls)
    xls_payroll(os.path.join(HERE, 'payroll1904', 'input.xls'), date1904=True)
    for case, make in (('xls_cells', xls_cells), ('xls_sst_continue', xls_sst_continue)):
        os.makedirs(os.path.join(HERE, case), exist_ok=True)
        make(os.path.join(HERE, case, 'input.xls'))
    write(os.path.join(HERE, 'xls_handmade', 'input.xls'), ole_with_stream(xls_handmade()))
    bad_legacy(os.path.join(HERE, 'bad_legacy'), payroll_xls)
    ods_payroll(os.path.join(HERE, 'payroll', 'input.ods'))
    os.makedirs(os.path.join(HERE, 'ods_repeats'), exist_ok=True)
    ods_repeats(os.path.join(HERE, 'ods_repeats', 'input.ods'))
    bad_ods(os.path.join(HERE, 'bad_legacy'))
    ods_dates(os.path.join(HERE, 'ods_dates1904', 'input.ods'))
    ods_formulas(os.path.join(HERE, 'ods_formulas', 'input.ods'))


if __name__ == '__main__':
    main()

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
  xls_cells/        RK, MULRK, NUMBER, BOOLERR, MULBLANK styled blanks, 1904 dates, a palette
                    override, a hidden column and row, three sheets with the second active
  xls_sst_continue/ shared strings split across CONTINUE records: long Chinese (UTF-16) and
                    long Latin (8-bit) texts, changing form at the split
  xls_handmade/     records written byte by byte where xlwt cannot: formula results (number,
                    text in a STRING record that itself continues, bool, error, empty), a rich
                    text string with phonetic data split across CONTINUE, a string that starts
                    exactly at a CONTINUE, LABEL, a chart sheet and an embedded chart substream
                    to skip, the font index gap, a style XF as parent
  ods_repeats/      repeated rows and columns (a huge trailing repeat), spanned and covered
                    cells, every value type, text with spaces, tabs, line breaks and spans
  bad_legacy/       damaged and refused files for the error-message table
"""

import datetime
import io
import os
import struct
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))


# ---------------------------------------------------------------------------------------------
# .xls helpers

def xls_payroll(path):
    import xlwt

    wb = xlwt.Workbook(encoding='utf-8')
    ws = wb.add_sheet('工资表')
    notes = wb.add_sheet('说明')

    def style(font='Calibri', size=11, bold=False, border=False, fill=False, center=False,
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
    people = [
        (1001, '张三', '财务部', 5000, 800.5, 120, 5680.5),
        (1002, '李四', '人事部', 4500, 600, 0, 5100),
        (1003, '  ', '销售部', 6000.25, 1000, 250.75, 6749.5),
        (1004, '王五', '技术部', 5200, 0, 0, 5200),
    ]
    for i, (no, name, dept, base, extra, minus, net) in enumerate(people):
        r = 3 + i
        ws.write(r, 0, no, text)
        ws.write(r, 1, name, text)
        ws.write(r, 2, dept, text)
        ws.write(r, 3, base, money)
        ws.write(r, 4, extra, money)
        ws.write(r, 5, minus, money)
        ws.write(r, 6, net, money)
        ws.write(r, 7, datetime.date(2026, 12, 10), date)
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
    for case, make in (('xls_cells', xls_cells), ('xls_sst_continue', xls_sst_continue)):
        os.makedirs(os.path.join(HERE, case), exist_ok=True)
        make(os.path.join(HERE, case, 'input.xls'))
    write(os.path.join(HERE, 'xls_handmade', 'input.xls'), ole_with_stream(xls_handmade()))
    bad_legacy(os.path.join(HERE, 'bad_legacy'), payroll_xls)


if __name__ == '__main__':
    main()

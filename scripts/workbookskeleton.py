# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Qelvo developers
"""The skeleton every hand-written workbook package needs around its sheets, shared by the
fixture scripts (tests/data), the fuzz corpus script and the benchmark's payroll generator:
the zip with fixed member dates (so that rerunning a script leaves its files unchanged), and
the .xlsx and .ods parts that carry no data of their own.

    sys.path.insert(0, str(REPO / "scripts"))
    import workbookskeleton as wk
"""
import io
import zipfile

FIXED_TIME = (2026, 12, 1, 0, 0, 0)

# --- zip ----------------------------------------------------------------------------------


def zip_bytes(members, compress=True, date_time=FIXED_TIME):
    """A zip of (name, text or bytes) members in order, with fixed dates. "mimetype" (an .ods
    package's first member) is always stored; the others are deflated unless compress is
    false."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as z:
        for name, data in members:
            if isinstance(data, str):
                data = data.encode("utf-8")
            method = zipfile.ZIP_STORED if name == "mimetype" or not compress else zipfile.ZIP_DEFLATED
            z.writestr(zipfile.ZipInfo(name, date_time), data, compress_type=method)
    return out.getvalue()


def write_zip(path, members, compress=True):
    with open(path, "wb") as f:
        f.write(zip_bytes(members, compress))


# --- .xlsx --------------------------------------------------------------------------------

SML_NS = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL_NS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
_PACKAGE_RELS_NS = "http://schemas.openxmlformats.org/package/2006/relationships"
_CONTENT_TYPES = {
    "workbook": "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml",
    "worksheet": "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml",
    "styles": "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml",
    "sharedStrings": "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml",
}


def content_types(overrides):
    """[Content_Types].xml: the rels and xml defaults, and one override a part, given as
    ("/xl/workbook.xml", "workbook") and so on."""
    lines = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>',
             '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">',
             '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>',
             '<Default Extension="xml" ContentType="application/xml"/>']
    lines += ['<Override PartName="%s" ContentType="%s"/>' % (part, _CONTENT_TYPES[kind]) for part, kind in overrides]
    return "\n".join(lines + ["</Types>"])


def relationships(rels):
    """A relationships part from (id, kind, target) triples; kind is the last word of the
    relationship type ("officeDocument", "worksheet", "styles", "sharedStrings")."""
    lines = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>',
             '<Relationships xmlns="%s">' % _PACKAGE_RELS_NS]
    lines += ['<Relationship Id="%s" Type="%s/%s" Target="%s"/>' % (rid, REL_NS, kind, target)
              for rid, kind, target in rels]
    return "\n".join(lines + ["</Relationships>"])


def root_relationships(workbook="xl/workbook.xml"):
    return relationships([("rId1", "officeDocument", workbook)])


def workbook_xml(sheets, date1904=None, active=0):
    """xl/workbook.xml naming (sheet name, relationship id) pairs in order."""
    pr = '<workbookPr date1904="%d"/>' % date1904 if date1904 is not None else ""
    entries = "".join('<sheet name="%s" sheetId="%d" r:id="%s"/>' % (name, i + 1, rid)
                      for i, (name, rid) in enumerate(sheets))
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<workbook xmlns="%s" xmlns:r="%s">%s<bookViews><workbookView activeTab="%d"/></bookViews>'
            '<sheets>%s</sheets></workbook>' % (SML_NS, REL_NS, pr, active, entries))


def xlsx_package(sheet_xml, styles=None, shared_strings=None, sheet_name="Sheet1", date1904=None,
                 sheet_target="worksheets/sheet1.xml"):
    """The members of a one-sheet .xlsx: the skeleton around the sheet, its styles and shared
    strings (either may be left out). sheet_target is as the workbook's relationship names it."""
    overrides = [("/xl/workbook.xml", "workbook"), ("/xl/worksheets/sheet1.xml", "worksheet")]
    rels = [("rId1", "worksheet", sheet_target)]
    members = []
    if styles is not None:
        overrides.append(("/xl/styles.xml", "styles"))
        rels.append(("rId2", "styles", "styles.xml"))
        members.append(("xl/styles.xml", styles))
    if shared_strings is not None:
        overrides.append(("/xl/sharedStrings.xml", "sharedStrings"))
        rels.append(("rId3", "sharedStrings", "sharedStrings.xml"))
        members.append(("xl/sharedStrings.xml", shared_strings))
    return [("[Content_Types].xml", content_types(overrides)),
            ("_rels/.rels", root_relationships()),
            ("xl/workbook.xml", workbook_xml([(sheet_name, "rId1")], date1904)),
            ("xl/_rels/workbook.xml.rels", relationships(rels)),
            ("xl/worksheets/sheet1.xml", sheet_xml)] + members


# --- .ods ---------------------------------------------------------------------------------

ODS_MIME = "application/vnd.oasis.opendocument.spreadsheet"
ODS_NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
          'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
          'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
          'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
          'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" '
          'xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0" '
          'xmlns:config="urn:oasis:names:tc:opendocument:xmlns:config:1.0" '
          'office:version="1.2"')


def ods_manifest(parts=("content.xml", "styles.xml")):
    entries = "".join('<manifest:file-entry manifest:full-path="%s" manifest:media-type="text/xml"/>' % p
                      for p in parts)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" '
            'manifest:version="1.2"><manifest:file-entry manifest:full-path="/" manifest:media-type="%s"/>'
            '%s</manifest:manifest>' % (ODS_MIME, entries))


def ods_package(content, styles=None):
    """The members of an .ods: the mimetype first, the manifest, the styles if given, the
    content."""
    members = [("mimetype", ODS_MIME),
               ("META-INF/manifest.xml", ods_manifest(("content.xml", "styles.xml") if styles else ("content.xml",)))]
    if styles is not None:
        members.append(("styles.xml", styles))
    return members + [("content.xml", content)]

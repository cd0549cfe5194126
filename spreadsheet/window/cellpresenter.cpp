// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/window/cellpresenter.h"

#include "spreadsheet/window/numberformat.h"
#include "spreadsheet/window/sheetlayout.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace sheetwindow {

namespace {

// Workbooks name Windows fonts; these are the faces of this system closest to them in
// shape and, where it matters for column fits, in width.
void installSubstitutions()
{
    // The static initializer runs only on the first call. The substitutions are therefore inserted
    // once, whether the constructor or qtFont gets there first.
    static const bool done = [] {
        const QStringList sans = {"Noto Sans CJK SC", "WenQuanYi Micro Hei", "Droid Sans Fallback"};
        const QStringList serif = {"Noto Serif CJK SC", "Noto Sans CJK SC", "AR PL UKai CN"};
        const QStringList kai = {"AR PL UKai CN", "Noto Serif CJK SC"};
        // QFont tries a name's substitutes in the order of the list given here.
        for (const char* name : {"宋体", "SimSun", "新宋体", "NSimSun", "仿宋", "FangSong", "仿宋_GB2312"})
            QFont::insertSubstitutions(QString::fromUtf8(name), serif);
        for (const char* name : {"黑体", "SimHei", "微软雅黑", "Microsoft YaHei", "等线", "DengXian"})
            QFont::insertSubstitutions(QString::fromUtf8(name), sans);
        for (const char* name : {"楷体", "KaiTi", "楷体_GB2312"})
            QFont::insertSubstitutions(QString::fromUtf8(name), kai);
        QFont::insertSubstitutions("Calibri", {"Carlito", "DejaVu Sans"});
        QFont::insertSubstitutions("Arial", {"Liberation Sans", "Nimbus Sans", "DejaVu Sans"});
        QFont::insertSubstitutions("Times New Roman", {"Liberation Serif", "Nimbus Roman", "DejaVu Serif"});
        return true;
    }();
    (void)done;
}

// The face that stands for a workbook's font name: the font itself when installed, else the
// first installed substitute, else the name as it is (the font configuration picks one).
QString installedFamily(const QString& name)
{
    // Results stay for the whole process. A font installed after the first lookup of a name is not
    // seen for that name.
    static QHash<QString, QString> cache;
    auto it = cache.constFind(name);
    if (it != cache.constEnd())
        return *it;
    QString found = name;
    // Substitutes are tried only when the name itself is missing, in insertion order. For example,
    // with "Calibri" absent and "Carlito" installed, the result is "Carlito".
    if (!QFontDatabase::hasFamily(name)) {
        for (const QString& sub : QFont::substitutes(name)) {
            if (QFontDatabase::hasFamily(sub)) {
                found = sub;
                break;
            }
        }
    }
    cache.insert(name, found);
    return found;
}

Qt::BrushStyle brushFor(ss::FillPattern p)
{
    switch (p) {
    case ss::FillPattern::None:
    // None and Solid share the solid brush. Each Dark and Light pair of one direction maps to the
    // same Qt pattern, so that density difference is not drawn.
    case ss::FillPattern::Solid: return Qt::SolidPattern;
    case ss::FillPattern::MediumGray: return Qt::Dense4Pattern;
    case ss::FillPattern::DarkGray: return Qt::Dense3Pattern;
    case ss::FillPattern::LightGray: return Qt::Dense5Pattern;
    case ss::FillPattern::Gray125: return Qt::Dense6Pattern;
    case ss::FillPattern::Gray0625: return Qt::Dense7Pattern;
    case ss::FillPattern::DarkHorizontal:
    case ss::FillPattern::LightHorizontal: return Qt::HorPattern;
    case ss::FillPattern::DarkVertical:
    case ss::FillPattern::LightVertical: return Qt::VerPattern;
    case ss::FillPattern::DarkDown:
    case ss::FillPattern::LightDown: return Qt::FDiagPattern;
    case ss::FillPattern::DarkUp:
    case ss::FillPattern::LightUp: return Qt::BDiagPattern;
    case ss::FillPattern::DarkGrid:
    case ss::FillPattern::LightGrid: return Qt::CrossPattern;
    case ss::FillPattern::DarkTrellis:
    case ss::FillPattern::LightTrellis: return Qt::DiagCrossPattern;
    }
    // This line is reached only for a value outside the enumeration.
    return Qt::SolidPattern;
}

} // namespace

CellPresenter::CellPresenter(const ss::Workbook& book)
    : m_book(book)
{
    installSubstitutions();
}

QColor CellPresenter::toQColor(ss::Color c, const QColor& automatic)
{
    // Only exactly zero means automatic. Any other value is drawn opaque from its RGB bytes,
    // whatever its alpha byte.
    if (c == ss::kAutoColor)
        return automatic;
    return QColor::fromRgb((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

QFont CellPresenter::qtFont(const ss::Font& font)
{
    // installedFamily reads QFont::substitutes, so the substitutions must be in place first. After
    // the first call this one does nothing.
    installSubstitutions();
    QFont f;
    // Chinese text in a Latin face falls back to a plain CJK sans, as it does in Excel, not to
    // whatever face the font configuration happens to try first.
    f.setFamilies({installedFamily(QString::fromStdString(font.name)), QStringLiteral("Noto Sans CJK SC"),
                   QStringLiteral("WenQuanYi Micro Hei")});
    // Points become pixels at 96 dpi: 11 pt gives 14.67, which rounds to 15 px. The floor of 1
    // keeps a zero or tiny size valid.
    f.setPixelSize(std::max(1, int(std::lround(font.size * 96.0 / 72.0))));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setStrikeOut(font.strike);
    // Every underline kind, double and accounting included, is drawn as one plain underline.
    f.setUnderline(font.underline != ss::Underline::None);
    return f;
}

int CellPresenter::maxDigitWidth() const
{
    // Whole pixels, rounded down: Calibri 11 gives 7, Arial and the CJK faces at 11 give 8,
    // as in Excel.
    const QFontMetricsF fm(qtFont(m_book.styles().at(0).font));
    double w = 0;
    for (QChar c : QStringLiteral("0123456789"))
        w = std::max(w, fm.horizontalAdvance(c));
    // The small epsilon keeps an advance that is meant to be whole, such as 6.9999999, from
    // flooring to 6.
    return std::max(1, int(std::floor(w + 1e-6)));
}

const CellPresenter::StyleLook& CellPresenter::styleLook(ss::StyleId id) const
{
    // An id outside the table falls back to the default style instead of making at() throw.
    if (id >= m_book.styles().size())
        id = 0;
    // The table can grow after this cache was first sized, so it is widened on demand. Looks live
    // on the heap, so earlier returned references survive the resize.
    if (m_styles.size() <= id)
        m_styles.resize(m_book.styles().size());
    // A look is built on its first request and then reused for every later call with this id.
    if (!m_styles[id]) {
        const ss::CellStyle& s = m_book.styles().at(id);
        auto l = std::make_unique<StyleLook>();
        l->font = qtFont(s.font);
        l->textColor = toQColor(s.font.color, Qt::black);
        switch (s.fill.pattern) {
        case ss::FillPattern::None:
            break;
        case ss::FillPattern::Solid:
            // A solid fill in the automatic colour is what some writers store for "no fill".
            if (s.fill.fgColor != ss::kAutoColor)
                l->fill = toQColor(s.fill.fgColor, Qt::white);
            break;
        default:
            // For pattern fills, bgColor shows between the lines and fgColor draws them. Automatic
            // colours fall back to white and black.
            l->fill = toQColor(s.fill.bgColor, Qt::white);
            l->fillPattern = brushFor(s.fill.pattern);
            l->patternColor = toQColor(s.fill.fgColor, Qt::black);
            break;
        }
        l->horizontal = s.alignment.horizontal;
        switch (s.alignment.vertical) {
        case ss::VAlign::Top: l->vertical = Qt::AlignTop; break;
        case ss::VAlign::Center:
        case ss::VAlign::Justify:
        case ss::VAlign::Distributed: l->vertical = Qt::AlignVCenter; break;
        case ss::VAlign::Bottom: l->vertical = Qt::AlignBottom; break;
        }
        // Justified and distributed horizontal alignment imply wrapping even without the wrap
        // flag.
        l->wrap = s.alignment.wrap || s.alignment.horizontal == ss::HAlign::Justify
            || s.alignment.horizontal == ss::HAlign::Distributed;
        // Each indent level is 9 pixels.
        l->indentPx = s.alignment.indent * 9;
        l->format = NumberFormat(s.numberFormat);
        // "General" and "@" show text as stored, which skips formatText.
        l->plainText = s.numberFormat == "General" || s.numberFormat == "@";
        const ss::Font& base = m_book.styles().at(0).font;
        // Only fonts larger than the default's give a factor; 16 pt over an 11 pt default gives
        // 1.4545. A factor of 0 means no extra height, and it also avoids dividing by a zero base
        // size.
        l->heightFactor = s.font.size > base.size && base.size > 0
            ? s.font.size / base.size : 0; // a factor of the default height, applied later
        m_styles[id] = std::move(l);
    }
    return *m_styles[id];
}

QString CellPresenter::displayText(const ss::Sheet& sheet, const ss::Cell& cell) const
{
    // Only the string is produced; format colours and alignment are left to look().
    const StyleLook& st = styleLook(cell.style);
    switch (cell.type) {
    case ss::CellType::Empty:
        return {};
    case ss::CellType::Number:
        return QString::fromStdString(st.format.format(cell.number, m_book.date1904()).text);
    case ss::CellType::Text: {
        const std::string_view t = sheet.text(cell);
        if (st.plainText)
            return QString::fromUtf8(t.data(), qsizetype(t.size()));
        return QString::fromStdString(st.format.formatText(t).text);
    }
    case ss::CellType::Boolean:
        return cell.boolean ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case ss::CellType::Error: {
        const std::string_view t = ss::errorText(cell.error);
        return QString::fromLatin1(t.data(), qsizetype(t.size()));
    }
    }
    return {};
}

CellLook CellPresenter::look(const ss::Sheet& sheet, ss::RowIndex row, ss::ColIndex col) const
{
    // A missing row means no cell, so the overload below uses the column's style.
    const ss::Row* r = sheet.row(row);
    return look(sheet, r ? r->find(col) : nullptr, col);
}

CellLook CellPresenter::look(const ss::Sheet& sheet, const ss::Cell* cell, ss::ColIndex col) const
{
    // Without a cell record the column's style applies, so empty cells in a formatted column still
    // show its fill and borders.
    const ss::StyleId id = cell ? cell->style : sheet.columnStyle(col);
    const StyleLook& st = styleLook(id);
    // This uses the same fallback as styleLook, so an out-of-range id reads the default style's
    // borders.
    const ss::CellStyle& style = m_book.styles().at(id < m_book.styles().size() ? id : 0);
    CellLook l;
    l.font = st.font;
    l.textColor = st.textColor;
    l.fill = st.fill;
    l.fillPattern = st.fillPattern;
    l.patternColor = st.patternColor;
    l.wrap = st.wrap;
    l.indentPx = st.indentPx;
    l.borders = style.borders;

    ss::HAlign h = st.horizontal;
    if (cell && cell->type != ss::CellType::Empty) {
        l.hasValue = true;
        switch (cell->type) {
        case ss::CellType::Number: {
            const FormattedText ft = st.format.format(cell->number, m_book.date1904());
            l.text = QString::fromStdString(ft.text);
            // A colour from the number format's section overrides the font colour for this cell
            // only.
            if (ft.color)
                l.textColor = toQColor(*ft.color, Qt::black);
            l.numeric = true;
            // General alignment follows the value: numbers go right, text goes left, and booleans
            // and errors are centred.
            if (h == ss::HAlign::General)
                h = ss::HAlign::Right;
            break;
        }
        case ss::CellType::Text: {
            const std::string_view t = sheet.text(*cell);
            if (st.plainText) {
                l.text = QString::fromUtf8(t.data(), qsizetype(t.size()));
            } else {
                const FormattedText ft = st.format.formatText(t);
                l.text = QString::fromStdString(ft.text);
                if (ft.color)
                    l.textColor = toQColor(*ft.color, Qt::black);
            }
            if (h == ss::HAlign::General)
                h = ss::HAlign::Left;
            // A text cell whose text is empty counts as having no value.
            l.hasValue = !t.empty();
            break;
        }
        case ss::CellType::Boolean:
        case ss::CellType::Error:
            l.text = displayText(sheet, *cell);
            if (h == ss::HAlign::General)
                h = ss::HAlign::Center;
            break;
        case ss::CellType::Empty:
            break;
        }
    }
    // h is still General here only for a missing or empty cell, so such cells align left.
    // CenterContinuous is drawn as plain centring.
    Qt::Alignment ha = Qt::AlignLeft;
    switch (h) {
    case ss::HAlign::Right: ha = Qt::AlignRight; break;
    case ss::HAlign::Center:
    case ss::HAlign::CenterContinuous: ha = Qt::AlignHCenter; break;
    case ss::HAlign::Justify:
    case ss::HAlign::Distributed: ha = Qt::AlignJustify; break;
    default: ha = Qt::AlignLeft; break;
    }
    l.alignment = ha | st.vertical;
    return l;
}

double CellPresenter::autoRowHeight(const ss::Sheet& sheet, const ss::Row& row, const SheetLayout& layout) const
{
    // The result is in points, and 0 means no cell in the row asks for more than the default.
    const double base = sheet.defaultRowHeight();
    double best = 0;
    for (const ss::Cell& c : row.cells) {
        const StyleLook& st = styleLook(c.style);
        if (st.heightFactor > 0)
            best = std::max(best, std::ceil(base * st.heightFactor / 0.75) * 0.75);
        // Only wrapping, non-empty text cells are measured for wrapped height.
        if (!st.wrap || c.type != ss::CellType::Text || sheet.text(c).empty())
            continue;
        // A spreadsheet does not fit rows to merged cells.
        if (layout.mergeAt(row.index, c.col))
            continue;
        // The text may use the column width less 4 pixels and the cell's indent; a width of 0 or
        // less is skipped.
        const int width = layout.columnWidth(c.col) - 4 - st.indentPx;
        if (width <= 0)
            continue;
        // Measurements are cached by text, style and width, so a repeated text in the same style
        // and column width is laid out once.
        const auto key = std::make_tuple(c.text, c.style, width);
        auto it = m_wrapHeights.find(key);
        double pt;
        if (it != m_wrapHeights.end()) {
            pt = it->second;
        } else {
            const std::string_view t = sheet.text(c);
            const QFontMetrics fm(st.font);
            // A height of 1 << 20 pixels leaves the wrap unbounded downward. The rectangle
            // returned has the height the wrapped lines need.
            const QRect r = fm.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap | Qt::AlignLeft,
                                            QString::fromUtf8(t.data(), qsizetype(t.size())));
            // Pixels become points at 0.75: two 17 px lines give 34 + 3 = 37 px, or 27.75 pt.
            pt = (r.height() + 3) * 0.75; // a little air below the last line
            m_wrapHeights.emplace(key, pt);
        }
        best = std::max(best, pt);
    }
    return best;
}

} // namespace sheetwindow

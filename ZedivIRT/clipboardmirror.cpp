// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "ZedivIRT/clipboardmirror.h"

#include "spreadsheet/automation/celltext.h"
#include "spreadsheet/automation/clipboard.h"
#include "spreadsheet/model/workbook.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// Formats one cell the way it displays, using the block's own text and style for that cell;
// date1904 is false when the block has no source workbook.
QString cellText(const ss::ClipboardBlock& block, const ss::Cell& cell)
{
    const bool date1904 = block.source && block.source->date1904();
    return QString::fromStdString(ss::valueText(cell, block.text(cell), block.style(cell), date1904));
}

} // namespace

ClipboardMirror::ClipboardMirror(QObject* parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(250);
    connect(&m_timer, &QTimer::timeout, this, &ClipboardMirror::publish);
    // The listener only starts the single-shot timer and never restarts a running one, so a stream
    // of copies publishes at most once per 250 ms, and publish reads whatever block is newest when
    // the timer fires, not the block passed here.
    ss::setClipboardListener([this](const ss::ClipboardBlock&) {
        if (!m_timer.isActive())
            m_timer.start();
    });
}

ClipboardMirror::~ClipboardMirror()
{
    // Clearing the listener keeps the stored lambda from reaching m_timer after this object is
    // gone.
    ss::setClipboardListener({});
}

void ClipboardMirror::publish()
{
    // Nothing is published while the clipboard holds no block; QClipboard takes ownership of the
    // new QMimeData.
    if (const ss::ClipboardBlock* block = ss::Clipboard::instance().block())
        QGuiApplication::clipboard()->setMimeData(toMimeData(*block));
}

QMimeData* ClipboardMirror::toMimeData(const ss::ClipboardBlock& block)
{
    QString tsv;
    QString html = QStringLiteral("<table>");
    // next walks block.rows alongside r and advances only on a match, so a row with no entry comes
    // out as a line of empty fields, e.g. with 3 columns a line of two tabs.
    auto next = block.rows.begin();
    for (ss::RowIndex r = 0; r < block.rowCount(); ++r) {
        QStringList fields(qsizetype(block.colCount()));
        if (next != block.rows.end() && next->offset == r) {
            for (const ss::Cell& cell : block.rowCells(*next))
                if (cell.col < block.colCount())
                    fields[qsizetype(cell.col)] = cellText(block, cell);
            ++next;
        }
        tsv += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
        html += QStringLiteral("<tr>");
        for (const QString& f : fields)
            html += QStringLiteral("<td>") + f.toHtmlEscaped() + QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    auto* data = new QMimeData;
    data->setText(tsv);
    data->setHtml(html);
    return data;
}

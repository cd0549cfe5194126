// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/window/pagesetupdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPageSize>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sheetwindow {

namespace {
const QPageSize::PageSizeId kPapers[] = {QPageSize::A4, QPageSize::A3, QPageSize::A5, QPageSize::B5,
                                         QPageSize::Letter, QPageSize::Legal};
}

// m_initial is kept so that settings() can start from a copy, which carries over any PrintSettings
// fields this dialog does not show.
PageSetupDialog::PageSetupDialog(const PrintSettings& settings, QWidget* parent)
    : QDialog(parent)
    , m_initial(settings)
{
    setWindowTitle(QStringLiteral("页面设置"));
    auto* layout = new QVBoxLayout(this);

    auto* paperBox = new QGroupBox(QStringLiteral("纸张"), this);
    auto* paperForm = new QFormLayout(paperBox);
    m_paper = new QComboBox(paperBox);
    const QPageSize current = settings.pageLayout.pageSize();
    // The paper list fills the combo in kPapers order. If the current size is not one of these, no
    // index is set here, so the combo stays on its first item (A4) and settings() returns A4.
    for (QPageSize::PageSizeId id : kPapers) {
        // The item data holds the page size id as an int; settings() turns it back into a
        // QPageSize::PageSizeId.
        m_paper->addItem(QPageSize::name(id), int(id));
        if (current.id() == id)
            m_paper->setCurrentIndex(m_paper->count() - 1);
    }
    paperForm->addRow(QStringLiteral("纸张大小："), m_paper);
    auto* orient = new QHBoxLayout;
    m_portrait = new QRadioButton(QStringLiteral("纵向"), paperBox);
    m_landscape = new QRadioButton(QStringLiteral("横向"), paperBox);
    (settings.pageLayout.orientation() == QPageLayout::Landscape ? m_landscape : m_portrait)->setChecked(true);
    orient->addWidget(m_portrait);
    orient->addWidget(m_landscape);
    paperForm->addRow(QStringLiteral("方向："), orient);
    layout->addWidget(paperBox);

    auto* marginBox = new QGroupBox(QStringLiteral("页边距（毫米）"), this);
    auto* marginForm = new QFormLayout(marginBox);
    const QMarginsF mm = settings.pageLayout.margins(QPageLayout::Millimeter);
    // The order left, top, right, bottom must match the m_margins indices, marginBox(side) and the
    // QMarginsF constructor order used in settings().
    const double values[4] = {mm.left(), mm.top(), mm.right(), mm.bottom()};
    const char* labels[4] = {"左：", "上：", "右：", "下："};
    for (int i = 0; i < 4; ++i) {
        m_margins[i] = new QDoubleSpinBox(marginBox);
        // setValue clamps to this 0–100 mm range, so a larger stored margin opens as 100.
        m_margins[i]->setRange(0, 100);
        m_margins[i]->setDecimals(1);
        m_margins[i]->setValue(values[i]);
        marginForm->addRow(QString::fromUtf8(labels[i]), m_margins[i]);
    }
    layout->addWidget(marginBox);

    auto* scaleBox = new QGroupBox(QStringLiteral("打印"), this);
    auto* scaleLayout = new QVBoxLayout(scaleBox);
    m_fit = new QCheckBox(QStringLiteral("将所有列调整为一页宽"), scaleBox);
    m_fit->setChecked(settings.fitToWidth);
    m_grid = new QCheckBox(QStringLiteral("打印网格线"), scaleBox);
    m_grid->setChecked(settings.gridlines);
    m_cut = new QCheckBox(QStringLiteral("在工资条之间的空行画裁剪虚线"), scaleBox);
    m_cut->setChecked(settings.cutLines);
    scaleLayout->addWidget(m_fit);
    scaleLayout->addWidget(m_grid);
    scaleLayout->addWidget(m_cut);
    layout->addWidget(scaleBox);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

PrintSettings PageSetupDialog::settings() const
{
    // Starting from m_initial keeps the settings this dialog does not edit; every field it does
    // edit is overwritten below.
    PrintSettings s = m_initial;
    const auto id = QPageSize::PageSizeId(m_paper->currentData().toInt());
    const QMarginsF margins(m_margins[0]->value(), m_margins[1]->value(), m_margins[2]->value(), m_margins[3]->value());
    // The layout is built with no margins first, so that the paper's full size can be measured
    // before the chosen margins are fitted to it.
    s.pageLayout = QPageLayout(QPageSize(id), m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait,
                               QMarginsF(), QPageLayout::Millimeter);
    // Margins larger than the paper allows are cut to what fits rather than refused.
    s.pageLayout.setMode(QPageLayout::StandardMode);
    const QRectF full = s.pageLayout.fullRect(QPageLayout::Millimeter);
    QMarginsF m = margins;
    // The scaling keeps the margins' ratio and leaves 10 mm for content. For example, A5 portrait
    // is 148 mm wide, so the limit is 138; left 90 and right 60 sum to 150, which gives k = 0.92
    // and margins of 82.8 and 55.2.
    if (m.left() + m.right() > full.width() - 10) {
        const double k = (full.width() - 10) / (m.left() + m.right());
        m.setLeft(m.left() * k);
        m.setRight(m.right() * k);
    }
    // The same scaling is applied vertically, against the paper height for the chosen orientation.
    if (m.top() + m.bottom() > full.height() - 10) {
        const double k = (full.height() - 10) / (m.top() + m.bottom());
        m.setTop(m.top() * k);
        m.setBottom(m.bottom() * k);
    }
    s.pageLayout.setMargins(m);
    s.fitToWidth = m_fit->isChecked();
    s.gridlines = m_grid->isChecked();
    s.cutLines = m_cut->isChecked();
    return s;
}

} // namespace sheetwindow

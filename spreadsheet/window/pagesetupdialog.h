// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/window/sheetprint.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QRadioButton;

namespace sheetwindow {

// Page setup: paper, orientation, margins in millimetres, fit to the page width, gridlines and
// cut lines between strips. Edits a copy of the settings; settings() reads the result.
class PageSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit PageSetupDialog(const PrintSettings& settings, QWidget* parent = nullptr);

    PrintSettings settings() const;

    QComboBox* paperCombo() const { return m_paper; }
    QRadioButton* landscapeButton() const { return m_landscape; }
    QCheckBox* fitToWidthBox() const { return m_fit; }
    QCheckBox* cutLinesBox() const { return m_cut; }
    QCheckBox* gridlinesBox() const { return m_grid; }
    QDoubleSpinBox* marginBox(int side) const { return m_margins[side]; } // left, top, right, bottom

private:
    PrintSettings m_initial;
    QComboBox* m_paper;
    QRadioButton* m_portrait;
    QRadioButton* m_landscape;
    QDoubleSpinBox* m_margins[4];
    QCheckBox* m_fit;
    QCheckBox* m_grid;
    QCheckBox* m_cut;
};

} // namespace sheetwindow

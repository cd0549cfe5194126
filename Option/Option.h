// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QDialog>

namespace option {
enum class HeaderField;
}
namespace platform {
class IniError;
}

class TQvButton;
class TQvEdit;
class TQvGroupBox;
class TQvLabel;

// The header options dialog: the user confirms the salary table's header block (first and last
// header row, first and last header column) before every run. It loads the four values from
// sys.ini when created and, on OK, writes them back once none is blank. It keeps no values of its
// own: they live in the edits while it is open and in the file otherwise.
//
// Create it with the main window as owner, show it modally through platform::ModalService and
// destroy it afterwards; how it closed does not matter to the caller.
class TfrmSysOption : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSysOption(QWidget* owner);
    ~TfrmSysOption() override;

    TQvGroupBox* qvgrpbx1;
    TQvLabel* lbl1;
    TQvEdit* edtRowStart;
    TQvLabel* lbl2;
    TQvEdit* edtRowEnd;
    TQvLabel* lbl3;
    TQvButton* btnOK;
    TQvLabel* QvLabel1;
    TQvLabel* QvLabel2;
    TQvEdit* edtColStart;
    TQvEdit* edtColEnd;

    void FormCreate();
    void btnOKClick();

    // Whether sys.ini refused a write while the dialog was open (the message said where and
    // why). Closed without OK after that, the dialog ends the run: what the file holds is not
    // what the clerk confirmed.
    bool settingsFailed() const { return m_settingsFailed; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TQvEdit* editOf(option::HeaderField field) const;
    void reportSettingsFailure(const platform::IniError& error);

    bool m_settingsFailed = false;
};

// The instance while one exists, as the forms expect; null otherwise.
extern TfrmSysOption* frmSysOption;

// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "Option/Option.h"

#include "Option/headersettings.h"
#include "platform/errorreport.h"
#include "platform/iniprofile.h"
#include "platform/messagebox.h"
#include "platform/text.h"
#include "widgets/qvbutton.h"
#include "widgets/qvedit.h"
#include "widgets/qvgroupbox.h"
#include "widgets/qvlabel.h"

#include <QKeyEvent>

// Holds the dialog while one exists: the constructor sets it and the destructor clears it only if
// it still points at that instance. If a second dialog replaces it, destroying the first leaves it
// alone.
TfrmSysOption* frmSysOption = nullptr;

namespace {

// Raises a to z only; every other character stays as typed.
QString upperAsciiLetters(QString text)
{
    // Changes each character of the copy in place, so "ab1é" becomes "AB1é". Only the 26 ASCII
    // lower-case letters change.
    for (QChar& c : text)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return text;
}

// When fixed is false, w and h are ignored and the label keeps its own sizing. lbl1 passes 48 by
// 13, but those numbers have no effect.
TQvLabel* makeLabel(QWidget* parent, const QString& caption, int x, int y, int w, int h, bool fixed)
{
    auto* label = new TQvLabel(parent);
    label->move(x, y);
    if (fixed) {
        label->setAutoSize(false);
        label->resize(w, h);
    }
    label->setCaption(caption);
    return label;
}

// Every edit is 40 by 19 and starts with the text "1". FormCreate then replaces that text with the
// value from sys.ini, so "1" stays only when FormCreate fails before reaching that edit.
TQvEdit* makeEdit(QWidget* parent, int x, int y)
{
    auto* edit = new TQvEdit(parent);
    edit->setCtl3D(false);
    edit->setGeometry(x, y, 40, 19);
    edit->setText(QStringLiteral("1"));
    return edit;
}

} // namespace

TfrmSysOption::TfrmSysOption(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                         | Qt::MSWindowsFixedSizeDialogHint)
{
    // Set before any child is built, so code run from FormCreate already finds the instance.
    frmSysOption = this;
    setWindowTitle(QStringLiteral("表头选项"));
    setFixedSize(302, 183);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);
    setAutoFillBackground(true);

    qvgrpbx1 = new TQvGroupBox(this);
    qvgrpbx1->setTitle(QStringLiteral("表头设置"));
    qvgrpbx1->setGeometry(0, 0, 302, 137);

    lbl1 = makeLabel(qvgrpbx1, QStringLiteral("表头从："), 16, 27, 48, 13, false);
    edtRowStart = makeEdit(qvgrpbx1, 78, 52);
    lbl2 = makeLabel(qvgrpbx1, QStringLiteral("行，到"), 126, 56, 46, 13, true);
    edtRowEnd = makeEdit(qvgrpbx1, 174, 52);
    lbl3 = makeLabel(qvgrpbx1, QStringLiteral("行；"), 222, 56, 24, 13, false);
    edtColStart = makeEdit(qvgrpbx1, 78, 92);
    QvLabel1 = makeLabel(qvgrpbx1, QStringLiteral("列，到"), 126, 96, 46, 13, true);
    edtColEnd = makeEdit(qvgrpbx1, 174, 92);
    QvLabel2 = makeLabel(qvgrpbx1, QStringLiteral("列。"), 222, 96, 24, 13, false);

    btnOK = new TQvButton(this);
    btnOK->setGeometry(112, 149, 75, 25);
    btnOK->setText(QStringLiteral("确定"));
    applyFormButtonLook(*btnOK);

    setTabOrder(edtRowStart, edtRowEnd);
    setTabOrder(edtRowEnd, edtColStart);
    setTabOrder(edtColStart, edtColEnd);
    setTabOrder(edtColEnd, btnOK);

    connect(btnOK, &QAbstractButton::clicked, this, platform::ErrorReport::guard([this] { btnOKClick(); }));

    // IniError is caught first so that it goes through reportSettingsFailure, which sets the
    // failure flag. Any other exception is only shown. In both cases the dialog is still built and
    // opens with focus on the first edit.
    try {
        FormCreate();
    } catch (const platform::IniError& e) {
        reportSettingsFailure(e);
    } catch (const std::exception& e) {
        platform::ErrorReport::show(e);
    }
    edtRowStart->setFocus();
}

TfrmSysOption::~TfrmSysOption()
{
    if (frmSysOption == this)
        frmSysOption = nullptr;
}

// EndCol leaves the switch through the shared return. Any value outside the four enumerators
// therefore also yields edtColEnd.
TQvEdit* TfrmSysOption::editOf(option::HeaderField field) const
{
    switch (field) {
    case option::HeaderField::StartRow: return edtRowStart;
    case option::HeaderField::EndRow: return edtRowEnd;
    case option::HeaderField::StartCol: return edtColStart;
    case option::HeaderField::EndCol: break;
    }
    return edtColEnd;
}

void TfrmSysOption::FormCreate()
{
    // The section is created before it is read, so a new file shows the created values.
    // EndTitleCol is created empty, so that edit opens blank and OK refuses until it is filled.
    platform::IniProfile ini(platform::sysIniPath());
    option::createHeaderSection(ini);
    const option::HeaderTexts texts = option::readHeaderTexts(ini, option::Reader::Dialog);
    // Walks kHeaderKeys, so each edit gets the text of its own key whatever the enum order.
    for (const option::HeaderKey& key : option::kHeaderKeys)
        editOf(key.field)->setText(QString::fromStdString(texts[key.field]));
}

void TfrmSysOption::btnOKClick()
{
    platform::IniProfile ini(platform::sysIniPath());
    // Writes key by key in kHeaderKeys order, and a blank stops the loop partway. Example: rows 1
    // and 1, start column "a", end column blank. StartTitleRow, EndTitleRow and StartTitleCol "A"
    // are already written when the message names the last column.
    for (const option::HeaderKey& key : option::kHeaderKeys) {
        TQvEdit* edit = editOf(key.field);
        // The trimmed text is both tested for blank and written, so surrounding control characters
        // never reach sys.ini.
        QString value = platform::trimControls(edit->text());
        if (value.isEmpty()) {
            // "请设置起始标题行" and so on.
            platform::MessageBoxService::information(this, QStringLiteral("请设置") + QString::fromUtf8(key.label),
                                                     QStringLiteral("提示信息"));
            edit->setFocus();
            return;
        }
        // Only the two column keys are upper-cased; row values are written as trimmed.
        if (key.field == option::HeaderField::StartCol || key.field == option::HeaderField::EndCol)
            value = upperAsciiLetters(value);
        try {
            // On a failed write the keys after this one are not written, and accept is skipped.
            option::writeHeaderText(ini, key.field, value.toStdString());
        } catch (const platform::IniError& e) {
            reportSettingsFailure(e); // the dialog stays open
            return;
        }
    }
    // Reached only when all four keys were written.
    accept();
}

void TfrmSysOption::reportSettingsFailure(const platform::IniError& error)
{
    // Never reset, so a later successful OK leaves it true. The caller weighs it together with how
    // the dialog closed.
    m_settingsFailed = true;
    // Where and why, in the dialog's language; the standard error report shows it.
    platform::ErrorReport::show(QString::fromStdString(platform::describe(error, platform::Language::Chinese)));
}

void TfrmSysOption::keyPressEvent(QKeyEvent* event)
{
    // OK is neither the default nor the cancel button: Enter and Esc do nothing here.
    switch (event->key()) {
    // Skipping QDialog::keyPressEvent for these keys stops Esc from rejecting the dialog and Enter
    // from pressing a default button.
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->ignore();
        return;
    // Every other key keeps the dialog's normal handling, such as Tab moving through the order set
    // in the constructor.
    default:
        QDialog::keyPressEvent(event);
    }
}

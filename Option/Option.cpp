// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "Option/Option.h"

#include "platform/errorreport.h"
#include "platform/iniprofile.h"
#include "platform/messagebox.h"
#include "platform/text.h"
#include "widgets/qvbutton.h"
#include "widgets/qvedit.h"
#include "widgets/qvgroupbox.h"
#include "widgets/qvlabel.h"

#include <QKeyEvent>

TfrmSysOption* frmSysOption = nullptr;

namespace {

const char kSection[] = "option";

// Raises a to z only; every other character stays as typed.
QString upperAsciiLetters(QString text)
{
    for (QChar& c : text)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return text;
}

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

    try {
        FormCreate();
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

void TfrmSysOption::FormCreate()
{
    platform::IniProfile ini(platform::sysIniPath());
    if (!ini.fileExists())
        ini.createEmpty();
    if (!ini.sectionExists(kSection)) {
        ini.writeString(kSection, "StartTitleRow", "1");
        ini.writeString(kSection, "EndTitleRow", "1");
        ini.writeString(kSection, "StartTitleCol", "A");
        ini.writeString(kSection, "EndTitleCol", "");
    }
    edtRowStart->setText(QString::fromStdString(ini.readString(kSection, "StartTitleRow", "1")));
    edtRowEnd->setText(QString::fromStdString(ini.readString(kSection, "EndTitleRow", "1")));
    edtColStart->setText(QString::fromStdString(ini.readString(kSection, "StartTitleCol", "A")));
    edtColEnd->setText(QString::fromStdString(ini.readString(kSection, "EndTitleCol", "")));
}

void TfrmSysOption::btnOKClick()
{
    struct Field {
        TQvEdit* edit;
        const char* key;
        const char* message;
        bool column;
    };
    const Field fields[] = {
        {edtRowStart, "StartTitleRow", "请设置起始标题行", false},
        {edtRowEnd, "EndTitleRow", "请设置结束标题行", false},
        {edtColStart, "StartTitleCol", "请设置起始标题列", true},
        {edtColEnd, "EndTitleCol", "请设置结束标题列", true},
    };

    platform::IniProfile ini(platform::sysIniPath());
    for (const Field& field : fields) {
        QString value = platform::trimControls(field.edit->text());
        if (value.isEmpty()) {
            platform::MessageBoxService::information(this, QString::fromUtf8(field.message),
                                                     QStringLiteral("提示信息"));
            field.edit->setFocus();
            return;
        }
        if (field.column)
            value = upperAsciiLetters(value);
        ini.writeString(kSection, field.key, value.toStdString());
    }
    accept();
}

void TfrmSysOption::keyPressEvent(QKeyEvent* event)
{
    // OK is neither the default nor the cancel button: Enter and Esc do nothing here.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->ignore();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "ZedivIRT.h"

#include "Option.h"
#include "errorreport.h"
#include "messagebox.h"
#include "qvbutton.h"
#include "qvedit.h"
#include "qvgroupbox.h"
#include "qvlabel.h"

#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>

TfrmZedivIRT* frmZedivIRT = nullptr;

namespace {

constexpr int kTopPanelHeight = 97;
constexpr int kProgressHeight = 16;
const QColor kFrameColor(0, 60, 116);
const QColor kFaceColor(244, 244, 240);

TQvBitBtn* makeButton(QWidget* parent, const QString& caption, const QRect& geometry)
{
    auto* button = new TQvBitBtn(parent);
    button->setGeometry(geometry);
    button->setText(caption);
    button->setFrameColor(kFrameColor);
    button->setColor(kFaceColor);
    button->setHotTrack(true);
    return button;
}

QFont kaiFont(const QString& family)
{
    QFont font(family);
    font.setPixelSize(16);
    return font;
}

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, color);
    widget->setPalette(pal);
}

} // namespace

TfrmZedivIRT::TfrmZedivIRT(QWidget* parent)
    : QWidget(parent)
{
    frmZedivIRT = this;
    setWindowTitle(QStringLiteral("Qelvo工资条制作V1.1"));
    setWindowIcon(QIcon(QStringLiteral(":/qelvo/qelvo.png")));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);
    resize(kClientWidth, kClientHeight);

    qvgrpbx1 = new TQvGroupBox(this);
    qvgrpbx1->setTitle(QStringLiteral("操作提示："));

    lbl1 = new TQvLabel(qvgrpbx1);
    lbl1->setAutoSize(false);
    lbl1->setGeometry(2, 24, 58, 13);
    lbl1->setCaption(QStringLiteral("Excel 路径"));

    qvbtbtnSelExcel = makeButton(qvgrpbx1, QStringLiteral("浏览..."), QRect(585, 18, 66, 25));

    edtExcelPath = new TQvEdit(qvgrpbx1);
    edtExcelPath->setCtl3D(false);
    edtExcelPath->setGeometry(64, 21, 513, 19);

    qvbtbtnExport = makeButton(qvgrpbx1, QStringLiteral("输出工资条"), QRect(658, 18, 93, 25));
    qvbtbtnClose = makeButton(qvgrpbx1, QStringLiteral("关闭"), QRect(824, 18, 65, 25));
    qvbtbtnClose->setCancel(true);

    pb1 = new QProgressBar(this);
    pb1->setTextVisible(false);
    pb1->setRange(0, 100);
    pb1->setValue(0);

    QvLabel1 = new TQvLabel(qvgrpbx1);
    QvLabel1->setAutoSize(false);
    QvLabel1->setGeometry(1, 46, 372, 18);
    QvLabel1->setFont(kaiFont(QStringLiteral("华文楷体")));
    setTextColor(QvLabel1, QColor(0, 0, 128));
    QvLabel1->setCaption(QStringLiteral("提示：打印时先预览;详细操作请查阅联机帮助文档。"));

    qvgrpbx2 = new TQvGroupBox(this);
    qvgrpbx2->setTitle(QStringLiteral("联机帮助文档"));

    lblProcess = new TQvLabel(qvgrpbx1);
    lblProcess->move(1, 72);
    lblProcess->setFont(kaiFont(QStringLiteral("楷体_GB2312")));
    setTextColor(lblProcess, QColor(0, 0, 128));
    lblProcess->setCaption(QStringLiteral("处理进度："));

    setTabOrder(qvbtbtnSelExcel, edtExcelPath);
    setTabOrder(edtExcelPath, qvbtbtnExport);
    setTabOrder(qvbtbtnExport, qvbtbtnClose);

    using platform::ErrorReport;
    connect(qvbtbtnSelExcel, &QAbstractButton::clicked, this, ErrorReport::guard([this] { qvbtbtnSelExcelClick(); }));
    connect(qvbtbtnExport, &QAbstractButton::clicked, this, ErrorReport::guard([this] { qvbtbtnExportClick(); }));
    connect(qvbtbtnClose, &QAbstractButton::clicked, this, ErrorReport::guard([this] { qvbtbtnCloseClick(); }));

    layoutAlignedControls();
    // An error in FormCreate is reported, the rest of it is skipped, and the window still opens.
    try {
        FormCreate();
    } catch (const std::exception& e) {
        ErrorReport::show(e);
    }
}

TfrmZedivIRT::~TfrmZedivIRT()
{
    FormDestroy();
    if (frmZedivIRT == this)
        frmZedivIRT = nullptr;
}

void TfrmZedivIRT::FormCreate()
{
}

void TfrmZedivIRT::FormDestroy()
{
}

void TfrmZedivIRT::showAsDesigned()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    showMaximized();
}

void TfrmZedivIRT::qvbtbtnSelExcelClick()
{
}

void TfrmZedivIRT::qvbtbtnExportClick()
{
    // Blank test: only characters with codes 0 to 32 count as blank.
    const QString path = edtExcelPath->text();
    bool blank = true;
    for (const QChar c : path)
        if (c.unicode() > 32) {
            blank = false;
            break;
        }
    if (blank) {
        platform::MessageBoxService::information(this, QStringLiteral("请先选择Excel文件！"),
                                                 QStringLiteral("信息提示"));
        return;
    }

    TfrmSysOption dialog(this);
    platform::ModalService::exec(dialog);
}

void TfrmZedivIRT::qvbtbtnCloseClick()
{
    close();
}

void TfrmZedivIRT::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutAlignedControls();
}

void TfrmZedivIRT::layoutAlignedControls()
{
    // Only the three aligned controls follow the window; everything inside the top panel keeps
    // its place from the left edge.
    const int w = width();
    qvgrpbx1->setGeometry(0, 0, w, kTopPanelHeight);
    pb1->setGeometry(0, kTopPanelHeight, w, kProgressHeight);
    const int top = kTopPanelHeight + kProgressHeight;
    qvgrpbx2->setGeometry(0, top, w, qMax(0, height() - top));
}

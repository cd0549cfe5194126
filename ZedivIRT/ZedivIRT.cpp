// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "ZedivIRT/ZedivIRT.h"

#include "Option/Option.h"
#include "Option/headersettings.h"
#include "ZedivIRT/paintpacer.h"
#include "ZedivIRT/webbrowser.h"
#include "payslip/columnletters.h"
#include "payslip/strips.h"
#include "platform/errorreport.h"
#include "platform/iniprofile.h"
#include "platform/messagebox.h"
#include "platform/text.h"
#include "widgets/qvbitbtn.h"
#include "widgets/qvbutton.h"
#include "widgets/qvedit.h"
#include "widgets/qvgroupbox.h"
#include "widgets/qvlabel.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QCloseEvent>
#include <climits>
#include <utility>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QTimer>
#include <QWindow>

TfrmZedivIRT* frmZedivIRT = nullptr;

namespace {

constexpr int kTopPanelHeight = 97;
constexpr int kProgressHeight = 16;

TQvBitBtn* makeButton(QWidget* parent, const QString& caption, const QRect& geometry)
{
    auto* button = new TQvBitBtn(parent);
    button->setGeometry(geometry);
    button->setText(caption);
    applyFormButtonLook(*button);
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

TfrmZedivIRT::TfrmZedivIRT(ss::ServerFactory createServer, QWidget* parent)
    : QWidget(parent)
    , m_createServer(std::move(createServer))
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
    qvbtbtnSelExcel->setGlyph(QImage(QStringLiteral(":/glyphs/browse.png")));

    edtExcelPath = new TQvEdit(qvgrpbx1);
    edtExcelPath->setCtl3D(false);
    edtExcelPath->setGeometry(64, 21, 513, 19);

    qvbtbtnExport = makeButton(qvgrpbx1, QStringLiteral("输出工资条"), QRect(658, 18, 93, 25));
    qvbtbtnExport->setGlyph(QImage(QStringLiteral(":/glyphs/output.png")));
    qvbtbtnClose = makeButton(qvgrpbx1, QStringLiteral("关闭"), QRect(824, 18, 65, 25));
    qvbtbtnClose->setGlyph(QImage(QStringLiteral(":/glyphs/close.png")));
    qvbtbtnClose->setCancel(true);

    pb1 = new TProgressBar(this);

    QvLabel1 = new TQvLabel(qvgrpbx1);
    QvLabel1->setAutoSize(false);
    QvLabel1->setGeometry(1, 46, 372, 18);
    QvLabel1->setFont(kaiFont(QStringLiteral("华文楷体")));
    setTextColor(QvLabel1, QColor(0, 0, 128));
    QvLabel1->setCaption(QStringLiteral("提示：打印时先预览;详细操作请查阅联机帮助文档。"));

    qvgrpbx2 = new TQvGroupBox(this);
    qvgrpbx2->setTitle(QStringLiteral("联机帮助文档"));
    wb1 = new TWebBrowser(qvgrpbx2);

    lblProcess = new TQvLabel(qvgrpbx1);
    lblProcess->move(1, 72);
    lblProcess->setFont(kaiFont(QStringLiteral("楷体_GB2312")));
    setTextColor(lblProcess, QColor(0, 0, 128));
    lblProcess->setCaption(QStringLiteral("处理进度："));

    setTabOrder(qvbtbtnSelExcel, edtExcelPath);
    setTabOrder(edtExcelPath, qvbtbtnExport);
    setTabOrder(qvbtbtnExport, qvbtbtnClose);
    setTabOrder(qvbtbtnClose, wb1);

    using platform::ErrorReport;
    connect(qvbtbtnSelExcel, &QAbstractButton::clicked, this, ErrorReport::guard([this] { qvbtbtnSelExcelClick(); }));
    connect(qvbtbtnExport, &QAbstractButton::clicked, this, ErrorReport::guard([this] { qvbtbtnExportClick(); }));
    connect(qvbtbtnClose, &QAbstractButton::clicked, this, ErrorReport::guard([this] { qvbtbtnCloseClick(); }));

    m_pacer = new PaintPacer(this);
    // The progress line sizes itself to its text once per painted frame, not after every strip.
    m_pacer->setBeforePaint([this] {
        lblProcess->setAutoSize(true);
        lblProcess->setAutoSize(false);
    });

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
    setAcceptDrops(true);
    wb1->Navigate(helpPageUrl());
}

void TfrmZedivIRT::FormDestroy()
{
    setAcceptDrops(false);
}

namespace {

// The first local file of a drop, or nothing for a drop of no files (a web link, plain text).
QString firstDroppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

// The text from the last "." after the last path separator, the dot included; empty when the
// name has no such dot.
QString extensionOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > slash ? path.mid(dot) : QString();
}

} // namespace

void TfrmZedivIRT::dropFiles(const QMimeData* data)
{
    const QString path = firstDroppedFile(data);
    if (path.isEmpty())
        return;
    // Exact comparison: letter case counts, as in the file names themselves.
    const QString ext = extensionOf(path);
    if (ext != QLatin1String(".xls") && ext != QLatin1String(".xlsx")) {
        platform::MessageBoxService::information(this, QStringLiteral("拖放了无效的Excel文件！"),
                                                 QStringLiteral("信息提示"));
        return;
    }
    edtExcelPath->setText(path);
    // Whatever was typed while the run let events through, the edit shows the dropped file after it.
    struct Restore {
        TQvEdit* edit;
        QString path;
        ~Restore() { edit->setText(path); }
    } restore{edtExcelPath, path};
    qvbtbtnExportClick();
}

void TfrmZedivIRT::dragEnterEvent(QDragEnterEvent* event)
{
    if (!firstDroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TfrmZedivIRT::dragMoveEvent(QDragMoveEvent* event)
{
    if (!firstDroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TfrmZedivIRT::dropEvent(QDropEvent* event)
{
    event->acceptProposedAction();
    platform::ErrorReport::guard([this, data = event->mimeData()] { dropFiles(data); })();
}

void TfrmZedivIRT::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt hands a drag to the child under the pointer that accepts drops: the path edit would
    // insert the file's address as text, the help pane would open the file. A drag of files is
    // the workbook drop wherever it lands, so the window takes it before Qt routes it.
    QWindow* window = windowHandle();
    if (window && window != m_dropWindow) {
        window->installEventFilter(this);
        m_dropWindow = window;
    }
}

void TfrmZedivIRT::startWith(const QString& path)
{
    m_startPath = path;
}

bool TfrmZedivIRT::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_dropWindow) {
        switch (event->type()) {
        case QEvent::Expose:
            // The run starts from the event loop, so that the window paints first and the header
            // dialog opens over it.
            if (!m_startPath.isEmpty() && windowHandle()->isExposed()) {
                QTimer::singleShot(0, this, platform::ErrorReport::guard([this, path = std::exchange(m_startPath, {})] {
                    edtExcelPath->setText(path);
                    qvbtbtnExportClick();
                }));
            }
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove:
            if (!firstDroppedFile(static_cast<QDragMoveEvent*>(event)->mimeData()).isEmpty()) {
                dragMoveEvent(static_cast<QDragMoveEvent*>(event));
                return true;
            }
            break;
        case QEvent::Drop:
            if (!firstDroppedFile(static_cast<QDropEvent*>(event)->mimeData()).isEmpty()) {
                dropEvent(static_cast<QDropEvent*>(event));
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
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

std::string TfrmZedivIRT::getColFromNum(std::int32_t n)
{
    return payslip::getColFromNum(n);
}

void TfrmZedivIRT::qvbtbtnExportClick()
{
    // The run lets events through after every strip; a click or a drop then must not start a
    // second run over the first one's instances and progress.
    if (m_running)
        return;

    // Blank test only: the run itself gets the path as typed.
    if (platform::trimControls(edtExcelPath->text()).isEmpty()) {
        platform::MessageBoxService::information(this, QStringLiteral("请先选择Excel文件！"),
                                                 QStringLiteral("信息提示"));
        return;
    }

    m_running = true;
    struct RunEnd {
        TfrmZedivIRT* w;
        ~RunEnd()
        {
            w->progressEnded();
            w->m_running = false;
            if (std::exchange(w->m_closeRequested, false))
                w->close();
        }
    } runEnd{this};

    try {
        {
            TfrmSysOption dialog(this);
            const int closed = platform::ModalService::exec(dialog);
            // The dialog said why sys.ini could not be written; closed without OK, the file does
            // not hold what the clerk confirmed, so there is nothing to run with.
            if (dialog.settingsFailed() && closed != QDialog::Accepted)
                return;
        }
        payslip::RunObserver observer;
        observer.readSettings = [] {
            return option::readHeaderTexts(platform::IniProfile(platform::sysIniPath()), option::Reader::Run);
        };
        observer.progressStart = [this](std::int64_t n) { progressStarted(n); };
        observer.stripDone = [this](std::int64_t done, std::int64_t n) { stripDone(done, n); };
        payslip::makeStrips(m_createServer, edtExcelPath->text().toStdString(), observer);
    } catch (const std::exception& e) {
        // The bar and the line as the failure left them are on the screen before the message.
        progressEnded();
        // Everything the run started has been told to quit; the clerk learns why it failed.
        platform::MessageBoxService::information(
            this,
            QStringLiteral("输出工资条失败：")
                + QString::fromStdString(payslip::describeFailure(e, platform::Language::Chinese)),
            QStringLiteral("信息提示"));
    }
}

void TfrmZedivIRT::progressStarted(std::int64_t employees)
{
    pb1->setMaximum(int(qMin<std::int64_t>(employees, INT_MAX)));
    pb1->setValue(0);
    lblProcess->setAutoSize(false);
    m_pacer->start();
}

void TfrmZedivIRT::stripDone(std::int64_t done, std::int64_t employees)
{
    // The state after every strip is as designed; the screen shows it at the display's pace.
    pb1->setValue(pb1->value() + 1);
    lblProcess->setCaption(QString::fromStdString(payslip::progressLine(done, employees)));
    if (done == employees)
        progressEnded(); // the last state is painted before the output is handed over
    QCoreApplication::processEvents();
}

void TfrmZedivIRT::progressEnded()
{
    m_pacer->stop();
    lblProcess->setAutoSize(true);
}

void TfrmZedivIRT::closeEvent(QCloseEvent* event)
{
    // A close during a run is recorded; the window closes once the run has returned.
    if (m_running) {
        m_closeRequested = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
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
    // The help pane fills its group box inside the frame and below the caption.
    wb1->setGeometry(1, 14, qMax(0, qvgrpbx2->width() - 2), qMax(0, qvgrpbx2->height() - 15));
}

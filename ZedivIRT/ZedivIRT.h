// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "ZedivIRT/desktopservers.h"
#include "widgets/progressbar.h"

#include <QWidget>

#include <cstdint>
#include <string>

class PaintPacer;
class QMimeData;
class TWebBrowser;
class TQvBitBtn;
class TQvEdit;
class TQvGroupBox;
class TQvLabel;

// The program's one main window. It owns its controls for its whole life and keeps no other
// state: the workbook path lives only in edtExcelPath, the header block only in sys.ini.
// Closing it ends the program. Its runs start their spreadsheet servers through `createServer`.
class TfrmZedivIRT : public QWidget {
    Q_OBJECT
public:
    explicit TfrmZedivIRT(ss::ServerFactory createServer = desktopServers(), QWidget* parent = nullptr);
    ~TfrmZedivIRT() override;

    TQvGroupBox* qvgrpbx1;
    TQvLabel* lbl1;
    TQvBitBtn* qvbtbtnSelExcel;
    TQvEdit* edtExcelPath;
    TQvBitBtn* qvbtbtnExport;
    TQvBitBtn* qvbtbtnClose;
    TProgressBar* pb1;
    TQvLabel* QvLabel1;
    TQvGroupBox* qvgrpbx2;
    TWebBrowser* wb1;
    TQvLabel* lblProcess;

    void FormCreate();
    void FormDestroy();
    void qvbtbtnSelExcelClick();
    void qvbtbtnExportClick();
    void qvbtbtnCloseClick();
    static std::string getColFromNum(std::int32_t n);

    // Whether a payslip run is under way (it lets events through after every strip).
    bool running() const { return m_running; }
    // Paces the window's repaints while a run sets the progress after every strip.
    PaintPacer* paintPacer() const { return m_pacer; }

    // One drop of files from a file manager: the first local file counts. A workbook fills the
    // path edit and starts the run at once; any other file is refused with a message.
    void dropFiles(const QMimeData* data);

    // Once the window is first on the screen, puts `path` into the path edit and starts the run
    // as the output button does (the program's FILE argument).
    void startWith(const QString& path);

    // Shows the window as designed: maximised, centred on the screen when restored.
    void showAsDesigned();

    static constexpr int kClientWidth = 904;
    static constexpr int kClientHeight = 564;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutAlignedControls();
    void progressStarted(std::int64_t employees);
    void stripDone(std::int64_t done, std::int64_t employees);
    void progressEnded();

    ss::ServerFactory m_createServer;
    bool m_running = false;
    bool m_closeRequested = false;
    QObject* m_dropWindow = nullptr; // the native window whose file drags we take first
    QString m_startPath;             // startWith's file until the window is first exposed
    PaintPacer* m_pacer = nullptr;
};

// The single instance while it exists.
extern TfrmZedivIRT* frmZedivIRT;

// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
//
// The file list against Qt's own file dialog (non-native): a folder of N files shown in list
// view, from an empty window to the first paint with every file in the view's model. Rounds
// alternate; medians are printed with their ratio. Then one file is added and the list's
// refresh is timed, with the number of items it touched.
//
//   qelvo-filelist-bench [FILES [ROUNDS]]
#include "shell/qvshelllist.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Sets a flag on the first paint the watched viewport receives and lets every event through; the
// flag is only cleared by hand, when a later paint is wanted.
class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

// Takes the vector by value, so sorting leaves the caller's figures alone; an empty vector gives
// 0, and with four values it returns the third smallest.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Spins the event loop in 5 ms slices until done() holds or limitMs has passed; on timeout it
// returns without any sign, so the caller's time then includes the whole limit.
void waitFor(const std::function<bool()>& done, int limitMs = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limitMs)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

double showShellList(const QString& dir, int files)
{
    QElapsedTimer t;
    // The clock starts before the list is built, so construction, reading the folder and the first
    // paint all count.
    t.start();
    TQvShellList list;
    list.SetOptions(list.Options() & ~sloDynamicRefresh);
    list.setViewStyle(TQvCustomListView::vsList);
    list.resize(800, 600);
    PaintWatch watch;
    list.itemView()->viewport()->installEventFilter(&watch);
    list.Folder().SetPathName(dir);
    list.show();
    // The wait ends only when both hold, a paint has happened and the list has at least files
    // items, so an early paint of a partial list does not end it.
    waitFor([&] { return watch.painted && list.count() >= files; });
    return t.nsecsElapsed() / 1e6;
}

double showFileDialog(const QString& dir, int files)
{
    QElapsedTimer t;
    t.start();
    QFileDialog dialog(nullptr, QString(), dir);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::List);
    dialog.resize(800, 600);
    // The non-native dialog's list view and file system model are found among its children; if
    // either is missing, the waits below run to their 60-second limit.
    auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    auto* model = dialog.findChild<QFileSystemModel*>();
    PaintWatch watch;
    if (view)
        view->viewport()->installEventFilter(&watch);
    dialog.show();
    waitFor([&] {
        if (!model || !watch.painted)
            return false;
        // The model loads the folder in the background, so the row count under the folder's index
        // grows until it reaches files.
        const QModelIndex root = model->index(dir);
        return model->rowCount(root) >= files;
    });
    if (view && model) {
        // The paint that shows the loaded rows.
        watch.painted = false;
        view->viewport()->update();
        waitFor([&] { return watch.painted; });
    }
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    // Test mode points the standard locations at test folders, so neither widget reads or writes
    // the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    const int files = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    // Each file is created empty and closed when f goes out of scope; the number is padded to five
    // digits, so i = 42 gives payroll-00042.xlsx.
    for (int i = 0; i < files; ++i) {
        QFile f(QStringLiteral("%1/payroll-%2.xlsx").arg(dir).arg(i, 5, 10, QLatin1Char('0')));
        f.open(QIODevice::WriteOnly);
    }
    std::vector<double> ours, qt;
    // Each round runs the list and then the dialog, so slow drift in the machine falls on both
    // sides alike.
    for (int r = 0; r < rounds; ++r) {
        ours.push_back(showShellList(dir, files));
        qt.push_back(showFileDialog(dir, files));
    }
    const double a = median(ours), b = median(qt);
    std::printf("files %d, rounds %d\n", files, rounds);
    std::printf("TQvShellList (list view)      first paint: %8.1f ms (median)\n", a);
    std::printf("QFileDialog (non-native list) first paint: %8.1f ms (median)\n", b);
    // The ratio is printed as 0 when the dialog's median is zero, rather than dividing by it.
    std::printf("ratio TQvShellList / QFileDialog: %.2f (goal <= 1.00)\n", b > 0 ? a / b : 0.0);

    TQvShellList list;
    list.SetOptions(list.Options() & ~sloDynamicRefresh);
    list.setViewStyle(TQvCustomListView::vsList);
    list.Folder().SetPathName(dir);
    // Created after the list's folder is set, so the folder now holds files + 1 entries and the
    // timed refresh has the one new file to find.
    QFile added(dir + QStringLiteral("/added.xlsx"));
    added.open(QIODevice::WriteOnly);
    added.close();
    QElapsedTimer t;
    t.start();
    list.RefreshList();
    const double refresh = t.nsecsElapsed() / 1e6;
    std::printf("one file added: refresh %.1f ms (goal < 50), items touched %d (goal 1)\n", refresh,
                list.lastRefreshTouched());
    return 0;
}

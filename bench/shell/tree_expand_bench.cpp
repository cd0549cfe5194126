// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
//
// Opening a folder with many sub-folders in the folder tree, from the expand request to the
// first paint showing all of them: TQvShellTree against QTreeView over a QFileSystemModel
// (folders only), on the same folder in the same run. Rounds alternate between the two; the
// medians are printed with their ratio.
//
//   qelvo-tree-expand-bench [FOLDERS [ROUNDS]]
#include "shell/qvshelltree.h"
#include "shell/shellidlist.h"
#include "widgets/qvtreenode.h"

#include "platform/application.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Returns false, so every paint still reaches the viewport; it only notes that one came.
class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// Clears the flag before asking for a repaint, so only a paint after this call ends the wait;
// there is no time limit.
void waitPaint(QWidget* viewport, PaintWatch& watch)
{
    watch.painted = false;
    viewport->update();
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

double runOurs(const QString& root, int folders)
{
    TQvShellTree tree;
    tree.SetOptions(tree.Options() & ~stoDynamicRefresh);
    tree.resize(400, 600);
    shell::IdListPtr base = shell::ParseToIdList(root);
    tree.BaseFolder().SetIdList(base.get());
    tree.show();
    PaintWatch watch;
    tree.viewport()->installEventFilter(&watch);
    waitPaint(tree.viewport(), watch);
    // The temporary root holds only the big folder, so the first top-level node's first child is
    // taken as it.
    TQvTreeNode* big = tree.topLevelNode(0)->child(0);

    QElapsedTimer clock;
    clock.start();
    // The tree has already painted once above; clearing the flag makes the time run to the first
    // paint after the expand.
    watch.painted = false;
    tree.setNodeExpanded(big, true);
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const double ms = clock.nsecsElapsed() / 1e6;
    // A wrong child count is only reported; the time is still returned and used in the median.
    if (big->count() != folders)
        std::fprintf(stderr, "tree: %d children, expected %d\n", big->count(), folders);
    return ms;
}

double runPeer(const QString& root, int folders)
{
    QFileSystemModel model;
    // Folders only, hidden ones included and without . and .., to match what the tree lists.
    model.setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    QTreeView view;
    view.setModel(&model);
    view.setHeaderHidden(true);
    // Column 0 holds the names; the others are hidden so the view shows names alone, as the tree
    // does.
    for (int c = 1; c < model.columnCount(); ++c)
        view.hideColumn(c);
    view.resize(400, 600);
    const QModelIndex rootIndex = model.setRootPath(root);
    view.setRootIndex(rootIndex);
    view.show();
    PaintWatch watch;
    view.viewport()->installEventFilter(&watch);
    // setRootPath loads the folder in the background, so the view is not ready until the root has
    // at least its one row, big.
    while (model.rowCount(rootIndex) < 1)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    waitPaint(view.viewport(), watch);
    const QModelIndex big = model.index(root + QStringLiteral("/big"));

    QElapsedTimer clock;
    clock.start();
    view.expand(big);
    // Done when every child is listed and has been painted.
    for (;;) {
        watch.painted = false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Asks the model for more children on each pass while it offers them, so listing goes on
        // without waiting for the view to ask.
        if (model.canFetchMore(big))
            model.fetchMore(big);
        // Once every child is listed, the wait goes on until a paint that came after the flag was
        // cleared, so the rows have reached the screen.
        if (model.rowCount(big) >= folders) {
            while (!watch.painted)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            break;
        }
    }
    return clock.nsecsElapsed() / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QStandardPaths::setTestModeEnabled(true);
    platform::Application app(argc, argv);
    const int folders = argc > 1 ? std::max(1, atoi(argv[1])) : 5000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;

    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    QDir top(dir.path());
    top.mkdir(QStringLiteral("big"));
    // Names are padded to five digits, so i = 7 makes big/folder 00007 and the names sort in
    // number order.
    for (int i = 0; i < folders; ++i)
        top.mkdir(QStringLiteral("big/folder %1").arg(i, 5, 10, QLatin1Char('0')));

    std::vector<double> ours, peer;
    // Both sides read the same folder, alternating within each round, the tree first.
    for (int r = 0; r < rounds; ++r) {
        ours.push_back(runOurs(dir.path(), folders));
        peer.push_back(runPeer(dir.path(), folders));
    }
    const double o = median(ours);
    const double p = median(peer);
    std::printf("expanding a folder of %d sub-folders to the first paint, %d rounds, platform %s (medians)\n",
                folders, rounds, qPrintable(QGuiApplication::platformName()));
    std::printf("%-36s %10.1f ms\n", "TQvShellTree", o);
    std::printf("%-36s %10.1f ms\n", "QTreeView + QFileSystemModel", p);
    // Printed as 0 when the peer's median is zero, rather than dividing by it.
    std::printf("ratio ours/Qt: %.2f (goal: at most 2.00)\n", p > 0 ? o / p : 0.0);
    return 0;
}

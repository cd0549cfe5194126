// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers

// The control set's list view against Qt's own: N items shown in list view (small icons in
// columns that scroll sideways), from an empty window to the first paint of the items, for
// TQvCustomListView (items added in one update bracket) and for a plain QListView over a
// QStandardItemModel laid out the same way (list mode, top-to-bottom flow, wrapping; the items
// appended in one call). Rounds alternate between the two; medians are printed with their ratio.
//
//   qelvo-listview-bench [ITEMS [ROUNDS [ours|peer]]]      (defaults 10000, 7, both)
//
// Naming one side runs only that one (for a profiler).
//
// bench/run_listview.sh builds it and runs it on a real X server.
#include "widgets/qvcustomlistview.h"
#include "widgets/qvimagelistprovider.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QStandardItemModel>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Notes the first paint of a widget.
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

struct Times {
    double fill = 0;  // ms to build the items
    double paint = 0; // ms from the start to the first paint
};

QIcon solidIcon(const QColor& color)
{
    QIcon icon;
    for (int size : {TQvImageProvider::SmallSize, TQvImageProvider::NormalSize}) {
        QPixmap pixmap(size, size);
        pixmap.fill(color);
        icon.addPixmap(pixmap);
    }
    return icon;
}

QString caption(int i)
{
    return QStringLiteral("Salary sheet %1 - department %2.xlsx").arg(i, 5, 10, QLatin1Char('0')).arg(i % 37);
}

// Shows `widget` and waits until `viewport` has painted; the times count from `clock`'s start.
Times showAndWait(QWidget* widget, QWidget* viewport, const QElapsedTimer& clock, double fill)
{
    PaintWatch watch;
    viewport->installEventFilter(&watch);
    widget->resize(800, 600);
    widget->show();
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const double paint = clock.nsecsElapsed() / 1e6;
    viewport->removeEventFilter(&watch);
    return {fill, paint};
}

Times ours(int n, TQvImageListProvider& images)
{
    QElapsedTimer clock;
    clock.start();
    auto list = std::make_unique<TQvCustomListView>();
    list->setImages(&images);
    list->setViewStyle(TQvCustomListView::vsList);
    list->beginUpdate();
    for (int i = 0; i < n; ++i)
        list->addItem(caption(i), i % 2);
    list->endUpdate();
    const double fill = clock.nsecsElapsed() / 1e6;
    return showAndWait(list.get(), list->itemView()->viewport(), clock, fill);
}

Times peer(int n, const QIcon& a, const QIcon& b)
{
    QElapsedTimer clock;
    clock.start();
    auto view = std::make_unique<QListView>();
    auto model = std::make_unique<QStandardItemModel>();
    view->setViewMode(QListView::ListMode);
    view->setFlow(QListView::TopToBottom);
    view->setWrapping(true);
    view->setResizeMode(QListView::Adjust);
    QList<QStandardItem*> items;
    items.reserve(n);
    for (int i = 0; i < n; ++i)
        items.append(new QStandardItem(i % 2 ? b : a, caption(i)));
    model->invisibleRootItem()->appendRows(items);
    view->setModel(model.get());
    const double fill = clock.nsecsElapsed() / 1e6;
    const Times times = showAndWait(view.get(), view->viewport(), clock, fill);
    view.reset();
    return times;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    const QString only = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    if (!only.isEmpty()) {
        TQvImageListProvider images;
        images.addImage(solidIcon(Qt::yellow));
        for (int r = 0; r < rounds; ++r) {
            const Times t = only == QLatin1String("peer") ? peer(n, images.image(0), images.image(0)) : ours(n, images);
            std::printf("%s: items made %.1f ms, first paint %.1f ms\n", qPrintable(only), t.fill, t.paint);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return 0;
    }
    TQvImageListProvider images;
    const QIcon a = solidIcon(QColor(240, 200, 80));
    const QIcon b = solidIcon(QColor(30, 110, 190));
    images.addImage(a);
    images.addImage(b);

    // One round of each first, unmeasured: fonts, styles and caches warm up.
    ours(200, images);
    peer(200, a, b);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    std::vector<double> oursFill, oursPaint, peerFill, peerPaint;
    for (int r = 0; r < rounds; ++r) {
        const Times o = ours(n, images);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const Times p = peer(n, a, b);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        oursFill.push_back(o.fill);
        oursPaint.push_back(o.paint);
        peerFill.push_back(p.fill);
        peerPaint.push_back(p.paint);
    }
    const double ourPaint = median(oursPaint);
    const double theirPaint = median(peerPaint);
    std::printf("list view, %d items, %d rounds, platform %s (medians, ms from an empty window)\n", n, rounds,
                qPrintable(QGuiApplication::platformName()));
    std::printf("%-36s %10s %14s\n", "", "items made", "first paint");
    std::printf("%-36s %10.1f %14.1f\n", "TQvCustomListView", median(oursFill), ourPaint);
    std::printf("%-36s %10.1f %14.1f\n", "QListView + QStandardItemModel", median(peerFill), theirPaint);
    std::printf("ratio (QListView time / ours): %.2fx\n", theirPaint / ourPaint);
    return 0;
}

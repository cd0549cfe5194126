// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers

// Enumerating a folder through the shell layer, as the file list fills itself (every item with
// the attributes the fill asks and its display name, the id lists kept), against
// QDir::entryInfoList on the same folder in the same run. A second figure asks every item's
// full attribute set as well (its rights: one stat per item). With --memory only the shell
// layer runs, and the growth of the process's resident memory over its start is printed.
//
// qelvo-shell-enum-bench FOLDER [REPEATS] [--memory]
#include "platform/shellfolder.h"
#include "shell/shellidlist.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace platform;
using namespace shell;

namespace {

// Reads one kB figure from /proc/self/status: for field "VmRSS:" and the line "VmRSS:   51234 kB"
// it drops the field name, trims, and returns the first word, 51234. It returns -1 when the file
// can't be opened, as off Linux, or when no line starts with field.
long statusKb(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    return -1;
}

struct ShellResult {
    qint64 ns = 0;
    std::size_t items = 0;
    std::size_t folders = 0;
};

// Times one fill of the folder: the path is parsed and bound inside the timing, then each
// enumerated item is asked its attributes and display name. A failed bind or enumeration returns
// all zeros, which memory mode turns into exit code 1.
ShellResult runShell(const QString& path, std::vector<IdListPtr>& keep, bool rights)
{
    QElapsedTimer timer;
    timer.start();
    const IdListPtr abs = ParseToIdList(path);
    const ShellFolderPtr folder = BindToFolder(abs.get());
    ShellResult r;
    if (!folder)
        return r;
    std::unique_ptr<ShellEnum> e;
    if (failed(folder->enumObjects(SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN, e)))
        return r;
    IdListPtr item;
    std::size_t nameChars = 0;
    // The loop ends on any result other than kSOk, so an error partway leaves the count where it
    // stopped.
    while (e->next(item) == kSOk) {
        const ItemIdList* one = item.get();
        std::uint32_t filter = kListFilterAttributes;
        // attributesOf takes the wanted bits in filter and writes back the ones that hold; with
        // rights a second call asks the full set, and attrs takes that answer instead.
        folder->attributesOf(ItemSpan(&one, 1), filter);
        std::uint32_t attrs = filter;
        if (rights) {
            attrs = listItemAttributes();
            folder->attributesOf(ItemSpan(&one, 1), attrs);
        }
        nameChars += std::size_t(GetItemDisplayName(folder.get(), one, DisplayNameKind::Normal).size());
        if (IsFolder(attrs, true))
            ++r.folders;
        // keep owns every id list after the loop, so they stay alive as the file list keeps them
        // and count in the resident memory figure; items is taken from keep.size(), so the caller
        // must pass an empty vector.
        keep.push_back(std::move(item));
    }
    r.ns = timer.nsecsElapsed();
    // The added term is zero either way; it only ties the summed display-name length into the
    // result.
    r.items = keep.size() + (nameChars == 0 ? 0 : 0);
    return r;
}

// Lists the same entries as the shell fill (hidden and system ones, without . and ..), touches
// each file name, and returns nanoseconds, with the entry count through count.
qint64 runQDir(const QString& path, QDir::SortFlags sort, std::size_t& count)
{
    QElapsedTimer timer;
    timer.start();
    const QFileInfoList list =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, sort);
    std::size_t chars = 0;
    for (const QFileInfo& info : list)
        chars += std::size_t(info.fileName().size());
    count = std::size_t(list.size()) + (chars == 0 ? 0 : 0);
    return timer.nsecsElapsed();
}

qint64 median(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // Read before the application object exists, so the growth figures also include what
    // QCoreApplication allocates.
    const long startKb = statusKb("VmRSS:");
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: qelvo-shell-enum-bench FOLDER [REPEATS] [--memory]\n");
        return 2;
    }
    const QString path = QDir(args[1]).absolutePath();
    const bool memory = args.contains(QStringLiteral("--memory"));
    // REPEATS is the second argument unless that is --memory; text that is not a number reads as 0
    // and becomes 1, and with no such argument there are 5 repeats.
    const int repeats = args.size() > 2 && args[2] != QLatin1String("--memory") ? std::max(1, args[2].toInt()) : 5;

    if (memory) {
        std::vector<IdListPtr> keep;
        // Memory mode fills once with rights and keeps every id list alive while the resident
        // (VmRSS) and peak (VmHWM) figures are read.
        const ShellResult r = runShell(path, keep, true);
        const long afterKb = statusKb("VmRSS:");
        const long peakKb = statusKb("VmHWM:");
        std::printf("items %zu  shell %.1f ms  resident growth %.1f MB  peak growth %.1f MB\n", r.items, r.ns / 1e6,
                    (afterKb - startKb) / 1024.0, (peakKb - startKb) / 1024.0);
        return r.items ? 0 : 1;
    }

    std::vector<qint64> shellNs, rightsNs, unsortedNs, sortedNs;
    std::size_t items = 0, qdirItems = 0;
    // A first pass of each warms the caches both read from.
    {
        std::vector<IdListPtr> keep;
        runShell(path, keep, true);
        runQDir(path, QDir::Unsorted, qdirItems);
    }
    for (int i = 0; i < repeats; ++i) {
        std::vector<IdListPtr> keep;
        const ShellResult r = runShell(path, keep, false);
        shellNs.push_back(r.ns);
        items = r.items;
        std::vector<IdListPtr> keep2;
        rightsNs.push_back(runShell(path, keep2, true).ns);
        unsortedNs.push_back(runQDir(path, QDir::Unsorted, qdirItems));
        // QDir::NoSort leaves QDir's own default order in force, by name ignoring case, unlike
        // Unsorted, which takes entries as the file system gives them.
        sortedNs.push_back(runQDir(path, QDir::NoSort, qdirItems));
    }
    const double shell = median(shellNs) / 1e6, rights = median(rightsNs) / 1e6;
    const double unsorted = median(unsortedNs) / 1e6, sorted = median(sortedNs) / 1e6;
    std::printf("items %zu (QDir %zu)  shell fill %.1f ms  shell with rights %.1f ms  QDir unsorted %.1f ms  "
                "QDir default order %.1f ms\n",
                items, qdirItems, shell, rights, unsorted, sorted);
    std::printf("ratio fill (fill attributes + display names) / QDir::entryInfoList unsorted: %.2f (goal <= 2)\n",
                shell / unsorted);
    std::printf("ratio fill / QDir::entryInfoList default order: %.2f\n", shell / sorted);
    std::printf("ratio with every item's rights / QDir::entryInfoList unsorted: %.2f\n", rights / unsorted);
    // Exits 1 when the shell's item count differs from QDir's last count, so the two disagreeing
    // on what the folder holds fails the run.
    return items == qdirItems ? 0 : 1;
}

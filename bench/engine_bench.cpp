// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers

// Times the engine on a payroll workbook: reading it, the payslip run's copy/paste strips
// through the automation interface, and writing .xlsx. Prints one "key value" line per figure
// (for bench/run_engine.sh) after a readable summary on stderr.
//
//   qelvo-engine-bench [--phase all|read|strips|write] [--rows SR:ER] [--cols SC:EC]
//                      [--out DIR] [--level L] (INPUT | --synthetic N [--no-merges])
//
// --phase read reads only (so that the peak memory of the process is the model's); write
// reads and writes the workbook; strips reads, runs the strips and writes them; all does
// everything in one process. --synthetic N builds the payroll in memory instead of reading
// (no read figures); --no-merges leaves its header unmerged; --level is the writer's deflate
// level (default: the writer's standard). Header rows and columns default to the generator's layout: 2:3, A:T.

#include "spreadsheet/automation/engineapplication.h"
#include "spreadsheet/export/xlsxwriter.h"
#include "spreadsheet/import/reader.h"
#include "spreadsheet/model/workbook.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Measured on a steady clock, so a change to the system clock does not skew a timing.
double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Reads the second field of /proc/self/statm, the resident page count, and converts pages to MB;
// if the file cannot be read, both fields stay 0 and the result is 0.
double residentMb()
{
    long pages = 0, resident = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// ru_maxrss is taken as kilobytes, so dividing by 1024 gives MB; it is the peak of the whole
// process so far, so it never falls between calls.
double peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Opening at the end makes tellg the file size; a file that cannot be opened counts as 0 MB.
double fileMb(const std::string& path)
{
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    return f ? double(f.tellg()) / (1024.0 * 1024.0) : 0.0;
}

// Flushing after each line lets whatever reads stdout see each figure as soon as it is made, even
// if a later phase fails.
void figure(const char* key, double value)
{
    std::printf("%s %.4f\n", key, value);
    std::fflush(stdout);
}

// The payroll the generator writes: a merged title row, a two-row header with merged cells,
// borders and fills, then N employees of 20 columns (text and numbers).
std::shared_ptr<ss::Workbook> syntheticPayroll(int employees, bool merges)
{
    using namespace ss;
    static const char* const surnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周"};
    static const char* const given[] = {"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋",
                                        "勇", "艳", "杰", "涛", "明"};
    static const char* const departments[] = {"财务部", "人事部", "销售部", "生产部", "技术部",
                                              "行政部"};
    static const char* const heads[] = {"序号", "工号", "姓名", "部门", "岗位", "基本工资",
                                        "岗位工资", "绩效", "加班费", "补贴", "应发合计",
                                        "养老保险", "医疗保险", "失业保险", "公积金", "个税",
                                        "扣款合计", "实发工资", "签名", "备注"};
    auto book = std::make_shared<Workbook>();
    Sheet& s = book->addSheet("工资表");
    CellStyle title;
    title.font.bold = true;
    title.font.size = 16;
    title.alignment.horizontal = HAlign::Center;
    // Each style is interned once and its id shared by every cell of that kind.
    const StyleId titleStyle = book->styles().intern(title);
    CellStyle head;
    head.font.bold = true;
    head.fill = {FillPattern::Solid, rgb(0xDD, 0xEB, 0xF7), kAutoColor};
    head.alignment = {HAlign::Center, VAlign::Center, true, 0};
    const BorderLine thin{BorderStyle::Thin, kAutoColor};
    head.borders = {thin, thin, thin, thin};
    const StyleId headStyle = book->styles().intern(head);
    CellStyle text;
    text.borders = head.borders;
    const StyleId textStyle = book->styles().intern(text);
    CellStyle money = text;
    money.numberFormat = "#,##0.00";
    const StyleId moneyStyle = book->styles().intern(money);

    // The title sits in the first cell and the rest of row 0 gets empty cells in the title style,
    // so the merged title area is styled across all 20 columns.
    s.setText(0, 0, "2024年5月工资表", titleStyle);
    for (ColIndex c = 1; c < 20; ++c)
        s.setEmpty(0, c, titleStyle);
    if (merges)
        s.addMerge({0, 0, 0, 19});
    // Row 2 holds group heads over the money columns; single columns span rows 2 and 3.
    for (ColIndex c = 0; c < 20; ++c) {
        // Columns 5 to 16 fall in two groups, 5 to 10 and 11 to 16; row 1 names a group only at
        // its first column and is blank elsewhere, and the merges below span each group.
        const bool grouped = (c >= 5 && c <= 10) || (c >= 11 && c <= 16);
        if (grouped) {
            s.setText(1, c, c == 5 ? "应发项目" : c == 11 ? "扣除项目" : "", headStyle);
            s.setText(2, c, heads[c], headStyle);
        } else {
            s.setText(1, c, heads[c], headStyle);
            // An ungrouped column keeps its head in row 1 and an empty styled cell in row 2, so
            // the vertical merge covers two styled cells.
            s.setEmpty(2, c, headStyle);
            if (merges)
                s.addMerge({1, c, 2, c});
        }
    }
    if (merges) {
        s.addMerge({1, 5, 1, 10});
        s.addMerge({1, 11, 1, 16});
    }
    for (int i = 0; i < employees; ++i) {
        // Employees start at zero-based row 3, right under the title and the two header rows,
        // which are rows 2 and 3 in the 2:3 the options default to.
        const RowIndex r = RowIndex(3 + i);
        // k depends only on i, so every run builds the same payroll; different bit slices of k
        // pick surname, given names, department, post and amounts.
        const unsigned k = unsigned(i) * 2654435761u;
        std::string name = surnames[k % 10];
        name.append(given[(k >> 8) % 15]);
        if ((k >> 16) % 3 == 0)
            name += given[(k >> 20) % 15];
        s.setNumber(r, 0, i + 1, textStyle);
        char id[16];
        // For example, i = 0 gives E100000 and i = 41 gives E100041.
        std::snprintf(id, sizeof id, "E%d", 100000 + i);
        s.setText(r, 1, id, textStyle);
        s.setText(r, 2, name, textStyle);
        s.setText(r, 3, departments[(k >> 4) % 6], textStyle);
        s.setText(r, 4, (k >> 12) % 4 == 0 ? "主管" : "职员", textStyle);
        // Columns 5 to 17 get amounts from 0.00 to 8999.99: k is shifted by c mod 16, so columns
        // 16 and 17 reuse shifts 0 and 1, then reduced mod 900000 and divided by 100.
        for (ColIndex c = 5; c < 18; ++c)
            s.setNumber(r, c, double((k >> (c % 16)) % 900000) / 100.0, moneyStyle);
        s.setEmpty(r, 18, textStyle);
        s.setEmpty(r, 19, textStyle);
    }
    for (ColIndex c = 0; c < 20; ++c)
        s.setColumnWidth(c, c == 2 ? 10 : c == 19 ? 16 : 12);
    return book;
}

// Turns column letters into a 1-based number, e.g. "T" gives 20 and "AB" gives 1 * 26 + 2 = 28; an
// empty string gives 0, which main rejects.
ss::ColIndex columnOf(const std::string& letters)
{
    ss::ColIndex c = 0;
    for (char ch : letters)
        c = c * 26 + ss::ColIndex(ch - 'A' + 1);
    return c;
}

// The payslip run's steps 7 to 11 through the automation interface, as the run makes them.
struct StripsResult {
    // Number of employee rows found under the header, which is also the number of strips pasted.
    long employees = 0;
    double seconds = 0;
    std::shared_ptr<ss::Workbook> output;
};

StripsResult runStrips(std::shared_ptr<ss::Workbook> salary, int sr, int er,
                       const std::string& sc, const std::string& ec)
{
    using namespace ss;
    StripsResult result;
    const auto start = Clock::now();
    EngineApplication source;
    source.openWorkbook(std::move(salary));
    const std::string header = sc + std::to_string(sr) + ":" + ec + std::to_string(er);
    // h is the header height and pitch the rows per strip, h header rows plus one data row plus
    // one blank row; with rows 2:3, h = 2 and pitch = 4, so strip i has its header at row 4i + 1
    // and its data at row 4i + 3.
    const int h = er - sr + 1;
    const int pitch = h + 2;
    long n = 0;
    // Employees are the rows under the header whose first column is not empty; the count stops at
    // the first empty one, so a gap in column sc ends it.
    while (!source.Range(sc + std::to_string(er + 1 + n))->valueAsText().empty())
        ++n;

    EngineApplication output;
    output.Workbooks().Add();
    auto sheet = output.Workbooks().Item(1)->Worksheets().Item(1);
    // Widths are copied by stepping the first letter of sc up to the first letter of ec, so only
    // single-letter columns are covered; the default A:T gives 20 columns.
    for (char c = sc[0]; c <= ec[0]; ++c) {
        const std::string cell = std::string(1, c) + "1";
        output.Range(cell)->setColumnWidth(source.Range(cell)->ColumnWidth());
    }
    for (long i = 0; i < n; ++i) {
        // The header is copied again for each strip, as the run does, so a block reaches the
        // clipboard twice per employee; Select then Paste puts the block at the selected cell.
        source.Range(header)->Copy();
        output.Range(sc + std::to_string(pitch * i + 1))->Select();
        sheet->Paste();
        const std::string r = std::to_string(er + 1 + i);
        source.Range(sc + r + ":" + ec + r)->Copy();
        output.Range(sc + std::to_string(pitch * i + h + 1))->Select();
        sheet->Paste();
    }
    source.setDisplayAlerts(false);
    source.Workbooks().Close();
    source.Quit();
    // The output workbook is taken only after the source has been closed and quit, so seconds
    // includes that teardown.
    result.output = output.activeWorkbook();
    result.employees = n;
    result.seconds = secondsSince(start);
    return result;
}

[[noreturn]] void usage()
{
    std::fprintf(stderr,
                 "usage: qelvo-engine-bench [--phase all|read|strips|write] [--rows SR:ER] "
                 "[--cols SC:EC] [--out DIR] [--level L] (INPUT | --synthetic N [--no-merges])\n");
    // Exit code 2 marks a usage error; main returns 1 for an engine error.
    std::exit(2);
}

} // namespace

int main(int argc, char** argv)
{
    std::string phase = "all", input, outDir = "/tmp";
    // synthetic stays -1 when no --synthetic is given; the 2:3 and A:T defaults match the
    // generated layout.
    int synthetic = -1, sr = 2, er = 3, level = ss::Compression::Standard;
    bool syntheticMerges = true;
    std::string sc = "A", ec = "T";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // next consumes the following argument and exits through usage when the option is the last
        // argument.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc)
                usage();
            return argv[++i];
        };
        if (arg == "--phase") {
            phase = next();
        } else if (arg == "--synthetic") {
            // atoi gives 0 for a non-number, which builds a payroll with headers only.
            synthetic = std::atoi(next().c_str());
        } else if (arg == "--no-merges") {
            syntheticMerges = false;
        } else if (arg == "--rows") {
            const std::string v = next();
            // Both numbers are required, e.g. "2:3"; "2" alone goes to usage.
            if (std::sscanf(v.c_str(), "%d:%d", &sr, &er) != 2)
                usage();
        } else if (arg == "--cols") {
            const std::string v = next();
            const auto colon = v.find(':');
            if (colon == std::string::npos)
                usage();
            sc = v.substr(0, colon);
            ec = v.substr(colon + 1);
        } else if (arg == "--out") {
            outDir = next();
        } else if (arg == "--level") {
            level = std::atoi(next().c_str());
        } else if (!arg.empty() && arg[0] != '-' && input.empty()) {
            input = arg;
        } else {
            usage();
        }
    }
    // Exactly one of INPUT and --synthetic must be given: the equality holds, and usage runs, when
    // both or neither are present.
    if ((input.empty() == (synthetic < 0)) || sc.empty() || ec.empty() || columnOf(sc) == 0)
        usage();
    if (phase != "all" && phase != "read" && phase != "strips" && phase != "write")
        usage();

    try {
        std::shared_ptr<ss::Workbook> book;
        // before is taken before the workbook exists, so model_mb is the resident growth from
        // reading or building it.
        const double before = residentMb();
        const auto start = Clock::now();
        if (synthetic >= 0) {
            book = syntheticPayroll(synthetic, syntheticMerges);
            std::fprintf(stderr, "built %d employees in memory in %.3f s\n", synthetic,
                         secondsSince(start));
        } else {
            book = ss::readWorkbook(input);
            const double seconds = secondsSince(start);
            figure("read_seconds", seconds);
            std::fprintf(stderr, "read %s: %.3f s\n", input.c_str(), seconds);
        }
        const double model = residentMb() - before;
        figure("model_mb", model);
        figure("model_strings_mb", double(book->strings().memoryUse()) / (1024.0 * 1024.0));
        std::fprintf(stderr, "model resident: %.1f MB (strings %.1f MB), process peak %.1f MB\n",
                     model, double(book->strings().memoryUse()) / (1024.0 * 1024.0), peakMb());

        // Writing comes before the strips, so write_seconds is measured on the model alone.
        if (phase == "all" || phase == "write") {
            const std::string out = outDir + "/qelvo-bench-copy.xlsx";
            const auto t = Clock::now();
            ss::writeXlsx(*book, out, level);
            const double seconds = secondsSince(t);
            figure("write_seconds", seconds);
            figure("write_mb", fileMb(out));
            std::fprintf(stderr, "wrote %s (level %d): %.3f s, %.1f MB\n", out.c_str(), level, seconds, fileMb(out));
        }
        if (phase == "all" || phase == "strips") {
            // book is passed as a shared_ptr copy, so the input model stays alive here while the
            // strips run.
            const StripsResult strips = runStrips(book, sr, er, sc, ec);
            figure("strips_employees", double(strips.employees));
            figure("strips_seconds", strips.seconds);
            // Measured from the same baseline, strips_model_mb includes the input model as well as
            // the strips output.
            figure("strips_model_mb", residentMb() - before);
            std::fprintf(stderr, "strips run: %ld employees in %.3f s (%.2f us each), "
                                 "output %zu rows, %zu merges\n",
                         strips.employees, strips.seconds,
                         strips.employees ? strips.seconds * 1e6 / double(strips.employees) : 0.0,
                         strips.output->sheet(0).rows().size(),
                         strips.output->sheet(0).merges().size());
            const std::string out = outDir + "/qelvo-bench-strips.xlsx";
            const auto t = Clock::now();
            ss::writeXlsx(*strips.output, out, level);
            const double seconds = secondsSince(t);
            figure("strips_write_seconds", seconds);
            figure("strips_write_mb", fileMb(out));
            std::fprintf(stderr, "wrote the strips to %s (level %d): %.3f s, %.1f MB\n", out.c_str(), level,
                         seconds, fileMb(out));
        }
        // With --phase read this peak is the model's alone, as no later phase runs.
        figure("peak_mb", peakMb());
    } catch (const ss::Error& e) {
        std::fprintf(stderr, "qelvo-engine-bench: %s\n", e.what());
        return 1;
    }
    return 0;
}

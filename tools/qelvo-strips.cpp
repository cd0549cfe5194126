// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers

// qelvo-strips: makes the payslip strips workbook from a salary workbook without a display,
// through the same run and the same engine as the main window.
#include "Option/headersettings.h"
#include "payslip/strips.h"
#include "platform/iniprofile.h"
#include "platform/stagedoutput.h"
#include "spreadsheet/automation/engineapplication.h"
#include "spreadsheet/export/xlsxwriter.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The values match the exit statuses listed in the help text.
enum Exit { kOk = 0, kRunFailed = 1, kUsage = 2, kOutputRefused = 3 };

const char kHelp[] = R"(Usage: qelvo-strips SALARY.xlsx|.xls|.ods [options]

Makes payslip strips from a salary workbook: a new sheet on which every employee's row is
preceded by a copy of the table's header rows and followed by one blank row. The salary
workbook is only read, never written.

Options:
  -o, --output OUT.xlsx  where to write the strips (default: beside the input, named
                         NAME-工资条.xlsx); "-" writes the workbook to standard output
      --rows FIRST:LAST  header rows, e.g. 2:3 (default: StartTitleRow and EndTitleRow of sys.ini)
      --cols FIRST:LAST  header columns, e.g. A:H (default: StartTitleCol and EndTitleCol)
      --dry-run          print the header block address, the header height H, the strip pitch P
                         and the number of employees; write nothing
  -f, --force            replace an existing output file (a regular file only, never the
                         salary workbook)
  -q, --quiet            no progress bar and no summary line
  -h, --help             this text

Header settings not given on the command line are read from sys.ini as the program reads them
(beside the executable, or $XDG_CONFIG_HOME/qelvo/sys.ini): StartTitleRow 1, EndTitleRow 1,
StartTitleCol A, EndTitleCol Z when a key is missing.

Exit status: 0 done; 1 the run failed (unreadable workbook, invalid header settings); 2 bad
arguments; 3 the output file exists or cannot be written.
)";

// An empty output means the default name beside the input. rows and cols are set only when given,
// and then override sys.ini.
struct Options {
    std::string input;
    std::string output;
    std::optional<std::pair<std::string, std::string>> rows;
    std::optional<std::pair<std::string, std::string>> cols;
    bool dryRun = false;
    bool force = false;
    bool quiet = false;
};

// Every argument error ends the process here with status 2.
[[noreturn]] void usage(const std::string& message)
{
    std::cerr << "qelvo-strips: " << message << "\nTry 'qelvo-strips --help'.\n";
    std::exit(kUsage);
}

// The value needs exactly one colon with text on both sides. "2:3" gives {"2", "3"}, while ":3",
// "2:" and "1:2:3" are refused. The halves themselves are not checked here.
std::pair<std::string, std::string> splitPair(const std::string& option, const std::string& value)
{
    const auto colon = value.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == value.size()
        || value.find(':', colon + 1) != std::string::npos)
        usage(option + " wants FIRST:LAST, not '" + value + "'");
    return {value.substr(0, colon), value.substr(colon + 1)};
}

Options parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument as this option's value and advances i past it. An option at the
        // end of the line is an error.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                usage(a + " needs a value");
            return argv[++i];
        };
        if (a == "-h" || a == "--help") {
            std::cout << kHelp;
            std::exit(kOk);
        } else if (a == "-o" || a == "--output") {
            o.output = value();
        } else if (a == "--rows") {
            o.rows = splitPair(a, value());
        } else if (a == "--cols") {
            o.cols = splitPair(a, value());
        } else if (a == "--dry-run") {
            o.dryRun = true;
        } else if (a == "-f" || a == "--force") {
            o.force = true;
        } else if (a == "-q" || a == "--quiet") {
            o.quiet = true;
        } else if (a.size() > 1 && a[0] == '-' && a != "-") {
            usage("unknown option " + a);
        } else if (o.input.empty()) {
            o.input = a;
        } else {
            usage("more than one salary workbook given");
        }
    }
    if (o.input.empty())
        usage("no salary workbook given");
    return o;
}

// NAME-工资条.xlsx beside the input.
std::string defaultOutput(const std::string& input)
{
    // stem drops only the last extension, so "/data/pay.xlsx" becomes "/data/pay" plus the fixed
    // suffix. A bare "pay.xlsx" has an empty parent, so the result is a relative name in the
    // current directory.
    const fs::path in(input);
    return (in.parent_path() / (in.stem().string() + "-工资条.xlsx")).string();
}

// The finished workbook to standard output, whole.
void copyToStdout(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Inserting a buffer that yields no characters sets cout's failbit, so an unreadable or empty
    // staged file also counts as a failure below.
    std::cout << in.rdbuf();
    std::cout.flush();
    if (!in || !std::cout)
        throw platform::OutputError(platform::OutputError::Kind::CannotWrite, "standard output", EIO);
}

// A bar on the terminal, redrawn at most ten times a second; nothing when stderr is no terminal.
class ProgressBar {
public:
    explicit ProgressBar(bool enabled) : m_enabled(enabled) {}
    void update(std::int64_t done, std::int64_t total)
    {
        // A total of 0 or less draws nothing, which also keeps the division below from dividing by
        // zero.
        if (!m_enabled || total <= 0)
            return;
        const auto now = std::chrono::steady_clock::now();
        // Updates closer than 100 ms to the last drawing are dropped, except the final one (done
        // == total), so the bar always ends full.
        if (done != total && now - m_last < std::chrono::milliseconds(100))
            return;
        m_last = now;
        const int width = 40;
        // For example, 37 of 120 gives 37 * 40 / 120 = 12 '#' and 28 '.'. The leading '\r' redraws
        // over the same line.
        const int filled = int(done * width / total);
        std::fprintf(stderr, "\r[%s%s] %lld / %lld", std::string(std::size_t(filled), '#').c_str(),
                     std::string(std::size_t(width - filled), '.').c_str(), static_cast<long long>(done),
                     static_cast<long long>(total));
        m_drawn = true;
        std::fflush(stderr);
    }
    void finish()
    {
        // The newline is written only after a bar was drawn, so the next message starts on its own
        // line.
        if (m_drawn)
            std::fputs("\n", stderr);
        m_drawn = false;
    }

private:
    bool m_enabled;
    bool m_drawn = false;
    std::chrono::steady_clock::time_point m_last{};
};

} // namespace

int main(int argc, char** argv)
{
    const Options o = parse(argc, argv);
    const platform::Language language = platform::localeLanguage();
    // "-o -": the workbook goes to standard output.
    const bool toStdout = o.output == "-";
    // With "-o -" there is no output path; otherwise it is the given path or the default beside
    // the input.
    const std::string output = toStdout ? std::string() : o.output.empty() ? defaultOutput(o.input) : o.output;
    // The salary workbook is passed to both the early check and the staged write, so neither will
    // write over it.
    const std::vector<platform::ProtectedFile> protect = {{o.input, platform::OutputError::Kind::SalaryWorkbook}};

    // The output's own faults are told before the run's work; the install at the end checks
    // again, since another run or program may create the file meanwhile.
    auto outputFailure = [&](const platform::OutputError& e) {
        std::cerr << "qelvo-strips: " << platform::describe(e, language);
        if (e.kind() == platform::OutputError::Kind::Exists)
            std::cerr << (language == platform::Language::Chinese ? "；要替换它请用 --force" : "; use --force to replace it");
        std::cerr << "\n";
        // Naming the salary workbook as the output is an argument error (2); every other output
        // fault gives 3.
        return e.kind() == platform::OutputError::Kind::SalaryWorkbook ? kUsage : kOutputRefused;
    };
    // A dry run writes nothing and standard output has no file to check, so both skip the early
    // check.
    if (!o.dryRun && !toStdout) {
        try {
            platform::checkOutput(output, o.force, protect);
        } catch (const platform::OutputError& e) {
            return outputFailure(e);
        }
    }

    // The bar needs stderr to be a terminal, so redirected stderr gets no '\r' lines.
    ProgressBar bar(!o.quiet && ::isatty(STDERR_FILENO));
    payslip::RunObserver observer;
    // The header settings come from sys.ini first. --rows and --cols then replace the start and
    // end strings as pairs.
    observer.readSettings = [&o] {
        option::HeaderTexts t = option::readHeaderTexts(platform::IniProfile(platform::sysIniPath()), option::Reader::Run);
        if (o.rows)
            std::tie(t.startRow, t.endRow) = *o.rows;
        if (o.cols)
            std::tie(t.startCol, t.endCol) = *o.cols;
        return t;
    };
    observer.stripDone = [&bar](std::int64_t done, std::int64_t total) { bar.update(done, total); };

    const auto started = std::chrono::steady_clock::now();
    payslip::RunResult result;
    try {
        // Engine instances with no window: the strips stay in the output instance's workbook.
        result = payslip::makeStrips(ss::engineServers(), o.input, observer, o.dryRun);
    } catch (const std::exception& e) {
        // The bar's line is ended before the message so the message does not run on after it.
        bar.finish();
        std::cerr << "qelvo-strips: " << payslip::describeFailure(e, platform::localeLanguage()) << "\n";
        return kRunFailed;
    }
    bar.finish();

    // This is a warning only: the run goes on and still succeeds with zero strips.
    if (result.employees == 0 && !result.countEndedAt.empty()) {
        // "0 strips written" is a success that rarely is what the clerk meant.
        if (platform::localeLanguage() == platform::Language::Chinese)
            std::cerr << "qelvo-strips: 没有找到员工：第一个员工单元格 " << result.countEndedAt << " 是空的\n";
        else
            std::cerr << "qelvo-strips: no employee found: the first employee cell " << result.countEndedAt
                      << " is empty\n";
    }

    // A dry run prints its four lines and exits with 0 even when "-o -" was given.
    if (o.dryRun) {
        std::cout << "header " << result.layout.headerAddress() << "\n"
                  << "H " << result.layout.headerHeight() << "\n"
                  << "P " << result.layout.pitch() << "\n"
                  << "employees " << result.employees << "\n";
        return kOk;
    }

    // The strips are read from the active workbook of the output engine. Any other kind of engine,
    // or no active workbook, is a failed run.
    const auto* engine = dynamic_cast<const ss::EngineApplication*>(result.output.get());
    const std::shared_ptr<ss::Workbook> strips = engine ? engine->activeWorkbook() : nullptr;
    if (!strips) {
        std::cerr << "qelvo-strips: the run left no strips workbook\n";
        return kRunFailed;
    }
    try {
        // Written in a private folder beside OUT (removed on Ctrl-C, SIGTERM or SIGHUP too),
        // then put in place whole, never over a file that appeared meanwhile unless --force.
        platform::StagedOutput staged(output, o.force, protect);
        ss::writeXlsx(*strips, staged.path(), ss::Compression::Fast);
        // For standard output the staged file is copied out and never installed.
        if (toStdout)
            copyToStdout(staged.path());
        else
            staged.install();
    } catch (const platform::OutputError& e) {
        return outputFailure(e);
    } catch (const std::exception& e) {
        std::cerr << "qelvo-strips: " << e.what() << "\n";
        return kOutputRefused;
    }
    // The time counts from before the run, so it includes writing the workbook.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!o.quiet)
        std::fprintf(toStdout ? stderr : stdout, "%lld strips written to %s in %.2f s\n",
                     static_cast<long long>(result.employees), toStdout ? "standard output" : output.c_str(), seconds);
    return kOk;
}

// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "payslip/runerror.h"

#include "Option/headersettings.h"
#include "platform/inierror.h"
#include "platform/outputerror.h"
#include "spreadsheet/model/errortext.h"

namespace payslip {

namespace {

using platform::Language;

// The setting a key names, as the header options dialog calls it ("起始标题行").
std::string labelOf(const std::string& key)
{
    // Looks the key up in option::kHeaderKeys; an unknown key is returned unchanged, so the
    // Chinese message still names the setting.
    for (const option::HeaderKey& k : option::kHeaderKeys)
        if (key == k.name)
            return k.label;
    return key;
}

std::string text(RunError::Kind kind, const std::vector<std::string>& f, Language language)
{
    using Kind = RunError::Kind;
    // A missing fact reads as an empty string, so a facts list shorter than its kind expects gives
    // a shorter text rather than an out-of-range access.
    auto fact = [&f](std::size_t i) { return i < f.size() ? f[i] : std::string(); };
    // Every language other than Chinese gets the English text.
    const bool zh = language == Language::Chinese;
    switch (kind) {
    case Kind::RowNotNumber:
        return zh ? labelOf(fact(0)) + "“" + fact(1) + "”不是整数"
                  : fact(0) + " \"" + fact(1) + "\" is not a whole number";
    case Kind::RowOutsideSheet:
        return zh ? labelOf(fact(0)) + "“" + fact(1) + "”不是工作表的行（1 到 1048576）"
                  : fact(0) + " \"" + fact(1) + "\" is not a row of the sheet (1 to 1048576)";
    case Kind::EndRowBeforeStart:
        // The facts hold the start value first and the end value second, but the text names the
        // end row before the start.
        return zh ? "结束标题行“" + fact(1) + "”在起始标题行“" + fact(0) + "”之前"
                  : "EndTitleRow \"" + fact(1) + "\" comes before StartTitleRow \"" + fact(0)
                        + "\": the last header row cannot be above the first";
    case Kind::ColumnInvalid:
        // An empty value gets its own message instead of a quoted empty value.
        if (fact(1).empty())
            return zh ? labelOf(fact(0)) + "为空" : fact(0) + " is empty";
        return zh ? labelOf(fact(0)) + "“" + fact(1) + "”不是列字母（A 到 XFD）"
                  : fact(0) + " \"" + fact(1) + "\" is not a column (1 to 3 letters, A to XFD)";
    case Kind::EndColumnBeforeStart:
        return zh ? "结束标题列“" + fact(1) + "”在起始标题列“" + fact(0) + "”之前"
                  : "EndTitleCol \"" + fact(1) + "\" comes before StartTitleCol \"" + fact(0) + "\"";
    case Kind::HeaderCutsMerge:
        return zh ? "表头区域 " + fact(0) + " 截断了合并单元格 " + fact(1) + "，复制只能包含整个合并区域：请调整表头行或列"
                  : "the header block " + fact(0) + " cuts through the merged cells " + fact(1)
                        + " (a copy takes a merged area whole or not at all): change the header rows or columns";
    case Kind::TooManyStrips:
        return zh ? fact(0) + " 名员工的工资条会超出工作表的最后一行（1048576）：最多能放 " + fact(1) + " 名"
                  : "the strips of " + fact(0) + " employees would pass the sheet's last row (1048576): at most "
                        + fact(1) + " fit";
    }
    // This is reached only for a value outside the listed kinds, and it gives an empty text.
    return {};
}

} // namespace

// The base is built before the members, so text reads facts while it is still whole, and only then
// are the facts moved into m_facts. As a result, what() is always the English text.
RunError::RunError(Kind kind, std::vector<std::string> facts)
    : std::runtime_error(text(kind, facts, Language::English))
    , m_kind(kind)
    , m_facts(std::move(facts))
{
}

std::string describe(const RunError& error, Language language)
{
    return text(error.kind(), error.facts(), language);
}

std::string describeFailure(const std::exception& error, Language language)
{
    // The kinds are tried in this order and the first match wins; an exception of none of these
    // kinds falls back to what().
    if (const auto* run = dynamic_cast<const RunError*>(&error))
        return describe(*run, language);
    if (const auto* ini = dynamic_cast<const platform::IniError*>(&error))
        return platform::describe(*ini, language);
    if (const auto* output = dynamic_cast<const platform::OutputError*>(&error))
        return platform::describe(*output, language);
    if (const auto* engine = dynamic_cast<const ss::Error*>(&error))
        return ss::describe(*engine, language);
    return error.what();
}

} // namespace payslip

// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/model/errortext.h"

#include "spreadsheet/model/sheet.h"

namespace ss {

namespace {

// Goes through the same cases as UncomputedFormula::reason, inserting detail in the same cases. A
// value outside the enumeration falls back to the bare detail.
std::string whyInChinese(const UncomputedFormula& f)
{
    using Why = UncomputedFormula::Why;
    switch (f.why) {
    case Why::NoText: return "文件中没有这个公式的内容";
    case Why::Unreadable: return "公式无法识别";
    case Why::UnsupportedFunction: return "不支持函数 " + f.detail;
    case Why::UnknownName: return "名称 " + f.detail + " 未定义";
    case Why::TableReference: return "不支持表格引用";
    case Why::EngineFailure: return "公式计算出错（" + f.detail + "）";
    case Why::RoundingArguments: return "舍入函数需要两个数值参数";
    case Why::EngineError: return "计算结果为 " + f.detail;
    case Why::BlockResult: return "结果是一组数值";
    case Why::NotReached: return "无法计算（可能是循环引用）";
    case Why::NoResult: return "文件中没有保存它的结果，这种格式的公式不会重新计算";
    }
    return f.detail;
}

} // namespace

// Any language other than Chinese gets what() unchanged. The Chinese texts are built from the kind
// and file(). The Unreadable text leaves out the file name when it is empty and adds what() as the
// detail.
std::string describe(const Error& error, platform::Language language)
{
    if (language != platform::Language::Chinese)
        return error.what();
    const std::string& file = error.file();
    switch (error.kind()) {
    case ErrorKind::FileNotFound: return "找不到文件“" + file + "”";
    case ErrorKind::PermissionDenied: return "没有权限读取文件“" + file + "”";
    case ErrorKind::IsFolder: return "“" + file + "”是一个文件夹，不是工作簿文件";
    case ErrorKind::NotRegularFile: return "“" + file + "”不是普通文件，不可能是工作簿";
    case ErrorKind::EmptyFile: return "文件“" + file + "”是空的，不是工作簿";
    case ErrorKind::NotAWorkbook: return "“" + file + "”不是工作簿（不是 .xlsx、.ods 或 .xls 文件）";
    case ErrorKind::Unreadable:
        return (file.empty() ? std::string("无法读取工作簿") : "无法读取工作簿“" + file + "”")
               + "：文件已损坏、加密、版本不受支持或太大（详情：" + error.what() + "）";
    case ErrorKind::InvalidAddress: return std::string("单元格地址无效（详情：") + error.what() + "）";
    case ErrorKind::UncomputedFormula:
        // The cell and formula are used only when the object really is an UncomputedFormulaError.
        // Otherwise the break leads to the generic text at the end, which still carries what().
        if (const auto* f = dynamic_cast<const UncomputedFormulaError*>(&error))
            return "单元格 " + f->sheet() + "!" + f->cell() + " 的公式 " + f->formula().formula
                   + " 在文件中没有保存结果，这里也无法计算：" + whyInChinese(f->formula());
        break;
    case ErrorKind::WindowMissing: return "找不到表格窗口程序（qelvo-sheet），它应在本程序旁边或 PATH 中";
    case ErrorKind::WindowNotStarted: return "无法启动表格窗口程序（qelvo-sheet）";
    case ErrorKind::Other: break;
    }
    // Reached for Other, for an UncomputedFormula kind without its facts, and for any kind the
    // switch does not name.
    return std::string("表格引擎出错（详情：") + error.what() + "）";
}

} // namespace ss

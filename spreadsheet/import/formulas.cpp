// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/import/formulas.h"

#include "spreadsheet/model/workbook.h"

#include <ixion/cell.hpp>
#include <ixion/formula.hpp>
#include <ixion/formula_function_opcode.hpp>
#include <ixion/formula_name_resolver.hpp>
#include <ixion/formula_opcode.hpp>
#include <ixion/formula_result.hpp>
#include <ixion/formula_tokens.hpp>
#include <ixion/model_context.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace ss {

// Rounds as the number's 15-digit decimal text reads, not its binary value: 2.345 prints as
// 234500000000000 with exponent 0, keep is 3, the fourth digit '5' rounds 234 up to 235, and
// "235e-2" gives 2.35. Down mode only truncates the digits.
double roundDecimal(double value, int digits, Rounding mode)
{
    if (!std::isfinite(value) || value == 0 || digits > 15 || digits < -308)
        return value;
    // 15 significant digits: d.dddddddddddddde±x, as spreadsheets hold a number's decimals.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    std::string mantissa;
    for (const char* p = buffer; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            mantissa += *p;
    }
    const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
    // Digits kept: those before the point (exponent + 1) and `digits` after it.
    const int keep = exponent + 1 + digits;
    // The text has 15 digits, so keeping 15 or more drops nothing.
    if (keep >= int(mantissa.size()))
        return value;
    long long kept = 0;
    for (int i = 0; i < keep; ++i)
        kept = kept * 10 + (mantissa[std::size_t(i)] - '0');
    bool up = false;
    if (mode == Rounding::Nearest) {
        // With keep below zero every digit lies right of the kept position, so Nearest never
        // rounds up: ROUND(60, -3) keeps -1 digits and gives 0.
        up = keep >= 0 && mantissa[std::size_t(keep)] >= '5';
    } else if (mode == Rounding::Up) {
        // Up rounds away from zero when any dropped digit is non-zero: ROUNDUP(4, -2) has keep -1,
        // the '4' sets `up`, and "1e2" gives 100.
        for (std::size_t i = std::size_t(std::max(keep, 0)); i < mantissa.size(); ++i)
            up = up || mantissa[i] != '0';
    }
    if (up)
        kept += 1;
    if (keep < 0 && !up)
        return 0.0 * value; // keeps the sign of a zero result, as the product does
    // kept * 10^-digits, through the decimal text so that the result is the nearest double.
    std::snprintf(buffer, sizeof buffer, "%llde%d", keep < 0 ? 1LL : kept, -digits);
    const double magnitude = std::strtod(buffer, nullptr);
    return value < 0 ? -magnitude : magnitude;
}

namespace {

using namespace ixion;

constexpr RowIndex kSheetRows = kMaxRows;

using Why = UncomputedFormula::Why;

// Why one formula cannot be computed; caught per formula.
struct Uncomputable {
    Why why;
    std::string detail;
};

// Why a formula cannot be computed here; nothing when it can.
std::optional<Uncomputable> unsupportedIn(const formula_tokens_t& tokens)
{
    for (const auto& token : tokens) {
        switch (token->get_opcode()) {
        case fop_function: {
            const auto f = formula_function_t(token->get_uint32());
            switch (f) {
            case formula_function_t::func_sum:
            case formula_function_t::func_average:
            case formula_function_t::func_counta:
            case formula_function_t::func_if:
            case formula_function_t::func_int:
            case formula_function_t::func_concatenate:
            case formula_function_t::func_round:
            case formula_function_t::func_roundup:
            case formula_function_t::func_rounddown:
                break;
            default:
                return Uncomputable{Why::UnsupportedFunction, std::string(get_formula_function_name(f))};
            }
            break;
        }
        case fop_named_expression:
            return Uncomputable{Why::UnknownName, token->get_name()};
        case fop_table_ref:
            return Uncomputable{Why::TableReference, {}};
        case fop_error:
            return Uncomputable{Why::Unreadable, {}};
        default:
            break;
        }
    }
    return std::nullopt;
}

// Whether the formula's outermost operation is a comparison: its result is TRUE or FALSE.
bool comparesAtTop(const formula_tokens_t& tokens)
{
    int depth = 0;
    for (const auto& token : tokens) {
        switch (token->get_opcode()) {
        case fop_open: ++depth; break;
        case fop_close: --depth; break;
        case fop_equal:
        case fop_not_equal:
        case fop_less:
        case fop_greater:
        case fop_less_equal:
        case fop_greater_equal:
            if (depth == 0)
                return true;
            break;
        default: break;
        }
    }
    return false;
}

// Letters, digits, '_', '.' and every byte from 0x80 up, so a UTF-8 name reads as one word.
bool nameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.'
           || static_cast<unsigned char>(c) >= 0x80;
}

// A call of ROUND, ROUNDUP or ROUNDDOWN in a formula's text: [begin, end) of the whole call and
// its arguments' texts.
struct RoundCall {
    std::size_t begin = 0;
    std::size_t end = 0;
    Rounding mode = Rounding::Nearest;
    std::vector<std::string> args;
};

// The innermost rounding call, if any: one whose arguments hold no other.
std::optional<RoundCall> innermostRoundCall(const std::string& text)
{
    std::optional<RoundCall> found;
    char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            continue;
        }
        if (i > 0 && nameChar(text[i - 1]))
            continue;
        std::size_t nameEnd = i;
        while (nameEnd < text.size() && nameChar(text[nameEnd]))
            ++nameEnd;
        if (nameEnd == i || nameEnd >= text.size() || text[nameEnd] != '(')
            continue;
        std::string name = text.substr(i, nameEnd - i);
        for (char& ch : name)
            ch = char(std::toupper(static_cast<unsigned char>(ch)));
        if (name != "ROUND" && name != "ROUNDUP" && name != "ROUNDDOWN")
            continue;
        RoundCall call;
        call.begin = i;
        call.mode = name == "ROUND" ? Rounding::Nearest : name == "ROUNDUP" ? Rounding::Up : Rounding::Down;
        int depth = 0;
        char q = 0;
        std::string arg;
        // Commas at depth 1 split arguments; quotes are kept in the argument text, and the call's
        // own parentheses are not.
        std::size_t j = nameEnd;
        for (; j < text.size(); ++j) {
            const char d = text[j];
            if (q) {
                q = d == q ? 0 : q;
                arg += d;
                continue;
            }
            if (d == '"' || d == '\'') {
                q = d;
            } else if (d == '(') {
                if (++depth == 1)
                    continue;
            } else if (d == ')') {
                if (--depth == 0) {
                    call.args.push_back(arg);
                    break;
                }
            } else if (d == ',' && depth == 1) {
                call.args.push_back(arg);
                arg.clear();
                continue;
            }
            arg += d;
        }
        if (j >= text.size())
            return std::nullopt; // unbalanced: the parser says so
        call.end = j + 1;
        found = call; // later starts lie further in: the last one found inside is the innermost
        // If the arguments hold another rounding call, scanning goes on from the next character
        // and reaches it: for "ROUND(ROUNDUP(A1,1),0)" the result is the ROUNDUP call with
        // arguments "A1" and "1".
        if (innermostRoundCall(text.substr(nameEnd + 1, j - nameEnd - 1)))
            continue;
        return found;
    }
    return found;
}

class Computer {
public:
    // Sheets are appended in workbook order, so workbook sheet s is engine sheet s; the resolver
    // takes the context's address, and m_context is declared before m_resolver, so it is built
    // first.
    explicit Computer(Workbook& book)
        : m_book(book)
        , m_context(rc_size_t{kSheetRows, kMaxCols})
    {
        for (std::size_t s = 0; s < book.sheetCount(); ++s)
            m_context.append_sheet(std::string(book.sheet(s).name()));
        m_resolver = formula_name_resolver::get(formula_name_resolver_t::excel_a1, &m_context);
        for (std::size_t s = 0; s < book.sheetCount(); ++s)
            loadValues(s);
    }

    // Three passes: register every formula that parses (marking the others), compute in dependency
    // order, then write the results into the workbook's cells. m_formulas keeps pointers into
    // `formulas`, which stays alive for the whole call.
    void run(const std::vector<UncachedFormula>& formulas)
    {
        abs_range_set_t dirty;
        for (const UncachedFormula& f : formulas) {
            const abs_address_t pos = address(f.sheet, f.row, f.col);
            try {
                m_context.set_formula_cell(pos, parse(f, f.text));
            } catch (const Uncomputable& u) {
                markUncomputed(f, pos, u);
                continue;
            }
            register_formula_cell(m_context, pos);
            dirty.insert(pos);
            // For two formulas at one address, the first one keeps the map entry.
            m_formulas.emplace(key(pos), &f);
        }
        // In the order the formulas depend on each other; each one alone, so that a failure
        // belongs to its own cell (and the cells that use it fail in turn).
        for (const abs_range_t& range : query_and_sort_dirty_cells(m_context, abs_range_set_t(), &dirty)) {
            const abs_address_t pos = range.first;
            const auto it = m_formulas.find(key(pos));
            if (it == m_formulas.end())
                continue;
            try {
                compute(*it->second, pos);
            } catch (const Uncomputable& u) {
                markUncomputed(*it->second, pos, u);
            }
        }
        // Every formula goes through store, which skips failed ones and marks the ones left
        // without a result.
        for (const UncachedFormula& f : formulas)
            store(f);
    }

private:
    static abs_address_t address(std::size_t sheet, RowIndex row, ColIndex col)
    {
        return abs_address_t(sheet_t(sheet), row_t(row), col_t(col));
    }

    // Unique while row < kSheetRows and column < kMaxCols: sheet 1, row 2, column 3 gives kMaxCols
    // * kSheetRows + 2 * kMaxCols + 3.
    static std::uint64_t key(const abs_address_t& a)
    {
        return std::uint64_t(a.sheet) * kMaxCols * kSheetRows + std::uint64_t(a.row) * kMaxCols + std::uint64_t(a.column);
    }

    void loadValues(std::size_t s)
    {
        const Sheet& sheet = m_book.sheet(s);
        for (const Row& row : sheet.rows()) {
            for (const Cell& c : row.cells) {
                const abs_address_t pos = address(s, row.index, c.col);
                switch (c.type) {
                case CellType::Number: m_context.set_numeric_cell(pos, c.number); break;
                case CellType::Text: m_context.set_string_cell(pos, sheet.text(c)); break;
                case CellType::Boolean: m_context.set_boolean_cell(pos, c.boolean); break;
                // Formulas that read this cell then see the error instead of a blank.
                case CellType::Error:
                    // An error value: a cell whose result is that error.
                    m_context.set_formula_cell(pos, formula_tokens_store::create(), errorResult(c.error));
                    break;
                case CellType::Empty: break;
                }
            }
        }
    }

    // Any other error code becomes a general error.
    static formula_result errorResult(ErrorCode e)
    {
        switch (e) {
        case ErrorCode::Div0: return formula_result(formula_error_t::division_by_zero);
        case ErrorCode::Ref: return formula_result(formula_error_t::ref_result_not_available);
        case ErrorCode::Value: return formula_result(formula_error_t::invalid_value_type);
        case ErrorCode::Null: return formula_result(formula_error_t::no_range_intersection);
        case ErrorCode::Name: return formula_result(formula_error_t::name_not_found);
        default: return formula_result(formula_error_t::general_error);
        }
    }

    [[noreturn]] static void fail(Why why, std::string detail = {}) { throw Uncomputable{why, std::move(detail)}; }

    // The cell keeps no value; its sheet says why, and in the formula engine it is an error,
    // so that the formulas using it are not computed from a blank.
    void markUncomputed(const UncachedFormula& f, const abs_address_t& pos, const Uncomputable& why)
    {
        std::string shown;
        if (!f.text.empty())
            shown = "=";
        shown += f.text;
        if (!f.text.empty() && (f.originRow != f.row || f.originCol != f.col))
            shown = sharedText(f, pos);
        m_book.sheet(f.sheet).setUncomputed(f.row, f.col, {shown, why.why, why.detail});
        m_context.set_formula_cell(pos, formula_tokens_store::create(), formula_result(formula_error_t::general_error));
        m_failed.insert(key(pos));
    }

    // A shared formula as it reads at its own cell ("=B6*2" for the master's "=B5*2").
    std::string sharedText(const UncachedFormula& f, const abs_address_t& pos)
    {
        try {
            const formula_tokens_t tokens = parse_formula_string(
                m_context, address(f.sheet, f.originRow, f.originCol), *m_resolver, f.text);
            std::string shown = "=";
            shown += print_formula_tokens(m_context, pos, *m_resolver, tokens);
            return shown;
        } catch (const std::exception&) {
            std::string shown = "=";
            shown += f.text;
            return shown;
        }
    }

    // Parsed at the formula's origin, so a shared formula's relative references keep their offsets
    // when its tokens are placed at its own cell.
    formula_tokens_t parse(const UncachedFormula& f, const std::string& text)
    {
        if (text.empty())
            fail(Why::NoText);
        formula_tokens_t tokens;
        try {
            tokens = parse_formula_string(m_context, address(f.sheet, f.originRow, f.originCol), *m_resolver, text);
        } catch (const std::exception&) {
            fail(Why::Unreadable);
        }
        if (const auto why = unsupportedIn(tokens))
            throw *why;
        return tokens;
    }

    // Interprets `text` (written for the formula's origin) at the formula's cell.
    formula_result evaluate(const UncachedFormula& f, const abs_address_t& pos, const std::string& text)
    {
        m_context.set_formula_cell(pos, parse(f, text));
        formula_cell* cell = m_context.get_formula_cell(pos);
        try {
            cell->interpret(m_context, pos);
            return cell->get_result_cache(formula_result_wait_policy_t::throw_exception);
        } catch (const std::exception& e) {
            fail(Why::EngineFailure, e.what());
        }
    }

    // For "ROUND(A1/3,2)+1" with A1 = 10, "A1/3" gives 3.333…, "2" gives 2, and the text becomes
    // "(3.33…)+1", which gives 4.33. The digits argument is truncated toward zero, so 2.7 counts
    // as 2.
    void compute(const UncachedFormula& f, const abs_address_t& pos)
    {
        // The formula engine has no rounding: each rounding call, innermost first, becomes the
        // number it gives.
        std::string text = f.text;
        while (const auto call = innermostRoundCall(text)) {
            if (call->args.size() != 2)
                fail(Why::RoundingArguments);
            double numbers[2] = {};
            for (int i = 0; i < 2; ++i) {
                const formula_result r = evaluate(f, pos, call->args[std::size_t(i)]);
                if (r.get_type() == formula_result::result_type::error) {
                    // This skips the error check applied to the final result below.
                    m_results[key(pos)] = r; // the argument's error is the formula's
                    return;
                }
                if (r.get_type() != formula_result::result_type::value)
                    fail(Why::RoundingArguments);
                numbers[i] = r.get_value();
            }
            const double rounded = roundDecimal(numbers[0], int(std::trunc(numbers[1])), call->mode);
            char literal[40];
            // Seventeen significant digits print a double that parses back to the same value.
            std::snprintf(literal, sizeof literal, "(%.17g)", rounded);
            text.replace(call->begin, call->end - call->begin, literal);
        }
        const formula_result result = evaluate(f, pos, text);
        if (result.get_type() == formula_result::result_type::error) {
            switch (result.get_error()) {
            case formula_error_t::division_by_zero:
            case formula_error_t::ref_result_not_available:
            case formula_error_t::invalid_value_type:
            case formula_error_t::no_range_intersection:
                break; // a value the formula has, as a spreadsheet would show it
            default:
                // Among them is the general error of an uncomputed cell this formula uses; the
                // error's name becomes the detail.
                fail(Why::EngineError, std::string(get_formula_error_name(result.get_error())));
            }
        }
        if (result.get_type() == formula_result::result_type::matrix)
            fail(Why::BlockResult);
        m_results[key(pos)] = result;
        // The engine gives a comparison as a number; the original text decides whether store
        // writes it as TRUE or FALSE.
        m_booleans[key(pos)] = comparesAtTop(parse(f, f.text));
    }

    void store(const UncachedFormula& f)
    {
        const abs_address_t pos = address(f.sheet, f.row, f.col);
        if (m_failed.count(key(pos)))
            return;
        const auto it = m_results.find(key(pos));
        // A formula that was registered but never computed gets NotReached.
        if (it == m_results.end()) {
            markUncomputed(f, pos, Uncomputable{Why::NotReached, {}});
            return;
        }
        Sheet& sheet = m_book.sheet(f.sheet);
        Row& row = sheet.rowForWrite(f.row);
        // Only an existing cell in the formula's column is updated; without one, nothing is
        // stored.
        for (Cell& c : row.cells) {
            if (c.col != f.col)
                continue;
            const formula_result& r = it->second;
            switch (r.get_type()) {
            case formula_result::result_type::value:
                if (m_booleans[it->first]) {
                    c.type = CellType::Boolean;
                    c.boolean = r.get_value() != 0;
                } else {
                    c.type = CellType::Number;
                    c.number = r.get_value();
                }
                break;
            case formula_result::result_type::string:
                c.type = CellType::Text;
                c.text = m_book.strings().intern(r.get_string());
                break;
            case formula_result::result_type::error:
                c.type = CellType::Error;
                // Division by zero, reference and null errors keep their codes; any other error is
                // written as a value error.
                c.error = r.get_error() == formula_error_t::division_by_zero      ? ErrorCode::Div0
                          : r.get_error() == formula_error_t::ref_result_not_available ? ErrorCode::Ref
                          : r.get_error() == formula_error_t::no_range_intersection    ? ErrorCode::Null
                                                                                       : ErrorCode::Value;
                break;
            case formula_result::result_type::matrix: break;
            }
            c.formula = true;
            return;
        }
    }

    Workbook& m_book;
    model_context m_context;
    std::unique_ptr<formula_name_resolver> m_resolver;
    // Every map is keyed by key(); the pointers point into the vector given to run.
    std::unordered_map<std::uint64_t, const UncachedFormula*> m_formulas;
    std::unordered_map<std::uint64_t, formula_result> m_results;
    std::unordered_map<std::uint64_t, bool> m_booleans;
    std::unordered_set<std::uint64_t> m_failed;
};

} // namespace

void computeUncachedFormulas(Workbook& book, const std::vector<UncachedFormula>& formulas)
{
    // With no formulas, no engine context is built.
    if (formulas.empty())
        return;
    Computer(book).run(formulas);
}

} // namespace ss

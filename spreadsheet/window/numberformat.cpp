// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/window/numberformat.h"

#include "spreadsheet/model/dates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace sheetwindow {

namespace {

// Parses spreadsheet number-format codes and renders numbers and texts with them. The NumberFormat
// constructor splits a code on unquoted ';' and tokenizes each section into Tok tokens, recording
// colour, condition and whether the section is a date, a number or a text section. format then
// picks a section by its conditions or by the sign of the value, and hands it to formatDate,
// formatWithSection (fixedDigits, mergeInteger, mergeFraction) or formatGeneral; formatText uses
// the text section instead. The parse sits behind a shared Parsed, so it is done once per code,
// while formatNumber and formatText parse again on every call.
enum class Tok { Literal, Digit, Point, Comma, Percent, Exp, Slash, At, Date, General };

struct Token {
    Tok kind;
    std::string text; // literal text, the digit placeholder, the date code, the exponent sign
};

enum class Compare { None, Lt, Le, Gt, Ge, Eq, Ne };

// One ';'-separated part of a code. isDate, isNumber and hasAt decide which renderer format uses.
// compare and operand hold a bracketed condition such as [>=100].
struct Section {
    std::vector<Token> tokens;
    std::optional<ss::Color> color;
    Compare compare = Compare::None;
    double operand = 0;
    bool isDate = false;
    bool isNumber = false; // has digit placeholders or General
    bool hasAt = false;
};

// Byte count of a UTF-8 sequence, judged from its lead byte alone: 0xC3 gives 2 and 0xE4 gives 3.
// A continuation or invalid byte counts as 1, so a scan always moves forward.
std::size_t utf8Length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead >> 5) == 0x6)
        return 2;
    if ((lead >> 4) == 0xE)
        return 3;
    if ((lead >> 3) == 0x1E)
        return 4;
    return 1;
}

// One whole character (UTF-8 sequence) starting at i.
std::string_view charAt(std::string_view s, std::size_t i)
{
    // Clamped to what is left of s, so a sequence cut off at the end never reads past it. i must
    // be below s.size().
    return s.substr(i, std::min(utf8Length(static_cast<unsigned char>(s[i])), s.size() - i));
}

// ASCII-only case folding; bytes of multibyte characters pass through unchanged.
char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool startsWithNoCase(std::string_view s, std::size_t i, std::string_view word)
{
    // Requires i <= s.size(); every caller passes either a position inside s or 0.
    if (s.size() - i < word.size())
        return false;
    for (std::size_t k = 0; k < word.size(); ++k) {
        if (lower(s[i + k]) != lower(word[k]))
            return false;
    }
    return true;
}

// Splits on ';' but skips over quoted text, [..] tags and the character after '\\', '_' or '*', so
// `0;"a;b"` gives two sections and not three. A trailing ';' yields a final empty section: "0;"
// gives "0" and "".
std::vector<std::string_view> splitSections(std::string_view code)
{
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"') {
            const std::size_t end = code.find('"', i + 1);
            i = end == std::string_view::npos ? code.size() : end;
        } else if (c == '[') {
            const std::size_t end = code.find(']', i + 1);
            i = end == std::string_view::npos ? code.size() : end;
        } else if (c == '\\' || c == '_' || c == '*') {
            if (i + 1 < code.size())
                i += charAt(code, i + 1).size();
        } else if (c == ';') {
            out.push_back(code.substr(start, i - start));
            start = i + 1;
        }
    }
    // start never exceeds code.size(), because it is only ever set to one past a ';' that lies
    // inside the code.
    out.push_back(code.substr(std::min(start, code.size())));
    return out;
}

// Matches the whole name case-insensitively ("RED" works, "Redish" does not). "ColorN" maps only N
// from 1 to 8; "Color10", or "Color" followed by no digits (atoi gives 0), yields no colour.
std::optional<ss::Color> namedColor(std::string_view name)
{
    struct Named {
        const char* name;
        ss::Color color;
    };
    static constexpr Named names[] = {
        {"black", ss::rgb(0, 0, 0)},       {"blue", ss::rgb(0, 0, 255)},
        {"cyan", ss::rgb(0, 255, 255)},    {"green", ss::rgb(0, 255, 0)},
        {"magenta", ss::rgb(255, 0, 255)}, {"red", ss::rgb(255, 0, 0)},
        {"white", ss::rgb(255, 255, 255)}, {"yellow", ss::rgb(255, 255, 0)},
    };
    for (const Named& n : names) {
        if (name.size() == std::string_view(n.name).size() && startsWithNoCase(name, 0, n.name))
            return n.color;
    }
    if (startsWithNoCase(name, 0, "color")) {
        // The first eight entries of the default palette; the rest are rare enough to show
        // in the automatic colour.
        const int n = std::atoi(std::string(name.substr(5)).c_str());
        static constexpr ss::Color palette[] = {
            ss::rgb(0, 0, 0),     ss::rgb(255, 255, 255), ss::rgb(255, 0, 0),
            ss::rgb(0, 255, 0),   ss::rgb(0, 0, 255),     ss::rgb(255, 255, 0),
            ss::rgb(255, 0, 255), ss::rgb(0, 255, 255)};
        if (n >= 1 && n <= 8)
            return palette[n - 1];
    }
    return std::nullopt;
}

// Two-character operators are tried first, so "<=5" is read as Le 5 and not as Lt followed by
// "=5". When no number follows, s is left unchanged and the tag is ignored.
bool parseCondition(std::string_view inner, Section& s)
{
    std::size_t i = 0;
    Compare cmp = Compare::None;
    if (inner.substr(0, 2) == "<=") { cmp = Compare::Le; i = 2; }
    else if (inner.substr(0, 2) == ">=") { cmp = Compare::Ge; i = 2; }
    else if (inner.substr(0, 2) == "<>") { cmp = Compare::Ne; i = 2; }
    else if (inner.substr(0, 1) == "<") { cmp = Compare::Lt; i = 1; }
    else if (inner.substr(0, 1) == ">") { cmp = Compare::Gt; i = 1; }
    else if (inner.substr(0, 1) == "=") { cmp = Compare::Eq; i = 1; }
    else
        return false;
    const std::string number(inner.substr(i));
    char* end = nullptr;
    // strtod skips leading spaces and stops at the first character that cannot continue the
    // number, so "[>=100 ]" still reads 100.
    const double v = std::strtod(number.c_str(), &end);
    if (end == number.c_str())
        return false;
    s.compare = cmp;
    s.operand = v;
    return true;
}

bool matches(const Section& s, double v)
{
    switch (s.compare) {
    case Compare::None: return true;
    case Compare::Lt: return v < s.operand;
    case Compare::Le: return v <= s.operand;
    case Compare::Gt: return v > s.operand;
    case Compare::Ge: return v >= s.operand;
    case Compare::Eq: return v == s.operand;
    case Compare::Ne: return v != s.operand;
    }
    // Reached only for a value outside the enum; such a section counts as matching.
    return true;
}

// Adjacent literals are merged into one token, so `\a\b"cd"` becomes the single Literal "abcd".
// mergeInteger depends on this when it puts literals between placeholders.
void addLiteral(std::vector<Token>& tokens, std::string_view text)
{
    if (!tokens.empty() && tokens.back().kind == Tok::Literal)
        tokens.back().text += text;
    else
        tokens.push_back({Tok::Literal, std::string(text)});
}

// Tokenizes one section left to right. The order of the branches matters: "general", "am/pm" and
// "a/p" are tested before the date-letter runs. Without that, the 'm' in "am/pm" would become a
// month code.
Section parseSection(std::string_view code)
{
    Section s;
    auto& t = s.tokens;
    for (std::size_t i = 0; i < code.size();) {
        const char c = code[i];
        const char lc = lower(c);
        if (c == '"') {
            std::size_t end = code.find('"', i + 1);
            if (end == std::string_view::npos)
                end = code.size();
            addLiteral(t, code.substr(i + 1, end - i - 1));
            // When the closing quote is missing, end is code.size(), so i goes one past the end
            // and the loop stops.
            i = end + 1;
        } else if (c == '\\') {
            if (i + 1 < code.size()) {
                const auto ch = charAt(code, i + 1);
                addLiteral(t, ch);
                i += 1 + ch.size();
            } else {
                ++i;
            }
        } else if (c == '_') {
            // Padding the width of the next character: a space is the nearest we draw.
            addLiteral(t, " ");
            // Skips both the '_' and the whole UTF-8 character it pads.
            i += 1 + (i + 1 < code.size() ? charAt(code, i + 1).size() : 0);
        } else if (c == '*') {
            // Repeat-to-fill: the cell's text does not grow to the column here.
            i += 1 + (i + 1 < code.size() ? charAt(code, i + 1).size() : 0);
        } else if (c == '[') {
            std::size_t end = code.find(']', i + 1);
            if (end == std::string_view::npos)
                end = code.size();
            const std::string_view inner = code.substr(i + 1, end - i - 1);
            i = end + 1;
            // An all-h/m/s tag is elapsed time, stored by its first letter alone: "[hh]" and
            // "[HH]" both become "[h]", and "[mm]" becomes "[m]".
            if (!inner.empty() && inner.find_first_not_of("hHmMsS") == std::string_view::npos) {
                std::string elapsed = "[";
                elapsed += lower(inner[0]);
                elapsed += ']';
                t.push_back({Tok::Date, elapsed});
                s.isDate = true;
            } else if (!inner.empty() && inner[0] == '$') {
                // [$¥-804]: the currency text before the locale id.
                const std::size_t dash = inner.find('-');
                // Keeps the text between '$' and the first '-', or everything after '$' when there
                // is no '-'.
                addLiteral(t, inner.substr(1, dash == std::string_view::npos ? inner.npos : dash - 1));
            } else if (auto color = namedColor(inner)) {
                s.color = color;
            } else {
                // A failed parse leaves the section as it was, so an unknown tag produces no
                // output at all.
                parseCondition(inner, s); // DBNum and other locale tags are dropped
            }
        } else if (startsWithNoCase(code, i, "general")) {
            t.push_back({Tok::General, {}});
            s.isNumber = true;
            i += 7;
        } else if (c == '0' || c == '#' || c == '?') {
            t.push_back({Tok::Digit, std::string(1, c)});
            s.isNumber = true;
            ++i;
        } else if (c == '.') {
            t.push_back({Tok::Point, "."});
            ++i;
        } else if (c == ',') {
            t.push_back({Tok::Comma, ","});
            ++i;
        } else if (c == '%') {
            t.push_back({Tok::Percent, "%"});
            ++i;
        } else if (lc == 'e' && i + 1 < code.size() && (code[i + 1] == '+' || code[i + 1] == '-')) {
            t.push_back({Tok::Exp, std::string(1, code[i + 1])});
            i += 2;
        } else if (c == '/') {
            t.push_back({Tok::Slash, "/"});
            ++i;
        } else if (c == '@') {
            t.push_back({Tok::At, {}});
            s.hasAt = true;
            ++i;
        } else if (startsWithNoCase(code, i, "am/pm")) {
            t.push_back({Tok::Date, "am/pm"});
            s.isDate = true;
            i += 5;
        } else if (startsWithNoCase(code, i, "a/p")) {
            t.push_back({Tok::Date, "a/p"});
            s.isDate = true;
            i += 3;
        } else if (lc == 'y' || lc == 'm' || lc == 'd' || lc == 'h' || lc == 's'
                   || (lc == 'a' && startsWithNoCase(code, i, "aaa"))) {
            std::size_t j = i;
            while (j < code.size() && lower(code[j]) == lc)
                ++j;
            t.push_back({Tok::Date, std::string(j - i, lc)});
            s.isDate = true;
            i = j;
        } else {
            // Anything else is copied as one whole UTF-8 character, so CJK text in a code passes
            // through intact.
            const auto ch = charAt(code, i);
            addLiteral(t, ch);
            i += ch.size();
        }
    }
    // A section of only a colour or a condition ("[Red]", or a cut "[Red") still shows the
    // value, as General; only a truly empty section hides it.
    if (t.empty() && !code.empty()) {
        t.push_back({Tok::General, {}});
        s.isNumber = true;
    }
    return s;
}

// ---- General ----

std::string trimZeros(std::string s)
{
    // Trims only after a decimal point, so "100" stays "100", "1.2300" becomes "1.23" and "2.000"
    // becomes "2".
    if (s.find('.') == std::string::npos)
        return s;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

// ---- Fixed-point digits, rounded in decimal from the 15 significant digits a double holds,
// so 2.675 with two decimals gives 2.68 as it does in a spreadsheet. ----

struct Digits {
    std::string integer;  // no leading zeros; "0" for zero
    std::string fraction; // exactly the asked number of digits
};

// Works from the 15 significant digits of "%.14e". Tracing 2.675 with 2 decimals: mant
// "267500000000000", exp10 0, pointPos 1, keep 3; all[3] is '5', so it rounds "267" up to "268",
// giving integer "2" and fraction "68". The sign is dropped, so callers add any minus. decimals
// must not be negative.
Digits fixedDigits(double v, int decimals)
{
    Digits d;
    v = std::fabs(v);
    if (v == 0 || !std::isfinite(v)) {
        d.integer.assign(1, '0');
        d.fraction.assign(std::size_t(decimals), '0');
        return d;
    }
    char buf[64];
    // 64 bytes hold the largest double in this form, about 21 characters.
    std::snprintf(buf, sizeof buf, "%.14e", v);
    std::string mant;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            mant += *p;
    }
    const int exp10 = *p == 'e' ? std::atoi(p + 1) : 0;
    // All digits as one string with the decimal point after `pointPos` digits.
    std::string all;
    int pointPos;
    if (exp10 >= 0) {
        all = mant;
        pointPos = exp10 + 1;
        if (int(all.size()) < pointPos)
            all.append(std::size_t(pointPos - int(all.size())), '0');
    } else {
        // A negative exponent puts -exp10 zeros in front, so 0.05 ("5.0...e-02") becomes "005..."
        // with the point after the first digit, which reads 0.05.
        all = std::string(std::size_t(-exp10), '0') + mant;
        pointPos = 1; // a leading "0."
    }
    const int keep = pointPos + decimals;
    // Pads with zeros so that keep digits exist for large values such as 1e20 with decimals asked
    // for.
    if (int(all.size()) < keep)
        all.append(std::size_t(keep - int(all.size())), '0');
    const bool roundUp = int(all.size()) > keep && all[std::size_t(keep)] >= '5';
    all.resize(std::size_t(keep));
    if (roundUp) {
        int k = keep - 1;
        for (; k >= 0; --k) {
            if (all[std::size_t(k)] == '9') {
                all[std::size_t(k)] = '0';
            } else {
                ++all[std::size_t(k)];
                break;
            }
        }
        // All the kept digits were 9s, so the carry adds a digit in front. For 9.996 with 2
        // decimals, "999" becomes "000", then "1000" with pointPos 2, giving "10" and "00".
        if (k < 0) {
            all.insert(all.begin(), '1');
            ++pointPos;
        }
    }
    d.integer = all.substr(0, std::size_t(pointPos));
    d.fraction = all.substr(std::size_t(pointPos));
    const std::size_t nz = d.integer.find_first_not_of('0');
    if (nz == std::string::npos)
        d.integer.assign(1, '0');
    else
        d.integer.erase(0, nz);
    return d;
}

// Puts a comma after each digit that has a positive multiple of three digits still to its right:
// "1234567" gives "1,234,567".
std::string groupThousands(const std::string& digits)
{
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[i];
        const std::size_t left = n - i - 1;
        if (left > 0 && left % 3 == 0 && digits[i] >= '0' && digits[i] <= '9')
            out += ',';
    }
    return out;
}

// Fills the integer placeholders right to left with the digits; extra digits go in front of
// the leftmost placeholder. Literals between placeholders stay where they stand.
std::string mergeInteger(const std::vector<const Token*>& part, std::string digits, bool group)
{
    // zeros counts the '0' and '?' placeholders. When there are none, a zero integer part shows
    // nothing, so "#.00" renders 0.5 as ".50".
    int zeros = 0;
    int placeholders = 0;
    for (const Token* t : part) {
        if (t->kind == Tok::Digit) {
            ++placeholders;
            if (t->text != "#")
                ++zeros;
        }
    }
    if (digits == "0" && zeros == 0)
        digits.clear();
    // "#,##0" with 1234567 gives "1,234,567", and with 5 it gives "5". Each '0' placeholder pads
    // with a zero and each '?' adds a leading space; the grouped block replaces all the
    // placeholders, while literals keep their places.
    if (group) {
        // Grouping: the whole digit block as one grouped number at the first placeholder.
        std::string padded = digits;
        int needZeros = 0, needSpaces = 0;
        for (const Token* t : part) {
            if (t->kind == Tok::Digit && t->text == "0") ++needZeros;
            if (t->kind == Tok::Digit && t->text == "?") ++needSpaces;
        }
        if (int(padded.size()) < needZeros)
            padded.insert(0, std::size_t(needZeros - int(padded.size())), '0');
        std::string grouped = groupThousands(padded);
        if (int(padded.size()) < needZeros + needSpaces)
            grouped.insert(0, std::size_t(needZeros + needSpaces - int(padded.size())), ' ');
        std::string out;
        bool placed = false;
        for (const Token* t : part) {
            if (t->kind == Tok::Digit) {
                if (!placed) {
                    out += grouped;
                    placed = true;
                }
            } else if (t->kind == Tok::Literal) {
                out += t->text;
            }
        }
        return out;
    }
    // Without grouping, digits fill placeholders from the right, and the leftmost placeholder
    // takes all the digits that are left over. Tracing "00-00" with "12345": the pieces are "12",
    // "3", "-", "4", "5", giving "123-45". With "7" the result is "00-07".
    std::vector<std::string> pieces(part.size());
    int di = int(digits.size()) - 1;
    int seen = 0;
    for (int k = int(part.size()) - 1; k >= 0; --k) {
        const Token* t = part[std::size_t(k)];
        if (t->kind == Tok::Literal) {
            pieces[std::size_t(k)] = t->text;
            continue;
        }
        if (t->kind != Tok::Digit)
            continue;
        ++seen;
        std::string piece;
        if (di >= 0) {
            piece = digits[std::size_t(di--)];
            if (seen == placeholders && di >= 0) {
                piece = digits.substr(0, std::size_t(di + 1)) + piece;
                di = -1;
            }
        } else if (t->text == "0") {
            piece = "0";
        } else if (t->text == "?") {
            piece = " ";
        }
        pieces[std::size_t(k)] = piece;
    }
    std::string out;
    // No integer placeholder at all, as in ".00", still shows a nonzero integer part in front: 3.5
    // gives "3.50".
    if (placeholders == 0 && !digits.empty())
        out = digits;
    for (const auto& p : pieces)
        out += p;
    return out;
}

std::string mergeFraction(const std::vector<const Token*>& part, const std::string& digits)
{
    std::string out;
    std::size_t di = 0;
    // The last digit that is not a zero: '#' and '?' drop or blank the zeros after it.
    const std::size_t lastNonZero = digits.find_last_not_of('0');
    for (const Token* t : part) {
        if (t->kind == Tok::Literal || t->kind == Tok::Percent) {
            out += t->text;
            continue;
        }
        if (t->kind != Tok::Digit)
            continue;
        const char d = di < digits.size() ? digits[di] : '0';
        const bool trailing = lastNonZero == std::string::npos || di > lastNonZero;
        ++di;
        if (t->text == "0" || !trailing)
            out += d;
        else if (t->text == "?")
            out += ' ';
    }
    return out;
}

// A number section: integer part, optional point and fraction, optional exponent.
std::string formatWithSection(double v, const Section& s)
{
    const auto& tk = s.tokens;
    for (const Token& t : tk) {
        // Fraction codes such as "# ?/?" are not laid out here; the value is shown as General.
        if (t.kind == Tok::Slash)
            return formatGeneral(v); // fractions are shown as General
    }
    // Percent signs scale the value, each by 100.
    for (const Token& t : tk) {
        if (t.kind == Tok::Percent)
            v *= 100;
    }
    // point is the first '.' before any exponent, and exp is the first exponent token; each is
    // tk.size() when absent.
    std::size_t point = tk.size(), exp = tk.size();
    for (std::size_t i = 0; i < tk.size(); ++i) {
        if (tk[i].kind == Tok::Point && point == tk.size() && exp == tk.size())
            point = i;
        if (tk[i].kind == Tok::Exp && exp == tk.size())
            exp = i;
    }
    const std::size_t intEnd = std::min(point, exp);
    // Commas: between digit placeholders they group; right after the last integer
    // placeholder they divide by a thousand each.
    int firstDigit = -1, lastDigit = -1;
    for (std::size_t i = 0; i < intEnd; ++i) {
        if (tk[i].kind == Tok::Digit) {
            if (firstDigit < 0)
                firstDigit = int(i);
            lastDigit = int(i);
        }
    }
    int lastAnyDigit = -1;
    for (std::size_t i = 0; i < exp; ++i) {
        if (tk[i].kind == Tok::Digit)
            lastAnyDigit = int(i);
    }
    bool group = false;
    int scale = 0;
    // A comma between the first and last integer placeholders turns on grouping. Each comma after
    // the last digit placeholder divides by 1000: "#,##0," turns 1234567 into 1234.567 and shows
    // "1,235". A comma before the first digit does neither, and no comma is ever printed itself.
    for (std::size_t i = 0; i < exp; ++i) {
        if (tk[i].kind != Tok::Comma)
            continue;
        if (i < intEnd && firstDigit >= 0 && int(i) > firstDigit && int(i) < lastDigit)
            group = true;
        else if (lastAnyDigit >= 0 && int(i) > lastAnyDigit)
            ++scale;
    }
    for (int k = 0; k < scale; ++k)
        v /= 1000;

    std::vector<const Token*> fracPart;
    const std::size_t fracEnd = exp;
    for (std::size_t i = point + 1; i < fracEnd && point < tk.size(); ++i)
        fracPart.push_back(&tk[i]);
    int fracDigits = 0;
    for (const Token* t : fracPart) {
        if (t->kind == Tok::Digit)
            ++fracDigits;
    }

    // The integer part as placeholders and literals, percent signs among the literals.
    std::vector<Token> percentAsLiteral;
    // Filled completely before any pointer into it is taken, so the pointers pushed into intTokens
    // stay valid.
    percentAsLiteral.reserve(intEnd);
    std::vector<const Token*> intTokens;
    for (std::size_t i = 0; i < intEnd; ++i) {
        if (tk[i].kind == Tok::Percent)
            percentAsLiteral.push_back({Tok::Literal, "%"});
    }
    std::size_t pl = 0;
    for (std::size_t i = 0; i < intEnd; ++i) {
        if (tk[i].kind == Tok::Digit || tk[i].kind == Tok::Literal)
            intTokens.push_back(&tk[i]);
        else if (tk[i].kind == Tok::Percent)
            intTokens.push_back(&percentAsLiteral[pl++]);
    }

    std::string out;
    // Scientific layout: the exponent is chosen so that the integer placeholders hold the leading
    // digits. "0.00E+00" shows 12345 as "1.23E+04". With a leading '#' and more than one integer
    // place the exponent is a multiple of that count, so "##0.0E+0" shows 12345 as "12.3E+3".
    if (exp < tk.size()) {
        int intPlaces = 0;
        bool leadingHash = false;
        for (const Token* t : intTokens) {
            if (t->kind == Tok::Digit) {
                if (intPlaces == 0 && t->text == "#")
                    leadingHash = true;
                ++intPlaces;
            }
        }
        intPlaces = std::max(intPlaces, 1);
        const double a = std::fabs(v);
        int e = 0;
        if (a != 0) {
            const int mag = int(std::floor(std::log10(a)));
            if (leadingHash && intPlaces > 1)
                e = int(std::floor(double(mag) / intPlaces)) * intPlaces;
            else
                e = mag - (intPlaces - 1);
        }
        Digits d = fixedDigits(a / std::pow(10.0, e), fracDigits);
        // Example: 9.999 with "0.00E+00" gives e = 0, and fixedDigits returns "10.00". Raising e
        // to 1 gives "1.00E+01".
        if (int(d.integer.size()) > intPlaces && !(leadingHash && intPlaces > 1)) {
            // Rounding carried into a new digit (9.99 -> 10.0): shift one place.
            ++e;
            d = fixedDigits(a / std::pow(10.0, e), fracDigits);
        }
        out = mergeInteger(intTokens, d.integer, group);
        if (point < tk.size())
            out += '.';
        out += mergeFraction(fracPart, d.fraction);
        int expDigits = 0;
        std::string after;
        for (std::size_t i = exp + 1; i < tk.size(); ++i) {
            if (tk[i].kind == Tok::Digit)
                ++expDigits;
            else if (tk[i].kind == Tok::Literal)
                after += tk[i].text;
        }
        // With "E+" the sign is always shown; with "E-" only a negative exponent shows '-'. The
        // letter is always written as an uppercase 'E'.
        out += (tk[exp].text == "+" || e < 0) ? (e < 0 ? "E-" : "E+") : "E";
        std::string ed = std::to_string(std::abs(e));
        // The exponent is zero-padded to the number of digit placeholders after it, and literals
        // that follow it are appended after the digits.
        if (int(ed.size()) < expDigits)
            ed.insert(0, std::size_t(expDigits - int(ed.size())), '0');
        out += ed + after;
        return out;
    }
    const Digits d = fixedDigits(v, fracDigits);
    out = mergeInteger(intTokens, d.integer, group);
    // A point with no fraction placeholders still prints, so "0." renders 5 as "5.".
    if (point < tk.size()) {
        out += '.';
        out += mergeFraction(fracPart, d.fraction);
    }
    return out;
}

// ---- Dates ----

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kChineseDays[] = {"日", "一", "二", "三", "四", "五", "六"};

// Zero-pads to at least two characters: 7 gives "07", while 123 stays "123".
std::string pad2(long long v)
{
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

std::string formatDate(double serial, const Section& s, bool date1904)
{
    const auto& tk = s.tokens;
    // Both negative serials and serials past the date range show as eight '#' characters, the way
    // a column too narrow for a date does.
    if (serial < 0 || serial > 2958465.99999999) // beyond 9999-12-31
        return std::string(8, '#');
    // Fractional seconds: ".0", ".00", ".000" right after a seconds code.
    int fracSecDigits = 0;
    bool ampm = false;
    for (std::size_t i = 0; i < tk.size(); ++i) {
        if (tk[i].kind == Tok::Date && (tk[i].text == "am/pm" || tk[i].text == "a/p"))
            ampm = true;
        if (tk[i].kind == Tok::Point && i > 0 && tk[i - 1].kind == Tok::Date && tk[i - 1].text[0] == 's') {
            int n = 0;
            // Only '0' placeholders right after "s." count, and at most three of them, so "ss.000"
            // gives millisecond units and "ss.0000" is treated like "ss.000".
            for (std::size_t j = i + 1; j < tk.size() && tk[j].kind == Tok::Digit && tk[j].text == "0"; ++j)
                ++n;
            fracSecDigits = std::max(fracSecDigits, std::min(n, 3));
        }
    }
    const double unitsPerDay = 86400.0 * std::pow(10.0, fracSecDigits);
    // The whole serial is rounded in units of the shown precision before it is split, so carries
    // reach minutes and days. 0.99999999 with no fractional seconds becomes 86400 units, that is
    // day 1 at 00:00:00, and not 23:59:60.
    const long long units = std::llround(serial * unitsPerDay);
    const long long perSec = (long long)std::llround(std::pow(10.0, fracSecDigits));
    const long long days = units / (long long)unitsPerDay;
    const long long dayUnits = units % (long long)unitsPerDay;
    const long long totalSecs = dayUnits / perSec;
    const long long fracUnits = dayUnits % perSec;
    const long long hour = totalSecs / 3600, minute = totalSecs / 60 % 60, second = totalSecs % 60;

    const ss::CivilDate date = ss::civilFromSerialDay(days, date1904);
    const long long y = date.year;
    const unsigned mo = date.month, d = date.day;
    // weekday indexes kDays and kChineseDays, whose entries begin at Sunday.
    const int weekday = ss::weekdayOfSerialDay(days, date1904);

    // Which "m" codes are minutes: right after an hour code or right before a seconds code.
    std::vector<bool> minute_(tk.size(), false);
    int lastDate = -1;
    // 'm' or 'mm' means minutes when the date code before it is an hour, or when the date code
    // after it is seconds; literals in between do not matter. So "h:mm" and "mm:ss" show minutes,
    // while "yyyy-mm-dd" shows the month. "mmm" and longer are always months.
    for (std::size_t i = 0; i < tk.size(); ++i) {
        if (tk[i].kind != Tok::Date)
            continue;
        if (tk[i].text[0] == 'm' && tk[i].text.size() <= 2) {
            if (lastDate >= 0 && (tk[std::size_t(lastDate)].text[0] == 'h' || tk[std::size_t(lastDate)].text == "[h]"))
                minute_[i] = true;
        }
        if ((tk[i].text[0] == 's' || tk[i].text == "[s]") && lastDate >= 0
            && tk[std::size_t(lastDate)].text[0] == 'm' && tk[std::size_t(lastDate)].text.size() <= 2)
            minute_[std::size_t(lastDate)] = true;
        lastDate = int(i);
    }

    std::string out;
    for (std::size_t i = 0; i < tk.size(); ++i) {
        const Token& t = tk[i];
        switch (t.kind) {
        case Tok::Date: {
            const std::string& c = t.text;
            const std::size_t n = c.size();
            if (c == "[h]") {
                // Elapsed hours include whole days: serial 1.5 shows [h] as 36.
                out += std::to_string(days * 24 + hour);
            } else if (c == "[m]") {
                out += std::to_string((days * 24 + hour) * 60 + minute);
            } else if (c == "[s]") {
                out += std::to_string(((days * 24 + hour) * 60 + minute) * 60 + second);
            } else if (c == "am/pm") {
                out += hour < 12 ? "AM" : "PM";
            } else if (c == "a/p") {
                out += hour < 12 ? "A" : "P";
            } else if (c[0] == 'y') {
                // "yy" and "y" give the year modulo 100 as two digits, and longer runs give the
                // full year.
                out += n <= 2 ? pad2(y % 100) : std::to_string(y);
            } else if (c[0] == 'm' && minute_[i]) {
                out += n == 1 ? std::to_string(minute) : pad2(minute);
            } else if (c[0] == 'm') {
                // One 'm' gives 7, two give 07, three give "Jul", five give "J", and four or six
                // and more give "July".
                if (n == 1) out += std::to_string(mo);
                else if (n == 2) out += pad2(mo);
                else if (n == 3) out += std::string(kMonths[mo - 1]).substr(0, 3);
                else if (n == 5) out += kMonths[mo - 1][0];
                else out += kMonths[mo - 1];
            } else if (c[0] == 'd') {
                if (n == 1) out += std::to_string(d);
                else if (n == 2) out += pad2(d);
                else if (n == 3) out += std::string(kDays[weekday]).substr(0, 3);
                else out += kDays[weekday];
            } else if (c[0] == 'h') {
                long long h = hour;
                // Under an AM/PM code, hours are shown in 12-hour form, with hour 0 shown as 12.
                if (ampm) {
                    h %= 12;
                    if (h == 0)
                        h = 12;
                }
                out += n == 1 ? std::to_string(h) : pad2(h);
            } else if (c[0] == 's') {
                out += n == 1 ? std::to_string(second) : pad2(second);
            } else if (c[0] == 'a') {
                // "aaa" gives the bare Chinese weekday character, and "aaaa" or longer adds the 星期
                // prefix in front.
                out += n == 3 ? kChineseDays[weekday] : std::string("星期") + kChineseDays[weekday];
            }
            break;
        }
        case Tok::Point:
            if (i > 0 && tk[i - 1].kind == Tok::Date && tk[i - 1].text[0] == 's' && fracSecDigits > 0) {
                std::string f = std::to_string(fracUnits);
                // Pads to fracSecDigits with leading zeros: 5 milliseconds shows as "005".
                f.insert(0, std::size_t(fracSecDigits) - std::min<std::size_t>(f.size(), std::size_t(fracSecDigits)), '0');
                out += '.' + f;
                // Skip the zeros that asked for these digits.
                while (i + 1 < tk.size() && tk[i + 1].kind == Tok::Digit && tk[i + 1].text == "0")
                    ++i;
            } else {
                out += '.';
            }
            break;
        case Tok::General:
            out += formatGeneral(serial);
            break;
        case Tok::At:
            break;
        default:
            out += t.text;
            break;
        }
    }
    return out;
}

std::vector<Section> parseSections(std::string_view code)
{
    std::vector<Section> out;
    for (std::string_view part : splitSections(code))
        out.push_back(parseSection(part));
    return out;
}

} // namespace

// Shows up to ten significant digits in fixed form, and switches to scientific when |value| is at
// least 1e11 or below 1e-9. "%.5E" keeps six significant digits, so 123450000000 becomes
// "1.23450E+11", and after trimming zeros "1.2345E+11". An exponent of "100" keeps all three of
// its digits.
std::string formatGeneral(double value)
{
    if (std::isnan(value))
        return "#NUM!";
    if (std::isinf(value))
        return "#NUM!";
    if (value == 0)
        return "0";
    const double a = std::fabs(value);
    char buf[64];
    if (a >= 1e11 || a < 1e-9) {
        std::snprintf(buf, sizeof buf, "%.5E", value);
        std::string s(buf);
        // "1.23450E+11" -> "1.2345E+11"; the exponent keeps two digits at least.
        const std::size_t e = s.find('E');
        std::string mant = trimZeros(s.substr(0, e));
        std::string ex = s.substr(e + 1);
        const char sign = ex[0];
        ex = ex.substr(1);
        while (ex.size() > 2 && ex[0] == '0')
            ex.erase(0, 1);
        return mant + "E" + sign + ex;
    }
    // 1234.56789012 has 4 integer digits, so it gets 6 decimals and shows as "1234.56789". Below
    // 1, 9 decimals are used: 0.000012345678 shows as "0.000012346".
    const int intDigits = a < 1 ? 1 : int(std::floor(std::log10(a))) + 1;
    const int decimals = std::max(0, 10 - intDigits);
    const Digits d = fixedDigits(value, decimals);
    std::string s = d.integer;
    if (!d.fraction.empty())
        s = trimZeros(s + "." + d.fraction);
    // When rounding leaves only zeros, the result is "0" and never "-0".
    if (s == "0")
        return "0";
    return value < 0 ? "-" + s : s;
}

// general short-circuits all parsing. numbers holds the sections that take part in choosing a
// section for a number, while all keeps the text section as well, for formatText.
struct NumberFormat::Parsed {
    bool general = false;
    std::vector<Section> all;
    std::vector<Section> numbers; // without the text section
};

NumberFormat::NumberFormat(std::string_view code)
{
    auto p = std::make_shared<Parsed>();
    // Only an empty code, or exactly "General" in any case, counts as General here.
    // "General;-General" goes through the section parser instead.
    p->general = code.empty() || (code.size() == 7 && startsWithNoCase(code, 0, "general"));
    if (!p->general) {
        p->all = parseSections(code);
        p->numbers = p->all;
        // The text section takes no part in choosing a number's section.
        if (p->numbers.size() == 4
            || (p->numbers.size() > 1 && p->numbers.back().hasAt && !p->numbers.back().isNumber))
            p->numbers.pop_back();
    }
    m_parsed = std::move(p);
}

FormattedText NumberFormat::format(double value, bool date1904) const
{
    FormattedText out;
    if (!std::isfinite(value)) {
        out.text = "#NUM!";
        return out;
    }
    if (m_parsed->general) {
        out.text = formatGeneral(value);
        return out;
    }
    const std::vector<Section>& sections = m_parsed->numbers;

    const Section* chosen = nullptr;
    bool showMinus = false;
    bool anyCondition = false;
    for (const Section& s : sections) {
        if (s.compare != Compare::None)
            anyCondition = true;
    }
    // With conditions, the first matching section wins, and a section without a condition always
    // matches; otherwise the last section is used. "[Red][<0]0;0" shows -5 as a red "5", while
    // "[>100]0;0" shows -5 as "-5".
    if (anyCondition) {
        for (std::size_t i = 0; i < sections.size() && !chosen; ++i) {
            if (matches(sections[i], value))
                chosen = &sections[i];
        }
        if (!chosen)
            chosen = &sections.back();
        // A section for "less than zero" shows the value without its sign, as the negative
        // section does.
        showMinus = value < 0
            && !((chosen->compare == Compare::Lt || chosen->compare == Compare::Le) && chosen->operand <= 0);
    } else if (sections.size() == 1) {
        chosen = &sections[0];
        showMinus = value < 0;
    } else if (value > 0 || (value == 0 && sections.size() == 2)) {
        chosen = &sections[0];
    } else if (value < 0) {
        chosen = &sections[1];
    } else {
        chosen = &sections[2];
    }
    out.color = chosen->color;

    std::string text;
    if (chosen->isDate) {
        text = formatDate(value, *chosen, date1904);
        // Dates never take a minus sign; a negative serial already renders as '#' characters.
        showMinus = false;
    } else if (chosen->isNumber) {
        bool onlyGeneral = true;
        for (const Token& t : chosen->tokens) {
            if (t.kind == Tok::Digit)
                onlyGeneral = false;
        }
        // A number section with General but no digit placeholders replaces each General with
        // |value| and keeps the other tokens, so `General" kg"` shows 5 as "5 kg".
        if (onlyGeneral) {
            for (const Token& t : chosen->tokens) {
                if (t.kind == Tok::General)
                    text += formatGeneral(std::fabs(value));
                else if (t.kind != Tok::At)
                    text += t.text;
            }
        } else {
            text = formatWithSection(std::fabs(value), *chosen);
        }
    } else if (chosen->hasAt) {
        // A text-only format applied to a number shows the number as General.
        text = formatGeneral(std::fabs(value));
    } else {
        // An empty section has no tokens, so the value is hidden entirely: "0;;" shows negatives
        // as "".
        for (const Token& t : chosen->tokens) // literals only ("-" for zero, say)
            text += t.text;
        showMinus = false;
    }
    out.text = showMinus ? "-" + text : text;
    return out;
}

// Text is returned unchanged and uncoloured unless a text section exists: the fourth section, a
// lone section with '@', or a last section with '@' and no digit placeholders. `"Name: "@` turns
// "abc" into "Name: abc".
FormattedText NumberFormat::formatText(std::string_view text) const
{
    FormattedText out;
    out.text = std::string(text);
    if (m_parsed->general)
        return out;
    const std::vector<Section>& sections = m_parsed->all;
    const Section* textSection = nullptr;
    if (sections.size() >= 4)
        textSection = &sections[3];
    else if (sections.size() == 1 && sections[0].hasAt)
        textSection = &sections[0];
    else if (sections.size() > 1 && sections.back().hasAt && !sections.back().isNumber)
        textSection = &sections.back();
    if (!textSection)
        return out;
    out.color = textSection->color;
    std::string s;
    // In the text section, date codes, General and exponent tokens print nothing, and '@' is
    // replaced by the text.
    for (const Token& t : textSection->tokens) {
        if (t.kind == Tok::At)
            s += text;
        else if (t.kind == Tok::Literal || t.kind == Tok::Point || t.kind == Tok::Comma
                 || t.kind == Tok::Percent || t.kind == Tok::Slash || t.kind == Tok::Digit)
            s += t.text;
    }
    out.text = s;
    return out;
}

FormattedText formatNumber(double value, std::string_view code, bool date1904)
{
    // Parses the code on every call; CellPresenter instead keeps one NumberFormat per style in its
    // StyleLook.
    return NumberFormat(code).format(value, date1904);
}

FormattedText formatText(std::string_view text, std::string_view code)
{
    return NumberFormat(code).formatText(text);
}

} // namespace sheetwindow

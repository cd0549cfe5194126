// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/model/stylenames.h"

#include <array>
#include <cstddef>

namespace ss {

namespace {

// Indexed by the enumeration's value, in its order.
constexpr std::array<std::string_view, 19> kPatterns = {
    "none", "solid", "mediumGray", "darkGray", "lightGray", "darkHorizontal", "darkVertical",
    "darkDown", "darkUp", "darkGrid", "darkTrellis", "lightHorizontal", "lightVertical",
    "lightDown", "lightUp", "lightGrid", "lightTrellis", "gray125", "gray0625"};
// Each array lists the names in the order of its enumeration's values, so a value's name is the
// entry at its numeric index.
constexpr std::array<std::string_view, 14> kBorders = {
    "none", "thin", "medium", "dashed", "dotted", "thick", "double", "hair", "mediumDashed",
    "dashDot", "mediumDashDot", "dashDotDot", "mediumDashDotDot", "slantDashDot"};
constexpr std::array<std::string_view, 8> kHAligns = {
    "general", "left", "center", "right", "fill", "justify", "centerContinuous", "distributed"};
constexpr std::array<std::string_view, 5> kVAligns = {"bottom", "center", "top", "justify", "distributed"};

// Each length must equal the last enumerator's value plus one. An enumerator added without a name,
// or a name without an enumerator, then fails to compile. A reordering is not caught.
static_assert(kPatterns.size() == std::size_t(FillPattern::Gray0625) + 1);
static_assert(kBorders.size() == std::size_t(BorderStyle::SlantDashDot) + 1);
static_assert(kHAligns.size() == std::size_t(HAlign::Distributed) + 1);
static_assert(kVAligns.size() == std::size_t(VAlign::Distributed) + 1);

template <typename Enum, std::size_t N>
std::string_view nameIn(const std::array<std::string_view, N>& names, Enum value)
{
    // A value cast from an out-of-range integer gives an empty view instead of reading past the
    // array. For example, BorderStyle(14) gives i = 14 = N, so the result is empty.
    const auto i = std::size_t(value);
    return i < N ? names[i] : std::string_view();
}

template <typename Enum, std::size_t N>
std::optional<Enum> valueIn(const std::array<std::string_view, N>& names, std::string_view name)
{
    // This is a linear search with an exact, case-sensitive comparison: "thin" gives
    // BorderStyle::Thin (1), while "Thin" gives nullopt.
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == name)
            return Enum(i);
    }
    return std::nullopt;
}

} // namespace

// All four name lookups share one overloaded name, picked by the argument's type.
std::string_view styleName(FillPattern pattern) { return nameIn(kPatterns, pattern); }
std::string_view styleName(BorderStyle style) { return nameIn(kBorders, style); }
std::string_view styleName(HAlign align) { return nameIn(kHAligns, align); }
std::string_view styleName(VAlign align) { return nameIn(kVAligns, align); }

// The reverse lookups need separate names because they differ only in return type.
std::optional<FillPattern> fillPatternNamed(std::string_view name) { return valueIn<FillPattern>(kPatterns, name); }
std::optional<BorderStyle> borderStyleNamed(std::string_view name) { return valueIn<BorderStyle>(kBorders, name); }
std::optional<HAlign> hAlignNamed(std::string_view name) { return valueIn<HAlign>(kHAligns, name); }
std::optional<VAlign> vAlignNamed(std::string_view name) { return valueIn<VAlign>(kVAligns, name); }

} // namespace ss

// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <cstdint>
#include <initializer_list>

// The file chooser's options. The ordinal of each value is its bit in the stored mask, so a
// mask written elsewhere reads back as the same set.
enum TQvOpenSaveOption : int {
    osoAllowMultiselect = 0,
    osoCreatePrompt = 1,
    osoExtensionDifferent = 2, // result: set or cleared while a default extension is applied
    osoFileMustExist = 3,
    osoHideReadOnly = 4,
    osoNoChangeDir = 5,
    osoNoDereferenceLinks = 6,
    osoNoReadOnlyReturn = 7,
    osoNoTestFileCreate = 8, // acts nowhere
    osoNoValidate = 9,
    osoOverwritePrompt = 10,
    osoReadOnly = 11, // result: follows the read-only check box
    osoPathMustExist = 12, // acts nowhere
    osoShareAware = 13, // acts nowhere
    osoShowHelp = 14,
    osoAllowTree = 15,
    osoShowTree = 16, // also a result: the tree pane was visible at close
    osoShowHints = 17,
    osoHideFoldersInListWhenTreeVisible = 18,
    osoOleDrag = 19,
    osoOleDrop = 20,
    osoShowHidden = 21,
    osoFilesCanBeFolders = 22,
};

// A set of TQvOpenSaveOption held as a bit mask (bit n = ordinal n). Bits above the last
// ordinal are dropped, so any stored number reads as a valid set.
class TQvOpenSaveOptions {
public:
    static constexpr int kCount = 23;
    static constexpr std::uint32_t kAllBits = (std::uint32_t(1) << kCount) - 1;

    constexpr TQvOpenSaveOptions() = default;
    constexpr TQvOpenSaveOptions(std::initializer_list<TQvOpenSaveOption> options)
    {
        for (TQvOpenSaveOption o : options)
            m_mask |= bit(o);
    }
    static constexpr TQvOpenSaveOptions fromMask(std::uint32_t mask)
    {
        TQvOpenSaveOptions s;
        s.m_mask = mask & kAllBits;
        return s;
    }

    constexpr std::uint32_t mask() const { return m_mask; }
    constexpr bool has(TQvOpenSaveOption o) const { return (m_mask & bit(o)) != 0; }
    constexpr TQvOpenSaveOptions with(TQvOpenSaveOption o) const { return fromMask(m_mask | bit(o)); }
    constexpr TQvOpenSaveOptions without(TQvOpenSaveOption o) const { return fromMask(m_mask & ~bit(o)); }
    constexpr TQvOpenSaveOptions setTo(TQvOpenSaveOption o, bool on) const { return on ? with(o) : without(o); }

    friend constexpr bool operator==(TQvOpenSaveOptions, TQvOpenSaveOptions) = default;

private:
    static constexpr std::uint32_t bit(TQvOpenSaveOption o) { return std::uint32_t(1) << int(o); }
    std::uint32_t m_mask = 0;
};

// What the open dialog starts with: stored as 3833872.
inline constexpr TQvOpenSaveOptions kDefaultOpenOptions{
    osoHideReadOnly, osoAllowTree, osoShowHints, osoOleDrag, osoOleDrop, osoShowHidden};
static_assert(kDefaultOpenOptions.mask() == 3833872);

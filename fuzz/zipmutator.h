// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <cstddef>
#include <cstdint>

// A libFuzzer custom mutator for zip packages (.xlsx, .ods). Byte mutations of a deflated
// package almost never get past the zip layer, so most of the time this opens the package,
// mutates one member's uncompressed content with libFuzzer's own mutators (and dictionary) and
// stores the package again uncompressed; sometimes it mutates the raw bytes, so that the zip
// layer is fuzzed too. A target defines LLVMFuzzerCustomMutator by calling this.
namespace qelvo::fuzz {

std::size_t mutateZip(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed);

} // namespace qelvo::fuzz

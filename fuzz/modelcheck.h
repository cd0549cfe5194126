// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What every fuzz target does with one input: read it as a workbook from memory, accept a
// clean ss::Error, and check that any workbook it gives back keeps the model's promises
// (sorted rows and cells inside the sheet, valid string and style ids, merges inside the
// sheet, an existing active sheet). A broken promise aborts, so libFuzzer keeps the input.
namespace qelvo::fuzz {

void readAndCheck(const std::uint8_t* data, std::size_t size, const std::string& name);

} // namespace qelvo::fuzz

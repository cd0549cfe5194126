// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers

// libFuzzer target: the .xlsx reader, through the engine's one entry for bytes in memory.
// Any exception other than ss::Error, a crash, a sanitizer report, a leak or a timeout is a
// finding.

#include "fuzz/modelcheck.h"
#include "fuzz/zipmutator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qelvo::fuzz::readAndCheck(data, size, "fuzz.xlsx");
    return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed)
{
    return qelvo::fuzz::mutateZip(data, size, maxSize, seed);
}

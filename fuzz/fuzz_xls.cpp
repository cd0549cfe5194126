// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers

// libFuzzer target: the .xls reader, through the engine's one entry for bytes in memory.
// Any exception other than ss::Error, a crash, a sanitizer report, a leak or a timeout is a
// finding.

#include "fuzz/modelcheck.h"

// An OLE2 file stores its streams uncompressed, so libFuzzer's byte mutations reach the BIFF
// records directly; no custom mutator is needed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qelvo::fuzz::readAndCheck(data, size, "fuzz.xls");
    return 0;
}

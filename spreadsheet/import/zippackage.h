// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

typedef struct zip zip_t;

namespace ss {

// A zip package (.xlsx, .ods) opened for reading members by name, over libzip.
//
// Every failure throws FileError with a message that starts with the package's display name:
// not a zip, truncated or corrupt data, an encrypted member, a missing member, or too much data.
// Decompressed bytes are counted while they stream, never taken from the headers: one member may
// give at most kMaxMemberBytes, all reads of one package together at most kMaxTotalBytes, and a
// member past kRatioGraceBytes may not expand more than kMaxRatio times its compressed size. So a
// small file can never make the reader chew through gigabytes.
//
// Not thread-safe: one package is read by one thread at a time. Reads are const because they
// leave the package as it was (apart from the byte count).
class ZipPackage {
public:
    static constexpr std::uint64_t kMaxMemberBytes = 1ull << 30;
    static constexpr std::uint64_t kMaxTotalBytes = 2ull << 30;
    static constexpr std::uint64_t kRatioGraceBytes = 16ull << 20;
    static constexpr std::uint64_t kMaxRatio = 200;

    // Opens the file at `path`; `path` is the name used in messages.
    explicit ZipPackage(const std::string& path);
    // Opens a package held in memory, which must outlive this object. `name` stands for the file
    // in messages.
    ZipPackage(const void* data, std::size_t size, std::string name);
    ~ZipPackage();
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    const std::string& name() const { return m_name; }

    // Member names as stored. Lookups below take a name with or without a leading "/" and fall
    // back to a match without regard to case (package part names are case-insensitive).
    std::vector<std::string> names() const;
    bool has(std::string_view member) const;

    // Streams the member's decompressed bytes to `sink` in chunks of up to 256 KiB, in order,
    // on the calling thread. A large member inflates on a helper thread meanwhile, which ends
    // before read returns (also when `sink` throws). A missing member is a FileError.
    using Sink = std::function<void(std::string_view chunk)>;
    void read(std::string_view member, const Sink& sink) const;
    // The whole member as one string (for small parts).
    std::string readAll(std::string_view member) const;
    // At most the first `maxBytes` bytes of the member (to sniff a part that may be hostile).
    std::string readPrefix(std::string_view member, std::size_t maxBytes) const;

private:
    [[noreturn]] void fail(const std::string& what) const;
    std::int64_t locate(std::string_view member) const;

    std::string m_name;
    zip_t* m_zip = nullptr;
    mutable std::uint64_t m_totalRead = 0;
};

} // namespace ss

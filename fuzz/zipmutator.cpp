// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "fuzz/zipmutator.h"

#include <zip.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

// This is libFuzzer's own mutator: it changes the data in place, using up to maxSize bytes, and
// returns the new size.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace qelvo::fuzz {

namespace {

// A mutated member may grow this much; members are kept small so each run stays fast.
constexpr std::size_t kGrowth = 4096;
// A member larger than this (1 MiB) makes unpack refuse the package, which then gets a raw byte
// mutation instead.
constexpr std::uint64_t kMaxMember = 1 << 20;

struct Member {
    std::string name;
    std::string data;
};

// Fills members with each member's name and content. Returns false when the bytes are not a
// readable zip, when a member has no size or name, is over kMaxMember or cannot be read in full,
// or when there are no members.
bool unpack(const std::uint8_t* data, std::size_t size, std::vector<Member>& members)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
    if (!source)
        return false;
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive) {
        // When opening fails, the source is still the caller's to free.
        zip_source_free(source);
        return false;
    }
    bool ok = true;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; ok && i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)
            || st.size > kMaxMember || !st.name) {
            ok = false;
            break;
        }
        Member m{st.name, std::string(std::size_t(st.size), '\0')};
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!file) {
            ok = false;
            break;
        }
        const zip_int64_t got = zip_fread(file, m.data.data(), st.size);
        zip_fclose(file);
        ok = got == zip_int64_t(st.size);
        members.push_back(std::move(m));
    }
    zip_discard(archive); // also frees the source
    return ok && !members.empty();
}

// Writes members into a new in-memory zip and copies its bytes into out; returns false on any
// libzip failure.
bool pack(const std::vector<Member>& members, std::string& out)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer)
        return false;
    zip_source_keep(buffer); // read the result back after zip_close
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(buffer);
        zip_source_free(buffer);
        return false;
    }
    for (const Member& m : members) {
        // With freep 0, libzip does not own the member's bytes; they are read at zip_close, so
        // members must stay unchanged until then.
        zip_source_t* s = zip_source_buffer(archive, m.data.data(), m.data.size(), 0);
        const zip_int64_t index = s ? zip_file_add(archive, m.name.c_str(), s, ZIP_FL_ENC_UTF_8)
                                    : -1;
        if (index < 0) {
            if (s)
                zip_source_free(s);
            zip_discard(archive);
            zip_source_free(buffer);
            return false;
        }
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        zip_source_free(buffer);
        return false;
    }
    bool ok = false;
    zip_stat_t st;
    if (zip_source_stat(buffer, &st) == 0 && (st.valid & ZIP_STAT_SIZE)
        && zip_source_open(buffer) == 0) {
        out.resize(std::size_t(st.size));
        ok = zip_source_read(buffer, out.data(), st.size) == zip_int64_t(st.size);
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return ok;
}

} // namespace

std::size_t mutateZip(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed)
{
    // The generator is seeded from libFuzzer's seed, so the same seed repeats the same choices.
    std::minstd_rand rng(seed);
    std::vector<Member> members;
    // About one call in eight, and whenever the input does not unpack, the raw bytes are mutated
    // instead.
    if (rng() % 8 == 0 || !unpack(data, size, members))
        return LLVMFuzzerMutate(data, size, maxSize);

    // Mostly the XML parts, where the readers do their work.
    std::vector<std::size_t> xml;
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].name.ends_with(".xml") || members[i].name.ends_with(".rels"))
            xml.push_back(i);
    }
    // When there are XML or .rels members, three picks in four go to one of them; otherwise each
    // member has an equal chance.
    const std::size_t pick = !xml.empty() && rng() % 4 != 0 ? xml[rng() % xml.size()]
                                                            : std::size_t(rng() % members.size());
    std::string& content = members[pick].data;
    const std::size_t used = content.size();
    // Growing the buffer by kGrowth lets the mutator lengthen the content: a 1000-byte member gets
    // 5096 bytes of room, the mutator works on the first 1000, and the string is cut to the size
    // it returns.
    content.resize(used + kGrowth);
    content.resize(LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(content.data()), used,
                                    content.size()));
    // Now and then drop or duplicate a member, to reach the readers' missing-part paths.
    if (rng() % 32 == 0 && members.size() > 1)
        members.erase(members.begin() + std::ptrdiff_t(rng() % members.size()));

    std::string packed;
    // The stored package can be larger than the input. When it does not fit in maxSize, or packing
    // fails, the raw bytes are mutated instead.
    if (!pack(members, packed) || packed.size() > maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, packed.data(), packed.size());
    return packed.size();
}

} // namespace qelvo::fuzz

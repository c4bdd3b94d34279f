// The mix tables of the levels in use, shared: every slot at the same attenuation and
// pan mixes from one table (and one form for the vector kernel). A table is built the
// first time its level is asked for and kept after its last slot lets go, so a song that
// pans back and forth, a step at a time, finds its few levels already built: a pan
// change costs a lookup, not a table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "sound/mix_fast_form.h"

class MixLevels {
  public:
    using Id = std::uint16_t;
    // At most this many holds at once (one per slot of the bank).
    static constexpr std::size_t kMaxHolds = 512;

    // Builds the kernel's form beside each table, when there is a kernel.
    explicit MixLevels(std::optional<VectorKernel> kernel);
    MixLevels(const MixLevels&) = delete;
    MixLevels& operator=(const MixLevels&) = delete;

    // The level's tables, held once more: kept, or built over the level least recently
    // let go. Allocates nothing.
    Id Acquire(std::int32_t attenuation, std::int32_t pan);
    // Holds a held level once more.
    void Hold(Id id) { ++entries_[id].holds; }
    // Lets go of one hold; a level nobody holds stays built until its room is needed.
    void Release(Id id);

    bool Is(Id id, std::int32_t attenuation, std::int32_t pan) const {
        return entries_[id].key == Key(attenuation, pan);
    }
    // 256 packed contributions (BuildMixTable's).
    const std::uint64_t* Table(Id id) const { return tables_[id].data(); }
    // Its form for the kernel.
    const FastMixForm& Form(Id id) const { return forms_[id]; }

  private:
    // Spare rooms keep levels let go; one more than the holds leaves room for a level
    // acquired before the one it replaces is let go.
    static constexpr std::size_t kLevels = kMaxHolds + 128;
    static constexpr std::size_t kBuckets = 2048;  // a power of two, at least 2 x kLevels
    static constexpr Id kNone = 0xFFFF;
    static constexpr std::uint64_t kNoKey = ~std::uint64_t{0};  // no attenuation is positive

    struct Entry {
        std::uint64_t key = kNoKey;
        std::uint32_t holds = 0;
        Id older = kNone;  // the list of levels nobody holds, least recently let go first
        Id newer = kNone;
    };

    static std::uint64_t Key(std::int32_t attenuation, std::int32_t pan) {
        return (std::uint64_t{static_cast<std::uint32_t>(attenuation)} << 32) |
               static_cast<std::uint32_t>(pan);
    }
    static std::size_t Home(std::uint64_t key) {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 53) & (kBuckets - 1);
    }
    std::size_t Bucket(std::uint64_t key) const;  // its bucket, or the empty one it would take
    void Unhash(std::uint64_t key);
    void Unlink(Id id);
    void Append(Id id);

    const std::optional<VectorKernel> kernel_;
    std::unique_ptr<std::array<std::uint64_t, 256>[]> tables_;
    std::unique_ptr<FastMixForm[]> forms_;
    std::array<Entry, kLevels> entries_{};
    std::array<Id, kBuckets> buckets_;
    Id oldest_ = kNone;  // the unheld list's ends
    Id newest_ = kNone;
};

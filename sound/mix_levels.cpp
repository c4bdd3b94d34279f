#include "sound/mix_levels.h"

#include "sound/mix_table.h"

MixLevels::MixLevels(std::optional<VectorKernel> kernel)
    : kernel_(kernel),
      tables_(std::make_unique<std::array<std::uint64_t, 256>[]>(kLevels)),
      forms_(std::make_unique<FastMixForm[]>(kLevels)) {
    buckets_.fill(kNone);
    for (std::size_t i = 0; i < kLevels; ++i) Append(static_cast<Id>(i));
}

std::size_t MixLevels::Bucket(std::uint64_t key) const {
    std::size_t b = Home(key);
    while (buckets_[b] != kNone && entries_[buckets_[b]].key != key) b = (b + 1) & (kBuckets - 1);
    return b;
}

// Linear probing's deletion: later keys of the run move back into the gap, so every key
// stays reachable from its home without markers.
void MixLevels::Unhash(std::uint64_t key) {
    std::size_t gap = Bucket(key);
    if (buckets_[gap] == kNone) return;
    for (std::size_t b = (gap + 1) & (kBuckets - 1); buckets_[b] != kNone;
         b = (b + 1) & (kBuckets - 1)) {
        const std::size_t home = Home(entries_[buckets_[b]].key);
        // It may move when its home does not lie after the gap on the way to it.
        const bool between = gap <= b ? (gap < home && home <= b) : (gap < home || home <= b);
        if (!between) {
            buckets_[gap] = buckets_[b];
            gap = b;
        }
    }
    buckets_[gap] = kNone;
}

void MixLevels::Unlink(Id id) {
    Entry& e = entries_[id];
    (e.older == kNone ? oldest_ : entries_[e.older].newer) = e.newer;
    (e.newer == kNone ? newest_ : entries_[e.newer].older) = e.older;
    e.older = e.newer = kNone;
}

void MixLevels::Append(Id id) {
    Entry& e = entries_[id];
    e.older = newest_;
    e.newer = kNone;
    (newest_ == kNone ? oldest_ : entries_[newest_].newer) = id;
    newest_ = id;
}

MixLevels::Id MixLevels::Acquire(std::int32_t attenuation, std::int32_t pan) {
    const std::uint64_t key = Key(attenuation, pan);
    std::size_t bucket = Bucket(key);
    Id id = buckets_[bucket];
    if (id == kNone) {
        // More holds than kMaxHolds would leave none unheld here.
        id = oldest_;
        if (entries_[id].key != kNoKey) {
            Unhash(entries_[id].key);
            bucket = Bucket(key);
        }
        entries_[id].key = key;
        buckets_[bucket] = id;
        BuildMixTable(attenuation, pan, tables_[id].data());
        if (kernel_) BuildFastMixForm(tables_[id].data(), *kernel_, forms_[id]);
    }
    if (entries_[id].holds++ == 0) Unlink(id);
    return id;
}

void MixLevels::Release(Id id) {
    if (--entries_[id].holds == 0) Append(id);
}

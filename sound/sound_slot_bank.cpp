/*
 * Keeps 512 slots of 8-bit mono samples and mixes every playing slot into interleaved stereo
 * frames. Each slot has a 32.32 fixed-point position and step, play and loop flags, attenuation
 * and pan in hundredths of a dB, and a reference-counted level id in levels_. The setters turn the
 * SlotControl scales into device units and drop values outside the device range. Mixing runs in
 * chunks of at most kMixChunk frames. SumChunk visits the slots flagged in mayPlay_; unit-step
 * voices whose form fits the kernel go to VectorMixAdd, and the rest go through packed tables
 * flushed in groups. MixLocked then rounds the 64-bit sums. Public calls take mutex_ for each
 * call; the Locked methods do the same work for a caller that already holds it.
 */
#include "sound/sound_slot_bank.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "base/try_allocate.h"
#include "sound/mix_table.h"

namespace {

// Volumes -950..300 map onto -10000..0: 150 gives 150 x 8 - 2400 = -1200, while 301 gives +8 and
// is refused.
constexpr std::int32_t kMinAttenuation = -10000;
// Pans -744..1256 map inside -10000..10000; the 0..512 scale reaches only -2560..2560.
constexpr std::int32_t kMaxPan = 10000;

bool InRange(int slot) {
    return slot >= 0 && slot < kSlotCount;
}

// The device units as a 32-bit program computes them: the product wraps.
std::int32_t Wrap(std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

std::vector<std::uint8_t> SilentSamples(std::uint32_t bytes) {
    std::vector<std::uint8_t> samples;
    // A failed allocation yields an empty vector, which callers detect by its size. 128 is the
    // silent midpoint of unsigned 8-bit PCM.
    if (!TryResize(samples, std::size_t{bytes}, std::uint8_t{128})) return {};
    return samples;
}

// No kernel means every voice is mixed through tables. That happens on the Table path, or when
// VectorKernelRuns rejects a named kernel on this processor.
std::optional<VectorKernel> KernelFor(MixPath path) {
    switch (path) {
        case MixPath::Fastest:
            return FastestVectorKernel();
        case MixPath::Avx512:
        case MixPath::Avx2:
        case MixPath::Simd128: {
            const VectorKernel kernel = path == MixPath::Avx512 ? VectorKernel::Avx512
                                        : path == MixPath::Avx2 ? VectorKernel::Avx2
                                                                : VectorKernel::Simd128;
            if (VectorKernelRuns(kernel)) return kernel;
            return std::nullopt;
        }
        case MixPath::Table:
            break;
    }
    return std::nullopt;
}

}  // namespace

SoundSlotBank::SoundSlotBank(BankAccess access, MixPath path)
    : access_(access),
      kernel_(KernelFor(path)),
      levels_(kernel_),
      stage_(std::make_unique<std::uint8_t[]>(std::size_t{kSlotCount} * kMixChunk)) {
    // Every slot starts at full volume and centre pan: one level for all.
    level_[0] = levels_.Acquire(0, 0);
    for (int s = 1; s < kSlotCount; ++s) {
        level_[s] = level_[0];
        // Each Hold counts one more holder, so the shared level is held once per slot, and every
        // later Release in SetLevel is balanced.
        levels_.Hold(level_[0]);
    }
}

void SoundSlotBank::SetLevel(int slot) {
    const Slot& s = slots_[slot];
    const MixLevels::Id old = level_[slot];
    // A step pans the 24 slots of a track alike: the slot before often has this level.
    if (slot > 0 && levels_.Is(level_[slot - 1], s.attenuation, s.pan)) {
        level_[slot] = level_[slot - 1];
        levels_.Hold(level_[slot]);
    } else {
        level_[slot] = levels_.Acquire(s.attenuation, s.pan);
    }
    // The old id is released only after the new one is held, which keeps the entry alive when old
    // and new are the same entry.
    levels_.Release(old);
}

SoundSlotBank::~SoundSlotBank() = default;

bool SoundSlotBank::InitSound(bool deviceAvailable) {
    std::array<Slot, kSlotCount> old;
    {
        BankGuard lock(mutex_);
        // Swapping the whole array out under the lock lets the old buffers be freed after the lock
        // is released, when old leaves scope.
        std::swap(old, slots_);
        device_.store(deviceAvailable);
    }
    return deviceAvailable;
}

bool SoundSlotBank::Acceptable(int slot, std::uint32_t bytes, const WaveFormat& f) const {
    return device_.load() && InRange(slot) && bytes > 0 && bytes <= kMaxSlotBytes &&
           f.formatTag == kWaveFormatPcm && f.channels == 1 && f.bitsPerSample == 8 &&
           f.blockAlign == 1 && f.samplesPerSec >= kMinSlotRate && f.samplesPerSec <= kMaxSlotRate;
}

void SoundSlotBank::InstallLocked(int slot, std::vector<std::uint8_t>& samples,
                                  const WaveFormat& format) {
    Slot& s = slots_[slot];
    // The slot's previous buffer moves into the caller's vector and is freed there.
    std::swap(s.samples, samples);
    s.filled = true;
    s.format = format;
    // Source samples advanced per output frame, in 32.32 fixed point: a slot at the voice rate
    // steps 1 << 32, and one at half that rate steps 1 << 31.
    s.step = (std::uint64_t{format.samplesPerSec} << 32) / kVoiceFormat.samplesPerSec;
    s.pos = 0;
    s.playing = false;
    s.looping = false;
    s.attenuation = 0;
    s.pan = 0;
    // An empty loud range (first at the end, end at 0) marks the fresh buffer as all silence until
    // FillLocked measures it.
    s.loudFirst = s.samples.size();
    s.loudEnd = 0;
    SetLevel(slot);
}

bool SoundSlotBank::CreateSlotBuffer(int slot, std::uint32_t bytes, const WaveFormat& format) {
    if (!Acceptable(slot, bytes, format)) return false;
    // Allocate and free outside the lock so the audio thread never waits for the heap.
    std::vector<std::uint8_t> samples = SilentSamples(bytes);
    // On a failed allocation the slot is left as it was.
    if (samples.size() != bytes) return false;
    BankGuard lock(mutex_);
    InstallLocked(slot, samples, format);
    return true;
}

bool SoundSlotBank::Locked::CreateSlotBuffer(int slot, std::uint32_t bytes,
                                             const WaveFormat& format) {
    // Works like the public call, but the caller already holds the lock, so allocation and freeing
    // of the old buffer happen under it.
    if (!bank_.Acceptable(slot, bytes, format)) return false;
    std::vector<std::uint8_t> samples = SilentSamples(bytes);
    if (samples.size() != bytes) return false;
    bank_.InstallLocked(slot, samples, format);
    return true;
}

bool SoundSlotBank::FillLocked(int slot, const std::uint8_t* samples, std::uint32_t count) {
    if (!InRange(slot) || samples == nullptr) return false;
    Slot& s = slots_[slot];
    // Samples past count keep what the buffer held before.
    if (!s.filled || count == 0 || count > s.samples.size()) return false;
    std::memcpy(s.samples.data(), samples, count);
    const auto loud = [](std::uint8_t b) { return b != 128; };
    // The loud range is measured over the whole buffer: 128,130,128,90,128 gives loudFirst 1 and
    // loudEnd 4, and an all-128 buffer gives loudFirst = size and loudEnd = 0.
    const auto first = std::find_if(s.samples.begin(), s.samples.end(), loud);
    const auto last = std::find_if(s.samples.rbegin(), s.samples.rend(), loud);
    s.loudFirst = static_cast<std::uint64_t>(first - s.samples.begin());
    s.loudEnd = static_cast<std::uint64_t>(s.samples.rend() - last);
    return true;
}

bool SoundSlotBank::FillSlot(int slot, const std::uint8_t* samples, std::uint32_t count) {
    BankGuard lock(mutex_);
    return FillLocked(slot, samples, count);
}

bool SoundSlotBank::Locked::FillSlot(int slot, const std::uint8_t* samples, std::uint32_t count) {
    return bank_.FillLocked(slot, samples, count);
}

void SoundSlotBank::ReleaseSlot(int slot) {
    if (!InRange(slot)) return;
    Slot old;
    {
        BankGuard lock(mutex_);
        // A default-constructed Slot takes the old one's place, and the old buffer is freed
        // outside the lock when old leaves scope.
        std::swap(old, slots_[slot]);
    }
}

void SoundSlotBank::Locked::ReleaseSlot(int slot) {
    if (!InRange(slot)) return;
    Slot old;
    // The caller holds the lock, so the buffer is freed under it.
    std::swap(old, bank_.slots_[slot]);
}

void SoundSlotBank::PlayLocked(int slot, int mode) {
    if (!InRange(slot) || !slots_[slot].filled) return;
    Slot& s = slots_[slot];
    switch (mode) {
        case kPlayOnce:
            // The mayPlay_ bit makes SumChunk visit the slot, and only SumChunk clears it, once it
            // finds the slot not playing.
            mayPlay_[std::size_t(slot) / 64] |= std::uint64_t{1} << (slot % 64);
            s.pos = 0;
            s.playing = true;
            s.looping = false;
            break;
        // Looping resumes from the current position, with no rewind.
        case kPlayLooping:
            mayPlay_[std::size_t(slot) / 64] |= std::uint64_t{1} << (slot % 64);
            s.playing = true;
            s.looping = true;
            break;
        // Stopping keeps pos, and the mayPlay_ bit stays set until SumChunk clears it.
        case kPlayStop:
            s.playing = false;
            break;
        default:
            break;
    }
}

void SoundSlotBank::PlaySlot(int slot, int mode) {
    BankGuard lock(mutex_);
    PlayLocked(slot, mode);
}

void SoundSlotBank::VolumeLocked(int slot, std::int32_t volume) {
    if (!InRange(slot) || !slots_[slot].filled) return;
    const std::int32_t attenuation = Wrap(std::int64_t{volume} * 8 - 2400);
    if (attenuation < kMinAttenuation || attenuation > 0) return;  // the device refuses it
    Slot& s = slots_[slot];
    // An unchanged value skips SetLevel and its level lookup.
    if (s.attenuation == attenuation) return;
    s.attenuation = attenuation;
    SetLevel(slot);
}

void SoundSlotBank::SetSlotVolume(int slot, std::int32_t volume) {
    BankGuard lock(mutex_);
    VolumeLocked(slot, volume);
}

void SoundSlotBank::PanLocked(int slot, std::int32_t pan) {
    if (!InRange(slot) || !slots_[slot].filled) return;
    // For example, 256 gives 0 (centre), 0 gives -2560 and 512 gives +2560.
    const std::int32_t value = Wrap(std::int64_t{pan} * 10 - 2560);
    if (value < -kMaxPan || value > kMaxPan) return;  // the device refuses it
    Slot& s = slots_[slot];
    if (s.pan == value) return;
    s.pan = value;
    SetLevel(slot);
}

void SoundSlotBank::SetSlotPan(int slot, std::int32_t pan) {
    BankGuard lock(mutex_);
    PanLocked(slot, pan);
}

void SoundSlotBank::StopAllSlots() {
    BankGuard lock(mutex_);
    // Positions are kept; the next SumChunk clears the mayPlay_ bits.
    for (Slot& s : slots_) s.playing = false;
}

void SoundSlotBank::Mix(std::int16_t* stereoOut, std::size_t frames) {
    BankGuard lock(mutex_);
    MixLocked(stereoOut, frames, nullptr);
}

// Adds the voice's contributions for `frames` frames. A voice that ends early still
// adds the bare bias for the rest, as every voice counted in a group must.
void SoundSlotBank::MixVoice(Slot& s, const std::uint64_t* table, std::size_t frames) {
    // One bias value in both 32-bit halves. It is added for frames past the end so that
    // FlushGroup's voices x kMixBias subtraction stays exact.
    constexpr std::uint64_t kBiasPair = (std::uint64_t{kMixBias} << 32) | kMixBias;
    const std::uint8_t* data = s.samples.data();
    const std::uint64_t size = s.samples.size();
    std::uint64_t* acc = packed_.data();
    // At unit step each frame reads the next whole sample, so runs go straight through table
    // lookups, four per pass, and are split only at the buffer's end.
    if (s.step == kUnitStep) {
        std::uint64_t at = s.pos >> 32;
        std::size_t i = 0;
        while (i < frames) {
            const std::size_t m =
                static_cast<std::size_t>(std::min<std::uint64_t>(frames - i, size - at));
            const std::uint8_t* src = data + at;
            std::uint64_t* dst = acc + i;
            std::size_t j = 0;
            for (; j + 4 <= m; j += 4) {
                dst[j] += table[src[j]];
                dst[j + 1] += table[src[j + 1]];
                dst[j + 2] += table[src[j + 2]];
                dst[j + 3] += table[src[j + 3]];
            }
            for (; j < m; ++j) dst[j] += table[src[j]];
            i += m;
            at += m;
            // Reaching the end rewinds to 0; a one-shot voice then stops and pads the rest of the
            // chunk with bias.
            if (at >= size) {
                at = 0;
                if (!s.looping) {
                    s.playing = false;
                    for (; i < frames; ++i) acc[i] += kBiasPair;
                }
            }
        }
        s.pos = at << 32;
        return;
    }
    // Otherwise pos advances by a fractional step, and the end is compared in the same 32.32
    // units.
    const std::uint64_t end = size << 32;
    for (std::size_t i = 0; i < frames; ++i) {
        if (s.pos >= end) {
            if (!s.looping) {
                acc[i] += kBiasPair;
                continue;
            }
            // Modulo, rather than a reset, keeps the fraction that ran past the end, so a loop
            // stays in phase.
            s.pos %= end;
        }
        acc[i] += table[data[s.pos >> 32]];
        s.pos += s.step;
    }
    // A position left at or past the end is settled here so the next chunk starts in range: it
    // wraps when looping and is stopped and rewound otherwise.
    if (s.pos >= end) {
        if (s.looping) {
            s.pos %= end;
        } else {
            s.playing = false;
            s.pos = 0;
        }
    }
}

void SoundSlotBank::FlushGroup(std::size_t frames, std::int64_t voices) {
    // Left sits in the low 32 bits and right in the high 32 bits. Each voice adds kMixBias per
    // channel per frame, so a group of 3 voices has 3 x kMixBias removed from each channel before
    // widening to 64 bits.
    const std::int64_t bias = voices * std::int64_t{kMixBias};
    for (std::size_t i = 0; i < frames; ++i) {
        const std::uint64_t p = packed_[i];
        sums_[i] += static_cast<std::int64_t>(p & 0xFFFFFFFFu) - bias;
        sums_[kMixChunk + i] += static_cast<std::int64_t>(p >> 32) - bias;
        packed_[i] = 0;
    }
}

// Advances a 22050 Hz voice over `frames` frames as MixVoice does and returns its bytes
// for them, or null when they are all silence (which adds exactly nothing).
const std::uint8_t* SoundSlotBank::VectorRow(Slot& s, std::size_t frames, std::size_t stageRow) {
    const std::uint8_t* data = s.samples.data();
    const std::uint64_t size = s.samples.size();
    std::uint64_t at = s.pos >> 32;
    // A span lying wholly inside the buffer is returned in place, without copying.
    if (at + frames <= size) {
        // The span is silent when it starts at or past loudEnd or ends at or before loudFirst.
        const bool silent = at >= s.loudEnd || at + frames <= s.loudFirst;
        const std::uint8_t* row = data + at;
        at += frames;
        if (at >= size) {
            at = 0;
            if (!s.looping) s.playing = false;
        }
        s.pos = at << 32;
        return silent ? nullptr : row;
    }
    // A span crossing the end is built in this voice's own stage row, so every row stays valid
    // until VectorMixAdd reads them all.
    std::uint8_t* row = &stage_[stageRow * kMixChunk];
    std::size_t i = 0;
    while (i < frames) {
        const std::size_t m =
            static_cast<std::size_t>(std::min<std::uint64_t>(frames - i, size - at));
        std::memcpy(row + i, data + at, m);
        i += m;
        at += m;
        if (at >= size) {
            at = 0;
            if (!s.looping) {
                s.playing = false;
                // A one-shot voice's remaining frames are padded with 128, which is silence.
                std::memset(row + i, 128, frames - i);
                i = frames;
            }
        }
    }
    s.pos = at << 32;
    return row;
}

void SoundSlotBank::SumChunk(std::size_t n) {
    std::int64_t* const left = sums_.data();
    std::int64_t* const right = sums_.data() + kMixChunk;
    std::fill_n(left, n, 0);
    std::fill_n(right, n, 0);
    std::int64_t inGroup = 0;
    std::size_t vectorCount = 0;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // word is a reference, so bits cleared below persist in mayPlay_.
        std::uint64_t& word = mayPlay_[std::size_t(slot) / 64];
        if (word == 0) {
            // Together with the loop increment, this moves to the first slot of the next 64, for
            // example from 0 to 64.
            slot |= 63;  // none of these 64
            continue;
        }
        const std::uint64_t bit = std::uint64_t{1} << (slot % 64);
        if ((word & bit) == 0) continue;
        Slot& s = slots_[slot];
        if (!s.playing) {
            // A stopped slot loses its bit here and costs nothing in later chunks until PlayLocked
            // sets it again.
            word &= ~bit;
            continue;
        }
        const FastMixForm& form = levels_.Form(level_[slot]);
        // Only unit-step voices whose form the kernel accepts are mixed by vector; every other
        // voice takes the table path.
        if (kernel_ && s.step == kUnitStep && FormFits(*kernel_, form)) {
            // A silent row adds nothing and is dropped, although the voice's position has still
            // advanced.
            if (const std::uint8_t* row = VectorRow(s, n, vectorCount))
                vectorVoices_[vectorCount++] = {row, &form};
            continue;
        }
        // packed_ is cleared before each group's first voice, because every voice adds into it.
        if (inGroup == 0) std::fill_n(packed_.begin(), n, 0);
        MixVoice(s, levels_.Table(level_[slot]), n);
        // Flushing after kMixGroupVoices voices limits how many entries each 32-bit half collects
        // before it is widened to 64 bits.
        if (++inGroup == kMixGroupVoices) {
            FlushGroup(n, inGroup);
            inGroup = 0;
        }
    }
    if (inGroup > 0) FlushGroup(n, inGroup);
    // Vector voices are added after all table groups, into the same left and right sums.
    if (kernel_) VectorMixAdd(*kernel_, vectorVoices_.data(), vectorCount, n, left, right);
}

void SoundSlotBank::MixLocked(std::int16_t* out, std::size_t frames, ClipMeter* meter) {
    while (frames > 0) {
        // Each pass mixes at most kMixChunk frames, the size of each half of sums_ and of each
        // stage row.
        const std::size_t n = std::min(frames, kMixChunk);
        SumChunk(n);
        const std::int64_t* left = sums_.data();
        const std::int64_t* right = sums_.data() + kMixChunk;
        // The meter is given the rounded values before saturation.
        if (kernel_ && meter) {
            VectorRoundMix(*kernel_, left, right, n, out, *meter);
        } else if (kernel_) {
            VectorRoundMix(*kernel_, left, right, n, out);
        } else {
            for (std::size_t i = 0; i < n; ++i) {
                out[2 * i] = RoundMixSum(left[i]);
                out[2 * i + 1] = RoundMixSum(right[i]);
            }
            if (meter) {
                for (std::size_t i = 0; i < n; ++i) {
                    meter->Add(RoundMixSumWide(left[i]));
                    meter->Add(RoundMixSumWide(right[i]));
                }
            }
        }
        out += 2 * n;
        frames -= n;
    }
}

void SoundSlotBank::MixLocked(std::int32_t* out, std::size_t frames) {
    while (frames > 0) {
        const std::size_t n = std::min(frames, kMixChunk);
        SumChunk(n);
        for (std::size_t i = 0; i < n; ++i) {
            // The sums are rounded without saturation, for an output stage that scales them.
            out[2 * i] = RoundMixSumWide(sums_[i]);
            out[2 * i + 1] = RoundMixSumWide(sums_[kMixChunk + i]);
        }
        out += 2 * n;
        frames -= n;
    }
}

void SoundSlotBank::Mix(std::int32_t* stereoOut, std::size_t frames) {
    BankGuard lock(mutex_);
    MixLocked(stereoOut, frames);
}

int SoundSlotBank::SoundingLocked() const {
    int count = 0;
    for (const Slot& s : slots_) count += s.playing ? 1 : 0;
    return count;
}

std::uint64_t SoundSlotBank::SilentInLocked() const {
    std::uint64_t longest = 0;
    for (const Slot& s : slots_) {
        if (!s.playing) continue;
        // A looping voice never falls silent, so the result is UINT64_MAX.
        if (s.looping) return UINT64_MAX;
        const std::uint64_t end = std::uint64_t{s.samples.size()} << 32;
        // Frames left, rounded up: 1000 samples at step 1 << 32, starting from sample 400, leave
        // 600 frames; at step 1 << 31 they leave 1200.
        longest = std::max(longest, (end - s.pos + s.step - 1) / s.step);
    }
    return longest;
}

std::uint64_t SoundSlotBank::FramesUntilSilent() const {
    BankGuard lock(mutex_);
    return SilentInLocked();
}

const SoundSlotBank::Slot* SoundSlotBank::Find(int slot) const {
    // Returns null for out-of-range or empty slots; the getters below then return 0, an empty
    // buffer or a default format.
    return InRange(slot) && slots_[slot].filled ? &slots_[slot] : nullptr;
}

bool SoundSlotBank::SlotFilled(int slot) const {
    BankGuard lock(mutex_);
    return Find(slot) != nullptr;
}

std::uint32_t SoundSlotBank::SlotBytes(int slot) const {
    BankGuard lock(mutex_);
    const Slot* s = Find(slot);
    return s ? static_cast<std::uint32_t>(s->samples.size()) : 0;
}

std::vector<std::uint8_t> SoundSlotBank::SlotSamples(int slot) const {
    BankGuard lock(mutex_);
    const Slot* s = Find(slot);
    return s ? s->samples : std::vector<std::uint8_t>{};
}

WaveFormat SoundSlotBank::SlotFormat(int slot) const {
    BankGuard lock(mutex_);
    const Slot* s = Find(slot);
    return s ? s->format : WaveFormat{};
}

std::int32_t SoundSlotBank::SlotAttenuation(int slot) const {
    BankGuard lock(mutex_);
    const Slot* s = Find(slot);
    return s ? s->attenuation : 0;
}

std::int32_t SoundSlotBank::SlotPan(int slot) const {
    BankGuard lock(mutex_);
    const Slot* s = Find(slot);
    return s ? s->pan : 0;
}

bool SoundSlotBank::SlotPlaying(int slot) const {
    BankGuard lock(mutex_);
    const Slot* s = Find(slot);
    return s && s->playing;
}

std::uint32_t SoundSlotBank::SlotPlayPosition(int slot) const {
    BankGuard lock(mutex_);
    const Slot* s = Find(slot);
    // Gives the whole sample index and drops the fractional part of pos.
    return s ? static_cast<std::uint32_t>(s->pos >> 32) : 0;
}

int SoundSlotBank::SoundingCount() const {
    BankGuard lock(mutex_);
    return SoundingLocked();
}

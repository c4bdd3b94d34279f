// The bank of 512 numbered one-shot sound buffers and the software mixer that
// plays them: 8-bit unsigned mono PCM in, 22050 Hz 16-bit stereo out.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio_out.h"
#include "sound/bank_mutex.h"
#include "sound/mix_fast_form.h"
#include "sound/mix_levels.h"
#include "sound/mix_table.h"
#include "sound/slot_control.h"
#include "sound/vector_mixer.h"
#include "sound/wave_format.h"

constexpr std::uint32_t kMaxSlotBytes = 4194304;
constexpr std::uint32_t kMinSlotRate = 100;  // playback rates a buffer may have
constexpr std::uint32_t kMaxSlotRate = 200000;

// Every public operation takes the bank's lock, so the audio thread (Mix) and the
// UI thread never race. A Locked view holds the lock across many operations (the
// sequencer's step inside the audio callback, a whole voice rebuild).
// A bank that only one thread at a time uses (BankAccess::OneThread, the library's
// players) has views that take no lock, so its audio path never waits.
//
// A slot whose rate is not 22050 Hz is played by stepping through its samples at
// rate/22050 per output frame, holding each sample (no interpolation).
//
// Two mixers give the same integers: the vector mixer (where the processor has it)
// and the table mixer, which also takes the voices at other rates. Fastest takes the
// fastest vector kernel there is; Avx512, Avx2 and Simd128 take that kernel if the
// target has it and the table mixer otherwise.
enum class MixPath { Fastest, Table, Avx512, Avx2, Simd128 };
// Shared: the audio thread and the program's thread both use the bank, under its lock.
// OneThread: one thread does everything (an offline render), so no lock is taken.
enum class BankAccess { Shared, OneThread };

class SoundSlotBank : public SlotControl, public AudioSource {
  public:
    explicit SoundSlotBank(BankAccess access = BankAccess::Shared, MixPath path = MixPath::Fastest);
    ~SoundSlotBank() override;
    SoundSlotBank(const SoundSlotBank&) = delete;
    SoundSlotBank& operator=(const SoundSlotBank&) = delete;

    // Empties every slot. With no device (false) every later creation is refused and
    // everything else does nothing: the program runs silent. Returns deviceAvailable.
    bool InitSound(bool deviceAvailable);
    // True when Mix runs the vector mixer for the voices at 22050 Hz.
    bool MixesWithVectors() const { return kernel_.has_value(); }
    // Its kernel, if it does.
    std::optional<VectorKernel> MixKernel() const { return kernel_; }

    bool CreateSlotBuffer(int slot, std::uint32_t bytes, const WaveFormat& format) override;
    bool FillSlot(int slot, const std::uint8_t* samples, std::uint32_t count) override;
    void ReleaseSlot(int slot) override;
    void PlaySlot(int slot, int mode) override;
    void SetSlotVolume(int slot, std::int32_t volume) override;
    void SetSlotPan(int slot, std::int32_t pan) override;
    // Stops every filled slot (the editor does this on its way out).
    void StopAllSlots();

    // Writes (not adds) `frames` interleaved left/right samples. Allocates nothing.
    void Mix(std::int16_t* stereoOut, std::size_t frames);
    // The same samples before saturation, for an output stage that scales them first
    // (a volume, a gain, a float output): Mix's samples are these saturated to 16 bits.
    void Mix(std::int32_t* stereoOut, std::size_t frames);
    void RenderAudio(std::int16_t* stereoFrames, std::size_t frameCount) override {
        Mix(stereoFrames, frameCount);
    }

    // Inspection, for tests and the song tool.
    bool SlotFilled(int slot) const;
    std::uint32_t SlotBytes(int slot) const;
    std::vector<std::uint8_t> SlotSamples(int slot) const;
    WaveFormat SlotFormat(int slot) const;
    std::int32_t SlotAttenuation(int slot) const;  // hundredths of a dB, 0..-10000
    std::int32_t SlotPan(int slot) const;          // hundredths of a dB, -10000..10000
    bool SlotPlaying(int slot) const;
    std::uint32_t SlotPlayPosition(int slot) const;  // index of the next sample to sound
    int SoundingCount() const;
    // Frames until every sounding voice has rung out (UINT64_MAX while one loops).
    std::uint64_t FramesUntilSilent() const;

    // Holds the bank's lock for its lifetime; its operations act without locking again.
    // While one is held, the same thread must not call the bank's locking operations
    // or PlayerEngine's Start/StopStepTimer (the lock is not recursive).
    class Locked : public SlotControl {
      public:
        explicit Locked(SoundSlotBank& bank)
            : bank_(bank), hold_(bank.mutex_, bank.access_ == BankAccess::Shared) {}
        bool CreateSlotBuffer(int slot, std::uint32_t bytes, const WaveFormat& format) override;
        bool FillSlot(int slot, const std::uint8_t* samples, std::uint32_t count) override;
        void ReleaseSlot(int slot) override;
        void PlaySlot(int slot, int mode) override { bank_.PlayLocked(slot, mode); }
        void SetSlotVolume(int slot, std::int32_t volume) override {
            bank_.VolumeLocked(slot, volume);
        }
        void SetSlotPan(int slot, std::int32_t pan) override { bank_.PanLocked(slot, pan); }
        void Mix(std::int16_t* stereoOut, std::size_t frames) {
            bank_.MixLocked(stereoOut, frames, nullptr);
        }
        // Mix, adding what saturation took to the meter.
        void Mix(std::int16_t* stereoOut, std::size_t frames, ClipMeter& meter) {
            bank_.MixLocked(stereoOut, frames, &meter);
        }
        void Mix(std::int32_t* stereoOut, std::size_t frames) {
            bank_.MixLocked(stereoOut, frames);
        }
        int SoundingCount() const { return bank_.SoundingLocked(); }
        std::uint64_t FramesUntilSilent() const { return bank_.SilentInLocked(); }

      private:
        SoundSlotBank& bank_;
        BankGuard hold_;
    };

  private:
    static constexpr std::size_t kMixChunk = 512;
    static constexpr std::uint64_t kUnitStep = std::uint64_t{1} << 32;

    struct Slot {
        bool filled = false;
        std::vector<std::uint8_t> samples;
        WaveFormat format{};
        std::uint64_t step = kUnitStep;  // source samples per output frame, 32.32 fixed point
        std::uint64_t pos = 0;           // play position, 32.32 fixed point
        bool playing = false;
        bool looping = false;
        std::int32_t attenuation = 0;
        std::int32_t pan = 0;
        std::uint64_t loudFirst = 0;  // first sample that is not silence (128)
        std::uint64_t loudEnd = 0;    // one past the last such sample; 0 when all silent
    };

    bool Acceptable(int slot, std::uint32_t bytes, const WaveFormat& format) const;
    void InstallLocked(int slot, std::vector<std::uint8_t>& samples, const WaveFormat& format);
    bool FillLocked(int slot, const std::uint8_t* samples, std::uint32_t count);
    void PlayLocked(int slot, int mode);
    void VolumeLocked(int slot, std::int32_t volume);
    void PanLocked(int slot, std::int32_t pan);
    void MixLocked(std::int16_t* stereoOut, std::size_t frames, ClipMeter* meter);
    void MixLocked(std::int32_t* stereoOut, std::size_t frames);
    // Fills sums_ with the next n <= kMixChunk frames' channel sums.
    void SumChunk(std::size_t n);
    void MixVoice(Slot& slot, const std::uint64_t* table, std::size_t frames);
    const std::uint8_t* VectorRow(Slot& slot, std::size_t frames, std::size_t stageRow);
    void SetLevel(int slot);
    void FlushGroup(std::size_t frames, std::int64_t voices);
    int SoundingLocked() const;
    std::uint64_t SilentInLocked() const;
    const Slot* Find(int slot) const;  // a filled slot, or null

    const BankAccess access_;
    std::atomic<bool> device_{false};
    mutable BankMutex mutex_;
    std::array<Slot, kSlotCount> slots_;
    // A bit for every slot that may be playing: set at each start, cleared by the mixer
    // when it finds the slot silent, so a mix visits only the voices that sound.
    std::array<std::uint64_t, kSlotCount / 64> mayPlay_{};
    const std::optional<VectorKernel> kernel_;
    MixLevels levels_;                             // the tables (and kernel forms) in use
    std::array<MixLevels::Id, kSlotCount> level_;  // each slot's, held once per slot
    std::unique_ptr<std::uint8_t[]> stage_;        // one chunk per voice that ends or wraps in it
    std::array<VectorVoice, kSlotCount> vectorVoices_{};
    std::array<std::uint64_t, kMixChunk> packed_{};
    std::array<std::int64_t, 2 * kMixChunk> sums_{};  // left, then right
};

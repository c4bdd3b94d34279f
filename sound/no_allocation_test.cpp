// The audio path must not touch the heap: counts every operator new while mixing
// and stepping.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <initializer_list>
#include <new>
#include <vector>

#include "sound/player_engine.h"
#include "sound/sound_slot_bank.h"
#include "sound/synthesizer.h"
#include "tests/support/song/test_songs.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
}  // namespace

// Replaced for this test program only; GCC cannot see that new and delete pair up here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (counting.load()) allocations.fetch_add(1);
    if (void* p = std::malloc(size ? size : 1)) return p;
#if defined(__cpp_exceptions)
    throw std::bad_alloc();
#else
    std::abort();  // a build without exceptions (WebAssembly)
#endif
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

// Each mixer: the table mixer, each vector kernel (the table mixer again where the
// processor lacks one).
TEST(AudioPath, MixingAndSteppingAllocateNothing) {
    for (MixPath path :
         {MixPath::Fastest, MixPath::Table, MixPath::Avx512, MixPath::Avx2, MixPath::Simd128}) {
        SCOPED_TRACE(static_cast<int>(path));
        SongBuilder b;
        b.Wait(20);
        for (std::uint32_t s = 0; s < 256; ++s)
            b.Key(s % 3, s, static_cast<int>(s % 24)).Pan(s % 3, s, s % 8);
        Song song = b.Build();
        SoundSlotBank bank(BankAccess::Shared, path);
        bank.InitSound(true);
        RebuildVoices(bank, song, VoiceOptions{.centrePans = true});
        PlayerEngine engine(bank, song);
        engine.StartStepTimer(20);
        engine.Play();
        std::vector<std::int16_t> out(2 * 700);
        allocations.store(0);
        counting.store(true);
        for (int i = 0; i < 200; ++i) engine.RenderAudio(out.data(), 1 + (i * 37) % 700);
        bank.Mix(out.data(), 700);
        counting.store(false);
        EXPECT_GT(engine.Position(), 50);
        EXPECT_EQ(allocations.load(), 0);
    }
}

}  // namespace

// The render calls are safe in an audio callback: counts every malloc-family call and
// every mutex lock in the process while they run; and a player or song that cannot
// get its memory is refused with ZQK_ERROR_MEMORY, whichever allocation fails.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <zqk.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);
}

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
std::atomic<long> locks{0};
std::atomic<long> failAt{-1};  // the allocation (counted from 0) that returns null

bool Refused() {
    if (!counting.load(std::memory_order_relaxed)) return false;
    const long n = allocations.fetch_add(1);
    return n == failAt.load();
}

using LockFunction = int (*)(pthread_mutex_t*);
LockFunction realLock = nullptr;  // glibc's, found at the first lock

}  // namespace

// Replaced for this test program only: every allocation of the process, C and C++
// (operator new calls malloc), and libsamplerate's, passes through here.
extern "C" {
void* malloc(size_t size) {
    return Refused() ? nullptr : __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    return Refused() ? nullptr : __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    return Refused() ? nullptr : __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) {
    return Refused() ? nullptr : __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
    return memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
    void* p = memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void free(void* p) {
    __libc_free(p);
}
int pthread_mutex_lock(pthread_mutex_t* mutex) {
    if (counting.load(std::memory_order_relaxed)) locks.fetch_add(1);
    if (!realLock)
        realLock = reinterpret_cast<LockFunction>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
    return realLock(mutex);
}
}

namespace {

std::vector<unsigned char> DemoSong() {
    std::vector<unsigned char> bytes;
    std::FILE* f = std::fopen(ZQK_EXAMPLES_DIR "/night-drive.zqk", "rb");
    if (!f) return bytes;
    for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(f);
    return bytes;
}

struct Counts {
    long allocations;
    long locks;
};

template <typename Body>
Counts Count(Body body) {
    allocations.store(0);
    locks.store(0);
    counting.store(true);
    body();
    counting.store(false);
    return {allocations.load(), locks.load()};
}

TEST(RealTime, TheCountersSeeAllocationsAndLocks) {
    std::mutex mutex;
    const Counts seen = Count([&] {
        std::lock_guard hold(mutex);
        void* volatile p = std::malloc(16);
        std::free(p);
        int* volatile number = new int(3);
        delete number;
    });
    EXPECT_EQ(seen.allocations, 2);
    EXPECT_EQ(seen.locks, 1);
}

class RenderAtRate : public testing::TestWithParam<int> {};

TEST_P(RenderAtRate, RenderAndControlsAllocateNothingAndTakeNoLock) {
    const std::vector<unsigned char> bytes = DemoSong();
    zqk_song* song = nullptr;
    zqk_player* player = nullptr;
    ASSERT_EQ(zqk_song_load_memory(bytes.data(), bytes.size(), &song), ZQK_OK);
    ASSERT_EQ(zqk_player_new(song, GetParam(), &player), ZQK_OK);
    std::vector<std::int16_t> s16(2 * 4096);
    std::vector<float> f32(2 * 4096);
    std::size_t rendered = 0;
    const Counts seen = Count([&] {
        for (int i = 0; i < 300; ++i) {
            const std::size_t frames = 1 + static_cast<std::size_t>(i * 397) % 4096;
            rendered += i % 2 ? zqk_player_render_s16(player, s16.data(), frames)
                              : zqk_player_render_f32(player, f32.data(), frames);
            if (i == 100) zqk_player_seek_step(player, 5);
            if (i == 150) zqk_player_set_volume(player, 0.5f);
            if (i == 200) zqk_player_rewind(player);
            if (i == 250) zqk_player_set_loop(player, 0);
            (void)zqk_player_position(player);
        }
    });
    EXPECT_GT(rendered, 100000);
    EXPECT_EQ(seen.allocations, 0);
    EXPECT_EQ(seen.locks, 0);
    zqk_player_free(player);
    zqk_song_free(song);
}

INSTANTIATE_TEST_SUITE_P(Rates, RenderAtRate, testing::Values(22050, 48000, 8000));

// Fails each allocation of a load and of a player in turn: every one is reported as
// ZQK_ERROR_MEMORY, and the next attempt succeeds.
TEST(RealTime, EveryFailedAllocationIsReported) {
    const std::vector<unsigned char> bytes = DemoSong();
    zqk_song* song = nullptr;
    zqk_player* player = nullptr;
    const Counts load = Count([&] { zqk_song_load_memory(bytes.data(), bytes.size(), &song); });
    zqk_song_free(song);
    ASSERT_GT(load.allocations, 0);
    for (long n = 0; n < load.allocations; ++n) {
        failAt.store(n);
        int code = ZQK_OK;
        Count([&] { code = zqk_song_load_memory(bytes.data(), bytes.size(), &song); });
        EXPECT_EQ(code, ZQK_ERROR_MEMORY) << "allocation " << n;
        EXPECT_EQ(song, nullptr);
    }
    failAt.store(-1);
    ASSERT_EQ(zqk_song_load_memory(bytes.data(), bytes.size(), &song), ZQK_OK);

    // The first player of a process also times the mixer's kernels, once: not part of
    // what every player allocates.
    ASSERT_EQ(zqk_player_new(song, 22050, &player), ZQK_OK);
    zqk_player_free(player);
    for (int rate : {22050, 48000}) {
        const Counts create = Count([&] { zqk_player_new(song, rate, &player); });
        zqk_player_free(player);
        ASSERT_GT(create.allocations, 0);
        for (long n = 0; n < create.allocations; ++n) {
            failAt.store(n);
            int code = ZQK_OK;
            Count([&] { code = zqk_player_new(song, rate, &player); });
            failAt.store(-1);
            EXPECT_EQ(code, ZQK_ERROR_MEMORY) << "rate " << rate << ", allocation " << n;
            EXPECT_EQ(player, nullptr);
        }
    }
    zqk_song_free(song);
}

}  // namespace

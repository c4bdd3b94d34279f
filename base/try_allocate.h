// Allocation that reports failure by value, built with or without exceptions: the
// library answers an allocation failure with an error code on every target, also
// where C++ exceptions are off (WebAssembly).
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

// Resizes `v` to `n` elements of `value`; false (and `v` unchanged) when memory runs out.
template <typename T>
bool TryResize(std::vector<T>& v, std::size_t n, const T& value = T{}) {
    if (n > v.max_size()) return false;
#if defined(__cpp_exceptions)
    try {
        v.resize(n, value);
    } catch (const std::bad_alloc&) {
        return false;
    }
#else
    // Without exceptions a failed allocation inside the vector cannot be caught. A
    // block of the size it needs is asked for first: if the heap has it, the vector's
    // own request, made right after the block is handed back, is met by it. Such a
    // build has one thread, so nothing takes the block in between.
    if (n > v.capacity()) {
        void* probe = std::malloc(n * sizeof(T));
        if (!probe) return false;
        std::free(probe);
    }
    v.resize(n, value);
#endif
    return true;
}

// new T(args...), or null when memory runs out.
template <typename T, typename... Args>
T* TryNew(Args&&... args) {
#if defined(__cpp_exceptions)
    try {
        return new T(static_cast<Args&&>(args)...);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
#else
    return new (std::nothrow) T(static_cast<Args&&>(args)...);
#endif
}

// Row compares find the changed rows; only the columns not yet known to change are
// compared pixel by pixel.
#include "editor/display/page_changes.h"

#include <cstddef>
#include <cstring>

namespace {

const std::uint8_t* Row(const std::uint8_t* page, int y, int width) {
    return page + static_cast<std::ptrdiff_t>(y) * width;
}

bool RowsEqual(const std::uint8_t* before, const std::uint8_t* after, int y, int width) {
    return std::memcmp(Row(before, y, width), Row(after, y, width),
                       static_cast<std::size_t>(width)) == 0;
}

}  // namespace

PageRect ChangedRect(const std::uint8_t* before, const std::uint8_t* after, int width, int height) {
    int top = 0;
    while (top < height && RowsEqual(before, after, top, width)) ++top;
    if (top == height) return PageRect{};
    int bottom = height;
    while (RowsEqual(before, after, bottom - 1, width)) --bottom;
    // Each row is compared only outside the span already known to change.
    int left = width;
    int right = 0;
    for (int y = top; y < bottom; ++y) {
        const std::uint8_t* a = Row(before, y, width);
        const std::uint8_t* b = Row(after, y, width);
        int x = 0;
        while (x < left && a[x] == b[x]) ++x;
        left = x;
        int r = width;
        while (r > right && a[r - 1] == b[r - 1]) --r;
        right = r;
    }
    return PageRect{left, top, right, bottom};
}

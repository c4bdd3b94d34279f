/*
 * A plain FIFO of the events the page script pushed, plus a pointer position that is always kept
 * on the page.
 */
#include "platform/web/web_events.h"

#include <algorithm>

#include "platform/display_out.h"

bool WebEventSource::PollEvent(InputEvent& event) {
    if (queue_.empty()) return false;
    event = queue_.front();
    queue_.pop_front();
    return true;
}

void WebEventSource::PointerPosition(int& x, int& y) {
    x = x_;
    y = y_;
}

void WebEventSource::MovePointer(int x, int y) {
    // For example, 700 becomes kScreenWidth - 1.
    x_ = std::clamp(x, 0, kScreenWidth - 1);
    y_ = std::clamp(y, 0, kScreenHeight - 1);
}

void WebEventSource::PointerMoved(int x, int y) {
    MovePointer(x, y);
}

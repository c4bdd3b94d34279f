/*
 * Records each slot call as a SlotEvent holding the slot and its numeric argument, then passes the
 * call on to the wrapped SlotControl when one was given. Without a target, every create and fill
 * reports success. StepActions turns the recorded list into one line of text and collapses a run
 * of 24 equal pans over one track's key slots into a single token.
 */
#include "sound/slot_recorder.h"

#include <string_view>

bool SlotRecorder::CreateSlotBuffer(int slot, std::uint32_t bytes, const WaveFormat& format) {
    // Only the slot and the byte count are kept; the format goes on to the target untouched.
    events_.push_back({SlotEvent::Kind::Create, slot, static_cast<std::int32_t>(bytes)});
    return forward_ ? forward_->CreateSlotBuffer(slot, bytes, format) : true;
}

bool SlotRecorder::FillSlot(int slot, const std::uint8_t* samples, std::uint32_t count) {
    events_.push_back({SlotEvent::Kind::Fill, slot, static_cast<std::int32_t>(count)});
    return forward_ ? forward_->FillSlot(slot, samples, count) : true;
}

void SlotRecorder::ReleaseSlot(int slot) {
    events_.push_back({SlotEvent::Kind::Release, slot, 0});
    if (forward_) forward_->ReleaseSlot(slot);
}

void SlotRecorder::PlaySlot(int slot, int mode) {
    events_.push_back({SlotEvent::Kind::Play, slot, mode});
    if (forward_) forward_->PlaySlot(slot, mode);
}

void SlotRecorder::SetSlotVolume(int slot, std::int32_t volume) {
    events_.push_back({SlotEvent::Kind::Volume, slot, volume});
    if (forward_) forward_->SetSlotVolume(slot, volume);
}

void SlotRecorder::SetSlotPan(int slot, std::int32_t pan) {
    events_.push_back({SlotEvent::Kind::Pan, slot, pan});
    if (forward_) forward_->SetSlotPan(slot, pan);
}

namespace {

// True when events[i..i+23] pan the 24 slots of one track, in key order, to one value.
bool IsTrackPan(const std::vector<SlotEvent>& events, std::size_t i) {
    // The run must start on key 0 of a track, slot 400 + 24t (for example 448 for track 2), and
    // there must be room for 24 events.
    const SlotEvent& first = events[i];
    if (first.kind != SlotEvent::Kind::Pan || first.slot < kFirstVoiceSlot ||
        (first.slot - kFirstVoiceSlot) % 24 != 0 || i + 24 > events.size()) {
        return false;
    }
    for (int k = 1; k < 24; ++k) {
        const SlotEvent& e = events[i + k];
        if (e.kind != SlotEvent::Kind::Pan || e.slot != first.slot + k || e.value != first.value)
            return false;
    }
    return true;
}

// Indexed by the Kind value, so this order must match Create, Fill, Release, Play, Volume, Pan.
constexpr std::string_view kKindNames[] = {"create", "fill", "release", "play", "volume", "pan"};

}  // namespace

std::string SlotRecorder::StepActions() const {
    std::string text;
    auto add = [&text](const std::string& item) {
        if (!text.empty()) text += ' ';
        text += item;
    };
    for (std::size_t i = 0; i < events_.size();) {
        const SlotEvent& e = events_[i];
        // A matched run is consumed whole: 24 pans of slots 424..447 to 300 become "pan1=300", and
        // i moves on by 24.
        if (IsTrackPan(events_, i)) {
            add("pan" + std::to_string((e.slot - kFirstVoiceSlot) / 24) + "=" +
                std::to_string(e.value));
            i += 24;
            continue;
        }
        // Only a mode-1 restart is written as the bare slot number; looping plays and stops keep
        // the long form, such as "play:405=-1".
        if (e.kind == SlotEvent::Kind::Play && e.value == kPlayOnce) {
            add(std::to_string(e.slot));
        } else {
            add(std::string(kKindNames[static_cast<int>(e.kind)]) + ":" + std::to_string(e.slot) +
                "=" + std::to_string(e.value));
        }
        ++i;
    }
    return text;
}

/*
 * Wraps a libsamplerate stereo converter at ratio outRate/inRate. Process is called block by
 * block, appending interleaved output. A call with `last` set drains what the filter still holds.
 * The first error is latched in problem_, after which Process does nothing. ConvertedFrames gives
 * the rounded frame count a whole converted stream should have.
 */
#include "export/resampler.h"

#include <samplerate.h>

#include <algorithm>

Resampler::Resampler(std::uint32_t inRate, std::uint32_t outRate)
    : ratio_(static_cast<double>(outRate) / inRate) {
    int error = 0;
    state_ = src_new(SRC_SINC_BEST_QUALITY, 2, &error);
    // On failure state_ stays null and Ok() reports the problem.
    if (!state_) problem_ = std::string("sample-rate converter: ") + src_strerror(error);
}

Resampler::~Resampler() {
    if (state_) src_delete(state_);
}

void Resampler::Process(const float* in, std::size_t frames, bool last, std::vector<float>& out) {
    if (!state_ || !problem_.empty()) return;
    // Room for this block's output and the converter's own backlog.
    const std::size_t room = static_cast<std::size_t>(frames * ratio_) + 4096;
    SRC_DATA data{};
    data.src_ratio = ratio_;
    data.end_of_input = last ? 1 : 0;
    std::size_t consumed = 0;
    do {
        const std::size_t at = out.size();
        // Each pass grows `out` by the full room, then shrinks it to the frames actually produced.
        out.resize(at + 2 * room);
        // Input resumes after the frames already consumed, at two floats per frame.
        data.data_in = in + 2 * consumed;
        data.input_frames = static_cast<long>(frames - consumed);
        data.data_out = out.data() + at;
        data.output_frames = static_cast<long>(room);
        const int error = src_process(state_, &data);
        // Trimmed before checking the error, so `out` never keeps unwritten room.
        out.resize(at + 2 * static_cast<std::size_t>(data.output_frames_gen));
        if (error != 0) {
            problem_ = std::string("sample-rate converter: ") + src_strerror(error);
            return;
        }
        consumed += static_cast<std::size_t>(data.input_frames_used);
        // The flush is done once a call takes no input and gives no output.
        if (consumed == frames && (!last || data.output_frames_gen == 0)) break;
    } while (true);
}

std::uint64_t ConvertedFrames(std::uint64_t frames, std::uint32_t inRate, std::uint32_t outRate) {
    // Rounds half up by adding inRate over a doubled denominator. For example, 1000 frames from
    // 22050 to 48000 Hz give 96022050/44100 = 2177, since 2176.87 rounds to 2177.
    return (frames * outRate * 2 + inRate) / (std::uint64_t{inRate} * 2);
}

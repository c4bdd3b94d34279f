// The engine's one output rate: voices, steps and pacing all count frames of it, and
// the library's ZQK_NATIVE_SAMPLE_RATE names the same number.
#pragma once

constexpr int kOutputRate = 22050;

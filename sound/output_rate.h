// The engine's own rate: everything it renders is 22050 Hz, 16-bit stereo.
#pragma once

constexpr int kOutputRate = 22050;

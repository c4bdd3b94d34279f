// Instrument file target: the reader and the clipboard line. A file is read only when
// it is exactly the format, and what is read writes back to the same bytes.
#include <algorithm>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_targets.h"
#include "song/instrument_file.h"

void FuzzInstrumentFile(std::span<const std::uint8_t> file) {
    std::string problem;
    const std::optional<InstrumentSound> sound = DecodeInstrument(file, problem);
    if (sound) {
        FuzzExpect(EncodeInstrument(*sound) == std::vector<std::uint8_t>(file.begin(), file.end()),
                   "an instrument read does not write back to its bytes");
        FuzzExpect(InstrumentSoundProblem(*sound).empty(),
                   "an instrument read with a field out of range");
        std::string again;
        const auto fromText = DecodeInstrumentText(InstrumentText(*sound), again);
        FuzzExpect(fromText && EncodeInstrument(*fromText) == EncodeInstrument(*sound),
                   "the text form differs");
    } else {
        FuzzExpect(!problem.empty(), "a refused instrument file without a reason");
    }
    // The same bytes as clipboard text: refused unless they are one instrument's line.
    const std::string text(file.begin(), file.end());
    std::string why;
    if (const auto pasted = DecodeInstrumentText(text, why)) {
        FuzzExpect(InstrumentSoundProblem(*pasted).empty(),
                   "a pasted instrument with a field out of range");
    } else {
        FuzzExpect(!why.empty(), "refused text without a reason");
    }
}

// A MIDI keyboard for the editor's end-to-end test: waits for the editor's input port,
// connects to it through RtMidi and plays the given notes, one every GAP_MS. With
// --source it is a keyboard the editor finds at its start instead: a port "keyboard" of
// a client named "a2j" (as the ALSA-to-JACK bridge names hardware), "ready" on standard
// output, and the notes once a line arrives on standard input.
//   midi_note_sender jack|alsa GAP_MS [--source] NOTE:VELOCITY...
#include <RtMidi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kEditorPort = "ZQK Editor";

void Sleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: midi_note_sender jack|alsa GAP_MS NOTE:VELOCITY...\n");
        return 2;
    }
    const std::string system = argv[1];
    const RtMidi::Api api = system == "alsa" ? RtMidi::LINUX_ALSA : RtMidi::UNIX_JACK;
    const int gap = std::atoi(argv[2]);
    const bool source = std::string(argv[3]) == "--source";
    try {
        RtMidiOut out(api, source ? "a2j" : "zqk test keyboard");
        if (source) {
            out.openVirtualPort("keyboard");
            std::printf("ready\n");
            std::fflush(stdout);
            std::string line;
            std::getline(std::cin, line);
        } else {
            int found = -1;
            for (int tries = 0; tries < 400 && found < 0; ++tries) {
                const unsigned n = out.getPortCount();
                for (unsigned i = 0; i < n; ++i) {
                    if (out.getPortName(i).find(kEditorPort) != std::string::npos)
                        found = static_cast<int>(i);
                }
                if (found < 0) Sleep(50);
            }
            if (found < 0) {
                std::fprintf(stderr, "midi_note_sender: no port \"%s\" appeared\n", kEditorPort);
                return 1;
            }
            out.openPort(static_cast<unsigned>(found), "out");
            std::printf("connected to %s\n", out.getPortName(static_cast<unsigned>(found)).c_str());
            std::fflush(stdout);
            Sleep(300);  // the connection settles before the first note
        }
        for (int a = source ? 4 : 3; a < argc; ++a) {
            const std::string arg = argv[a];
            const std::size_t colon = arg.find(':');
            const auto note = static_cast<unsigned char>(std::atoi(arg.substr(0, colon).c_str()));
            const auto velocity = static_cast<unsigned char>(
                colon == std::string::npos ? 100 : std::atoi(arg.substr(colon + 1).c_str()));
            std::vector<unsigned char> on = {0x99, note, velocity};  // any channel will do
            out.sendMessage(&on);
            Sleep(gap / 2);
            std::vector<unsigned char> off = {0x89, note, 0};
            out.sendMessage(&off);
            Sleep(gap - gap / 2);
        }
        Sleep(300);  // JACK sends in its next period; stay until it has
    } catch (const RtMidiError& error) {
        std::fprintf(stderr, "midi_note_sender: %s\n", error.what());
        return 1;
    }
    return 0;
}

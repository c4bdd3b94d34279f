#include "platform/rtmidi/rtmidi_input.h"

#include <RtMidi.h>
#include <jack/jack.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <span>

#include "base/steady_ns.h"

namespace {

void Deliver(double, std::vector<unsigned char>* message, void* queue) {
    static_cast<MidiNoteQueue*>(queue)->Receive(
        std::span<const std::uint8_t>(message->data(), message->size()), SteadyNowNs());
}

// A system that is not there (no sequencer device, no JACK server) is no error here:
// the failure is noted and the port left alone.
void NoteFailure(RtMidiError::Type type, const std::string&, void* failed) {
    if (type != RtMidiError::WARNING && type != RtMidiError::DEBUG_WARNING)
        *static_cast<bool*>(failed) = true;
}

// The sources a keyboard would be: JACK's physical ports (and those the ALSA bridge
// makes); on ALSA every port but the kernel's loop-back and our own.
bool IsHardwareSource(RtMidi::Api api, const std::string& name) {
    if (name.find(kMidiPortName) != std::string::npos) return false;
    if (api == RtMidi::UNIX_JACK) return name.starts_with("system:") || name.starts_with("a2j:");
    return name.find("Midi Through") == std::string::npos;
}

const char* ApiName(RtMidi::Api api) {
    return api == RtMidi::UNIX_JACK ? "JACK" : "ALSA";
}

// Whether a JACK server runs, asked without starting one.
bool JackServerRuns() {
    jack_status_t status{};
    jack_client_t* client = jack_client_open("zqk-probe", JackNoStartServer, &status);
    if (client == nullptr) return false;
    jack_client_close(client);
    return true;
}

// Without a sequencer device or a JACK server, the system's library and RtMidi would each
// print a complaint (RtMidi's comes before an error callback can be set).
bool Available(RtMidi::Api api) {
    if (api == RtMidi::UNIX_JACK) return JackServerRuns();
    std::error_code ignored;
    return api != RtMidi::LINUX_ALSA || std::filesystem::exists("/dev/snd/seq", ignored);
}

void Silent(const char*) {}

}  // namespace

RtMidiInput::RtMidiInput(bool verbose) {
    if (!verbose) {
        // JACK's library reports a server that is not running on standard error; for
        // the editor that only means no JACK keyboards.
        jack_set_error_function(Silent);
        jack_set_info_function(Silent);
    }
    std::vector<RtMidi::Api> compiled;
    RtMidi::getCompiledApi(compiled);
    for (const RtMidi::Api api : {RtMidi::LINUX_ALSA, RtMidi::UNIX_JACK}) {
        if (std::find(compiled.begin(), compiled.end(), api) == compiled.end() || !Available(api))
            continue;
        try {
            bool failed = false;
            auto open = [&](auto&& connect) {
                auto port = std::make_unique<RtMidiIn>(api, kMidiPortName, 1000);
                port->setErrorCallback(NoteFailure, &failed);
                port->ignoreTypes(true, true, true);
                port->setCallback(Deliver, &queue_);
                connect(*port);
                return port;
            };
            auto own = open([](RtMidiIn& port) { port.openVirtualPort(kMidiPortName); });
            if (failed) continue;
            const unsigned sources = own->getPortCount();
            std::vector<std::string> names;
            for (unsigned i = 0; i < sources; ++i) names.push_back(own->getPortName(i));
            ports_.push_back(std::move(own));
            opened_.push_back(std::string(ApiName(api)) + ": " + kMidiPortName);
            for (unsigned i = 0; i < names.size(); ++i) {
                if (!IsHardwareSource(api, names[i])) continue;
                failed = false;
                auto link = open([i](RtMidiIn& port) { port.openPort(i, kMidiPortName); });
                if (failed) continue;
                ports_.push_back(std::move(link));
                opened_.push_back(std::string(ApiName(api)) + ": " + kMidiPortName + " <- " +
                                  names[i]);
            }
        } catch (const RtMidiError& error) {
            if (verbose) std::fprintf(stderr, "midi: %s: %s\n", ApiName(api), error.what());
        }
    }
    if (verbose) {
        for (const std::string& line : opened_) std::fprintf(stderr, "midi: %s\n", line.c_str());
        if (opened_.empty())
            std::fprintf(stderr, "midi: no MIDI system; MIDI keyboards are not heard\n");
    }
}

RtMidiInput::~RtMidiInput() {
    // Closed before the queue goes: no callback runs after this.
    for (auto& port : ports_) port->closePort();
    ports_.clear();
}

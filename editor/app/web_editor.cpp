// The editor as a WebAssembly module for a browser page: the browser's back ends around
// the editor's layers. The page calls zqk_editor_frame on an animation frame when
// zqk_editor_frame_needed says the frame could change anything; the splash's frames come
// by the clock, as the desktop paces them, and then RunEditorFrame runs as on the
// desktop, one frame per call. The page pulls the audio stream (zqk_editor_render_audio)
// as far ahead as its worklet needs, so the steps keep their sample-exact places.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "drum_samples.h"
#include "editor/display/surface_bank.h"
#include "editor/history/undo_recorder.h"
#include "editor/interaction/editor_context.h"
#include "editor/interaction/help_controls.h"
#include "editor/interaction/loop_wav_downloads.h"
#include "editor/interaction/run_editor.h"
#include "editor/interaction/screen_hits.h"
#include "editor/recovery/recovery_keeper.h"
#include "editor/recovery/recovery_offer.h"
#include "editor/shell/editor_shell.h"
#include "editor/state/editor_state.h"
#include "editor/state/input_state.h"
#include "editor_pictures.h"
#include "export/loop_wav_render.h"
#include "platform/web/web_clock.h"
#include "platform/web/web_display.h"
#include "platform/web/web_events.h"
#include "platform/web/web_file_dialogs.h"
#include "platform/web/web_keys.h"
#include "platform/web/web_messages.h"
#include "song/song.h"
#include "song/song_image.h"
#include "sound/editor_playback.h"
#include "sound/sound_slot_bank.h"

#define ZQK_EXPORT(name) extern "C" __attribute__((export_name(#name)))

// The libsndfile the desktop's build links ("libsndfile-1.2.0"), named in the loop WAV's
// software tag as the desktop's files name it, so that both give the same file.
#ifndef ZQK_DESKTOP_LIBSNDFILE
#define ZQK_DESKTOP_LIBSNDFILE ""
#endif

namespace {

enum class Stage : std::uint8_t { NotStarted, Splash, Editing, Closed };

struct WebEditor {
    WebEditor()
        : display(&screen, messages, editor_pictures::Find),
          shell(events, dialogs, messages, song, sound, display, input),
          playback(sound, song),
          context{song,     sound, display, input, shell, clock, shell.NewSongPending(),
                  playback, &undo},
          exporter(drum_samples::Find, WavSoftwareTag(ZQK_DESKTOP_LIBSNDFILE)),
          state(std::make_unique<EditorState>()) {
        shell.SetStopPlayback([this] { playback.Stop(); });
        context.exporter = &exporter;
    }

    WebDisplay screen;
    WebEventSource events;
    WebFileDialogs dialogs;
    WebMessages messages;
    WebClock clock;
    Song song;
    InputState input;
    SoundSlotBank sound;
    SurfaceBank display;
    EditorShell shell;
    EditorPlayback playback;
    UndoRecorder undo;
    EditorContext context;
    LoopWavDownloads exporter;  // Ctrl+E
    std::unique_ptr<EditorState> state;
    Stage stage = Stage::NotStarted;
    int splashFrame = 0;
    std::uint32_t splashStartMs = 0;  // when splash frame 0 was due
    // The last frame left the editor still: the next one would draw the same page and
    // change nothing, unless input comes or wakeAtMs (when wakes) is reached.
    bool still = false;
    bool wakes = false;
    std::uint32_t wakeAtMs = 0;
    bool pointerMoved = false;
    std::vector<std::int16_t> audio;  // the frames of the last render, interleaved
    std::string text;                 // the last string handed to the page
    std::vector<std::uint8_t> bytes;  // the last song file handed to the page
    LoopWavDownload download;         // the last loop WAV handed to the page
};

// The one editor of the module, made at start-up.
WebEditor& Editor() {
    static WebEditor* editor = new WebEditor();
    return *editor;
}

}  // namespace

// A buffer of `bytes` in the module's memory, for the page to write into.
ZQK_EXPORT(zqk_editor_alloc) void* zqk_editor_alloc(std::uint32_t bytes) {
    return std::malloc(bytes);
}
ZQK_EXPORT(zqk_editor_free) void zqk_editor_free(void* pointer) {
    std::free(pointer);
}

// The user's language: one English text of the editor and its translation (the page
// reads them from po/LANG.po before the start).
ZQK_EXPORT(zqk_editor_translation)
void zqk_editor_translation(const char* english, const char* translated) {
    Editor().messages.AddTranslation(english, translated);
}

// Opens the song at `path` (written by the page into the module's files), or starts a
// new song to be saved there when no file is there. 1: the editor runs; 0: it does not
// (not a song: the invalid-file message waits for the page).
ZQK_EXPORT(zqk_editor_start) int zqk_editor_start(const char* path) {
    WebEditor& e = Editor();
    if (e.stage != Stage::NotStarted) return 0;
    e.dialogs.newSongPath = path;
    if (e.shell.ChooseSong(path) == 0) {
        e.stage = Stage::Closed;
        return 0;
    }
    e.display.InitDisplay(kScreenWidth, kScreenHeight);
    e.sound.InitSound(true);
    PrepareEditor(e.context);
    e.stage = Stage::Splash;
    return 1;
}

namespace {

// Splash frames run at once to catch up with the clock; a page that ran no frames for
// longer (a hidden tab) resumes the splash where it was.
constexpr int kSplashCatchUpFrames = 4;

// The logo's and the bounce's frames as the desktop shows them (one every kSplashFrameMs),
// whatever the page's frame rate; the title's one per call. False when the program ended.
bool RunDueSplashFrames(WebEditor& e) {
    const std::uint32_t now = e.clock.NowMs();
    if (e.splashFrame == 0) e.splashStartMs = now;
    for (int ran = 0; !LeftPressed(e.input); ++ran) {
        if (e.splashFrame < kLogoFrames + kBounceFrames) {
            const std::uint32_t due = (now - e.splashStartMs) / kSplashFrameMs;
            if (static_cast<std::uint32_t>(e.splashFrame) > due) break;
            if (ran == kSplashCatchUpFrames) {
                e.splashStartMs = now - static_cast<std::uint32_t>(e.splashFrame) * kSplashFrameMs;
                break;
            }
        } else if (ran > 0) {
            break;
        }
        if (!SplashFrame(e.context, *e.state, e.splashFrame++)) return false;
    }
    return true;
}

// Whether the editor stands still after a frame that changed `changedFrames` pages: no
// input held or waiting, nothing playing or sounding on the screen's behalf, no
// animation (the settings screen's highlight moves every frame), no sign or edge scroll
// running. A panel tip still to come wakes it at its time.
void NoteStillness(WebEditor& e, std::uint32_t changedFrames) {
    const InputState& in = e.input;
    const EditorState& state = *e.state;
    const bool inputQuiet = !e.events.Waiting() && in.pending.count == 0 && in.keysHeld == 0 &&
                            in.mouseHeld == 0 && in.keysNew == 0 && in.mouseNew == 0 &&
                            in.notesSince.count == 0 && in.notes.count == 0 &&
                            in.commands.count == 0 && !in.keyPressedSince && !in.closeRequested;
    const bool pageSame = e.screen.ChangedFrames() == changedFrames;
    e.still = inputQuiet && pageSame && e.messages.Front() == nullptr;
    e.wakes = false;
    if (e.stage == Stage::Splash) {
        e.still = e.still && e.splashFrame > kLogoFrames + kBounceFrames;
        return;
    }
    e.still = e.still && state.playing == 0 && !e.playback.Playing() &&
              state.screenMode == kRollScreen && !state.sign.active &&
              state.markerDrag == kNoMarkerHeld && !CursorIn(in, kLeftStripHit) &&
              !CursorIn(in, kRightStripHit);
    if (e.still && state.hover.tip >= 0 && !state.helpShown &&
        e.clock.NowMs() - state.hover.sinceMs < kTipDelayMs) {
        e.wakes = true;
        e.wakeAtMs = state.hover.sinceMs + kTipDelayMs;
    }
}

}  // namespace

// One frame: the splash's until its left press, the editor's after. 1 while the editor
// runs, 0 once it has closed.
ZQK_EXPORT(zqk_editor_frame) int zqk_editor_frame() {
    WebEditor& e = Editor();
    const std::uint32_t changedFrames = e.screen.ChangedFrames();
    e.pointerMoved = false;
    if (e.stage == Stage::Splash) {
        if (!RunDueSplashFrames(e)) {
            e.stage = Stage::Closed;
            return 0;
        }
        if (!LeftPressed(e.input)) {
            NoteStillness(e, changedFrames);
            return 1;
        }
        e.stage = Stage::Editing;
    }
    if (e.stage != Stage::Editing) return 0;
    // After frames skipped as still: what the last of them would have done with its time
    // (the cursor was away from the edge strips).
    if (e.still) e.state->lastScrollTime = e.clock.NowMs();
    // Input that came since the last frame goes to this one, as the desktop's pump after
    // its wait for the display gives it to the next frame; a press on a still editor is
    // then taken by the frame the page runs at once.
    if (!e.shell.PumpMessages(e.input) || !RunEditorFrame(e.context, *e.state)) {
        e.stage = Stage::Closed;
    }
    NoteStillness(e, changedFrames);
    return e.stage != Stage::Closed;
}

// The splash's frames shown so far (its title picture from kLogoFrames + kBounceFrames).
ZQK_EXPORT(zqk_editor_splash_frames) int zqk_editor_splash_frames() {
    return Editor().splashFrame;
}

// 1 when the next frame could change anything: input came, something moves or plays, or
// a timed thing (a panel tip) is due. 0: the page may skip the frame, which then counts
// as run with nothing happening.
ZQK_EXPORT(zqk_editor_frame_needed) int zqk_editor_frame_needed() {
    WebEditor& e = Editor();
    if (!e.still || e.pointerMoved || e.events.Waiting()) return 1;
    if (e.wakes && static_cast<std::int32_t>(e.clock.NowMs() - e.wakeAtMs) >= 0) return 1;
    return 0;
}

// While the editor stands still: milliseconds until a timed thing (a panel tip) needs a
// frame, or -1 when only input wakes it. 0 when it does not stand still.
ZQK_EXPORT(zqk_editor_wake_ms) int zqk_editor_wake_ms() {
    WebEditor& e = Editor();
    if (!e.still || e.pointerMoved || e.events.Waiting()) return 0;
    if (!e.wakes) return -1;
    const auto left = static_cast<std::int32_t>(e.wakeAtMs - e.clock.NowMs());
    return left > 0 ? left : 0;
}

// Input: the pointer in the page's pixels, keys, and buttons (ButtonId's values) with
// their own places.
ZQK_EXPORT(zqk_editor_pointer) void zqk_editor_pointer(int x, int y) {
    WebEditor& e = Editor();
    int oldX = 0;
    int oldY = 0;
    e.events.PointerPosition(oldX, oldY);
    e.events.PointerMoved(x, y);
    int newX = 0;
    int newY = 0;
    e.events.PointerPosition(newX, newY);
    if (newX != oldX || newY != oldY) e.pointerMoved = true;
}
// A key by its KeyboardEvent `code` and `key`; `flags`: 1 pressed, 2 Ctrl, 4 Shift, 8 a
// repeat. 1 when the editor takes it.
ZQK_EXPORT(zqk_editor_key) int zqk_editor_key(const char* code, const char* key, int flags) {
    const std::optional<InputEvent> event = EditorKeyEvent(BrowserKey{
        code, key, (flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0, (flags & 8) != 0});
    if (!event) return 0;
    InputEvent taken = *event;
    if (taken.kind == EventKind::KeyDown) taken.pressNs = SteadyNowNs();
    Editor().events.Push(taken);
    return 1;
}
ZQK_EXPORT(zqk_editor_button) void zqk_editor_button(int down, int button, int x, int y) {
    InputEvent event{down ? EventKind::ButtonDown : EventKind::ButtonUp, KeyId::Other,
                     static_cast<ButtonId>(button)};
    event.x = x;
    event.y = y;
    Editor().events.Push(event);
}
// The tab is closing: the editor's close, with the answer the page's dialog gave
// (1: save to the song's file; 0: close unsaved).
ZQK_EXPORT(zqk_editor_close) void zqk_editor_close(int save) {
    WebEditor& e = Editor();
    e.dialogs.saveAnswer = save ? kDialogReadable : kDialogCancelled;
    e.events.Push(InputEvent{EventKind::Close});
}

// The page's pixels (RGBA), and the region changed since the last call into `rect`
// (left, top, right, bottom); 0 when nothing changed.
ZQK_EXPORT(zqk_editor_pixels) const std::uint8_t* zqk_editor_pixels() {
    return Editor().screen.Pixels();
}
ZQK_EXPORT(zqk_editor_take_changed) int zqk_editor_take_changed(std::int32_t* rect) {
    const PageRect changed = Editor().screen.TakeChanged();
    rect[0] = changed.left;
    rect[1] = changed.top;
    rect[2] = changed.right;
    rect[3] = changed.bottom;
    return changed.Empty() ? 0 : 1;
}

// The oldest message box not yet closed: "CAPTION\nTEXT" (null when none), and its close.
ZQK_EXPORT(zqk_editor_message) const char* zqk_editor_message() {
    WebEditor& e = Editor();
    const WebMessage* message = e.messages.Front();
    if (message == nullptr) return nullptr;
    e.text = message->caption + "\n" + message->text;
    return e.text.c_str();
}
ZQK_EXPORT(zqk_editor_message_done) void zqk_editor_message_done() {
    Editor().messages.Dismiss();
}

// The song's file in the module's files (its saves go there), and how many changes the
// undo history has seen (the page asks before closing a tab that has changes unsaved).
ZQK_EXPORT(zqk_editor_song_path) const char* zqk_editor_song_path() {
    return Editor().shell.SongPath().c_str();
}
ZQK_EXPORT(zqk_editor_change_count) double zqk_editor_change_count() {
    return static_cast<double>(Editor().undo.ChangeCount());
}

// The song as its file would hold it now (for a link or a recovery copy); its size
// goes to `size`.
ZQK_EXPORT(zqk_editor_song_bytes) const std::uint8_t* zqk_editor_song_bytes(std::uint32_t* size) {
    WebEditor& e = Editor();
    e.bytes = SongFileBytes(e.song);
    *size = static_cast<std::uint32_t>(e.bytes.size());
    return e.bytes.data();
}

// 1 when the song may be changed and saved (not locked); 1 while the help page is up,
// where Escape closes it rather than the editor.
ZQK_EXPORT(zqk_editor_editable) int zqk_editor_editable() {
    return Editor().song.Editable() ? 1 : 0;
}
ZQK_EXPORT(zqk_editor_overlay_shown) int zqk_editor_overlay_shown() {
    return Editor().input.overlayShown ? 1 : 0;
}

// The next `frames` frames of the editor's sound (22050 Hz, 16-bit stereo, interleaved).
ZQK_EXPORT(zqk_editor_render_audio)
const std::int16_t* zqk_editor_render_audio(std::uint32_t frames) {
    WebEditor& e = Editor();
    e.audio.resize(2 * static_cast<std::size_t>(frames));
    e.playback.RenderAudio(e.audio.data(), frames);
    return e.audio.data();
}
// 1 while the stream is not silence: the song plays or a voice still rings. The page
// renders nothing meanwhile otherwise.
ZQK_EXPORT(zqk_editor_sound_needed) int zqk_editor_sound_needed() {
    WebEditor& e = Editor();
    return e.playback.Playing() || e.sound.FramesUntilSilent() > 0 ? 1 : 0;
}

// The recovery copies' schedule, which the page keeps in the origin's storage as the
// desktop keeps its files: 0 the quiet time after the last change, 1 the shortest time
// between two copies (ms).
ZQK_EXPORT(zqk_editor_recovery_ms) std::uint32_t zqk_editor_recovery_ms(int which) {
    return which == 0 ? kRecoveryQuietMs : kRecoveryIntervalMs;
}
// The recovery offer's English texts, which the page shows in the user's language: 0 the
// question, 1 its caption, 2 a copy that cannot be used (%s: the name it was kept
// under), 3 its caption.
ZQK_EXPORT(zqk_editor_recovery_text) const char* zqk_editor_recovery_text(int which) {
    static constexpr std::array<std::string_view, 4> kTexts{
        kRestoreQuestionText, kRestoreQuestionCaption, kBrokenCopyText, kRecoveryCaption};
    WebEditor& e = Editor();
    e.text = which >= 0 && which < static_cast<int>(kTexts.size())
                 ? std::string(kTexts[static_cast<std::size_t>(which)])
                 : std::string();
    return e.text.c_str();
}

// The oldest loop WAV (Ctrl+E) the page has not taken: its file name (null when none);
// its bytes then come from zqk_editor_download_bytes, their size in `size`.
ZQK_EXPORT(zqk_editor_take_download) const char* zqk_editor_take_download() {
    WebEditor& e = Editor();
    std::optional<LoopWavDownload> next = e.exporter.TakeDownload();
    if (!next) return nullptr;
    e.download = std::move(*next);
    return e.download.name.c_str();
}
ZQK_EXPORT(zqk_editor_download_bytes)
const std::uint8_t* zqk_editor_download_bytes(std::uint32_t* size) {
    WebEditor& e = Editor();
    *size = static_cast<std::uint32_t>(e.download.bytes.size());
    return e.download.bytes.data();
}

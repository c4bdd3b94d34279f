// The editor page: zqk-editor.wasm (the editor's own code) on a canvas. One editor frame
// per animation frame; the page's pointer and keys go to the editor in order, its saves
// become downloads (or go back to a file picked through the File System Access API), its
// loop WAVs downloads, its message boxes boxes in the page, and its sound plays in an
// AudioWorklet.
import { MemoryFiles } from './editor_files.js';
import { songLink, songFromFragment, songNameFromFragment } from './song_link.js';
import { RecoveryKeeper, keepCopyAside, offerRecovery, recoveryRules } from './editor_recovery.js';
import { userCatalogue } from './editor_texts.js';

const RATE = 22050;            // the engine's rate: the AudioContext runs at it
const BLOCK = 128;             // the worklet's block of frames
const LONGEST_LEAD = 2048;     // the lead grows a block at a time while the worklet runs dry
const WIDTH = 640;
const HEIGHT = 480;
const LEFT_BUTTON = 2;         // ButtonId::Left
const RIGHT_BUTTON = 1;        // ButtonId::Right
// Ctrl with these is the editor's (or the page's), never the browser's shortcut.
const TAKEN_CTRL_KEYS = new Set(['s', 'e', 'z', 'y', 'c', 'x', 'v', 'l']);

const $ = (id) => document.getElementById(id);
const canvas = $('screen');
const context2d = canvas.getContext('2d', { alpha: false });

let compiled = null;   // the module, compiled once for every song opened
let catalogue = new Map(); // English text -> the user's language, as the desktop's catalogue says
const tr = (english) => catalogue.get(english) ?? english;
// A text with one %s, translated, then filled in.
const fillIn = (english, value) => tr(english).replace('%s', value);
let editor = null;     // the running editor session
let scale = 1;

// One box at a time: its caption, text and buttons; resolves with true for OK/Yes.
function showBox(caption, text, { question = false } = {}) {
  $('box-caption').textContent = caption;
  $('box-text').textContent = text;
  $('box-yes').textContent = question ? tr('Yes') : 'OK';
  $('box-no').textContent = tr('No');
  $('box-no').hidden = !question;
  $('box').hidden = false;
  $('box-yes').focus();
  return new Promise((resolve) => {
    const done = (answer) => {
      $('box').hidden = true;
      $('box-yes').onclick = null;
      $('box-no').onclick = null;
      canvas.focus();
      resolve(answer);
    };
    $('box-yes').onclick = () => done(true);
    $('box-no').onclick = () => done(false);
  });
}

let signTimer = 0;
function showSign(text) {
  $('sign').textContent = text;
  $('sign').hidden = false;
  clearTimeout(signTimer);
  signTimer = setTimeout(() => { $('sign').hidden = true; }, 2500);
}

function download(name, bytes, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

// The sound: made on the first press (browsers start sound only after one). The page
// keeps the worklet's queue `lead` frames ahead of its playing (to start with, a block
// more than the device takes at once) and tops it up as the worklet reports each block
// it takes; a block the worklet finds empty while more was coming grows the lead.
class Sound {
  constructor() {
    this.context = null;
    this.node = null;
    this.starting = null;
    this.played = 0;   // frames the worklet has played, as it last said
    this.taken = 0;    // frames it has taken from the chunks sent
    this.sent = 0;     // frames sent to it
    this.peak = 0;     // the loudest sample it has played (full scale 1)
    this.starved = 0;  // blocks it found empty while more was coming
    this.lead = BLOCK;
    this.soundStarts = []; // context frames where sound began after silence
    this.onReport = null;
  }

  start() {
    if (this.starting || typeof AudioWorkletNode === 'undefined') return;
    this.starting = (async () => {
      const context = new AudioContext({ sampleRate: RATE, latencyHint: 'interactive' });
      await context.audioWorklet.addModule('editor_worklet.js');
      const node = new AudioWorkletNode(context, 'zqk-editor-sound', { outputChannelCount: [2] });
      node.connect(context.destination);
      node.port.onmessage = ({ data }) => {
        this.played = data.played;
        this.taken = data.taken;
        this.peak = Math.max(this.peak, data.peak);
        if (data.starved > this.starved) {
          this.starved = data.starved;
          this.lead = Math.min(LONGEST_LEAD, this.lead + BLOCK);
        }
        if (data.soundAt >= 0) this.soundStarts.push(data.soundAt);
        this.onReport?.();
      };
      await context.resume();
      // The device takes its buffer's worth of blocks at once: the lead starts a block
      // above that.
      this.lead = Math.min(LONGEST_LEAD, BLOCK * (Math.ceil((context.baseLatency || 0) * RATE / BLOCK) + 1));
      this.context = context;
      this.node = node;
    })().catch((error) => console.warn(`no sound: ${error.message}`));
  }

  running() { return this.context?.state === 'running'; }

  // Frames sent and not yet taken, as far as the worklet has said.
  queued() { return this.sent - this.taken; }

  play(samples, more) {
    const frames = samples.length / 2;
    const left = new Float32Array(frames);
    const right = new Float32Array(frames);
    for (let i = 0; i < frames; i += 1) {
      left[i] = samples[2 * i] / 32768;
      right[i] = samples[2 * i + 1] / 32768;
    }
    this.sent += frames;
    this.node.port.postMessage({ left, right, more }, [left.buffer, right.buffer]);
  }

  // Nothing more to come for now: an empty queue is no longer late.
  end() { this.node?.port.postMessage({ more: false }); }
}
const sound = new Sound();
sound.onReport = () => editor?.topUpSound();
window.zqkSound = sound; // for the page's tests and the console

// Writes `bytes` over the file behind a File System Access handle, asking for leave to
// write first where the browser has not given it yet. Throws when it cannot.
async function writeToHandle(handle, bytes) {
  const mode = { mode: 'readwrite' };
  if (handle.queryPermission && (await handle.queryPermission(mode)) !== 'granted' &&
      (await handle.requestPermission(mode)) !== 'granted') {
    throw new Error('no leave to write the file');
  }
  const writable = await handle.createWritable();
  try {
    await writable.write(bytes);
  } catch (error) {
    await writable.abort?.().catch(() => {});
    throw error;
  }
  await writable.close();
}

// One song in one instance of the module.
class EditorSession {
  // `handle`: the file the song came from when the user picked it through the File System
  // Access API (its saves go back there); null for links, drops and the plain chooser.
  constructor(instance, files, path, rules, handle = null) {
    this.exports = instance.exports;
    this.files = files;
    this.path = path;
    this.handle = handle;
    this.writing = Promise.resolve(); // the saves to the handle, one after another
    this.name = path.slice(1);
    this.running = false;
    this.boxUp = false;
    this.restored = false;    // opened from a recovery copy: unsaved until saved
    this.savedChanges = 0;
    this.audioClock = null;   // without a sound device: the clock's frames at the last render
    this.owed = 0;            // and the part of a frame the clock has run past it
    this.streaming = false;   // chunks go to the worklet
    this.frames = 0;          // animation frames, each an editor frame run or skipped as still
    this.ran = 0;             // editor frames run
    this.recovery = new RecoveryKeeper(this.name, () => this.songBytes(), rules);
    this.scratch = this.exports.zqk_editor_alloc(256);
    this.rect = this.exports.zqk_editor_alloc(16);
  }

  string(text, at) {
    const bytes = new TextEncoder().encode(text);
    const memory = new Uint8Array(this.exports.memory.buffer, this.scratch + at, 127);
    const length = Math.min(bytes.length, 126);
    memory.set(bytes.subarray(0, length));
    memory[length] = 0;
    return this.scratch + at;
  }

  cString(pointer) {
    const memory = new Uint8Array(this.exports.memory.buffer);
    let end = pointer;
    while (memory[end] !== 0) end += 1;
    return new TextDecoder().decode(memory.subarray(pointer, end));
  }

  // Hands a C string to the module for a call; freed after it.
  withString(text, call) {
    const bytes = new TextEncoder().encode(text);
    const pointer = this.exports.zqk_editor_alloc(bytes.length + 1);
    new Uint8Array(this.exports.memory.buffer, pointer, bytes.length + 1).set([...bytes, 0]);
    try {
      return call(pointer);
    } finally {
      this.exports.zqk_editor_free(pointer);
    }
  }

  // The editor's texts in the user's language.
  translate(pairs) {
    for (const [english, translated] of pairs) {
      this.withString(english, (e) => this.withString(translated, (t) => this.exports.zqk_editor_translation(e, t)));
    }
  }

  // Starts the editor on the song at this.path; false when the editor refused it.
  start() {
    const pointer = this.exports.zqk_editor_alloc(this.path.length * 3 + 1);
    const bytes = new TextEncoder().encode(this.path);
    new Uint8Array(this.exports.memory.buffer, pointer, bytes.length + 1).set([...bytes, 0]);
    this.running = this.exports.zqk_editor_start(pointer) === 1;
    this.exports.zqk_editor_free(pointer);
    return this.running;
  }

  unsaved() {
    return this.running && (this.restored || this.exports.zqk_editor_change_count() !== this.savedChanges);
  }

  songBytes() {
    const size = this.exports.zqk_editor_alloc(4);
    const pointer = this.exports.zqk_editor_song_bytes(size);
    const length = new Uint32Array(this.exports.memory.buffer, size, 1)[0];
    const bytes = new Uint8Array(this.exports.memory.buffer, pointer, length).slice();
    this.exports.zqk_editor_free(size);
    return bytes;
  }

  // The editor saved the song (these bytes): back to the picked file, or a download.
  saved(bytes) {
    const changes = this.exports.zqk_editor_change_count();
    if (!this.handle) {
      this.markSaved(changes);
      download(this.name, bytes, 'application/octet-stream');
      return;
    }
    this.writing = this.writing.then(() => this.writeBack(bytes, changes))
      .catch((error) => console.error(error));
  }

  markSaved(changes) {
    this.savedChanges = changes;
    this.restored = false;
    this.recovery.saved();
  }

  // Writes to the picked file. When that fails the song stays unsaved (its recovery
  // copy kept): the editor's save-failed message, then a download if the user wants one.
  async writeBack(bytes, changes) {
    try {
      await writeToHandle(this.handle, bytes);
      this.markSaved(changes);
      return;
    } catch (error) {
      console.warn(`${this.name} was not written: ${error.message}`);
    }
    const wasUp = this.boxUp;
    this.boxUp = true;
    await showBox(tr('File error!'), tr('The file could not be saved.'));
    const instead = await showBox(tr('Save Song'), fillIn('Download %s instead?', this.name),
      { question: true });
    this.boxUp = wasUp;
    wake();
    if (!instead) return;
    this.markSaved(changes);
    download(this.name, bytes, 'application/octet-stream');
  }

  // The oldest loop WAV the editor made and the page has not taken, or null.
  takeLoopWav() {
    const name = this.exports.zqk_editor_take_download();
    if (!name) return null;
    const size = this.exports.zqk_editor_alloc(4);
    const pointer = this.exports.zqk_editor_download_bytes(size);
    const length = new Uint32Array(this.exports.memory.buffer, size, 1)[0];
    const bytes = new Uint8Array(this.exports.memory.buffer, pointer, length).slice();
    this.exports.zqk_editor_free(size);
    return { name: this.cString(name), bytes };
  }

  renderAudio(frames) {
    const pointer = this.exports.zqk_editor_render_audio(frames);
    return new Int16Array(this.exports.memory.buffer, pointer, 2 * frames);
  }

  // The worklet's queue topped up to its lead while the stream is not silence (after each
  // frame and each block the worklet takes); a still editor renders nothing. Without a
  // sound device the stream follows the clock, so the song still steps.
  topUpSound() {
    if (!this.running) return;
    const needed = this.exports.zqk_editor_sound_needed() !== 0;
    if (!sound.running()) {
      const now = performance.now() * (RATE / 1000);
      const elapsed = this.audioClock === null ? 0 : Math.min(now - this.audioClock, RATE);
      this.audioClock = now;
      this.owed = needed ? this.owed + elapsed : 0;
      const frames = Math.floor(this.owed);
      if (frames > 0) this.renderAudio(frames);
      this.owed -= frames;
      return;
    }
    this.audioClock = null;
    if (!needed) {
      if (this.streaming) sound.end();
      this.streaming = false;
      return;
    }
    const frames = sound.lead - sound.queued();
    if (frames <= 0) return;
    const samples = this.renderAudio(frames);
    // A chunk that ends the sound tells the worklet so: its empty queue is then no
    // late block.
    this.streaming = this.exports.zqk_editor_sound_needed() !== 0;
    sound.play(samples, this.streaming);
  }

  // One animation frame: the editor's frame unless it stands still, its sound, then what
  // it asked of the page.
  // True when the editor stood still and skipped the frame.
  frame() {
    if (!this.running || this.boxUp) return false;
    this.frames += 1;
    if (this.exports.zqk_editor_frame_needed() === 0) {
      this.topUpSound();
      this.recovery.afterFrame(this.exports.zqk_editor_change_count(), performance.now());
      return true;
    }
    this.ran += 1;
    if (this.exports.zqk_editor_frame() === 0) this.running = false;
    this.topUpSound();
    for (const path of this.files.takeRenamed()) {
      if (path === this.path) this.saved(this.files.get(path).slice());
    }
    // Ctrl+E's loop WAVs, made by the editor in memory, named as the desktop names them.
    for (let wav; (wav = this.takeLoopWav());) download(wav.name, wav.bytes, 'audio/wav');
    if (this.running) this.recovery.afterFrame(this.exports.zqk_editor_change_count(), performance.now());
    this.paint();
    if (this.exports.zqk_editor_message()) {
      this.showMessages().then(() => { if (!this.running && editor === this) showClosed(); });
    } else if (!this.running) {
      showClosed();
    }
    return false;
  }

  paint() {
    if (this.exports.zqk_editor_take_changed(this.rect) === 0) return;
    const [left, top, right, bottom] = new Int32Array(this.exports.memory.buffer, this.rect, 4);
    const pixels = new Uint8ClampedArray(this.exports.memory.buffer, this.exports.zqk_editor_pixels(),
      WIDTH * HEIGHT * 4);
    context2d.putImageData(new ImageData(pixels, WIDTH, HEIGHT), 0, 0, left, top, right - left, bottom - top);
  }

  // Shows the editor's waiting boxes one after another; the editor's frames wait meanwhile.
  async showMessages() {
    if (this.boxUp) return;
    this.boxUp = true;
    for (let pointer; (pointer = this.exports.zqk_editor_message());) {
      const [caption, ...text] = this.cString(pointer).split('\n');
      await showBox(caption, text.join('\n'));
      this.exports.zqk_editor_message_done();
    }
    this.boxUp = false;
    wake();
  }

  pointer(event) {
    const bounds = canvas.getBoundingClientRect();
    const x = Math.min(WIDTH - 1, Math.max(0, Math.floor((event.clientX - bounds.left) / scale)));
    const y = Math.min(HEIGHT - 1, Math.max(0, Math.floor((event.clientY - bounds.top) / scale)));
    this.exports.zqk_editor_pointer(x, y);
    return [x, y];
  }

  button(event, down) {
    const id = event.button === 0 ? LEFT_BUTTON : event.button === 2 ? RIGHT_BUTTON : 0;
    const [x, y] = this.pointer(event);
    if (id) this.exports.zqk_editor_button(down ? 1 : 0, id, x, y);
  }

  key(event, down) {
    const ctrl = event.ctrlKey || event.metaKey;
    const flags = (down ? 1 : 0) | (ctrl ? 2 : 0) | (event.shiftKey ? 4 : 0) | (event.repeat ? 8 : 0);
    return this.exports.zqk_editor_key(this.string(event.code, 0), this.string(event.key, 128), flags) === 1;
  }
}

async function closeWithQuestion(session) {
  // The question may wait long: the unsaved work goes to the recovery copy first.
  if (session.unsaved()) session.recovery.writeNow();
  session.boxUp = true;
  const save = await showBox(tr('Save Song'), fillIn('Save the song as %s before the editor closes?', session.name),
    { question: true });
  session.boxUp = false;
  session.exports.zqk_editor_close(save ? 1 : 0);
  wake();
}

function showClosed() {
  context2d.fillStyle = '#000';
  context2d.fillRect(0, 0, WIDTH, HEIGHT);
  editor = null;
  showSign(tr('The editor is closed. Open a song (Ctrl+O), drop one here, or reload the page.'));
}

// Opens `bytes` (null: a new song) as NAME in a new editor; the old one is dropped.
// `handle`: the picked file it came from (File System Access), which its saves replace.
async function openSong(bytes, name, handle = null) {
  compiled ??= await WebAssembly.compileStreaming(fetch('zqk-editor.wasm'));
  const files = new MemoryFiles();
  const instance = await WebAssembly.instantiate(compiled, files.imports());
  files.attach(instance);
  instance.exports._initialize();
  const safeName = (name || 'song.zqk').replace(/[/\\]/g, '_');
  const path = `/${safeName.toLowerCase().endsWith('.zqk') ? safeName : `${safeName}.zqk`}`;
  // Unsaved changes of the same song kept from an earlier visit are offered back, as the
  // desktop offers its copies (not for a file that is empty: no song to compare with).
  const rules = recoveryRules(instance.exports);
  const fileBytes = bytes;
  let restored = false;
  if (!bytes || bytes.length > 0) {
    ({ bytes, restored } = await offerRecovery(path.slice(1), bytes, rules, {
      ask: (text, caption) => showBox(tr(caption), tr(text), { question: true }),
      tell: (text, caption, kept) => showBox(tr(caption), fillIn(text, kept)),
    }));
  }
  if (bytes) files.put(path, bytes);
  const session = new EditorSession(instance, files, path, rules, handle);
  session.restored = restored;
  session.translate(catalogue);
  editor = session;
  wake();
  context2d.fillStyle = '#000';
  context2d.fillRect(0, 0, WIDTH, HEIGHT);
  if (!session.start() && restored) {
    // A copy that holds no song: kept aside, and the song opened as it was.
    session.exports.zqk_editor_message_done();
    const aside = await keepCopyAside(path.slice(1));
    await showBox(tr(rules.caption), fillIn(rules.broken, aside ?? path.slice(1)));
    if (editor === session) await openSong(fileBytes, name);
    return;
  }
  if (!session.running) {
    // Not a song: the editor's own message, then a new song in its place.
    await session.showMessages();
    if (editor === session) await openSong(null, 'song.zqk');
    return;
  }
  window.zqkEditor = session; // for the page's tests and the console
  canvas.focus();
}

async function openFromAddress() {
  const name = songNameFromFragment(location.hash) || 'song.zqk';
  let bytes;
  try {
    bytes = await songFromFragment(location.hash);
  } catch {
    // A damaged link holds no song: the editor says so, as for any file that is none.
    bytes = new Uint8Array(0);
  }
  await openSong(bytes, name);
}

async function copyLink() {
  if (!editor?.running) return;
  const page = location.href.split('#')[0].split('?')[0];
  const link = await songLink(page, editor.songBytes(), editor.name);
  history.replaceState(null, '', link);
  window.zqkLastLink = link;
  try {
    await navigator.clipboard.writeText(link);
    showSign(tr('The song\'s link is copied.'));
  } catch {
    showSign(tr('The song\'s link is in the address bar.'));
  }
}

function fitScale() {
  scale = Math.max(1, Math.floor(Math.min(innerWidth / WIDTH, innerHeight / HEIGHT)));
  canvas.style.width = `${WIDTH * scale}px`;
  canvas.style.height = `${HEIGHT * scale}px`;
}

// The frame loop sleeps while the editor stands still: input, a new song, a closed box,
// the editor's next timed thing or the recovery copy's time wakes it.
let sleeping = false;
let wakeTimer = 0;
function wake(now = false) {
  if (!sleeping) return;
  sleeping = false;
  clearTimeout(wakeTimer);
  if (now) {
    loop();
  } else {
    requestAnimationFrame(loop);
  }
}

function loop() {
  try {
    if (editor?.frame()) {
      sleeping = true;
      const timed = editor.exports.zqk_editor_wake_ms();
      const ms = Math.min(timed < 0 ? Infinity : timed, editor.recovery.dueIn(performance.now()));
      if (ms !== Infinity) wakeTimer = setTimeout(wake, ms);
      return;
    }
  } catch (error) {
    console.error(error);
    editor = null;
  }
  requestAnimationFrame(loop);
}

for (const type of ['pointermove', 'pointerup', 'keyup']) {
  canvas.addEventListener(type, () => wake());
}
canvas.addEventListener('pointermove', (event) => editor?.pointer(event));
canvas.addEventListener('pointerdown', (event) => {
  sound.start();
  canvas.focus();
  canvas.setPointerCapture(event.pointerId);
  editor?.button(event, true);
  event.preventDefault();
});
canvas.addEventListener('pointerup', (event) => editor?.button(event, false));
canvas.addEventListener('contextmenu', (event) => event.preventDefault());
canvas.addEventListener('keydown', (event) => {
  sound.start();
  const ctrl = event.ctrlKey || event.metaKey;
  if (ctrl && event.key.toLowerCase() === 'l') {
    event.preventDefault();
    copyLink();
    return;
  }
  // Escape's close: the page asks what the desktop's save dialog would (save to the
  // song's file, or close without saving); 'P' held meanwhile locks the song as saved.
  if (event.key === 'Escape' && !event.repeat && editor?.running && !editor.boxUp &&
      editor.exports.zqk_editor_editable() && !editor.exports.zqk_editor_overlay_shown()) {
    event.preventDefault();
    closeWithQuestion(editor);
    return;
  }
  if (ctrl && event.key.toLowerCase() === 'o') {
    event.preventDefault();
    chooseSong();
    return;
  }
  // The editor's keys, and the browser's shortcuts that would steal them, stay here.
  if (editor?.key(event, true) || (ctrl && TAKEN_CTRL_KEYS.has(event.key.toLowerCase()))) event.preventDefault();
});
canvas.addEventListener('keyup', (event) => {
  if (editor?.key(event, false)) event.preventDefault();
});
// Ctrl+O: the File System Access picker where the browser has one (saves then go back
// to the picked file), else the plain chooser (saves are downloads).
async function chooseSong() {
  if (!window.showOpenFilePicker) {
    $('chooser').click();
    return;
  }
  let handle;
  try {
    [handle] = await window.showOpenFilePicker({
      types: [{ description: tr('ZQK songs'), accept: { 'application/octet-stream': ['.zqk'] } }],
    });
  } catch (error) {
    if (error.name !== 'AbortError') $('chooser').click(); // not cancelled: refused
    return;
  }
  const file = await handle.getFile();
  await openSong(new Uint8Array(await file.arrayBuffer()), file.name, handle);
}

// A press on a still editor is taken at once, not at the next animation frame: the frame
// it would have waited for runs now (nothing counts frames while the editor stands
// still), so its note sounds a frame sooner.
for (const type of ['pointerdown', 'keydown']) {
  canvas.addEventListener(type, () => wake(true));
}
$('chooser').addEventListener('change', async () => {
  const [file] = $('chooser').files;
  $('chooser').value = '';
  if (file) await openSong(new Uint8Array(await file.arrayBuffer()), file.name);
});
document.addEventListener('dragover', (event) => {
  event.preventDefault();
  document.body.classList.add('dropping');
});
document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
document.addEventListener('drop', async (event) => {
  event.preventDefault();
  document.body.classList.remove('dropping');
  const [file] = event.dataTransfer.files;
  if (file) await openSong(new Uint8Array(await file.arrayBuffer()), file.name);
});
window.addEventListener('beforeunload', (event) => {
  if (!editor?.unsaved()) return;
  editor.recovery.writeNow();
  event.preventDefault();
  event.returnValue = '';
});
window.addEventListener('hashchange', openFromAddress);
window.addEventListener('resize', fitScale);

fitScale();
catalogue = await userCatalogue();
canvas.setAttribute('aria-label', tr('The ZQK editor'));
openFromAddress().catch((error) => showBox(tr('Error'), error.message));
requestAnimationFrame(loop);

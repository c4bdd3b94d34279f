// The editor page: zqk-editor.wasm (the editor's own code) on a canvas. One editor frame
// per animation frame; the page's pointer and keys go to the editor in order, its saves
// become downloads (or go back to a file picked through the File System Access API), its
// loop WAVs downloads, its message boxes boxes in the page, and its sound plays in an
// AudioWorklet.
import { MemoryFiles } from './editor_files.js';
import { songLink, songFromFragment, songNameFromFragment } from './song_link.js';
import { RecoveryKeeper, recoveryCopy } from './editor_recovery.js';
import { userCatalogue } from './editor_texts.js';

const RATE = 22050;            // the engine's rate: the AudioContext runs at it
const LEAD_FRAMES = 1024;      // sound rendered ahead of the worklet's playing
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

// The sound: made on the first press (browsers start sound only after one).
class Sound {
  constructor() {
    this.context = null;
    this.node = null;
    this.starting = null;
    this.played = 0;   // frames the worklet has played, as it last said
    this.peak = 0;     // the loudest sample it has played (full scale 1)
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
        this.peak = Math.max(this.peak, data.peak);
      };
      await context.resume();
      this.context = context;
      this.node = node;
    })().catch((error) => console.warn(`no sound: ${error.message}`));
  }

  running() { return this.context?.state === 'running'; }

  // The frames the output has taken so far, by the device's clock when it runs.
  framesNow() {
    return this.running() ? this.context.currentTime * RATE : performance.now() * (RATE / 1000);
  }

  play(samples) {
    if (!this.running()) return;
    const frames = samples.length / 2;
    const left = new Float32Array(frames);
    const right = new Float32Array(frames);
    for (let i = 0; i < frames; i += 1) {
      left[i] = samples[2 * i] / 32768;
      right[i] = samples[2 * i + 1] / 32768;
    }
    this.node.port.postMessage([left, right], [left.buffer, right.buffer]);
  }
}
const sound = new Sound();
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
  constructor(instance, files, path, handle = null) {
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
    this.audioClock = null;   // the sound clock's reading at the last frame
    this.audioSource = false; // whether that reading was the device's
    this.wanted = 0;          // frames of sound the time so far asks for
    this.made = 0;            // frames rendered
    this.frames = 0;          // editor frames run
    this.recovery = new RecoveryKeeper(this.name, () => this.songBytes());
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

  // The sound the time since the last frame asks for, and as much ahead.
  renderSound() {
    const source = sound.running();
    const now = sound.framesNow();
    if (this.audioClock !== null && source === this.audioSource) {
      this.wanted += Math.max(0, Math.min(now - this.audioClock, RATE));
    }
    this.audioClock = now;
    this.audioSource = source;
    const ahead = source ? LEAD_FRAMES : 0;
    const frames = Math.floor(this.wanted + ahead - this.made);
    if (frames <= 0) return;
    const pointer = this.exports.zqk_editor_render_audio(frames);
    const samples = new Int16Array(this.exports.memory.buffer, pointer, 2 * frames);
    sound.play(samples);
    this.made += frames;
  }

  // One animation frame: sound, the editor's frame, then what it asked of the page.
  frame() {
    if (!this.running || this.boxUp) return;
    this.renderSound();
    if (this.exports.zqk_editor_frame() === 0) this.running = false;
    this.frames += 1;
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
  // Unsaved changes of the same song kept from an earlier visit: offered back, and kept
  // when declined (a later visit asks again).
  let restored = false;
  const copy = await recoveryCopy(path.slice(1));
  if (copy && !(bytes && copy.length === bytes.length && copy.every((v, i) => v === bytes[i]))) {
    restored = await showBox(tr('Recovery'), tr('Unsaved changes were found. Restore them?'), { question: true });
    if (restored) bytes = copy;
  }
  if (bytes) files.put(path, bytes);
  const session = new EditorSession(instance, files, path, handle);
  session.restored = restored;
  session.translate(catalogue);
  editor = session;
  context2d.fillStyle = '#000';
  context2d.fillRect(0, 0, WIDTH, HEIGHT);
  if (!session.start()) {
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

function loop() {
  try {
    editor?.frame();
  } catch (error) {
    console.error(error);
    editor = null;
  }
  requestAnimationFrame(loop);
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

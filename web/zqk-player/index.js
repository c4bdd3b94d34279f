// zqk-player: ZQK songs in a web page. Load a song from its bytes, render it offline,
// or play it through an AudioWorklet node:
//
//     import { loadSong, createPlayer } from 'zqk-player';
//     const song = await loadSong(new Uint8Array(await (await fetch('song.zqk')).arrayBuffer()));
//     const player = await createPlayer(audioContext, song);
//     player.connect(audioContext.destination);
//     player.play();
import { startEngine } from './engine.js';

const wasmUrl = new URL('./zqk.wasm', import.meta.url);
const workletUrl = new URL('./worklet.js', import.meta.url);
const chunkFrames = 4096;

let compiled = null; // the compiled module, fetched once per page

function compileModule() {
  if (!compiled) {
    compiled = (async () => {
      const response = await fetch(wasmUrl);
      if (!response.ok) throw new Error(`zqk.wasm could not be fetched (${response.status})`);
      // Streaming compilation needs the server to say application/wasm; not every one does.
      if (response.headers.get('Content-Type')?.startsWith('application/wasm')) {
        return WebAssembly.compileStreaming(response);
      }
      return WebAssembly.compile(await response.arrayBuffer());
    })();
    compiled.catch(() => { compiled = null; }); // a later call may try again
  }
  return compiled;
}

let engine = null; // the page's own instance, for loading and offline rendering

async function pageEngine() {
  if (!engine) engine = startEngine(await compileModule());
  return engine;
}

// A loaded song: its facts, offline rendering, and the bytes a player is made from.
export class Song {
  constructor(engine, handle, bytes) {
    this.engine = engine;
    this.handle = handle;
    this.bytes = bytes;
    const zqk = engine.zqk;
    this.steps = zqk.zqk_song_steps(handle);
    this.stepMs = zqk.zqk_song_step_ms(handle);
    this.loopStart = zqk.zqk_song_loop_start(handle);
    this.loopEnd = zqk.zqk_song_loop_end(handle);
  }

  // Interleaved stereo 16-bit samples from the song's start, as a new zqk_player makes.
  render(options = {}) {
    return this.#render(options, Int16Array, 'zqk_player_render_s16');
  }

  // The same in floats from -1 to 1 (s / 32768).
  renderFloat(options = {}) {
    return this.#render(options, Float32Array, 'zqk_player_render_f32');
  }

  #render({ rate = 22050, frames, loop = true }, Type, call) {
    const zqk = this.engine.zqk;
    const player = this.engine.newPlayer(this.handle, rate);
    const buffer = this.engine.alloc(chunkFrames * 2 * Type.BYTES_PER_ELEMENT);
    try {
      zqk.zqk_player_set_loop(player, loop ? 1 : 0);
      const total = frames ?? zqk.zqk_player_length_frames(player) >>> 0;
      const out = new Type(total * 2);
      let done = 0;
      while (done < total) {
        const made = zqk[call](player, buffer, Math.min(chunkFrames, total - done)) >>> 0;
        if (made === 0) break;
        out.set(new Type(zqk.memory.buffer, buffer, made * 2), done * 2);
        done += made;
      }
      return done === total ? out : out.slice(0, done * 2);
    } finally {
      zqk.free(buffer);
      zqk.zqk_player_free(player);
    }
  }

  // Frees the song's memory in the page's engine; players already made keep playing.
  free() {
    this.engine.zqk.zqk_song_free(this.handle);
    this.handle = 0;
  }
}

// Loads a song from its file's bytes (Uint8Array or ArrayBuffer). Rejects with the
// library's message when the bytes are not a song.
export async function loadSong(bytes) {
  // The song's own copy: the caller may reuse its buffer.
  const data = new Uint8Array(bytes instanceof ArrayBuffer ? bytes.slice(0) : bytes);
  const e = await pageEngine();
  return new Song(e, e.loadSong(data), data);
}

// An AudioNode that plays the song with the engine inside the context's audio thread.
export class ZqkPlayerNode extends AudioWorkletNode {
  #position = -1;
  #playing = false;
  #loop = true;
  #volume = 1;

  constructor(context, song, module, { loop = true, volume = 1, playing = false } = {}) {
    super(context, 'zqk-player', {
      numberOfInputs: 0,
      numberOfOutputs: 1,
      outputChannelCount: [2],
      processorOptions: { module, bytes: song.bytes, loop, volume, playing },
    });
    this.#loop = loop;
    this.#volume = volume;
    this.#playing = playing;
    this.ready = new Promise((resolve, reject) => {
      this.port.onmessage = ({ data }) => {
        if (data.type === 'ready') resolve(this);
        else if (data.type === 'error') reject(new Error(data.message));
        else if (data.type === 'step') {
          this.#position = data.position;
          this.dispatchEvent(new CustomEvent('step', { detail: { position: data.position } }));
        } else if (data.type === 'ended') {
          this.#playing = false;
          this.dispatchEvent(new Event('ended'));
        }
      };
    });
  }

  play() { this.#send('play'); this.#playing = true; }
  stop() { this.#send('stop'); this.#playing = false; }
  // Back to step 0 (playing goes on if it was playing).
  rewind() { this.#send('rewind'); this.#position = -1; }
  // Ends the node for good: it falls silent and its engine's memory can go.
  close() { this.#send('close'); this.#playing = false; this.disconnect(); }

  get playing() { return this.#playing; }
  // The step sounding now (-1 before the first), as the audio thread last reported it.
  get position() { return this.#position; }
  get loop() { return this.#loop; }
  set loop(on) { this.#loop = Boolean(on); this.#send('loop', this.#loop); }
  get volume() { return this.#volume; }
  set volume(gain) {
    this.#volume = Math.min(1, Math.max(0, Number(gain) || 0));
    this.#send('volume', this.#volume);
  }

  #send(type, value) { this.port.postMessage({ type, value }); }
}

const worklets = new WeakMap(); // context -> its addModule promise

// A player node for `song` in `context`, playing at the context's rate (other rates
// than 22050 Hz through libsamplerate, as the desktop library does). `options` sets
// its first state (loop, volume, playing), in place before the first block is rendered,
// as an OfflineAudioContext needs. Rejects when the engine cannot play at that rate.
export async function createPlayer(context, song, options = {}) {
  const module = await compileModule();
  if (!worklets.has(context)) worklets.set(context, context.audioWorklet.addModule(workletUrl));
  await worklets.get(context);
  return new ZqkPlayerNode(context, song, module, options).ready;
}

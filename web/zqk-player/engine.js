// zqk.wasm behind a few plain functions, for the page and for the worklet alike: songs
// and buffers cross through the module's memory, errors come back as the library's text.
import { wasiShim } from './wasi_shim.mjs';

// A ready instance of a compiled zqk.wasm. Synchronous, so the worklet can make one in
// its constructor.
export function startEngine(module) {
  const shim = wasiShim();
  const instance = new WebAssembly.Instance(module, shim.imports);
  shim.attach(instance);
  instance.exports._initialize();
  return new Engine(instance.exports);
}

class Engine {
  constructor(exports) {
    this.zqk = exports;
    this.slot = exports.malloc(4); // one pointer, written by the calls that make things
  }

  // The library's English sentence for an error code.
  message(code) {
    return this.text(this.zqk.zqk_error_message(code));
  }

  text(address) {
    const bytes = new Uint8Array(this.zqk.memory.buffer, address);
    let text = '';
    for (let i = 0; bytes[i] !== 0; ++i) text += String.fromCharCode(bytes[i]);
    return text;
  }

  // Calls a maker (song load, player new) and gives back what it wrote into the slot.
  make(call) {
    const code = call(this.slot);
    if (code !== 0) throw new Error(this.message(code));
    return new Uint32Array(this.zqk.memory.buffer, this.slot, 1)[0];
  }

  // A zqk_song from file bytes (a Uint8Array); throws with the library's message.
  loadSong(bytes) {
    const data = this.zqk.malloc(Math.max(bytes.length, 1));
    if (data === 0) throw new Error(this.message(-2));
    try {
      new Uint8Array(this.zqk.memory.buffer, data, bytes.length).set(bytes);
      return this.make((slot) => this.zqk.zqk_song_load_memory(data, bytes.length, slot));
    } finally {
      this.zqk.free(data);
    }
  }

  newPlayer(song, rate) {
    return this.make((slot) => this.zqk.zqk_player_new(song, rate, slot));
  }

  // A scratch buffer in the module's memory (freed by the caller with free()).
  alloc(bytes) {
    const address = this.zqk.malloc(bytes);
    if (address === 0) throw new Error(this.message(-2));
    return address;
  }
}

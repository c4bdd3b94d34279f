// A dense song and a timed render of it with zqk.wasm, for node and for a browser page
// alike (nothing here but WebAssembly and the clock): render_bench.mjs uses it in both.

// 4096 steps of 150 ms, three keys in every melodic track at every step, a drum on every
// step and the pans changing every 8 steps, as the native render benchmark's dense song;
// the instruments come from `songBytes`, any song file.
export function denseSong(songBytes) {
  const headerBytes = 1048;
  const steps = 4096;
  const bytes = new Uint8Array(headerBytes + 4 * 4 * steps);
  bytes.set(songBytes.subarray(0, headerBytes));
  const view = new DataView(bytes.buffer);
  view.setUint32(8, 150, true);  // milliseconds per step
  view.setUint32(12, 0, true);  // loop start
  view.setUint32(16, steps, true);  // loop end
  view.setUint32(20, steps, true);  // steps in every track
  const drumKeys = [0x111, 0x412, 0x1024, 0x0c01, 0x2110];
  for (let s = 0; s < steps; ++s) {
    for (let t = 0; t < 3; ++t) {
      const root = (s * 5 + 7 * t) % 16;
      const keys = (1 << root) | (1 << (root + 4)) | (1 << (root + 7));
      const pan = s % 8 === 0 ? 1 + ((s / 8 + t) % 7) : 0;
      view.setUint32(headerBytes + 4 * (t * steps + s), (keys | (pan << 24)) >>> 0, true);
    }
    view.setUint32(headerBytes + 4 * (3 * steps + s), drumKeys[s % 5], true);
  }
  return bytes;
}

// Renders the song once through at 22050 Hz in 4096-frame calls with a module already
// instantiated and initialised; the player's creation is timed with it, as a command's
// render would be. Returns { frames, ms, hash }: with `hashing`, an FNV-1a of the samples
// to compare builds by (it takes time of its own: time the runs without it).
export function timedRender(zqk, songBytes, now, hashing = false) {
  const check = (code, what) => {
    if (code !== 0) throw new Error(`${what} failed: ${code}`);
  };
  const chunkFrames = 4096;
  const handles = zqk.malloc(8);
  const input = zqk.malloc(songBytes.length);
  const out = zqk.malloc(4 * chunkFrames);
  new Uint8Array(zqk.memory.buffer, input, songBytes.length).set(songBytes);
  const start = now();
  check(zqk.zqk_song_load_memory(input, songBytes.length, handles), 'load');
  const song = new Uint32Array(zqk.memory.buffer, handles, 1)[0];
  check(zqk.zqk_player_new(song, 22050, handles + 4), 'player');
  const player = new Uint32Array(zqk.memory.buffer, handles + 4, 1)[0];
  zqk.zqk_song_free(song);
  check(zqk.zqk_player_set_loop(player, 0), 'loop');
  let frames = 0;
  let hash = 0x811c9dc5;
  for (;;) {
    const got = zqk.zqk_player_render_s16(player, out, chunkFrames) >>> 0;
    if (got === 0) break;
    if (hashing) {
      const samples = new Int32Array(zqk.memory.buffer, out, got);  // two samples a frame
      for (let i = 0; i < got; ++i) hash = Math.imul(hash ^ samples[i], 0x01000193);
    }
    frames += got;
  }
  const ms = now() - start;
  zqk.zqk_player_free(player);
  zqk.free(out);
  zqk.free(input);
  zqk.free(handles);
  return { frames, ms, hash: hash >>> 0 };
}

// Instantiates a module (bytes), renders the song once with it, hashing (the engine
// compiles its hot code meanwhile), then once timed. Returns { frames, hash, ms }.
export async function measureModule(moduleBytes, shim, songBytes, now) {
  const { instance } = await WebAssembly.instantiate(moduleBytes, shim.imports);
  shim.attach(instance);
  instance.exports._initialize();
  const { frames, hash } = timedRender(instance.exports, songBytes, now, true);
  return { frames, hash, ms: timedRender(instance.exports, songBytes, now).ms };
}

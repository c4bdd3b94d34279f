// zqk.wasm renders every song given exactly as the native `zqk render` does, sample for
// sample: the library at 22050 Hz with looping off, run in node through our own WASI
// shim (the one a web page uses), against the data chunk of `zqk render`'s WAV.
//     node render_songs.mjs ZQK.WASM ZQK-PROGRAM SONG.zqk...
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import process from 'node:process';
import { wasiShim } from '../../libzqk/wasm/wasi_shim.mjs';

const [wasmPath, zqkProgram, ...songs] = process.argv.slice(2);
if (!wasmPath || !zqkProgram || songs.length === 0) {
  console.error('usage: node render_songs.mjs ZQK.WASM ZQK-PROGRAM SONG.zqk...');
  process.exit(2);
}

const shim = wasiShim();
const { instance } = await WebAssembly.instantiate(readFileSync(wasmPath), shim.imports);
shim.attach(instance);
const zqk = instance.exports;
zqk._initialize();

// The samples of a WAV file's data chunk.
function wavSamples(bytes) {
  const data = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  for (let at = 12; at + 8 <= bytes.length; ) {
    const id = String.fromCharCode(...bytes.subarray(at, at + 4));
    const length = data.getUint32(at + 4, true);
    if (id === 'data') return new Int16Array(Uint8Array.prototype.slice.call(bytes, at + 8, at + 8 + length).buffer);
    at += 8 + length + (length & 1);
  }
  throw new Error('no data chunk');
}

function check(code, what) {
  if (code !== 0) {
    const message = zqk.zqk_error_message(code);
    const bytes = new Uint8Array(zqk.memory.buffer, message);
    throw new Error(`${what}: ${new TextDecoder().decode(bytes.subarray(0, bytes.indexOf(0)))}`);
  }
}

// Renders a song with the module, at the engine's rate, until it has rung out.
function renderWithModule(songBytes) {
  const chunkFrames = 4096;
  const handles = zqk.malloc(8);
  const input = zqk.malloc(songBytes.length);
  const out = zqk.malloc(4 * chunkFrames);
  new Uint8Array(zqk.memory.buffer, input, songBytes.length).set(songBytes);
  check(zqk.zqk_song_load_memory(input, songBytes.length, handles), 'load');
  const song = new Uint32Array(zqk.memory.buffer, handles, 1)[0];
  check(zqk.zqk_player_new(song, 22050, handles + 4), 'player');
  const player = new Uint32Array(zqk.memory.buffer, handles + 4, 1)[0];
  zqk.zqk_song_free(song);
  zqk.free(input);
  check(zqk.zqk_player_set_loop(player, 0), 'loop');
  const pieces = [];
  let total = 0;
  for (;;) {
    const got = zqk.zqk_player_render_s16(player, out, chunkFrames) >>> 0;
    if (got === 0) break;
    pieces.push(new Int16Array(zqk.memory.buffer, out, 2 * got).slice());
    total += 2 * got;
  }
  zqk.zqk_player_free(player);
  zqk.free(out);
  zqk.free(handles);
  const samples = new Int16Array(total);
  let at = 0;
  for (const piece of pieces) {
    samples.set(piece, at);
    at += piece.length;
  }
  return samples;
}

const folder = mkdtempSync(join(tmpdir(), 'zqk-wasm-render-'));
let failed = 0;
try {
  for (const song of songs) {
    const wav = join(folder, 'reference.wav');
    execFileSync(zqkProgram, ['render', song, wav], { stdio: ['ignore', 'ignore', 'inherit'] });
    const expected = wavSamples(readFileSync(wav));
    const actual = renderWithModule(readFileSync(song));
    let first = -1;
    const n = Math.min(expected.length, actual.length);
    for (let i = 0; i < n; ++i) {
      if (expected[i] !== actual[i]) {
        first = i;
        break;
      }
    }
    if (first < 0 && expected.length === actual.length) {
      console.log(`${song}: ${actual.length / 2} frames, equal`);
    } else {
      ++failed;
      console.error(`${song}: zqk.wasm gave ${actual.length / 2} frames, zqk render ${expected.length / 2};` +
                    (first >= 0 ? ` first difference at frame ${first >> 1}` : ' one ends early'));
    }
  }
} finally {
  rmSync(folder, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);

// Runs a WASI command module (a test program of the WebAssembly build) under node:
//     node run_wasi.mjs PROGRAM.wasm ARGS...
// The module sees the whole file system (files by absolute path) and this process's
// environment; its exit status is this process's. CMake uses it as the build's
// CROSSCOMPILING_EMULATOR.
import { readFile } from 'node:fs/promises';
import process from 'node:process';
import { WASI } from 'node:wasi';

const [program, ...args] = process.argv.slice(2);
if (!program) {
  console.error('usage: node run_wasi.mjs PROGRAM.wasm ARGS...');
  process.exit(2);
}
const wasi = new WASI({
  version: 'preview1',
  args: [program, ...args],
  env: process.env,
  preopens: { '/': '/' },
  returnOnExit: true,
});
const module = await WebAssembly.compile(await readFile(program));
const instance = await WebAssembly.instantiate(module, wasi.getImportObject());
process.exitCode = wasi.start(instance);

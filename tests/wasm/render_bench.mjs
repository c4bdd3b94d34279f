// How fast builds of zqk.wasm render a dense song (dense_render.mjs), in node and, with
// --browser, in headless Chromium too:
//     node tests/wasm/render_bench.mjs [--runs N] [--browser] [--song SONG.zqk]
//                                      [--write-song DENSE.zqk] ZQK.WASM...
// The modules take turns, N timed runs each after one untimed run that also checks that
// every module gives the same samples. Prints each module's size (raw and gzip -9) and
// its best and median speed in x real time. --song: the song whose instruments the dense
// song takes (examples/sunrise.zqk); --write-song also writes the dense song, for
// `zqk render` and tests/wasm/render_songs.mjs.
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, dirname, join } from 'node:path';
import process from 'node:process';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { wasiShim } from '../../libzqk/wasm/wasi_shim.mjs';
import { denseSong, measureModules } from './dense_render.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
let runs = 7;
let browser = false;
let songPath = join(here, '../../examples/sunrise.zqk');
let writeSong = null;
const modules = [];
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--runs') runs = Number(args[++i]);
  else if (args[i] === '--browser') browser = true;
  else if (args[i] === '--song') songPath = args[++i];
  else if (args[i] === '--write-song') writeSong = args[++i];
  else modules.push(args[i]);
}
if (modules.length === 0 || !(runs >= 1)) {
  console.error('usage: node render_bench.mjs [--runs N] [--browser] [--song SONG.zqk] [--write-song DENSE.zqk] ZQK.WASM...');
  process.exit(2);
}
const song = denseSong(readFileSync(songPath));
if (writeSong) writeFileSync(writeSong, song);

function report(where, results) {
  let same = true;
  results.forEach((r, i) => {
    const times = [...r.ms].sort((a, b) => a - b);
    const x = (ms) => (r.frames / 22050 / (ms / 1000)).toFixed(0);
    console.log(`${where}: ${modules[i]}: ${r.frames} frames, best ${x(times[0])}x, ` +
      `median ${x(times[times.length >> 1])}x real time (${times.map((t) => t.toFixed(0)).join(' ')} ms)`);
    if (r.frames !== results[0].frames || r.hash !== results[0].hash) same = false;
  });
  if (!same) {
    console.error(`${where}: the modules' samples differ`);
    process.exitCode = 1;
  }
}

const moduleBytes = modules.map((path) => readFileSync(path));
moduleBytes.forEach((bytes, i) => {
  console.log(`${modules[i]}: ${bytes.length} bytes, ${gzipSync(bytes, { level: 9 }).length} gzipped`);
});
report('node', await measureModules(moduleBytes, wasiShim, song, runs, () => performance.now()));

if (browser) {
  // The same in a page: dense_render.mjs, the shim, the dense song and the builds served.
  const { run } = await import('../web/browser.mjs');
  const folder = mkdtempSync(join(tmpdir(), 'zqk-render-bench-'));
  try {
    copyFileSync(join(here, 'dense_render.mjs'), join(folder, 'dense_render.mjs'));
    copyFileSync(join(here, '../../libzqk/wasm/wasi_shim.mjs'), join(folder, 'wasi_shim.mjs'));
    writeFileSync(join(folder, 'dense.zqk'), song);
    const names = modules.map((path, i) => `${i}-${basename(path)}`);
    modules.forEach((path, i) => copyFileSync(path, join(folder, names[i])));
    await run(folder, async ({ open, url }) => {
      const page = await open(url);
      const results = await page.evaluate(async (names, runs) => {
        const { wasiShim } = await import('/wasi_shim.mjs');
        const { measureModules } = await import('/dense_render.mjs');
        const song = new Uint8Array(await (await fetch('/dense.zqk')).arrayBuffer());
        const bytes = await Promise.all(names.map(async (name) => (await fetch(`/${name}`)).arrayBuffer()));
        return measureModules(bytes, wasiShim, song, runs, () => performance.now());
      }, names, runs);
      report('chromium', results);
    });
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// How fast builds of zqk.wasm render a dense song (dense_render.mjs), in node and, with
// --browser, in headless Chromium too:
//     node tests/wasm/render_bench.mjs [--runs N] [--browser] [--cpu] [--song SONG.zqk]
//                                      [--write-song DENSE.zqk] ZQK.WASM...
// Each timed render runs in a fresh node process (in Chromium, a fresh browser context),
// after one untimed render: in one process, whichever module came first ran faster. The
// modules take turns, N runs each; the untimed renders also check that every module
// gives the same samples. Prints each module's size (raw and gzip -9) and its best and
// median speed in x real time. --cpu: node's renders timed by the process's CPU time, not
// the wall clock (steadier on a loaded machine; a page has no such clock). --song: the song whose instruments the dense song takes
// (examples/sunrise.zqk); --write-song also writes the dense song, for `zqk render` and
// tests/wasm/render_songs.mjs.
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, dirname, join } from 'node:path';
import process from 'node:process';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { wasiShim } from '../../libzqk/wasm/wasi_shim.mjs';
import { denseSong, measureModule } from './dense_render.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);

// One measurement, in this process: node render_bench.mjs --child wall|cpu ZQK.WASM DENSE.zqk
if (args[0] === '--child') {
  const cpuMs = () => {
    const { user, system } = process.cpuUsage();
    return (user + system) / 1000;
  };
  const now = args[1] === 'cpu' ? cpuMs : () => performance.now();
  const result = await measureModule(readFileSync(args[2]), wasiShim(), readFileSync(args[3]), now);
  console.log(JSON.stringify(result));
  process.exit(0);
}

let runs = 7;
let browser = false;
let cpu = false;
let songPath = join(here, '../../examples/sunrise.zqk');
let writeSong = null;
const modules = [];
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--runs') runs = Number(args[++i]);
  else if (args[i] === '--browser') browser = true;
  else if (args[i] === '--cpu') cpu = true;
  else if (args[i] === '--song') songPath = args[++i];
  else if (args[i] === '--write-song') writeSong = args[++i];
  else modules.push(args[i]);
}
if (modules.length === 0 || !(runs >= 1)) {
  console.error('usage: node render_bench.mjs [--runs N] [--browser] [--cpu] [--song SONG.zqk] [--write-song DENSE.zqk] ZQK.WASM...');
  process.exit(2);
}
const song = denseSong(readFileSync(songPath));
if (writeSong) writeFileSync(writeSong, song);

// `measure(module index)` gives one { frames, hash, ms }; the modules take turns.
async function measureAll(measure) {
  const results = modules.map(() => ({ frames: 0, hash: 0, ms: [] }));
  for (let run = 0; run < runs; ++run) {
    for (let m = 0; m < modules.length; ++m) {
      const { frames, hash, ms } = await measure(m);
      Object.assign(results[m], { frames, hash });
      results[m].ms.push(ms);
    }
  }
  return results;
}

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

modules.forEach((path) => {
  const bytes = readFileSync(path);
  console.log(`${path}: ${bytes.length} bytes, ${gzipSync(bytes, { level: 9 }).length} gzipped`);
});

// The dense song, the shim, dense_render.mjs and the builds, in a folder a page is served.
const folder = mkdtempSync(join(tmpdir(), 'zqk-render-bench-'));
try {
  writeFileSync(join(folder, 'dense.zqk'), song);
  copyFileSync(join(here, 'dense_render.mjs'), join(folder, 'dense_render.mjs'));
  copyFileSync(join(here, '../../libzqk/wasm/wasi_shim.mjs'), join(folder, 'wasi_shim.mjs'));
  const names = modules.map((path, i) => `${i}-${basename(path)}`);
  modules.forEach((path, i) => copyFileSync(path, join(folder, names[i])));

  const clock = cpu ? 'cpu' : 'wall';
  report(`node (${clock})`, await measureAll(async (m) => JSON.parse(execFileSync(process.execPath,
    ['--no-warnings', fileURLToPath(import.meta.url), '--child', clock, modules[m], join(folder, 'dense.zqk')],
    { encoding: 'utf8' }))));

  if (browser) {
    const { run } = await import('../web/browser.mjs');
    await run(folder, async ({ browser: chromium, url }) => {
      report('chromium (wall)', await measureAll(async (m) => {
        const context = await chromium.createBrowserContext();
        try {
          const page = await context.newPage();
          await page.goto(url);
          return await page.evaluate(async (name) => {
            const { wasiShim } = await import('/wasi_shim.mjs');
            const { measureModule } = await import('/dense_render.mjs');
            const song = new Uint8Array(await (await fetch('/dense.zqk')).arrayBuffer());
            const bytes = await (await fetch(`/${name}`)).arrayBuffer();
            return measureModule(bytes, wasiShim(), song, () => performance.now());
          }, names[m]);
        } finally {
          await context.close();
        }
      }));
    });
  }
} finally {
  rmSync(folder, { recursive: true, force: true });
}

// The web editor's figures for the README, measured in headless Chromium:
//     node tests/web/editor_measure.mjs BUILD-FOLDER
// the page and its module compressed, page load to the first splash frame on the canvas,
// the work of one editor frame (still and playing), and the main thread's share of a core
// while the editor stands still.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { run } from './browser.mjs';
import { act, editorReady, frames } from './editor_page.mjs';

const build = process.argv[2] || 'build';
const site = join(build, 'site');
const pageFiles = ['index.html', 'editor.js', 'editor.css', 'editor_files.js', 'editor_worklet.js',
  'editor_recovery.js', 'editor_texts.js', 'song_link.js', 'icon.png', 'zqk-editor.wasm'];
let raw = 0;
let packed = 0;
for (const file of pageFiles) {
  const bytes = readFileSync(join(site, file));
  raw += bytes.length;
  packed += gzipSync(bytes, { level: 9 }).length;
}
const wasm = readFileSync(join(site, 'zqk-editor.wasm'));
console.log(`page + module: ${(raw / 1024).toFixed(1)} KB, gzip -9 ${(packed / 1024).toFixed(1)} KB ` +
  `(zqk-editor.wasm ${(wasm.length / 1024).toFixed(1)} KB, ${(gzipSync(wasm, { level: 9 }).length / 1024).toFixed(1)} KB gzip)`);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

await run(site, async ({ open, url }) => {
  const loads = [];
  for (let i = 0; i < 5; i += 1) {
    const page = await open(url);
    await editorReady(page);
    await page.waitForFunction(() => window.zqkEditor.frames > 0, { polling: 'raf' });
    loads.push(await page.evaluate(() => performance.now()));
    await page.close();
  }
  console.log(`page load to the first splash frame: median ${median(loads).toFixed(0)} ms ` +
    `(runs ${loads.map((t) => t.toFixed(0)).join(', ')})`);

  const page = await open(url);
  await editorReady(page);
  await act(page, 'click:300,150');
  // The frame's own work, timed around zqk_editor_frame in the page.
  const timeFrames = (count) => page.evaluate((count) => new Promise((resolve) => {
    const exports = window.zqkEditor.exports;
    const original = exports.zqk_editor_frame;
    const times = [];
    window.zqkEditor.exports = { ...exports, zqk_editor_frame() {
      const start = performance.now();
      const result = original();
      times.push(performance.now() - start);
      if (times.length === count) {
        window.zqkEditor.exports = exports;
        resolve(times);
      }
      return result;
    } };
  }), count);
  const still = await timeFrames(300);
  console.log(`a still editor's frame: median ${median(still).toFixed(3)} ms, max ${Math.max(...still).toFixed(3)} ms`);
  await act(page, 'key:Space');
  await frames(page, 10);
  const playing = await timeFrames(300);
  console.log(`a playing editor's frame: median ${median(playing).toFixed(3)} ms, max ${Math.max(...playing).toFixed(3)} ms`);
  await act(page, 'key:Space');

  // The main thread's busy time over 10 s of a still editor.
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const busy = async () => (await session.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  const before = await busy();
  const start = Date.now();
  await new Promise((r) => setTimeout(r, 10000));
  const share = (await busy() - before) / ((Date.now() - start) / 1000);
  console.log(`a still editor's main thread: ${(share * 100).toFixed(2)} % of a core`);
});

// The web editor's figures for the README, measured in headless Chromium:
//     node tests/web/editor_measure.mjs BUILD-FOLDER
// the page and its module compressed, page load to the first splash frame and to the
// title picture on the canvas, the splash's length, the work of one editor frame (still
// and playing), the main thread's share of a core while the editor stands still, and
// click-to-sound: a note clicked on the grid to its first sample heard.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { run, until } from './browser.mjs';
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
const TITLE_FRAME = 56 + 340; // kLogoFrames + kBounceFrames

await run(site, async ({ browser, open, url }) => {
  const runs = [];
  for (let i = 0; i < 5; i += 1) {
    const page = await browser.newPage();
    await page.setViewport({ width: 800, height: 600 });
    // Watches every animation frame from the page's start: when the first splash frame
    // and the title picture are on the canvas (the editor paints in its own frame
    // callback, which comes first once it runs).
    await page.evaluateOnNewDocument((title) => {
      window.zqkSplashTimes = [];
      const watch = () => {
        const shown = window.zqkEditor?.exports.zqk_editor_splash_frames() ?? 0;
        if (shown > 0 && window.zqkSplashTimes.length === 0) window.zqkSplashTimes.push(performance.now());
        if (shown > title && window.zqkSplashTimes.length === 1) window.zqkSplashTimes.push(performance.now());
        if (window.zqkSplashTimes.length < 2) requestAnimationFrame(watch);
      };
      requestAnimationFrame(watch);
    }, TITLE_FRAME);
    await page.goto(url, { waitUntil: 'load' });
    await until(page, () => window.zqkSplashTimes.length === 2, 'the title picture', 20000);
    runs.push(await page.evaluate(() => window.zqkSplashTimes));
    await page.close();
  }
  const show = (values) => `median ${median(values).toFixed(0)} ms (runs ${values.map((t) => t.toFixed(0)).join(', ')})`;
  console.log(`page load to the first splash frame: ${show(runs.map(([first]) => first))}`);
  console.log(`the splash, its first frame to the title picture: ${show(runs.map(([first, title]) => title - first))}`);
  console.log(`page load to the title picture: ${show(runs.map(([, title]) => title))}`);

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
  // A still editor skips its frames: these are run anyway, to time them.
  await page.evaluate(() => {
    const session = window.zqkEditor;
    window.zqkOwnExports = session.exports;
    session.exports = { ...session.exports, zqk_editor_frame_needed: () => 1 };
  });
  await act(page, 'move:301,150'); // wakes the sleeping frame loop
  const still = await timeFrames(300);
  await page.evaluate(() => { window.zqkEditor.exports = window.zqkOwnExports; });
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
  const ranBefore = await page.evaluate(() => window.zqkEditor.ran);
  const before = await busy();
  const start = Date.now();
  await new Promise((r) => setTimeout(r, 10000));
  const share = (await busy() - before) / ((Date.now() - start) / 1000);
  console.log(`a still editor's main thread: ${(share * 100).toFixed(2)} % of a core ` +
    `(editor frames run meanwhile: ${await page.evaluate(() => window.zqkEditor.ran) - ranBefore})`);

  // Click-to-sound: notes clicked on empty grid cells of the still editor, each once the
  // sound before it has rung out; the press's time against the time the worklet's first
  // non-silent frame is heard (the context's output timestamp maps its frames to the
  // page's clock, the output latency included).
  await page.evaluate(() => {
    window.zqkPresses = [];
    window.zqkPressFrames = [];
    // Before the page's own handlers, which may run the press's frame at once.
    window.addEventListener('pointerdown', (e) => {
      window.zqkPresses.push(e.timeStamp);
      // The first editor frame after the press.
      const session = window.zqkEditor;
      const own = session.exports;
      session.exports = { ...own, zqk_editor_frame() {
        window.zqkPressFrames.push(performance.now());
        session.exports = own;
        return own.zqk_editor_frame();
      } };
    }, { capture: true });
  });
  const delays = [];
  for (let column = 0; column < 9; column += 1) {
    await until(page, () => !window.zqkEditor.exports.zqk_editor_sound_needed() && window.zqkSound.queued() <= 0,
      'the sound to ring out', 10000);
    await new Promise((r) => setTimeout(r, 100));
    await page.evaluate(() => { window.zqkSound.soundStarts = []; });
    // The press comes to a still editor: its frame loop asleep.
    await act(page, `move:${44 + 12 * (2 * column + 1) + 6},${304 - 12 * 20 - 6}`);
    await frames(page, 5);
    await page.mouse.down({ button: 'left' });
    await frames(page);
    await page.mouse.up({ button: 'left' });
    await until(page, () => window.zqkSound.soundStarts.length > 0, 'the note to sound', 5000);
    delays.push(await page.evaluate(() => {
      const context = window.zqkSound.context;
      const stamp = context.getOutputTimestamp();
      const heard = stamp.performanceTime + (window.zqkSound.soundStarts[0] / 22050 - stamp.contextTime) * 1000;
      return [heard - window.zqkPresses.at(-1), context.outputLatency * 1000, context.baseLatency * 1000,
        window.zqkPressFrames.at(-1) - window.zqkPresses.at(-1)];
    }));
  }
  const [, output, base] = delays.at(-1);
  const goal = 1000 / 60 + 128 / 22.05 + output;
  console.log(`click to sound: median ${median(delays.map(([d]) => d)).toFixed(1)} ms, longest ` +
    `${Math.max(...delays.map(([d]) => d)).toFixed(1)} ms (runs ${delays.map(([d]) => d.toFixed(1)).join(', ')}); ` +
    `the press to its editor frame: median ${median(delays.map((d) => d[3])).toFixed(1)} ms; ` +
    `output latency ${output.toFixed(1)} ms, base ${base.toFixed(1)} ms; goal ${goal.toFixed(1)} ms; ` +
    `lead ${await page.evaluate(() => window.zqkSound.lead)} frames, ${await page.evaluate(() => window.zqkSound.starved)} blocks ran dry`);
});

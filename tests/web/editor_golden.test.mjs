// The editor page shows the desktop's screens pixel for pixel: the golden images' song
// opened by its link, the settings screen of its second track and the roll of its drum
// track while it plays match the desktop's golden images (editor/display/golden) in one
// of their animation frames (the settings field's highlight moves, the play cursor
// steps). The splash's bounce is compared in editor_frames.test.mjs.
//     node editor_golden.test.mjs SITE ZQK-PROGRAM SCRIPT-HELPER GOLDEN-FOLDER
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { run, check } from './browser.mjs';
import { act, editorReady, frames } from './editor_page.mjs';

const [site, zqkProgram, scriptHelper, goldenFolder] = process.argv.slice(2);
const work = mkdtempSync(join(tmpdir(), 'zqk-web-golden-'));
const song = join(work, 'golden.zqk');
execFileSync(scriptHelper, ['--golden-song', song]);
const golden = (name) => {
  execFileSync(scriptHelper, ['--rgba', join(goldenFolder, `${name}.png`), join(work, `${name}.rgba`)]);
  return readFileSync(join(work, `${name}.rgba`)).toString('base64');
};
const places = Object.fromEntries(execFileSync(scriptHelper, ['--places'], { encoding: 'utf8' })
  .trim().split('\n').map((line) => line.split(' ')));

// Watches the canvas for up to `count` animation frames; the fewest pixels that differed
// from the picture (0 as soon as one frame equals it).
function closestFrame(page, picture, count) {
  return page.evaluate((base64, count) => new Promise((resolve) => {
    const want = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const context = document.getElementById('screen').getContext('2d');
    let fewest = Infinity;
    let left = count;
    const look = () => {
      const got = context.getImageData(0, 0, 640, 480).data;
      let differ = 0;
      for (let i = 0; i < got.length; i += 4) {
        if (got[i] !== want[i] || got[i + 1] !== want[i + 1] || got[i + 2] !== want[i + 2]) differ += 1;
      }
      fewest = Math.min(fewest, differ);
      if (fewest === 0 || --left === 0) resolve(fewest); else requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  }), picture, count);
}

await run(site, async ({ open, url, errors }) => {
  const link = execFileSync(zqkProgram, ['link', song, '--base', url], { encoding: 'utf8' }).trim();
  const page = await open(link);
  await editorReady(page);
  await act(page, 'click:300,150'); // past the splash

  // The second track's settings, its fourth field picked, the cursor where the desktop's
  // picture has it.
  await act(page, `click:${places.tab1}`);
  await act(page, `click:${places.settings}`);
  await act(page, `click:${places.field3}`);
  await act(page, 'move:150,120');
  const settings = await closestFrame(page, golden('settings_screen'), 120);
  console.log(`settings screen: ${settings} pixels differ in the closest frame`);
  check(settings === 0, 'no frame of the settings screen equals the desktop\'s golden image');

  // The drum track's roll while the song plays, the cursor on SAVE/END in the corner:
  // the frames of step 12 (125 ms long). The cursor rests there 600 ms at a time and
  // leaves for two frames, so that the button's tip (after 800 ms of rest) never comes.
  await act(page, `click:${places.ok}`);
  await act(page, `click:${places.tab3}`);
  const watching = closestFrame(page, golden('roll_screen_percussion'), 240);
  await act(page, 'key:Space');
  let done = false;
  watching.then(() => { done = true; });
  while (!done) {
    await act(page, 'move:630,470');
    await new Promise((r) => setTimeout(r, 600));
    await act(page, 'move:300,200');
  }
  const roll = await watching;
  console.log(`the drum track's roll while playing: ${roll} pixels differ in the closest frame`);
  check(roll === 0, 'no frame of the playing roll equals the desktop\'s golden image');
  await act(page, 'key:Space');
  await frames(page);
  check(errors.length === 0, `page errors: ${errors.join('; ')}`);
});

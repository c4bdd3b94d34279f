// The editor page's frames: the splash's logo and bounce come one every 13 ms of the
// clock as on the desktop, whatever the display's rate, and the bounce's picture is the
// desktop's golden image pixel for pixel; a still editor runs no frames, and input, a
// panel tip due or playing wake it.
//     node editor_frames.test.mjs SITE SCRIPT-HELPER GOLDEN-FOLDER
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { run, check, until } from './browser.mjs';
import { act, canvasPixels, differingPixels, editorReady, frames } from './editor_page.mjs';

const [site, scriptHelper, goldenFolder] = process.argv.slice(2);
const SPLASH_FRAME_MS = 13;
const BOUNCE_GOLDEN_FRAME = 56 + 79; // kLogoFrames, then the bounce's 80th frame
const TITLE_FRAME = 56 + 340;
const pictures = mkdtempSync(join(tmpdir(), 'zqk-web-golden-'));
execFileSync(scriptHelper, ['--rgba', join(goldenFolder, 'splash_bounce.png'), join(pictures, 'bounce.rgba')]);

const splashFrames = (page) => page.evaluate(() => window.zqkEditor.exports.zqk_editor_splash_frames());
const ran = (page) => page.evaluate(() => window.zqkEditor.ran);

await run(site, async ({ browser, url, errors }) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 600 });
  page.on('pageerror', (error) => errors.push(`uncaught: ${error.message}`));
  // The page's clock (the module's too) held where the test says, until it lets go.
  await page.evaluateOnNewDocument(() => {
    const real = performance.now.bind(performance);
    let held = real();
    performance.now = () => held ?? real();
    window.zqkClock = { start: held, set(ms) { held = ms; }, release() { held = null; } };
  });
  await page.goto(url, { waitUntil: 'load' });
  await editorReady(page);
  await until(page, () => window.zqkEditor.exports.zqk_editor_splash_frames() === 1, 'the first splash frame');

  // Frames while the clock stands still draw no splash frame; each 13 ms one.
  await frames(page, 5);
  check(await splashFrames(page) === 1, `the splash moved on with its clock held (${await splashFrames(page)} frames)`);
  for (let frame = 1; frame <= BOUNCE_GOLDEN_FRAME; frame += 1) {
    await page.evaluate((ms) => window.zqkClock.set(window.zqkClock.start + ms), frame * SPLASH_FRAME_MS - 1);
    await frames(page, 1);
    check(await splashFrames(page) === frame, `splash frame ${frame} came before its 13 ms`);
    await page.evaluate((ms) => window.zqkClock.set(window.zqkClock.start + ms), frame * SPLASH_FRAME_MS);
    await until(page, (want) => window.zqkEditor.exports.zqk_editor_splash_frames() === want,
      `splash frame ${frame} at ${frame * SPLASH_FRAME_MS} ms`, 5000, frame + 1);
  }
  await frames(page, 2);
  const bounce = differingPixels(await canvasPixels(page), readFileSync(join(pictures, 'bounce.rgba')));
  console.log(`the splash's bounce at its frame ${BOUNCE_GOLDEN_FRAME}: ${bounce} pixels differ from the golden image`);
  check(bounce === 0, 'the bounce differs from the desktop\'s golden image');

  // A clock far ahead (a page that drew nothing for long) resumes the splash a few
  // frames on, not at its end.
  await page.evaluate(() => window.zqkClock.set(window.zqkClock.start + 60000));
  await frames(page, 2);
  const after = await splashFrames(page);
  check(after > BOUNCE_GOLDEN_FRAME + 1 && after <= BOUNCE_GOLDEN_FRAME + 1 + 8,
    `a late clock ran the splash from ${BOUNCE_GOLDEN_FRAME + 1} to ${after} frames`);

  // The title picture, then a still page: frames go by and none runs.
  await page.evaluate(() => window.zqkClock.release());
  await until(page, (title) => window.zqkEditor.exports.zqk_editor_splash_frames() > title,
    'the title picture', 15000, TITLE_FRAME);
  await frames(page, 3);
  let before = await ran(page);
  await frames(page, 20);
  check(await ran(page) === before, `the still title picture ran ${await ran(page) - before} frames`);

  // Past the title to the roll; the cursor away from the panel and the edges: still.
  await act(page, 'click:300,150');
  await act(page, 'move:300,200');
  await frames(page, 5);
  before = await ran(page);
  await frames(page, 20);
  check(await ran(page) === before, `the still roll ran ${await ran(page) - before} frames`);
  // A move runs a frame; the cursor is drawn where the pointer went.
  await act(page, 'move:310,210');
  check(await ran(page) > before, 'a pointer move ran no frame');

  // Resting on a panel button: still until its tip is due, then the tip is drawn.
  const tipPlace = execFileSync(scriptHelper, ['--places'], { encoding: 'utf8' }).match(/settings (\S+)/)[1];
  await act(page, `move:${tipPlace}`);
  const rested = await canvasPixels(page);
  await new Promise((r) => setTimeout(r, 1200));
  await frames(page, 3);
  check(differingPixels(await canvasPixels(page), rested) > 0, 'the panel tip never came on a still editor');

  // Playing runs every frame.
  await act(page, 'move:300,200');
  await act(page, 'key:Space');
  before = await ran(page);
  await frames(page, 20);
  check(await ran(page) - before >= 19, `a playing editor ran ${await ran(page) - before} of 20 frames`);
  await act(page, 'key:Space');
  check(errors.length === 0, `page errors: ${errors.join('; ')}`);
});

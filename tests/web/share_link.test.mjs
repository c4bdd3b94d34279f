// A link from `zqk link`, opened in the player page, plays that song: one click on play,
// then its position advances and its steps fire; the page's Copy link gives a link to
// the same bytes.
//     node share_link.test.mjs SITE ZQK-PROGRAM SONG.zqk
import { execFileSync } from 'node:child_process';
import { run, check, until } from './browser.mjs';

const [site, zqkProgram, song] = process.argv.slice(2);
const steps = /musicSize: (\d+)/.exec(execFileSync(zqkProgram, ['info', song], { encoding: 'utf8' }))[1];

await run(site, async ({ open, url, errors }) => {
  const link = execFileSync(zqkProgram, ['link', song, '--base', `${url}player.html`], { encoding: 'utf8' }).trim();
  const page = await open(link);
  await until(page, (steps) => document.getElementById('status').textContent.includes(`of ${steps}`),
    'the song from the link', 10000, steps);
  check(await page.$eval('#message', (m) => m.hidden), 'a message shows for a good link');

  await page.click('#play');
  await until(page, () => window.zqkPlayer, 'the player');
  const fired = await page.evaluate(() => new Promise((resolve) => {
    const seen = [];
    window.zqkPlayer.addEventListener('step', (event) => {
      seen.push(event.detail.position);
      if (seen.length === 4) resolve(seen);
    });
  }));
  console.log(`steps fired: ${fired.join(' ')}`);
  check(fired.every((position, i) => i === 0 || position === fired[i - 1] + 1), 'steps out of order');
  const status = await page.$eval('#status', (s) => s.textContent);
  console.log(`status: ${status}`);
  check(/step \d+ of/.test(status) && status.includes('playing'), 'the status does not follow the steps');

  // The engine runs on the audio thread: a main thread busy for 1.3 s (10 steps) holds
  // no step back.
  const [before, after] = await page.evaluate(async () => {
    const from = window.zqkPlayer.position;
    const until = performance.now() + 1300;
    while (performance.now() < until) { /* busy */ }
    await new Promise((r) => setTimeout(r, 50));
    return [from, window.zqkPlayer.position];
  });
  console.log(`position before and after the busy main thread: ${before}, ${after}`);
  check(after - before >= 6, 'the music stalled while the main thread was busy');

  // Stop holds the position; rewind goes back before step 0.
  await page.click('#stop');
  const held = await page.evaluate(() => window.zqkPlayer.position);
  await new Promise((r) => setTimeout(r, 300));
  check(await page.evaluate(() => window.zqkPlayer.position) === held, 'the position moved while stopped');
  await page.click('#rewind');
  await until(page, () => window.zqkPlayer.position === -1, 'the rewind');

  // The page's own link of the song holds the same bytes, and opens as well.
  await page.click('#copy-link');
  await until(page, () => !document.getElementById('link').hidden, 'the copied link');
  const copied = await page.$eval('#link', (l) => l.value);
  check(copied.startsWith(`${url}player.html#s=`) && copied === page.url(), `the copied link ${copied}`);
  const same = await page.evaluate(async (a, b) => {
    const { songFromFragment } = await import('/song_link.js');
    const [x, y] = [await songFromFragment(new URL(a).hash), await songFromFragment(new URL(b).hash)];
    return x.length === y.length && x.every((v, i) => v === y[i]);
  }, copied, link);
  check(same, 'the page\'s link and zqk link hold different bytes');
  const again = await open(copied);
  await until(again, (steps) => document.getElementById('status').textContent.includes(`of ${steps}`),
    'the song from the copied link', 10000, steps);
  check(errors.length === 0, `page errors: ${errors.join('; ')}`);
});

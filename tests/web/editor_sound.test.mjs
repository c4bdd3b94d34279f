// The editor page sounds: Space plays the song from its link, and the AudioWorklet plays
// the editor's stream (frames go by at the context's rate, and they are not silent);
// Space again stops it.
//     node editor_sound.test.mjs SITE ZQK-PROGRAM SONG.zqk
import { execFileSync } from 'node:child_process';
import { run, check, until } from './browser.mjs';
import { act, editorReady } from './editor_page.mjs';

const [site, zqkProgram, song] = process.argv.slice(2);

await run(site, async ({ open, url, errors }) => {
  const link = execFileSync(zqkProgram, ['link', song, '--base', url], { encoding: 'utf8' }).trim();
  const page = await open(link);
  await editorReady(page);
  await act(page, 'click:300,150'); // past the splash; the click starts the sound
  await until(page, () => window.zqkSound.running() && window.zqkSound.played > 0, 'the sound to start');
  const rate = await page.evaluate(() => window.zqkSound.context.sampleRate);
  check(rate === 22050, `the AudioContext runs at ${rate} Hz, not the engine's 22050`);
  check(await page.evaluate(() => window.zqkSound.peak) === 0, 'a stopped song sounds');
  await act(page, 'key:Space');
  await until(page, () => window.zqkSound.peak > 0.01, 'the song to sound', 10000);
  const before = await page.evaluate(() => window.zqkSound.played);
  await new Promise((r) => setTimeout(r, 1000));
  const after = await page.evaluate(() => window.zqkSound.played);
  console.log(`played ${after - before} frames in about a second; peak ${await page.evaluate(() => window.zqkSound.peak)}`);
  check(after - before > 11025, 'the worklet plays less than half of real time');
  await act(page, 'key:Space');
  check(errors.length === 0, `page errors: ${errors.join('; ')}`);
});

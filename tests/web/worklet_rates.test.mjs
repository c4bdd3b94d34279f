// At other rates than the engine's own, an OfflineAudioContext running the worklet player
// (and song.render at that rate) matches the desktop library at that rate within 2 LSB;
// the volume option scales the output.
// The reference is libzqk's to_stdout example: a new player at RATE, looping.
//     node worklet_rates.test.mjs SITE TO-STDOUT-PROGRAM SONG.zqk
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { basename } from 'node:path';
import { run, check } from './browser.mjs';

const [site, toStdout, song] = process.argv.slice(2);
const seconds = 4;
const rates = [44100, 48000, 32000];
const references = rates.map((rate) => {
  const raw = execFileSync(toStdout, [song, String(rate), String(seconds)], { stdio: ['ignore', 'pipe', 'ignore'] });
  return Array.from(new Int16Array(raw.buffer, raw.byteOffset, raw.byteLength / 2));
});

// Runs in the page: the largest difference of each way of playing from the reference.
async function playAtRates(name, rates, references) {
  const { loadSong, createPlayer } = await import('/zqk-player/index.js');
  const song = await loadSong(new Uint8Array(await (await fetch(`/songs/${name}`)).arrayBuffer()));
  const largest = (got, want) => {
    let max = 0;
    for (let i = 0; i < want.length; ++i) max = Math.max(max, Math.abs(got[i] - want[i]));
    return max;
  };
  const results = [];
  for (let r = 0; r < rates.length; ++r) {
    const want = references[r];
    const frames = want.length / 2;
    const offline = song.render({ rate: rates[r], frames });
    const context = new OfflineAudioContext(2, frames, rates[r]);
    const player = await createPlayer(context, song, { playing: true });
    player.connect(context.destination);
    const rendered = await context.startRendering();
    const [left, right] = [rendered.getChannelData(0), rendered.getChannelData(1)];
    const worklet = new Int16Array(frames * 2);
    for (let i = 0; i < frames; ++i) {
      worklet[2 * i] = Math.round(left[i] * 32768);
      worklet[2 * i + 1] = Math.round(right[i] * 32768);
    }
    results.push({ rate: rates[r], offline: largest(offline, want), worklet: largest(worklet, want),
      offlineSamples: offline.length, want: want.length });
  }
  // The volume option: half the gain, within rounding of half the full output.
  const full = song.renderFloat({ frames: 22050 * 2 });
  const context = new OfflineAudioContext(2, 22050 * 2, 22050);
  const player = await createPlayer(context, song, { playing: true, volume: 0.5 });
  player.connect(context.destination);
  const rendered = await context.startRendering();
  let volumeError = 0;
  for (let c = 0; c < 2; ++c) {
    const data = rendered.getChannelData(c);
    for (let i = 0; i < data.length; ++i) {
      volumeError = Math.max(volumeError, Math.abs(data[i] - full[2 * i + c] / 2) * 32768);
    }
  }
  return { results, volumeError };
}

await run(site, async ({ open, url, errors }) => {
  const page = await open(`${url}player.html`);
  const { results, volumeError } = await page.evaluate(playAtRates, basename(song), rates, references);
  console.log(`volume 0.5: at most ${volumeError.toFixed(3)} LSB from half the output`);
  check(volumeError <= 1, 'the volume option does not halve the output');
  for (const result of results) {
    console.log(JSON.stringify(result));
    check(result.offlineSamples === result.want, `${result.rate} Hz: song.render made ${result.offlineSamples} samples`);
    check(result.offline <= 2 && result.worklet <= 2, `${result.rate} Hz: more than 2 LSB from the desktop library`);
  }
  check(results.length === rates.length, 'not every rate was played');
  check(errors.length === 0, `page errors: ${errors.join('; ')}`);
});

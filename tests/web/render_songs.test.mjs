// The package in a page renders every song exactly as the native `zqk render` does
// (22050 Hz, one pass, looping off), sample for sample: offline with song.render() and
// song.renderFloat(), and through the AudioWorklet player in an OfflineAudioContext at
// 22050 Hz, which then ends.
//     node render_songs.test.mjs SITE ZQK-PROGRAM SONG.zqk...
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, rmSync, symlinkSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join, resolve } from 'node:path';
import { run, check } from './browser.mjs';

const [site, zqkProgram, ...songs] = process.argv.slice(2);
const root = mkdtempSync(join(tmpdir(), 'zqk-web-render-'));
symlinkSync(resolve(site), join(root, 'site'));
symlinkSync(resolve(import.meta.dirname), join(root, 'test'));
mkdirSync(join(root, 'ref'));
const names = songs.map((song) => {
  const name = basename(song, '.zqk');
  copyFileSync(song, join(root, 'ref', `${name}.zqk`));
  execFileSync(zqkProgram, ['render', song, join(root, 'ref', `${name}.wav`)]);
  return name;
});

// Runs in the page: each song rendered both ways against its reference WAV.
async function renderInPage(names) {
  const { loadSong, createPlayer } = await import('/site/zqk-player/index.js');
  const { wavSamples } = await import('/test/wav.mjs');
  const bytesOf = async (path) => new Uint8Array(await (await fetch(path)).arrayBuffer());
  const compare = (got, want) => {
    let differing = 0;
    let first = -1;
    for (let i = 0; i < Math.min(got.length, want.length); ++i) {
      if (got[i] !== want[i]) {
        differing += 1;
        if (first < 0) first = i;
      }
    }
    return { samples: got.length, want: want.length, differing, first };
  };
  const results = [];
  for (const name of names) {
    const want = wavSamples(await bytesOf(`/ref/${name}.wav`));
    const frames = want.length / 2;
    const song = await loadSong(await bytesOf(`/ref/${name}.zqk`));
    const offline = compare(song.render({ loop: false, frames: frames + 4096 }), want);
    const floats = song.renderFloat({ loop: false, frames: frames + 4096 });
    const asFloat = compare(Int16Array.from(floats, (f) => Math.round(f * 32768)), want);

    // A second more than the song: with looping off it ends, says so, and falls silent.
    const context = new OfflineAudioContext(2, frames + 22050, 22050);
    const player = await createPlayer(context, song, { loop: false, playing: true });
    player.connect(context.destination);
    const ended = new Promise((resolve) => player.addEventListener('ended', resolve));
    const rendered = await context.startRendering();
    const [left, right] = [rendered.getChannelData(0), rendered.getChannelData(1)];
    const silentTail = left.subarray(frames).every((v) => v === 0) && right.subarray(frames).every((v) => v === 0);
    const endedEvent = await Promise.race([ended.then(() => true),
      new Promise((resolve) => setTimeout(() => resolve(false), 2000))]);
    const worklet = new Int16Array(frames * 2);
    for (let i = 0; i < frames; ++i) {
      worklet[2 * i] = Math.round(left[i] * 32768);
      worklet[2 * i + 1] = Math.round(right[i] * 32768);
    }
    results.push({ name, offline, asFloat, worklet: compare(worklet, want), silentTail, endedEvent });
    song.free();
  }
  return results;
}

await run(root, async ({ open, url, errors }) => {
  const page = await open(`${url}site/player.html`);
  const results = await page.evaluate(renderInPage, names);
  for (const { name, offline, asFloat, worklet, silentTail, endedEvent } of results) {
    check(silentTail && endedEvent, `${name}: the worklet player did not end (silent ${silentTail}, event ${endedEvent})`);
    console.log(`${name}: offline ${JSON.stringify(offline)}, worklet ${JSON.stringify(worklet)}`);
    check(offline.samples === offline.want && offline.differing === 0, `${name}: offline render differs`);
    check(asFloat.samples === asFloat.want && asFloat.differing === 0, `${name}: renderFloat differs`);
    check(worklet.differing === 0, `${name}: the worklet's render differs`);
  }
  check(results.length === names.length, 'not every song was rendered');
  check(errors.length === 0, `page errors: ${errors.join('; ')}`);
});
rmSync(root, { recursive: true, force: true });

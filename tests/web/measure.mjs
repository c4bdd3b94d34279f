// The web player's figures for the README, measured in headless Chromium:
//     node tests/web/measure.mjs BUILD-FOLDER
// the page and its module compressed, page load to the first sound, the offline render's
// speed beside the native `zqk render` and table mixer of the same run, and the worklet's
// work per 128-frame block.
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { run } from './browser.mjs';

const build = process.argv[2] || 'build';
const site = join(build, 'site');
const songs = readdirSync(join(site, 'songs')).filter((name) => name.endsWith('.zqk'));

// What the player page loads: the page, its script, style and picture, the package.
const pageFiles = ['player.html', 'player.js', 'player.css', 'song_link.js', 'title.bmp', 'icon.png',
  'zqk-player/index.js', 'zqk-player/engine.js', 'zqk-player/wasi_shim.mjs', 'zqk-player/worklet.js',
  'zqk-player/zqk.wasm'];
let raw = 0;
let packed = 0;
for (const file of pageFiles) {
  const bytes = readFileSync(join(site, file));
  raw += bytes.length;
  packed += gzipSync(bytes, { level: 9 }).length;
}
const wasm = readFileSync(join(site, 'zqk-player/zqk.wasm'));
console.log(`page + module: ${(raw / 1024).toFixed(1)} KB, gzip -9 ${(packed / 1024).toFixed(1)} KB ` +
  `(zqk.wasm ${(wasm.length / 1024).toFixed(1)} KB, ${(gzipSync(wasm, { level: 9 }).length / 1024).toFixed(1)} KB gzip)`);

// Native, same run: zqk render of the demo songs (wall time, the whole command).
const zqk = join(build, 'tools/zqk/zqk');
let nativeSeconds = 0;
let audioSeconds = 0;
for (const name of songs) {
  const start = process.hrtime.bigint();
  execFileSync(zqk, ['render', join(site, 'songs', name), '/dev/null', '--format', 'wav']);
  nativeSeconds += Number(process.hrtime.bigint() - start) / 1e9;
}
// The native library on the page's long render: five minutes of each song, looping.
const toStdout = join(build, 'libzqk/to_stdout');
let nativeLong = 0;
if (existsSync(toStdout)) {
  for (const name of songs) {
    const start = process.hrtime.bigint();
    execFileSync(toStdout, [join(site, 'songs', name), '22050', '300'], { stdio: ['ignore', 'ignore', 'ignore'] });
    nativeLong += Number(process.hrtime.bigint() - start) / 1e9;
  }
  console.log(`native libzqk (to_stdout), 5 minutes a song, whole command: ${(songs.length * 300 / nativeLong).toFixed(0)}x real time`);
}

await run(site, async ({ open, url }) => {
  // Load to first sound: from navigation start to the end of the first block that sounds
  // step 0, the click on play made as soon as the song is loaded.
  const link = execFileSync(zqk, ['link', join(site, 'songs', songs[0]), '--base', `${url}player.html`],
    { encoding: 'utf8' }).trim();
  const loads = [];
  for (let i = 0; i < 5; ++i) {
    const page = await open('about:blank');
    await page.evaluateOnNewDocument(() => {
      const watch = new MutationObserver(() => {
        const status = document.getElementById('status');
        if (status && status.textContent.includes(' of ')) {
          watch.disconnect();
          window.songReadyAt = performance.now();
          document.getElementById('play').click();
        }
      });
      watch.observe(document, { subtree: true, childList: true, characterData: true });
    });
    await page.goto(link);
    await page.waitForFunction(() => window.zqkPlayer && window.zqkPlayer.position >= 0, { polling: 'raf' });
    const at = await page.evaluate(() => ({ ready: window.songReadyAt, sound: performance.now() }));
    loads.push(at);
    await page.close();
  }
  const sorted = loads.map((l) => l.sound).sort((a, b) => a - b);
  console.log(`load to first sound: median ${sorted[2].toFixed(0)} ms (runs ${sorted.map((t) => t.toFixed(0)).join(', ')}); ` +
    `song ready at ${loads.map((l) => l.ready.toFixed(0)).join(', ')} ms`);

  const page = await open(`${url}player.html`);
  const speed = await page.evaluate(async (songs) => {
    const { loadSong, createPlayer } = await import('/zqk-player/index.js');
    // Each song once through (a new player each: its voices are built first), and five
    // minutes of each, looping, where rendering is nearly all.
    let frames = 0;
    let ms = 0;
    let longFrames = 0;
    let longMs = 0;
    for (const name of songs) {
      const song = await loadSong(new Uint8Array(await (await fetch(`/songs/${name}`)).arrayBuffer()));
      for (let pass = 0; pass < 3; ++pass) {
        const start = performance.now();
        frames += song.render({ loop: false, frames: 1 << 22 }).length / 2;
        ms += performance.now() - start;
      }
      const start = performance.now();
      longFrames += song.render({ frames: 22050 * 300 }).length / 2;
      longMs += performance.now() - start;
    }
    // The worklet at 48000 Hz in an OfflineAudioContext, 120 s; the same graph with a
    // silent source instead, to take the graph's own cost away.
    const song = await loadSong(new Uint8Array(await (await fetch(`/songs/${songs[0]}`)).arrayBuffer()));
    const seconds = 120;
    const timed = async (withPlayer) => {
      const context = new OfflineAudioContext(2, 48000 * seconds, 48000);
      if (withPlayer) {
        const player = await createPlayer(context, song, { playing: true });
        player.connect(context.destination);
      } else {
        const source = new ConstantSourceNode(context, { offset: 0 });
        source.connect(context.destination);
        source.start();
      }
      const start = performance.now();
      await context.startRendering();
      return performance.now() - start;
    };
    const blocks = 48000 * seconds / 128;
    const withPlayer = await timed(true);
    const bare = await timed(false);
    return { frames, ms, longFrames, longMs, perBlock: (withPlayer / blocks) * 1000, barePerBlock: (bare / blocks) * 1000 };
  }, songs);
  audioSeconds = speed.frames / 22050;
  const nativeAudio = audioSeconds / 3;
  console.log(`offline render in the page, 5 minutes a song: ${(speed.longFrames / 22050 / (speed.longMs / 1000)).toFixed(0)}x real time`);
  console.log(`offline render in the page, once through with a new player: ${(audioSeconds / (speed.ms / 1000)).toFixed(0)}x real time; ` +
    `native zqk render of the same songs, whole command: ${(nativeAudio / nativeSeconds).toFixed(0)}x`);
  console.log(`worklet at 48000 Hz: ${speed.perBlock.toFixed(1)} us per 128-frame block of ${(128 / 48).toFixed(0)} ms ` +
    `(${(speed.perBlock / 2666.7 * 100).toFixed(2)} %); the graph alone ${speed.barePerBlock.toFixed(1)} us`);
});

// The native mixers on 96 voices, same run (the sound benchmark, when built).
const bench = join(build, 'benchmarks/sound_bench');
if (existsSync(bench)) {
  console.log(execFileSync(bench, ['--benchmark_filter=Mix96', '--benchmark_min_time=0.5'],
    { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }));
} else {
  console.log('(no sound_bench in this build: the native mixers not measured)');
}

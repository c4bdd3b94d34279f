// The npm tarball installs into a scratch folder like any package, and the example page
// of examples/web, using it from there, plays a song.
//     node npm_package.test.mjs TARBALL EXAMPLE-FOLDER SONG.zqk
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { run, check, until } from './browser.mjs';

const [tarball, example, song] = process.argv.slice(2);
const game = mkdtempSync(join(tmpdir(), 'zqk-web-game-'));
writeFileSync(join(game, 'package.json'), '{ "name": "a-web-game", "private": true }\n');
execFileSync('npm', ['install', '--offline', '--no-audit', '--no-fund', resolve(tarball)],
  { cwd: game, stdio: 'inherit' });
const installed = join(game, 'node_modules', 'zqk-player');
for (const file of ['package.json', 'index.js', 'index.d.ts', 'engine.js', 'worklet.js', 'wasi_shim.mjs', 'zqk.wasm']) {
  check(existsSync(join(installed, file)), `the package has no ${file}`);
}
copyFileSync(join(example, 'index.html'), join(game, 'index.html'));
copyFileSync(song, join(game, 'song.zqk'));

await run(game, async ({ open, url, errors }) => {
  const page = await open(url);
  await page.click('#start');
  await until(page, () => /step [3-9]\d* of/.test(document.getElementById('status').textContent),
    'the song to play a few steps');
  console.log(`status: ${await page.$eval('#status', (s) => s.textContent)}`);
  check(errors.length === 0, `page errors: ${errors.join('; ')}`);
});

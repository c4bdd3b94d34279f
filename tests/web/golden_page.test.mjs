// The player page with a song loaded, as a picture: the desktop player's face at scale 3
// in an 800 x 600 window, compared pixel for pixel with the golden image.
// ZQK_UPDATE_GOLDEN=1 writes the golden image instead.
//     node golden_page.test.mjs SITE GOLDEN.png
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { run, check, until } from './browser.mjs';

const [site, golden] = process.argv.slice(2);
const shot = join(mkdtempSync(join(tmpdir(), 'zqk-web-golden-')), 'player_page.png');

await run(site, async ({ open, url, errors }) => {
  const page = await open(`${url}player.html?src=songs/sunrise.zqk`);
  await until(page, () => document.getElementById('status').textContent.startsWith('sunrise.zqk'), 'the song');
  await until(page, () => document.getElementById('art').complete, 'the picture');
  const face = await page.$eval('#face', (f) => [f.offsetWidth, f.offsetHeight]);
  check(face[0] === 196 * 3 && face[1] === 84 * 3, `the face is ${face} px, not 3 x 196 x 84`);
  await page.screenshot({ path: shot });
  if (process.env.ZQK_UPDATE_GOLDEN === '1') {
    copyFileSync(shot, golden);
    console.log(`wrote ${golden}`);
    return;
  }
  // ImageMagick's count of differing pixels comes on its error stream.
  const differing = spawnSync('compare', ['-metric', 'AE', shot, golden, 'null:'], { encoding: 'utf8' }).stderr;
  console.log(`pixels differing: ${differing.trim()} (this run: ${shot})`);
  check(differing.trim() === '0', 'the page differs from its golden image');
  check(errors.length === 0, `page errors: ${errors.join('; ')}`);
});

// A link far past 8,000 characters opens: a song of 4096 dense random steps (its bytes
// barely compress) comes through a link of about 90,000 characters unchanged.
//     node editor_long_link.test.mjs SITE ZQK-PROGRAM SONG.zqk
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { run, check } from './browser.mjs';
import { editorReady } from './editor_page.mjs';

const [site, zqkProgram, song] = process.argv.slice(2);
const HEADER = 1048;
const STEPS = 4096;
const header = readFileSync(song).subarray(0, HEADER);
const big = Buffer.alloc(HEADER + 4 * 4 * STEPS);
header.copy(big);
big.writeUInt32LE(STEPS, 20); // musicSize
let seed = 12345;
for (let i = HEADER; i < big.length; i += 4) {
  seed = (seed * 1103515245 + 12345) >>> 0;
  big.writeUInt32LE(((seed >>> 4) & 0xffffff) | ((seed % 8) << 24), i); // keys, a pan code 0..7
}
const file = join(mkdtempSync(join(tmpdir(), 'zqk-web-long-')), 'dense.zqk');
writeFileSync(file, big);

await run(site, async ({ open, url, errors }) => {
  const link = execFileSync(zqkProgram, ['link', file, '--base', url], { encoding: 'utf8' }).trim();
  console.log(`a ${big.length}-byte song: a link of ${link.length} characters`);
  check(link.length > 8000, 'the link is not long');
  const page = await open(link);
  await editorReady(page);
  const bytes = Buffer.from(await page.evaluate(() => Array.from(window.zqkEditor.songBytes())));
  check(bytes.equals(big), 'the song from the long link differs from its file');
  check(errors.length === 0, `page errors: ${errors.join('; ')}`);
});

// Ctrl+E in the editor page downloads the song's loop WAV, byte for byte what
// `zqk render --loop` writes for the same song under the same name: a song with loop
// markers as its link gives it, the same after an unsaved edit, and a locked song.
//     node editor_export.test.mjs SITE ZQK-PROGRAM SONG.zqk OTHER-SONG.zqk
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { run, check } from './browser.mjs';
import { act, downloadsOf, editorReady } from './editor_page.mjs';

const [site, zqkProgram, song, other] = process.argv.slice(2);
const work = mkdtempSync(join(tmpdir(), 'zqk-web-export-'));

// What `zqk render --loop` writes for the song file `path`.
function rendered(path) {
  const out = join(work, `${basename(path)}.wav`);
  execFileSync(zqkProgram, ['render', '--loop', path, out], { stdio: 'ignore' });
  return readFileSync(out);
}

function sameBytes(got, expected, what) {
  let first = -1;
  for (let i = 0; i < Math.min(got.length, expected.length); i += 1) {
    if (got[i] !== expected[i]) { first = i; break; }
  }
  check(got.length === expected.length && first < 0,
    `${what}: ${got.length} bytes against ${expected.length}, first difference at byte ${first}`);
}

async function exportLoop(page, downloads, name) {
  await act(page, 'ctrl:E');
  const wav = await downloads.next(name, 30000);
  check(await page.evaluate(() => document.getElementById('box').hidden), `a box after Ctrl+E (${name})`);
  return wav;
}

await run(site, async ({ open, url, errors }) => {
  // A song with loop markers, from its link, named as its file.
  const name = basename(song);
  const stem = name.replace(/\.zqk$/, '');
  const link = execFileSync(zqkProgram, ['link', song, '--base', url], { encoding: 'utf8' }).trim();
  const page = await open(`${link}&n=${name}`);
  const downloads = await downloadsOf(page);
  await editorReady(page);
  await act(page, 'click:300,150'); // past the splash
  sameBytes(await exportLoop(page, downloads, `${stem}.wav`), rendered(song), 'the loop WAV of the link');

  // After an edit not saved: the song as it is in memory.
  await act(page, 'click:110,262');
  const edited = Buffer.from(await page.evaluate(() => Array.from(window.zqkEditor.songBytes())));
  check(!edited.equals(readFileSync(song)), 'the click changed nothing');
  mkdirSync(join(work, 'edited'));
  const editedFile = join(work, 'edited', name);
  writeFileSync(editedFile, edited);
  sameBytes(await exportLoop(page, await downloadsOf(page), `${stem}.wav`), rendered(editedFile),
    'the loop WAV after an edit');
  check(await page.evaluate(() => window.zqkEditor.unsaved()), 'the export counted as a save');
  await page.close();

  // A locked song exports too.
  const locked = join(work, 'march.zqk');
  execFileSync(zqkProgram, ['copy', other, locked, '--lock'], { stdio: 'ignore' });
  const lockedLink = execFileSync(zqkProgram, ['link', locked, '--base', url], { encoding: 'utf8' }).trim();
  const lockedPage = await open(`${lockedLink}&n=march.zqk`);
  const lockedDownloads = await downloadsOf(lockedPage);
  await editorReady(lockedPage);
  check(!await lockedPage.evaluate(() => window.zqkEditor.exports.zqk_editor_editable()), 'the copy is not locked');
  await act(lockedPage, 'click:300,150');
  sameBytes(await exportLoop(lockedPage, lockedDownloads, 'march.wav'), rendered(locked),
    'the loop WAV of a locked song');
  check(errors.length === 0, `page errors: ${errors.join('; ')}`);
});

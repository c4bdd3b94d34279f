// The editor page's session: undo and redo give back exact bytes, Ctrl+L's link opens
// the same song in a new page, and Escape with 'P' held and "Yes" downloads the song
// locked, with the edits the desktop editor makes of the same clicks.
//     node editor_session.test.mjs SITE ZQK-PROGRAM SCRIPT-HELPER SONG.zqk
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { run, check, until } from './browser.mjs';
import { act, downloadsOf, editorReady, frames } from './editor_page.mjs';

const [site, zqkProgram, scriptHelper, song] = process.argv.slice(2);
const clicks = ['click:110,262', 'click:170,214', 'click:230,290'];
const expected = mkdtempSync(join(tmpdir(), 'zqk-web-session-'));
execFileSync(scriptHelper, [song, expected, ...clicks, 'ctrl:S'], { stdio: 'inherit' });
const edited = readFileSync(join(expected, 'saved.zqk'));
const original = readFileSync(song);

const songNow = (page) => page.evaluate(() => Array.from(window.zqkEditor.songBytes()));
const same = (bytes, buffer) => Buffer.from(bytes).equals(buffer);

await run(site, async ({ open, url, errors }) => {
  const link = execFileSync(zqkProgram, ['link', song, '--base', url], { encoding: 'utf8' }).trim();
  const page = await open(`${link}&n=tune.zqk`);
  const downloads = await downloadsOf(page);
  await editorReady(page);
  await act(page, 'click:300,150'); // past the splash
  check(same(await songNow(page), original), 'the song from the link differs from its file');
  for (const click of clicks) await act(page, click);
  check(same(await songNow(page), edited), "the clicks made another song than the desktop's");
  check(await page.evaluate(() => window.zqkEditor.unsaved()), 'the edits do not count as unsaved');

  for (let i = 0; i < clicks.length; i += 1) await act(page, 'ctrl:Z');
  check(same(await songNow(page), original), 'undoing every edit does not give the original bytes');
  for (let i = 0; i < clicks.length; i += 1) await act(page, 'ctrl:Y');
  check(same(await songNow(page), edited), 'redoing every edit does not give the edited bytes');

  // Ctrl+L: the link of the song as it is now, named; a new page opens the same bytes.
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyL');
  await page.keyboard.up('Control');
  await until(page, () => window.zqkLastLink, 'the copied link');
  const copied = await page.evaluate(() => window.zqkLastLink);
  check(copied.startsWith(`${url}#s=`) && copied.endsWith('&n=tune.zqk'), `the copied link ${copied}`);
  const other = await open(copied);
  await editorReady(other);
  check(same(await songNow(other), edited), 'the copied link opens other bytes');
  await other.close();

  // Escape with 'P' held, then "Yes": the song is saved locked and the editor closes.
  await page.bringToFront();
  await page.focus('#screen');
  await page.keyboard.down('KeyP');
  await frames(page);
  await page.keyboard.press('Escape');
  await until(page, () => !document.getElementById('box').hidden, 'the save question');
  await page.click('#box-yes');
  const saved = await downloads.next('tune.zqk');
  await page.keyboard.up('KeyP');
  const savedFile = join(expected, 'downloaded.zqk');
  writeFileSync(savedFile, saved);
  const info = execFileSync(zqkProgram, ['info', savedFile], { encoding: 'utf8' });
  check(/editable: no/.test(info), `the song closed with P held is not locked:\n${info}`);
  check(saved.length === edited.length && saved.subarray(4).equals(edited.subarray(4)),
    'the song saved at the close differs from the edited one beyond its flags');
  await until(page, () => window.zqkEditor && !window.zqkEditor.running, 'the editor to close');
  check(errors.length === 0, `page errors: ${errors.join('; ')}`);
});

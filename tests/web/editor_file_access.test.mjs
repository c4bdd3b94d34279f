// Saving back to a file picked through the File System Access API (stubbed in the page:
// a handle that records what is written): Ctrl+S writes the bytes the download of the
// same edits gives, after asking leave once; a write that fails shows the editor's
// save-failed message, keeps the song unsaved and downloads nothing unless asked, and
// the next Ctrl+S writes it.
//     node editor_file_access.test.mjs SITE ZQK-PROGRAM SONG.zqk
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { run, check, until } from './browser.mjs';
import { act, downloadsOf, editorReady } from './editor_page.mjs';

const [site, zqkProgram, song] = process.argv.slice(2);
const edits = ['click:110,262', 'click:170,214'];

// A picker that hands out one file, picked.zqk holding `bytes`.
function stubPicker(bytes) {
  window.fileAccess = { writes: [], fail: false, permission: 'prompt', asked: 0 };
  const file = new Uint8Array(bytes);
  const handle = {
    kind: 'file',
    name: 'picked.zqk',
    getFile: async () => new File([file], 'picked.zqk'),
    queryPermission: async () => window.fileAccess.permission,
    requestPermission: async () => {
      window.fileAccess.asked += 1;
      window.fileAccess.permission = 'granted';
      return 'granted';
    },
    createWritable: async () => {
      const chunks = [];
      return {
        write: async (data) => {
          if (window.fileAccess.fail) throw new DOMException('the disk is full', 'QuotaExceededError');
          chunks.push(new Uint8Array(data instanceof Blob ? await data.arrayBuffer() : data));
        },
        close: async () => {
          window.fileAccess.writes.push(chunks.flatMap((c) => Array.from(c)));
        },
        abort: async () => {},
      };
    },
  };
  window.showOpenFilePicker = async () => [handle];
}

const songNow = (page) => page.evaluate(() => Array.from(window.zqkEditor.songBytes()));
const writes = (page) => page.evaluate(() => window.fileAccess.writes);
const unsaved = (page) => page.evaluate(() => window.zqkEditor.unsaved());

async function boxSays(page, caption, text) {
  await until(page, () => !document.getElementById('box').hidden, `the box "${caption}"`);
  const shown = await page.evaluate(() => [document.getElementById('box-caption').textContent,
    document.getElementById('box-text').textContent]);
  check(shown[0] === caption && shown[1] === text, `the box said "${shown[0]}" "${shown[1]}"`);
}

await run(site, async ({ browser, open, url, errors }) => {
  // The download path: the song from its link, the same edits, Ctrl+S.
  const link = execFileSync(zqkProgram, ['link', song, '--base', url], { encoding: 'utf8' }).trim();
  const plain = await open(`${link}&n=picked.zqk`);
  const plainDownloads = await downloadsOf(plain);
  await editorReady(plain);
  await act(plain, 'click:300,150'); // past the splash
  await act(plain, edits[0]);
  await act(plain, 'ctrl:S');
  const downloaded = await plainDownloads.next('picked.zqk');
  await plain.close();

  // The same song picked with Ctrl+O through the stubbed API.
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 600 });
  page.on('pageerror', (error) => errors.push(`uncaught: ${error.message}`));
  await page.evaluateOnNewDocument(stubPicker, [...readFileSync(song)]);
  await page.goto(url, { waitUntil: 'load' });
  const downloads = await downloadsOf(page);
  await editorReady(page);
  await page.focus('#screen');
  await act(page, 'ctrl:O');
  await until(page, () => window.zqkEditor?.name === 'picked.zqk' && window.zqkEditor.running,
    'the picked song');
  await act(page, 'click:300,150');
  await act(page, edits[0]);
  await act(page, 'ctrl:S');
  await until(page, () => window.fileAccess.writes.length === 1, 'the write to the picked file');
  const [written] = await writes(page);
  check(Buffer.from(written).equals(downloaded), 'the picked file got other bytes than the download');
  check(await page.evaluate(() => window.fileAccess.asked) === 1, 'leave to write was not asked once');
  await until(page, () => !window.zqkEditor.unsaved(), 'the song to count as saved');

  // A write that fails: the editor's message, the song kept unsaved, no download.
  await page.evaluate(() => { window.fileAccess.fail = true; });
  await act(page, edits[1]);
  const edited = await songNow(page);
  // Keys without waiting for frames: the page holds the editor's frames while it asks.
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyS');
  await page.keyboard.up('Control');
  await boxSays(page, 'File error!', 'The file could not be saved.');
  await page.click('#box-yes');
  await boxSays(page, 'Save Song', 'Download picked.zqk instead?');
  await page.click('#box-no');
  await until(page, () => document.getElementById('box').hidden, 'the box to close');
  check(await unsaved(page), 'the song counts as saved after a failed write');
  check(Buffer.from(await songNow(page)).equals(Buffer.from(edited)), 'the failed save changed the song');
  check((await writes(page)).length === 1, 'a failed write was recorded as written');

  // The next save writes it; nothing was downloaded on the way.
  await page.evaluate(() => { window.fileAccess.fail = false; });
  await act(page, 'ctrl:S');
  await until(page, () => window.fileAccess.writes.length === 2, 'the second write');
  check(Buffer.from((await writes(page))[1]).equals(Buffer.from(edited)), 'the second write differs');
  await until(page, () => !window.zqkEditor.unsaved(), 'the song to count as saved again');
  await new Promise((r) => setTimeout(r, 300));
  check(readdirSync(downloads.folder).length === 0, `downloads: ${readdirSync(downloads.folder).join(', ')}`);
  check(errors.length === 0, `page errors: ${errors.join('; ')}`);
});

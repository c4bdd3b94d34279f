// The recovery offer's other answers, as on the desktop: "No" removes the copy; a copy
// that holds no song is kept aside under a ".broken" name (numbered, so one kept earlier
// stays) and the user is told, before any question or after "Yes" when the editor
// refuses it. A new song's copy is offered back (the page has no folder to keep it in).
//     node editor_recovery_offer.test.mjs SITE ZQK-PROGRAM SONG.zqk
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { run, check, until } from './browser.mjs';
import { editorReady } from './editor_page.mjs';

const [site, zqkProgram, song] = process.argv.slice(2);
const songBytes = readFileSync(song);
const edited = Buffer.from(songBytes);
edited[edited.length - 1] ^= 1; // another song of the same length: a changed last step

// The origin's copies: every name kept and, for `name`, its record's bytes as an array.
const copies = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const open = indexedDB.open('zqk-editor-recovery', 1);
  open.onupgradeneeded = () => open.result.createObjectStore('copies');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const all = open.result.transaction('copies').objectStore('copies').getAllKeys();
    all.onsuccess = () => { open.result.close(); resolve(all.result.map(String).sort()); };
  };
}));
const putCopy = (page, name, bytes) => page.evaluate((name, bytes) => new Promise((resolve, reject) => {
  const open = indexedDB.open('zqk-editor-recovery', 1);
  open.onupgradeneeded = () => open.result.createObjectStore('copies');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const record = bytes === null ? { bytes: 'not bytes' } : { bytes: new Uint8Array(bytes), writtenAt: Date.now() };
    const put = open.result.transaction('copies', 'readwrite').objectStore('copies').put(record, name);
    put.onsuccess = () => { open.result.close(); resolve(); };
    put.onerror = () => reject(put.error);
  };
}), name, bytes === null ? null : Array.from(bytes));

// The box the page shows next: [caption, text].
async function nextBox(page) {
  await until(page, () => !document.getElementById('box').hidden, 'a box');
  return page.evaluate(() => [document.getElementById('box-caption').textContent,
    document.getElementById('box-text').textContent]);
}
const songNow = async (page) => Buffer.from(await page.evaluate(() => Array.from(window.zqkEditor.songBytes())));

await run(site, async ({ open, url, errors }) => {
  const link = execFileSync(zqkProgram, ['link', song, '--base', url], { encoding: 'utf8' }).trim();
  const page = await open(`${url}#nothing`); // the origin, for its storage
  await editorReady(page);

  // "No": the link's song opens and the copy is gone.
  await putCopy(page, 'song.zqk', edited);
  await page.goto(link, { waitUntil: 'load' });
  check((await nextBox(page))[1] === 'Unsaved changes were found. Restore them?', 'no recovery question');
  await page.click('#box-no');
  await editorReady(page);
  check((await songNow(page)).equals(songBytes), 'declining opened another song than the link\'s');
  await until(page, async () => (await import('/editor_recovery.js')).recoveryCopy('song.zqk').then((c) => c === null),
    'the declined copy to go');

  // A new song's copy: offered, and "Yes" restores it.
  await putCopy(page, 'song.zqk', edited);
  await page.goto('about:blank');
  await page.goto(`${url}#new`, { waitUntil: 'load' });
  check((await nextBox(page))[1] === 'Unsaved changes were found. Restore them?', 'a new song\'s copy not offered');
  await page.click('#box-yes');
  await editorReady(page);
  check((await songNow(page)).equals(edited), 'a new song\'s copy was not restored');
  await page.evaluate(() => { window.zqkEditor.restored = false; }); // leave without the question

  // Kept aside, in turn: a record with no song bytes, without a question; bytes the
  // editor refuses, after "Yes".
  const cases = [
    { copy: null, open: link, text: 'The recovery copy cannot be used; it was kept as song.zqk.broken.' },
    { copy: Buffer.from('no song at all'), open: link, yes: true,
      text: 'The recovery copy cannot be used; it was kept as song.zqk.2.broken.' },
  ];
  for (const { copy, open: address, yes, text } of cases) {
    await putCopy(page, 'song.zqk', copy);
    await page.goto('about:blank');
    await page.goto(address, { waitUntil: 'load' });
    if (yes) {
      check((await nextBox(page))[1] === 'Unsaved changes were found. Restore them?', 'no recovery question');
      await page.click('#box-yes');
      await until(page, () => document.getElementById('box-text').textContent !== 'Unsaved changes were found. Restore them?' &&
        !document.getElementById('box').hidden, 'the next box');
    }
    const [caption, said] = await nextBox(page);
    check(caption === 'Recovery' && said === text, `the message: ${caption}: ${said}`);
    await page.click('#box-yes');
    await editorReady(page);
    if (address === link) check((await songNow(page)).equals(songBytes), 'the link\'s song did not open after the broken copy');
  }
  const kept = await copies(page);
  check(JSON.stringify(kept) === JSON.stringify(['song.zqk.2.broken', 'song.zqk.broken']),
    `the copies kept: ${kept.join(', ')}`);
  check(errors.length === 0, `page errors: ${errors.join('; ')}`);
});

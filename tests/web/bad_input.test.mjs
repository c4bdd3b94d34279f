// A bad link and a bad file (chosen or dropped) each show a clear message in the player
// page, and nothing throws uncaught; a good song after them loads as ever.
//     node bad_input.test.mjs SITE SONG.zqk
import { deflateRawSync } from 'node:zlib';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { run, check, until } from './browser.mjs';

const [site, song] = process.argv.slice(2);
const base64url = (bytes) => Buffer.from(bytes).toString('base64url');
const songBytes = readFileSync(song);

const links = [
  ['#s=not*base64', 'is not base64url'],
  ['#s=AAAA', 'is damaged'],
  [`#s=${base64url(deflateRawSync(Buffer.from('hello, not a song')))}`, 'The link holds no song we can play. '],
  [`#s=${base64url(deflateRawSync(songBytes.subarray(0, 600)))}`, 'The link holds no song we can play. '],
  ['?src=songs/missing.zqk', 'could not be fetched (404'],
];
const scratch = mkdtempSync(join(tmpdir(), 'zqk-web-bad-'));
const files = [
  ['notes.txt', Buffer.from('ZQ, almost a song\n'), 'notes.txt holds no song we can play. '],
  ['cut.zqk', songBytes.subarray(0, 1000), 'cut.zqk holds no song we can play. '],
  ['empty.zqk', Buffer.alloc(0), 'empty.zqk holds no song we can play. '],
];

const message = (page) => page.$eval('#message', (m) => (m.hidden ? '' : m.textContent));

await run(site, async ({ open, url, errors }) => {
  for (const [tail, expected] of links) {
    const page = await open(`${url}player.html${tail}`);
    await until(page, () => !document.getElementById('message').hidden, `a message for ${tail}`);
    const text = await message(page);
    console.log(`${tail.slice(0, 24)}: ${text}`);
    check(text.includes(expected), `${tail}: the message "${text}" does not say "${expected}"`);
    await page.click('#play'); // with no song: nothing happens, nothing throws
    await page.close();
  }

  const page = await open(`${url}player.html`);
  const chooser = await page.$('#chooser');
  for (const [name, bytes, expected] of files) {
    const path = join(scratch, name);
    writeFileSync(path, bytes);
    await chooser.uploadFile(path);
    await until(page, (name) => document.getElementById('message').textContent.startsWith(name),
      `a message for ${name}`, 10000, name);
    const text = await message(page);
    console.log(`${name}: ${text}`);
    check(text.includes(expected) && text.length > expected.length + 5, `${name}: the message "${text}"`);
  }
  // Files dropped on the page: a bad one says why, a good one loads.
  const drop = (name, bytes) => page.evaluate((name, bytes) => {
    const data = new DataTransfer();
    data.items.add(new File([new Uint8Array(bytes)], name));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
  }, name, [...bytes]);
  await drop('dropped.txt', Buffer.from('not a song'));
  await until(page, () => document.getElementById('message').textContent.startsWith('dropped.txt holds no song'),
    'a message for the dropped file');
  await drop('dropped.zqk', songBytes);
  await until(page, () => document.getElementById('status').textContent.startsWith('dropped.zqk'), 'the dropped song');
  check(await message(page) === '', 'the old message stays after a dropped song');

  // A good file after the bad ones: the message goes, the song is there.
  writeFileSync(join(scratch, 'good.zqk'), songBytes);
  await chooser.uploadFile(join(scratch, 'good.zqk'));
  await until(page, () => document.getElementById('status').textContent.startsWith('good.zqk'), 'the good song');
  check(await message(page) === '', 'the old message stays after a good song');
  check(errors.length === 0, `page errors: ${errors.join('; ')}`);
});

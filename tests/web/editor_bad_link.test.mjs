// A broken link and a file that is no song each show the editor's invalid-file message
// in the page; after OK the editor starts a new song. A song dropped on the page then
// opens under its own name. In Japanese the message is the desktop's Japanese text.
//     node editor_bad_link.test.mjs SITE SONG.zqk
import { readFileSync, writeFileSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { run, check, until } from './browser.mjs';
import { editorReady } from './editor_page.mjs';

const [site, song] = process.argv.slice(2);
const notASong = join(mkdtempSync(join(tmpdir(), 'zqk-web-bad-')), 'notes.zqk');
writeFileSync(notASong, 'these are not the bytes of a song');

async function seeInvalidFileBox(page, what, text = 'This is not a valid ZQK file.') {
  await until(page, () => !document.getElementById('box').hidden, `the message for ${what}`);
  const [caption, shown] = await page.evaluate(() => [document.getElementById('box-caption').textContent,
    document.getElementById('box-text').textContent]);
  console.log(`${what}: "${caption}" "${shown}"`);
  check(caption === 'File error!' && shown === text, `the message for ${what}`);
  await page.click('#box-yes');
  await until(page, () => document.getElementById('box').hidden, 'the box to close');
  await editorReady(page);
}

await run(site, async ({ browser, open, url, errors }) => {
  for (const fragment of ['#s=@@not-base64@@', '#s=AAAA', '#s=y8svUUhUKM7PS1dILFFIzMkBAA']) {
    const page = await open(`${url}${fragment}`);
    await seeInvalidFileBox(page, `the link ${fragment}`);
    await page.close();
  }
  // In Japanese, the desktop's Japanese text.
  const japanese = await browser.newPage();
  await japanese.evaluateOnNewDocument(() => Object.defineProperty(navigator, 'language', { get: () => 'ja-JP' }));
  await japanese.goto(`${url}#s=@@`);
  await seeInvalidFileBox(japanese, 'the broken link in Japanese', 'これは有効なZQKファイルではありません');
  await japanese.close();

  const page = await open(url);
  await editorReady(page);
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.evaluate(() => {
    document.getElementById('chooser').click();
  })]);
  await chooser.accept([notASong]);
  await seeInvalidFileBox(page, 'a file that is no song');

  const bytes = [...readFileSync(song)];
  await page.evaluate((bytes) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(bytes)], 'dropped.zqk'));
    document.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, bytes);
  await until(page, () => window.zqkEditor?.name === 'dropped.zqk' && window.zqkEditor.running, 'the dropped song');
  const opened = await page.evaluate(() => Array.from(window.zqkEditor.songBytes()));
  check(opened.length === bytes.length && opened.every((v, i) => v === bytes[i]), 'the dropped song opened changed');
  check(errors.length === 0, `page errors: ${errors.join('; ')}`);
});

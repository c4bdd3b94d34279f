// Recovery in the browser: an edit left unsaved is kept in the origin's storage on the
// desktop's schedule; reloading the page (past its leave question) offers it back, and
// "Yes" restores exactly the edited song.
//     node editor_recovery.test.mjs SITE ZQK-PROGRAM SCRIPT-HELPER SONG.zqk
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { run, check, until } from './browser.mjs';
import { act, editorReady } from './editor_page.mjs';

const [site, zqkProgram, scriptHelper, song] = process.argv.slice(2);
const expected = mkdtempSync(join(tmpdir(), 'zqk-web-recovery-'));
execFileSync(scriptHelper, [song, expected, 'click:110,262', 'ctrl:S'], { stdio: 'inherit' });
const edited = readFileSync(join(expected, 'saved.zqk'));
const songNow = async (page) => Buffer.from(await page.evaluate(() => Array.from(window.zqkEditor.songBytes())));

await run(site, async ({ open, url, errors }) => {
  const link = execFileSync(zqkProgram, ['link', song, '--base', url], { encoding: 'utf8' }).trim();
  const page = await open(link);
  await editorReady(page);
  await act(page, 'click:300,150');
  await act(page, 'click:110,262');
  check((await songNow(page)).equals(edited), 'the click made another song than the desktop\'s');
  // Written 2 s after the last change.
  await until(page, async () => {
    const { recoveryCopy } = await import('/editor_recovery.js');
    return (await recoveryCopy('song.zqk'))?.length > 0;
  }, 'the recovery copy', 8000);

  // Leaving with unsaved changes asks first.
  let asked = false;
  page.on('dialog', async (dialog) => {
    asked = dialog.type() === 'beforeunload';
    await dialog.accept();
  });
  await page.reload({ waitUntil: 'load' });
  check(asked, 'leaving the page with unsaved changes did not ask');
  await until(page, () => !document.getElementById('box').hidden, 'the recovery question');
  const text = await page.$eval('#box-text', (t) => t.textContent);
  check(text === 'Unsaved changes were found. Restore them?', `the question: ${text}`);
  await page.click('#box-yes');
  await editorReady(page);
  check((await songNow(page)).equals(edited), 'the restored song differs from the edited one');
  check(await page.evaluate(() => window.zqkEditor.unsaved()), 'a restored song does not count as unsaved');
  check(errors.length === 0, `page errors: ${errors.join('; ')}`);
});

// The editor page does what the desktop editor does: a song opened by its link, notes
// clicked on the grid, the loop's start dragged with the right button, a setting
// changed, Ctrl+S. The page shows the same title picture and the same roll, pixel for
// pixel, and the download holds the same bytes as the headless editor (the desktop's
// code) saves for the same actions. F1's help page then matches the desktop's golden
// image, and Escape closes it, not the editor.
//     node editor_edit.test.mjs SITE ZQK-PROGRAM SCRIPT-HELPER SONG.zqk GOLDEN-FOLDER
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { run, check, until } from './browser.mjs';
import { act, canvasPixels, differingPixels, downloadsOf, editorReady, frames } from './editor_page.mjs';

const [site, zqkProgram, scriptHelper, song, goldenFolder] = process.argv.slice(2);
const info = execFileSync(zqkProgram, ['info', song], { encoding: 'utf8' });
const loopStart = Number(/loopStart: (\d+)/.exec(info)?.[1]);
check(Number.isInteger(loopStart), `no loop start in: ${info}`);

// Notes toggled on the grid (key rows 12 px high above y 304, columns 12 px wide from
// x 44), the loop's start moved four columns right with the right button, the first
// track's note picture changed on the settings screen, the view taken from the roll,
// then Ctrl+S.
const cell = (column, key) => `click:${44 + 12 * column + 6},${304 - 12 * key - 6}`;
const actions = [cell(5, 3), cell(10, 7), cell(5, 3), cell(12, 0)];
check(loopStart < 40, `the loop starts out of view, at ${loopStart}`);
const markerX = 44 + 12 * loopStart + 6;
actions.push(`rdrag:${markerX},320,${markerX + 48},320`);
const places = Object.fromEntries(execFileSync(scriptHelper, ['--places'], { encoding: 'utf8' })
  .trim().split('\n').map((line) => line.split(' ')));
actions.push(`click:${places.settings}`, `click:${places.icon}`, `click:${places.ok}`);
actions.push('move:300,150', 'snap:roll', 'ctrl:S');
const expected = mkdtempSync(join(tmpdir(), 'zqk-web-expected-'));
execFileSync(scriptHelper, [song, expected, 'title', ...actions], { stdio: 'inherit' });
const savedBytes = readFileSync(join(expected, 'saved.zqk'));
const icon = (file) => /track0\.icon: (\d+)/.exec(execFileSync(zqkProgram, ['info', file], { encoding: 'utf8' }))[1];
check(icon(join(expected, 'saved.zqk')) !== icon(song), 'the settings screen changed no note picture');
execFileSync(scriptHelper, ['--rgba', join(goldenFolder, 'help_page.png'), join(expected, 'help_page.rgba')]);
check(!savedBytes.equals(readFileSync(song)), 'the actions change nothing in the song');

await run(site, async ({ open, url, errors }) => {
  const link = execFileSync(zqkProgram, ['link', song, '--base', url], { encoding: 'utf8' }).trim();
  const page = await open(link);
  const downloads = await downloadsOf(page);
  await editorReady(page);
  const scale = await page.$eval('#screen', (c) => c.getBoundingClientRect().width / 640);
  check(scale === 1, `the canvas is at scale ${scale} in an 800 x 600 window`);

  // The splash ends on its title picture, which waits for a click.
  await until(page, () => window.zqkEditor.exports.zqk_editor_splash_frames() > 396, 'the title picture', 20000);
  await frames(page, 2);
  const title = differingPixels(await canvasPixels(page), readFileSync(join(expected, 'title.rgba')));
  console.log(`title picture: ${title} pixels differ`);
  check(title === 0, 'the title picture differs from the desktop\'s');
  await act(page, 'click:300,150');

  for (const action of actions) {
    if (action.startsWith('snap:')) {
      await frames(page, 3);
      const roll = differingPixels(await canvasPixels(page), readFileSync(join(expected, 'roll.rgba')));
      console.log(`roll screen after the edits: ${roll} pixels differ`);
      check(roll === 0, 'the roll differs from the desktop\'s');
    } else if (action !== 'title') {
      await act(page, action);
    }
  }
  const downloaded = await downloads.next('song.zqk');
  console.log(`downloaded song.zqk: ${downloaded.length} bytes, desktop save: ${savedBytes.length} bytes`);
  check(downloaded.equals(savedBytes), 'the downloaded song differs from the desktop editor\'s save');
  check(!await page.evaluate(() => window.zqkEditor.unsaved()), 'the saved song still counts as unsaved');

  // The help page's plate (624 x 464 at 8, 8) as in the desktop's golden image.
  await act(page, 'move:636,476');
  await act(page, 'key:F1');
  await frames(page, 3);
  const plate = differingPixels(await canvasPixels(page), readFileSync(join(expected, 'help_page.rgba')),
    [8, 8, 632, 472]);
  console.log(`help page: ${plate} pixels of the plate differ from help_page.png`);
  check(plate === 0, 'the help page differs from the desktop\'s golden image');
  await act(page, 'key:Escape');
  await frames(page, 3);
  check(await page.evaluate(() => document.getElementById('box').hidden && window.zqkEditor.running),
    'Escape on the help page did more than close it');
  check(errors.length === 0, `page errors: ${errors.join('; ')}`);
});

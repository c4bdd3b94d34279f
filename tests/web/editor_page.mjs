// What the editor page's tests share: pointer and keys at page pixels, waiting for the
// editor's frames, the canvas as RGBA, and downloads into a folder.
import { mkdtempSync, readdirSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { until } from './browser.mjs';

// Waits for `count` more animation frames of the page: the editor's frames, run, or
// skipped while it stands still (its loop then sleeps).
export async function frames(page, count = 2) {
  await page.evaluate((count) => new Promise((resolve) => {
    let left = count + 1;
    const wait = () => (--left <= 0 ? resolve() : requestAnimationFrame(wait));
    requestAnimationFrame(wait);
  }), count);
}

export async function editorReady(page) {
  await until(page, () => window.zqkEditor?.running, 'the editor', 15000);
}

// The screen place of page pixel (x, y): its middle, at the canvas's scale.
async function at(page, x, y) {
  const box = await page.$eval('#screen', (c) => {
    const r = c.getBoundingClientRect();
    return [r.left, r.top, r.width / 640];
  });
  return [box[0] + (x + 0.5) * box[2], box[1] + (y + 0.5) * box[2]];
}

const KEYS = { Left: 'ArrowLeft', Right: 'ArrowRight', Up: 'ArrowUp', Down: 'ArrowDown', Space: 'Space',
  Home: 'Home', Escape: 'Escape', F1: 'F1' };
const keyOf = (name) => KEYS[name] ?? `Key${name}`;

// Runs one action of the list web_editor_script takes, with frames between its events.
export async function act(page, action) {
  const [verb, rest = ''] = action.split(':');
  const n = rest.split(',').map(Number);
  if (verb === 'move' || verb === 'click') {
    await page.mouse.move(...await at(page, n[0], n[1]));
    await frames(page);
    if (verb === 'click') {
      await page.mouse.down({ button: 'left' });
      await frames(page);
      await page.mouse.up({ button: 'left' });
      await frames(page);
    }
  } else if (verb === 'rdrag') {
    await page.mouse.move(...await at(page, n[0], n[1]));
    await frames(page);
    await page.mouse.down({ button: 'right' });
    await frames(page);
    await page.mouse.move(...await at(page, n[2], n[3]));
    await frames(page);
    await page.mouse.up({ button: 'right' });
    await frames(page);
  } else if (verb === 'key' || verb === 'ctrl') {
    if (verb === 'ctrl') await page.keyboard.down('Control');
    await page.keyboard.down(keyOf(rest));
    await frames(page);
    await page.keyboard.up(keyOf(rest));
    if (verb === 'ctrl') await page.keyboard.up('Control');
    await frames(page);
  } else {
    throw new Error(`no action ${action}`);
  }
}

// The canvas's pixels (RGBA).
export async function canvasPixels(page) {
  const base64 = await page.$eval('#screen', (c) => {
    const data = c.getContext('2d').getImageData(0, 0, 640, 480).data;
    let binary = '';
    for (let i = 0; i < data.length; i += 0x8000) binary += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return btoa(binary);
  });
  return Buffer.from(base64, 'base64');
}

// Pixels of `a` and `b` (RGBA, 640 wide) that differ, within the rectangle if given.
export function differingPixels(a, b, [left, top, right, bottom] = [0, 0, 640, 480]) {
  let count = 0;
  for (let y = top; y < bottom; y += 1) {
    for (let x = left; x < right; x += 1) {
      const i = 4 * (y * 640 + x);
      if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) count += 1;
    }
  }
  return count;
}

// A folder the page's downloads go to, and a wait for the next file there.
export async function downloadsOf(page) {
  const folder = mkdtempSync(join(tmpdir(), 'zqk-downloads-'));
  const session = await page.createCDPSession();
  await session.send('Page.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  return {
    folder,
    async next(name, ms = 10000) {
      const end = Date.now() + ms;
      while (Date.now() < end) {
        const files = readdirSync(folder);
        if (files.includes(name)) return readFileSync(join(folder, name));
        await new Promise((r) => setTimeout(r, 50));
      }
      throw new Error(`no download ${name} (saw ${readdirSync(folder).join(', ') || 'none'})`);
    },
  };
}

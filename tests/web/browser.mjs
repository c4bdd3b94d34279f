// What every web test needs: a static server over a folder (python3 -m http.server, as
// ./run.sh --web serves the site) and Debian's Chromium, headless, with a fresh profile.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

const chromium = process.env.ZQK_CHROMIUM || '/usr/bin/chromium';

// Serves `folder` on a free loopback port; resolves to { url, close }.
export function serve(folder) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
      '--directory', folder], { stdio: ['ignore', 'pipe', 'pipe'] });
    let said = '';
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const match = /port (\d+)/.exec(said);
      if (match) {
        server.stdout.removeAllListeners('data');
        server.stdout.resume();
        resolve({ url: `http://127.0.0.1:${match[1]}/`, close: () => server.kill() });
      }
    });
    server.stderr.resume();
    server.on('exit', (code) => reject(new Error(`http.server ended (${code}) before serving`)));
  });
}

// A headless browser with a fresh profile; `errors` collects every uncaught page error
// and console error of every page opened through `open`.
export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'zqk-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ['--headless=new', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run',
      '--autoplay-policy=no-user-gesture-required'],
  });
  const errors = [];
  return {
    browser,
    errors,
    async open(url, viewport = { width: 800, height: 600 }) {
      const page = await browser.newPage();
      await page.setViewport(viewport);
      page.on('pageerror', (error) => errors.push(`uncaught: ${error.message}`));
      // A failed fetch shows as a console line too; what counts is the page's own errors.
      page.on('console', (message) => {
        if (message.type() === 'error' && !message.text().startsWith('Failed to load resource')) {
          errors.push(`console: ${message.text()}`);
        }
      });
      await page.goto(url, { waitUntil: 'load' });
      return page;
    },
    async close() {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Runs a test body with a server over `folder` and a browser; exits 1 on failure.
export async function run(folder, body) {
  const server = await serve(folder);
  const session = await launch();
  let failed = false;
  try {
    await body({ ...session, url: server.url });
  } catch (error) {
    console.error(`FAIL: ${error.stack || error}`);
    failed = true;
  } finally {
    await session.close();
    server.close();
  }
  if (failed) process.exit(1);
  console.log('ok');
}

export function check(condition, what) {
  if (!condition) throw new Error(what);
}

// Waits until `predicate` (run in the page) is true, polling; fails after `ms`.
export async function until(page, predicate, what, ms = 10000, arg) {
  try {
    await page.waitForFunction(predicate, { timeout: ms, polling: 50 }, arg);
  } catch {
    throw new Error(`timed out waiting for ${what}`);
  }
}

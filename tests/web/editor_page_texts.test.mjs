// The page's own texts come from the desktop's catalogue as the editor's do: in a
// Japanese browser, Ctrl+L's sign, Escape's closing question and the closed page's sign
// and the canvas's name are Japanese (po/ja.po); in an English one they stay English.
//     node editor_page_texts.test.mjs SITE ZQK-PROGRAM SONG.zqk
import { execFileSync } from 'node:child_process';
import { run, check, until } from './browser.mjs';
import { act, editorReady } from './editor_page.mjs';

const [site, zqkProgram, song] = process.argv.slice(2);

const TEXTS = {
  en: {
    caption: 'Save Song',
    question: 'Save the song as tune.zqk before the editor closes?',
    links: ["The song's link is copied.", "The song's link is in the address bar."],
    closed: 'The editor is closed. Open a song (Ctrl+O), drop one here, or reload the page.',
    canvas: 'The ZQK editor',
  },
  ja: {
    caption: 'ファイルの保存',
    question: 'エディタを閉じる前に、曲を tune.zqk として保存しますか?',
    links: ['曲のリンクをコピーしました。', '曲のリンクはアドレスバーにあります。'],
    closed: 'エディタは閉じました。曲を開くか (Ctrl+O)、ここにドロップするか、ページを再読み込みしてください。',
    canvas: 'ZQKエディタ',
  },
};

const sign = (page) => page.evaluate(() => document.getElementById('sign').textContent);

await run(site, async ({ browser, url, errors }) => {
  const link = execFileSync(zqkProgram, ['link', song, '--base', url], { encoding: 'utf8' }).trim();
  for (const [language, texts] of Object.entries(TEXTS)) {
    const page = await browser.newPage();
    await page.setViewport({ width: 800, height: 600 });
    page.on('pageerror', (error) => errors.push(`uncaught: ${error.message}`));
    await page.evaluateOnNewDocument((code) => Object.defineProperty(navigator, 'language', { get: () => code }),
      language === 'ja' ? 'ja-JP' : 'en-US');
    await page.goto(`${link}&n=tune.zqk`, { waitUntil: 'load' });
    await editorReady(page);
    await act(page, 'click:300,150'); // past the splash
    const label = await page.$eval('#screen', (c) => c.getAttribute('aria-label'));
    check(label === texts.canvas, `${language}: the canvas is named "${label}"`);

    await act(page, 'ctrl:L');
    await until(page, () => !document.getElementById('sign').hidden, 'the link sign');
    const linkSign = await sign(page);
    check(texts.links.includes(linkSign), `${language}: the link sign says "${linkSign}"`);

    await page.keyboard.press('Escape');
    await until(page, () => !document.getElementById('box').hidden, 'the closing question');
    const [caption, question, no] = await page.evaluate(() => ['box-caption', 'box-text', 'box-no']
      .map((id) => document.getElementById(id).textContent));
    check(caption === texts.caption && question === texts.question,
      `${language}: the closing question says "${caption}" "${question}"`);
    check(no === (language === 'ja' ? 'いいえ' : 'No'), `${language}: the No button says "${no}"`);
    await page.click('#box-no');
    await until(page, () => window.zqkEditor && !window.zqkEditor.running, 'the editor to close');
    await until(page, () => !document.getElementById('sign').hidden &&
      document.getElementById('sign').textContent.includes('Ctrl+O'), 'the closed sign');
    const closed = await sign(page);
    check(closed === texts.closed, `${language}: the closed sign says "${closed}"`);
    await page.close();
  }
  check(errors.length === 0, `page errors: ${errors.join('; ')}`);
});

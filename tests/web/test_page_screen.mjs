// test_page_screen.mjs - the page's screen as people use it, with the keys
// example (it shows each key it reads): the end in full screen is shown there,
// its button reached by the keyboard; news (pause, a saved picture) shows over
// the picture, in full screen too, and never on the canvas; a --scale too
// large for the page is lowered, with a warning; on a phone (390 x 844, touch)
// everything is on the screen, a tap on the picture types Enter and the key
// row types Escape and the arrows and brings the device's keyboard, while a
// mouse click types nothing; the page
// says that the sound starts at the first key or click, until it does.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import * as web from './browser.mjs';

let browser;
before(async () => { browser = await web.launch(); });
after(() => browser && browser.close());

const { output, waitForLine, waitForState } = web;
// The keys example waits at its read: a key typed now reaches it.
const waitForRead = (page) => web.waitFor(page, async () => (await web.status(page)).waitsForEvent, 'the read');
const fullScreen = (page) => page.evaluate(() => (document.fullscreenElement ? document.fullscreenElement.id : null));

// The news label: whether it shows, its text, and whether it lies over the canvas.
function newsNow() {
  const label = document.getElementById('news');
  const box = label.getBoundingClientRect();
  const screen = document.getElementById('screen').getBoundingClientRect();
  const shown = !label.hidden && box.width > 0 && (!document.fullscreenElement || document.fullscreenElement.contains(label));
  return { shown, text: label.textContent, over: box.left >= screen.left && box.right <= screen.right &&
           box.top >= screen.top && box.bottom <= screen.bottom };
}
const news = (page) => page.evaluate(newsNow);
// Before the page loads: every news shown, as it was shown, into window.newsSeen
// (news lasts two seconds, which a busy machine may spend between two looks).
const recordNews = (newsNowSource) => {
  window.newsSeen = [];
  const seenNow = new Function(`return (${newsNowSource})();`);
  new MutationObserver(() => {
    const label = document.getElementById('news');
    if (label && !label.hidden) window.newsSeen.push(seenNow());
  }).observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
};
const NEWS_RECORDER = `(${recordNews})(${JSON.stringify(newsNow.toString())})`;
const openRecordingNews = (name, query) => web.open(browser, name, query, { beforeLoad: NEWS_RECORDER });
const newsSeen = (page) => page.evaluate(() => window.newsSeen);

// Whether each box lies inside the viewport.
const offScreen = (page, selector) => page.evaluate((selector) => [...document.querySelectorAll(selector)]
  .filter((element) => element.offsetParent !== null)
  .map((element) => ({ id: element.id || element.textContent, box: element.getBoundingClientRect() }))
  .filter(({ box }) => box.left < 0 || box.top < 0 || box.right > innerWidth || box.bottom > innerHeight)
  .map(({ id }) => id), selector);

// One after the other: full screen is for one page at a time.
describe('the screen of the page', () => {
  it('the end in full screen shows there; Enter on "Recommencer" starts the program again', async () => {
    const { page, errors } = await web.open(browser, 'keys');
    await waitForRead(page);
    await web.typeKey(page, { press: 'Enter', modifiers: ['Alt'] });
    await web.waitFor(page, async () => (await fullScreen(page)) === 'stage', 'full screen');
    await web.typeKey(page, { press: 'Escape' });
    await waitForState(page, 'ended');
    const end = await page.evaluate(() => {
      const again = document.getElementById('again');
      const box = again.getBoundingClientRect();
      return { full: document.fullscreenElement ? document.fullscreenElement.id : null,
               inside: document.fullscreenElement !== null && document.fullscreenElement.contains(again),
               hit: document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2) === again,
               focused: document.activeElement === again };
    });
    assert.deepEqual(end, { full: 'stage', inside: true, hit: true, focused: true });
    await page.keyboard.press('Enter');
    await waitForState(page, 'running');
    assert.equal((await web.status(page)).runs, 2);
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('the pause and a saved picture show as news over the picture, in full screen too, not on the canvas', async () => {
    const { page, errors } = await openRecordingNews('keys', '');
    await waitForRead(page);
    const canvas = await web.canvasPicture(page);
    assert.equal((await news(page)).shown, false);

    await web.typeKey(page, { press: 'p', modifiers: ['Alt'] });
    assert.deepEqual(await news(page), { shown: true, text: 'pause', over: true });
    assert.equal(web.difference(await web.canvasPicture(page), canvas), null, 'the news is on the canvas');
    await web.typeKey(page, { press: 'Enter', modifiers: ['Alt'] });
    await web.waitFor(page, async () => (await fullScreen(page)) === 'stage', 'full screen');
    // Longer than news lasts: the pause stays said while it lasts.
    await new Promise((resolve) => setTimeout(resolve, 2500));
    assert.deepEqual(await news(page), { shown: true, text: 'pause', over: true });
    await web.typeKey(page, { press: 'p', modifiers: ['Alt'] });
    assert.equal((await news(page)).shown, false);

    await web.typeKey(page, { press: 's', modifiers: ['Alt'] });
    assert.deepEqual((await newsSeen(page)).at(-1), { shown: true, text: 'saved keys-0001.png', over: true });
    assert.equal(web.difference(await web.canvasPicture(page), canvas), null, 'the news is on the canvas');
    // It goes after two seconds.
    await web.waitFor(page, async () => !(await news(page)).shown, 'the end of the news');
    assert.equal(await page.title(), 'KEYS');
    assert.deepEqual(await output(page), [], 'a hotkey reached the program');
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('a scale too large for the page is lowered to the largest that fits, with a warning', async () => {
    const page = await browser.newPage();
    await page.setViewport({ width: 800, height: 600 });
    await page.evaluateOnNewDocument(NEWS_RECORDER);
    const warnings = [];
    page.on('console', (message) => { if (message.type() === 'warn') warnings.push(message.text()); });
    const url = new URL(`file://${web.webDir}/keys.html`);
    url.search = '?scale=3';
    await page.goto(url.href);
    await waitForRead(page);
    const width = await page.$eval('#screen', (canvas) => canvas.getBoundingClientRect().width);
    assert.equal(width, 640);
    assert.deepEqual(await offScreen(page, '#screen, #bar button'), []);
    assert.equal(warnings.length, 1, warnings.join('\n'));
    assert.match(warnings[0], /^--scale 3 does not fit the page \(800 x \d+\): the screen is shown at scale 1$/);
    assert.equal((await newsSeen(page))[0].text, warnings[0]);
    await page.close();
  });

  it('on a phone everything is on the screen; taps and the key row type keys, a mouse click does not', async () => {
    const page = await browser.newPage();
    await page.emulate({ viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
                         userAgent: await browser.userAgent() });
    const url = new URL(`file://${web.webDir}/keys.html`);
    await page.goto(url.href);
    await waitForRead(page);
    assert.equal(await page.$eval('#touch-keys', (row) => row.hidden), false, 'no key row on a touch screen');
    assert.deepEqual(await offScreen(page, '#screen, #stage button'), []);
    const screen = await page.$eval('#screen', (canvas) => canvas.getBoundingClientRect().toJSON());
    // The screen fills the width: whole device pixels (one) would leave it 213 pixels wide.
    assert.equal(screen.width, 390);
    assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), 390);

    const tap = async (selector) => {
      const box = await page.$eval(selector, (element) => element.getBoundingClientRect().toJSON());
      await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    };
    await tap('#screen');
    await waitForLine(page, 'character 13');
    await tap('[data-key="ArrowUp"]');
    await waitForLine(page, '0, extended key: scan code 72');
    await tap('[data-key="ArrowRight"]');
    await waitForLine(page, '0, extended key: scan code 77');
    // "Clavier" brings the device's keyboard, whose text may come without key events (as an input method's).
    await tap('#keyboard');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'typing');
    const session = await page.createCDPSession();
    await session.send('Input.insertText', { text: 'oé' });
    await session.detach();
    await waitForLine(page, "character 130 '\u00e9'");
    await tap('[data-key="Escape"]');
    await waitForState(page, 'ended');
    assert.deepEqual(await output(page), ['character 13', '0, extended key: scan code 72',
      '0, extended key: scan code 77', "character 111 'o'", "character 130 '\u00e9'", 'character 27 (Escape: the end)']);
    await page.close();

    // A mouse is no finger: a click on the picture types nothing.
    const desktop = await web.open(browser, 'keys');
    await waitForRead(desktop.page);
    await desktop.page.click('#screen');
    await web.typeKey(desktop.page, { press: 'x' });
    await waitForLine(desktop.page, "character 120 'x'");
    assert.deepEqual(await output(desktop.page), ["character 120 'x'"]);
    assert.equal(await desktop.page.$eval('#touch-keys', (row) => row.hidden), true, 'a key row without touch');
    assert.deepEqual(desktop.errors, []);
    await desktop.page.close();
  });

  it('the page says that the sound starts at the first key or click, until it does; muted, it says nothing', async () => {
    const note = (page) => page.$eval('#sound-note', (element) => (element.offsetParent === null ? null : element.textContent));
    const { page, errors } = await web.open(browser, 'keys');
    await waitForRead(page);
    assert.equal(await note(page), 'Le son commence à la première touche ou au premier clic.');
    await web.typeKey(page, { press: 'x' });
    await waitForLine(page, "character 120 'x'");
    assert.equal(await note(page), null);
    assert.deepEqual(errors, []);
    await page.close();

    const muted = await web.open(browser, 'keys', '?mute');
    await waitForRead(muted.page);
    assert.equal(await note(muted.page), null);
    await muted.page.click('#sound');
    assert.equal(await note(muted.page), null, 'the click started the sound');
    assert.deepEqual(muted.errors, []);
    await muted.page.close();
  });
});

// test_page_workshop.mjs - atelier's page opens the workshop, and its editor
// drives it: Run draws the program and marks the line of an error, Stop ends a
// slow program, Step runs one turtle command a click (the screens of the
// native workshop stepped with Space) and, once the program has ended, starts
// it again; a shared address gives
// the same program and picture in a fresh page; the language switch; the
// history of the command line kept in local storage across a reload; a tap on
// the canvas brings up the device's keyboard instead of typing Enter; what
// SAUVE writes comes as a download.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import * as web from './browser.mjs';
import { nativeWorkshop } from './workshop.mjs';

let browser;
before(async () => { browser = await web.launch(); });
after(async () => { await browser?.close(); });

const idle = (page, what) => web.waitFor(page, async () => (await web.status(page)).waitsForEvent, what, 30000);
const printed = (page, line, timeoutMs = 30000) =>
  web.waitFor(page, async () => (await web.output(page)).includes(line), `the line "${line}"`, timeoutMs);

async function openWorkshop(query = '?lang=fr', hash = '') {
  const { page, errors } = await web.open(browser, 'atelier', query, hash ? {
    beforeLoad: `history.replaceState(null, '', location.pathname + location.search + ${JSON.stringify(hash)})`,
  } : {});
  await printed(page, 'Tapez une commande, par exemple REPETE 4 [AV 50 TD 90], puis Entrée. F1 : l\'aide.');
  await idle(page, 'the command line');
  return { page, errors };
}

async function setProgram(page, text) {
  await page.$eval('#program', (area, value) => {
    area.value = value;
    area.dispatchEvent(new Event('input'));
  }, text);
}

const samePicture = (a, b) => web.difference(a, b) === null;
const drawn = (picture) => web.anyPixel(picture, { left: 8, top: 24, right: 631, bottom: 360 },
                                        ([r, g, b]) => r + g + b > 600);

test('Run draws the program, and an error marks its line', async () => {
  const { page, errors } = await openWorkshop();
  const empty = await web.canvasPicture(page);
  await setProgram(page, 'REPETE 4 [AV 80 TD 90]\nAV 10\nAVANSE 3\n');
  await page.click('#run');
  await printed(page, 'ligne 3 : AVANSE : mot inconnu. Vouliez-vous dire AVANCE ?');
  assert.deepEqual(await page.$$eval('#editor-lines .error', (marks) => marks.map((m) => m.textContent)), ['3']);
  await setProgram(page, 'AV 10 AVANSE 3');  // one line, no newline after it
  await page.click('#run');
  await printed(page, 'ligne 1 : AVANSE : mot inconnu. Vouliez-vous dire AVANCE ?');
  assert.deepEqual(await page.$$eval('#editor-lines .error', (marks) => marks.map((m) => m.textContent)), ['1']);
  await setProgram(page, 'REPETE 4 [AV 80 TD 90]\n');
  assert.deepEqual(await page.$$eval('#editor-lines .error', (marks) => marks.length), 0, 'an edit clears the mark');
  await page.click('#run');
  await web.waitForCanvas(page, (picture) => !samePicture(picture, empty) && drawn(picture), 'the square');
  assert.deepEqual(errors, []);
  await page.close();
});

test('Stop ends a slow program', async () => {
  const { page } = await openWorkshop();
  await setProgram(page, 'LENTEUR 20\nREPETE 100000 [AV 1 TD 1]\n');
  await page.click('#run');
  await web.waitFor(page, async () => (await web.status(page)).frames > 30, 'the program drawing', 30000);
  await page.click('#stop');
  await printed(page, 'Arrêté (Échap).');
  await page.close();
});

test('Step runs one turtle command a click, as the native workshop does with Space, then starts again', async () => {
  const program = 'LENTEUR 0\nVE\nAV 50\nTD 90\nAV 50\n';
  // Escape twice, F8 (an extended key: two reads), the CHARGE line: 20 key reads;
  // the 21st waits before VE, each Space's after it before the next command.
  const { code, err, shots } = nativeWorkshop('workshop-step', program, '{ESC}{ESC}{F8}CHARGE "editeur{ENTER}    ');
  assert.equal(code, 0, err);
  const { page } = await openWorkshop();
  await setProgram(page, program);
  await page.click('#step');
  await printed(page, 'Pas à pas : une touche avant chaque commande de la tortue.');
  for (let click = 0; click <= 3; ++click) {
    await web.waitForRead(page, web.shot(shots, 21 + click), `workshop-step-${click}`, 30000);
    if (click < 3) await page.click('#step');
  }
  // The fifth command (LENTEUR is the first) ends the program; the next click starts it again, stepping.
  await page.click('#step');
  await page.click('#step');
  await printed(page, 'Fin du programme.');
  await page.click('#step');
  const loads = async () => (await web.output(page)).filter((line) => line === '? CHARGE "editeur').length;
  await web.waitFor(page, async () => (await loads()) === 2, 'the program loaded again', 30000);
  await idle(page, 'the step before its first command');
  await page.click('#stop');
  await printed(page, 'Pas à pas arrêté.');
  await page.close();
});

test('a shared address loads the same program in a fresh page and gives the same picture', async () => {
  const { page } = await openWorkshop();
  const program = 'RÉPÈTE 5 [AV 90 TD 144] ; une étoile <b>\n';
  await setProgram(page, program);
  await page.click('#run');
  await web.waitForCanvas(page, drawn, 'the star');
  await idle(page, 'the end of the star');
  await page.click('#share');
  await web.waitFor(page, () => page.evaluate(() => location.hash.startsWith('#program=')), 'the address');
  const hash = await page.evaluate(() => location.hash);
  const picture = await web.canvasPicture(page);
  await page.close();

  const fresh = await openWorkshop('?lang=fr', hash);
  assert.equal(await fresh.page.$eval('#program', (area) => area.value), program);
  assert.equal(await fresh.page.$('#editor b'), null, 'the address is never read as HTML');
  await web.waitForCanvas(fresh.page, (shown) => samePicture(shown, picture), 'the same star');
  await fresh.page.close();
});

test('the language switch gives the messages in English, then in French', async () => {
  const { page } = await openWorkshop();
  await page.select('#language', 'en');
  await printed(page, 'Messages in English.');
  await page.select('#language', 'fr');
  await printed(page, 'Messages en français.');
  await page.close();
});

test('the history of the command line is kept across a reload', async () => {
  const { page } = await openWorkshop();
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await idle(page, 'the command line');
  await page.keyboard.type('TD 33');
  await page.keyboard.press('Enter');
  await printed(page, '? TD 33');
  await idle(page, 'the end of TD 33');
  await page.reload();
  await printed(page, 'Tapez une commande, par exemple REPETE 4 [AV 50 TD 90], puis Entrée. F1 : l\'aide.');
  await idle(page, 'the command line after the reload');
  await page.keyboard.press('ArrowUp');
  await idle(page, 'the line from the history');
  await page.keyboard.press('Enter');
  await printed(page, '? TD 33');
  await page.close();
});

test('a tap on the canvas brings up the keyboard and types no Enter', async () => {
  const { page } = await openWorkshop();
  await page.setViewport({ width: 800, height: 1000, hasTouch: true, isMobile: true });
  await idle(page, 'the command line');
  const box = await (await page.$('#screen')).boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 3);
  await web.waitFor(page, () => page.evaluate(() => document.activeElement.id === 'typing'), 'the focus on typing');
  await page.keyboard.type('AV 5');
  await page.keyboard.press('Enter');
  await printed(page, '? AV 5');
  assert.equal((await web.output(page)).filter((line) => line === '? ').length, 0, 'the tap typed no Enter');
  await page.close();
});

test('SAUVE hands the session on as a download', async () => {
  const { page } = await openWorkshop();
  await page.evaluate(() => {
    window.downloads = [];
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
      if (this.download) fetch(this.href).then((r) => r.text()).then((text) => downloads.push([this.download, text]));
      else click.call(this);
    };
  });
  for (const line of ['AV 20', 'SAUVE "dessin']) {
    await page.keyboard.type(line);
    await page.keyboard.press('Enter');
    await idle(page, line);
  }
  await printed(page, 'Séance écrite dans dessin.logo');
  const downloads = await web.waitFor(page, () => page.evaluate(() => window.downloads.length && window.downloads),
                                      'the download');
  assert.deepEqual(downloads, [['dessin.logo', 'AV 20\n']]);
  await page.close();
});

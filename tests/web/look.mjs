import * as web from './browser.mjs';
const browser = await web.launch({ width: 1400, height: 1040 });
const native = web.runNative('tortdemo', 'look', 'x'.repeat(16));
const { page, errors } = await web.open(browser, 'tortdemo', '?speed=max');
for (let read = 1; read <= 16; ++read) {
  await page.keyboard.down('Alt'); await page.keyboard.down('f');
  if (read !== 11) await web.waitForScreen(page, web.shot(native.shots, read), `look-${read}`, 30000);
  await page.keyboard.up('f'); await page.keyboard.up('Alt');
  await page.screenshot({ path: `/tmp/look/prompt-${String(read).padStart(2, '0')}.png` });
  await web.typeKey(page, { press: 'x' });
  if (read === 10) for (let i = 0; i < 4; ++i) { await new Promise(r => setTimeout(r, 400)); await page.screenshot({ path: `/tmp/look/walk-${i}.png` }); }
}
await new Promise(r => setTimeout(r, 500));
await page.screenshot({ path: '/tmp/look/end.png' });
const bad = await web.open(browser, 'tortdemo', '?speed=warp');
await new Promise(r => setTimeout(r, 500));
await bad.page.screenshot({ path: '/tmp/look/usage.png' });
const t = await web.open(browser, 'tortdemo', '');
for (let i = 0; i < 4; ++i) { await new Promise(r => setTimeout(r, 700)); await t.page.screenshot({ path: `/tmp/look/title-${i}.png` }); }
console.log(errors, await web.status(page));
await browser.close();

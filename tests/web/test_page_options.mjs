// test_page_options.mjs - the address's options in the page, with TORTDEMO:
// what the program prints for ?help, ?version, ?list-chapters and the adapter
// message is shown on the page, under the program's own name; the options that
// make no sense in a page (?headless, ?wav, ?shots, ?svg, ?keys=@FILE in either
// spelling) and an argument holding a NUL character are refused with a message
// there, before the program runs; a key script that is no file name (an "@"
// not at its start) still types.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import * as web from './browser.mjs';

let browser;
before(async () => { browser = await web.launch(); });
after(() => browser && browser.close());

// Opens the program's page (the demo's by default) at the query and waits for
// its end; returns what the end message says, the page's status and the
// dialogs the page opened.
async function endOf(query, program = 'tortdemo') {
  const { page, errors } = await web.open(browser, program);
  const dialogs = [];
  page.on('dialog', (dialog) => { dialogs.push(dialog.message()); dialog.dismiss(); });
  await page.goto(`${page.url().split('?')[0]}?${query}`);
  await web.waitForState(page, 'ended');
  const shown = await page.evaluate(() => ({
    text: document.getElementById('end-text').textContent,
    detail: document.getElementById('end-detail').hidden ? null : document.getElementById('end-detail').textContent,
    again: document.getElementById('again').textContent,
  }));
  const seen = await web.status(page);
  await page.close();
  return { ...shown, status: seen, dialogs, errors };
}

describe('the options of the page', { concurrency: true }, () => {
  it('what the program prints is shown on the page, under its own name', async () => {
    // [the address's options, the command line's words]
    for (const [query, words] of [['version', ['--version']], ['help', ['--help']],
      ['list-chapters', ['--list-chapters']], ['adapter=ega', ['--headless', '--adapter', 'ega']]]) {
      const expected = web.runNativeWith('tortdemo', words);
      assert.equal(expected.code, 0, query);
      const end = await endOf(query);
      assert.equal(end.text, 'TORTDEMO est terminé. Au revoir !', query);
      assert.equal(end.detail, web.lines(expected.out).join('\n'), query);
      assert.equal(end.status.exitCode, 0, query);
      assert.deepEqual(end.errors, [], query);
    }
  });

  it('options that make no sense in a page, and a NUL character, are refused there before the program runs', async () => {
    // [the address's options, what the refusal names]
    for (const [query, named] of [['headless', /\?headless/], ['wav=sound.wav', /\?wav/], ['shots=pictures', /\?shots/],
      ['svg=pictures', /\?svg/], ['keys=@-', /\?keys=@/], ['keys=@script.txt', /\?keys=@/],
      ['keys%3D@-', /\?keys=@/],
      ['chapter=5%00junk', /caractère nul/], ['seed=7&speed=max%00', /caractère nul/]]) {
      const end = await endOf(query);
      assert.equal(end.status.exitCode, 2, query);
      assert.match(end.text, /option/, query);
      assert.match(end.detail, named, query);
      assert.equal(end.again, 'Recommencer sans ces options', query);
      assert.deepEqual(end.status.output, [], `${query}: the program ran`);
      assert.deepEqual(end.dialogs, [], `${query}: the page opened a dialog`);
      assert.deepEqual(end.errors, [], query);
    }
  });

  it('a key script that is no file name still types, as --keys does', async () => {
    const keys = 'a@{@}{ESC}';
    const expected = web.runNative('keys', 'options-keys', keys);
    assert.equal(expected.code, 0, expected.err);
    const end = await endOf(`keys=${encodeURIComponent(keys)}`, 'keys');
    assert.equal(end.status.exitCode, 0);
    assert.deepEqual(end.status.output, web.lines(expected.out));
    assert.deepEqual(end.errors, []);
  });
});

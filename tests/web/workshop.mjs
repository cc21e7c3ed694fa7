// workshop.mjs - what the tests of atelier's page share: the native workshop
// run headless as the page's editor drives it, in a folder of its own where
// the editor's program is the file "editeur" (the page loads it under that
// name) and the history stays in that folder.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import * as web from './browser.mjs';

// Runs the native workshop in French with the key script; returns its exit
// code, its standard error and its shots folder.
export function nativeWorkshop(name, program, keys) {
  const folder = path.join(web.workDir, name);
  fs.rmSync(folder, { recursive: true, force: true });
  fs.mkdirSync(folder, { recursive: true });
  fs.writeFileSync(path.join(folder, 'editeur.logo'), program);
  const run = spawnSync(path.resolve(web.nativeDir, 'atelier'),
                        ['--headless', '--speed', 'max', '--lang', 'fr', '--shots', 'shots', '--keys', keys],
                        { cwd: folder, encoding: 'utf8', env: { ...process.env, XDG_STATE_HOME: folder } });
  return { code: run.status, err: run.stderr, shots: path.join(folder, 'shots') };
}

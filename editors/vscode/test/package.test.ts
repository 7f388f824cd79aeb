// What the package holds is enough to load the client: the files the packaging
// tool lists, copied alone into a folder, load with only the editor's own
// module supplied from outside.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import * as fs from 'node:fs';
import * as os from 'node:os';
import * as path from 'node:path';
import { test } from 'node:test';

import { extensionRoot } from './sources';

test('the packaged files load the client and hold the grammars', () => {
  const vsce = path.join(extensionRoot, 'node_modules', '.bin', 'vsce');
  const listed = execFileSync(vsce, ['ls'], { cwd: extensionRoot, encoding: 'utf8' })
    .split('\n')
    .filter((line) => line.trim() !== '');
  for (const needed of [
    'package.json',
    'language-configuration.json',
    'syntaxes/scenario-line.tmLanguage.json',
    'syntaxes/scenario-train.tmLanguage.json',
    'out/src/extension.js',
  ]) {
    assert.ok(listed.includes(needed), `${needed} is not packaged`);
  }
  const unwanted = listed.filter((file) => /^(src|test|out\/test)\/|^node_modules\/(vscode-textmate|typescript|@vscode\/vsce)\//.test(file));
  assert.deepEqual(unwanted, [], 'sources, tests and build tools are left out');

  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'scenario-sources-'));
  try {
    for (const file of listed) {
      fs.mkdirSync(path.dirname(path.join(folder, 'extension', file)), { recursive: true });
      fs.copyFileSync(path.join(extensionRoot, file), path.join(folder, 'extension', file));
    }
    // The editor supplies "vscode" to its extensions; here the tests' stand-in does.
    const loaded = execFileSync(
      process.execPath,
      ['-e', 'const e = require(process.argv[1]); console.log(typeof e.activate, typeof e.deactivate)', path.join(folder, 'extension', 'out', 'src', 'extension.js')],
      { env: { ...process.env, NODE_PATH: path.join(extensionRoot, 'test', 'editor') }, encoding: 'utf8' },
    );
    assert.equal(loaded.trim(), 'function function');
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

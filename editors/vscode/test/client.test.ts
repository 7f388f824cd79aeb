// The client in a stand-in editor against a stand-in server: which documents
// reach the server, with which language, and what the author is told.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import * as fs from 'node:fs';
import * as os from 'node:os';
import * as path from 'node:path';
import { test } from 'node:test';

import { extensionRoot, lineExample, trainExample } from './sources';

interface Outcome {
  server: { started?: boolean; arguments?: string[]; method?: string; params?: { textDocument?: { uri: string; languageId: string; text: string } } }[];
  documents: [string, string][];
  messages: string[];
  // With the real server: the last diagnostics published for each document, and its exit status.
  published?: Record<string, { code: number | string; relatedInformation?: { location: { uri: string } }[] }[]>;
  status?: string;
}

// The stand-in server, as the one program the server setting names.
const FAKE_SERVER = `exec "${process.execPath}" "${path.join(extensionRoot, 'test', 'fake_server.js')}" "$@"`;

// Runs a scenario of test/client_run.ts with a program whose shell script is
// `script`, or with the program the path names.
function run(scenario: string, script: string, server?: string): Outcome {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'scenario-client-'));
  try {
    const program = server ?? path.join(folder, 'scenario_tool');
    fs.writeFileSync(path.join(folder, 'scenario_tool'), `#!/bin/sh\n${script}\n`, { mode: 0o755 });
    const output = execFileSync(process.execPath, [path.join(__dirname, 'client_run.js'), scenario, program], {
      env: { ...process.env, NODE_PATH: path.join(extensionRoot, 'test', 'editor'), FAKE_SERVER_LOG: path.join(folder, 'log') },
      encoding: 'utf8',
      stdio: ['ignore', 'pipe', 'pipe'],
      timeout: 30000,
    });
    return JSON.parse(output.trim().split('\n').pop() ?? '');
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

test('one server, "lsp" alone as its argument, gets the sources and only them', () => {
  const { server, documents, messages } = run('sources', FAKE_SERVER);
  assert.deepEqual(messages, []);
  assert.deepEqual(server.filter((m) => m.arguments), [{ arguments: ['lsp'] }]);
  const opened = server.filter((m) => m.method === 'textDocument/didOpen').map((m) => m.params?.textDocument);
  assert.deepEqual(
    opened.map((d) => [d?.uri, d?.languageId]).sort(),
    [
      ['file:///w/line.txt', 'scenario-line'],
      ['file:///w/valdorena.txt', 'scenario-train'],
    ],
  );
  assert.equal(opened.find((d) => d?.uri === 'file:///w/line.txt')?.text, lineExample());
  assert.equal(opened.find((d) => d?.uri === 'file:///w/valdorena.txt')?.text, trainExample());
  // Turned back to plain text by the author, the file leaves the server and keeps its language.
  assert.ok(server.some((m) => m.method === 'textDocument/didClose' && m.params?.textDocument?.uri === 'file:///w/valdorena.txt'));
  assert.deepEqual(documents.sort(), [
    ['/w/line.txt', 'scenario-line'],
    ['/w/notes.txt', 'plaintext'],
    ['/w/valdorena.txt', 'plaintext'],
  ]);
  assert.deepEqual(server.slice(-2).map((m) => m.method), ['shutdown', 'exit']);
});

test('a server program that is not there is told once, by its path', () => {
  const { messages } = run('missing', FAKE_SERVER, '/nonexistent/scenario_tool');
  assert.equal(messages.length, 1, messages.join('\n'));
  assert.match(messages[0], /^"\/nonexistent\/scenario_tool" was not found/);
});

test('a program that ends at once, as a tool without the lsp command does, is told once', () => {
  const { server, messages } = run('ends', 'echo \'{"started":true}\' >> "$FAKE_SERVER_LOG"; echo "lsp is not a command" >&2; exit 109');
  assert.equal(messages.length, 1, messages.join('\n'));
  assert.equal(server.filter((m) => m.started).length, 1, 'started again');
});

// The author tool the build made, when the test command names it.
const TOOL = process.env.SCENARIO_TOOL;

test('the real server checks the client\'s sources as a pair and ends with status 0 when stopped', { skip: TOOL ? false : 'SCENARIO_TOOL names no built scenario_tool' }, () => {
  // The client talks to the tool through two pipes that keep a copy of what the tool says.
  const { messages, published, status } = run(
    'real',
    `{ "${TOOL}" "$@"; echo $? > "$FAKE_SERVER_LOG.status"; } | tee "$FAKE_SERVER_LOG.out"`,
  );
  assert.deepEqual(messages, []);
  assert.deepEqual(published?.['file:///w/line.txt'], []);
  const train = published?.['file:///w/train.txt'] ?? [];
  assert.equal(train.length, 1, JSON.stringify(train));
  assert.equal(train[0].code, 16);
  assert.equal(train[0].relatedInformation?.[0].location.uri, 'file:///w/line.txt');
  assert.equal(status, '0');
});

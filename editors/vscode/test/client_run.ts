// Runs the client in the stand-in editor (test/editor, found through
// NODE_PATH) and prints what happened as one JSON object:
//   node client_run.js SCENARIO SERVER_PATH
// Each scenario runs in a process of its own, as each editor window does.

import * as fs from 'node:fs';

import * as extension from '../src/extension';
import { lineExample, trainExample } from './sources';

// eslint-disable-next-line @typescript-eslint/no-require-imports
const editor = require('vscode');
const { state, openDocument } = editor.test;

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

async function until(done: () => boolean): Promise<void> {
  for (let waited = 0; !done() && waited < 10000; waited += 50) await sleep(50);
}

function serverLog(): { arguments?: string[]; method?: string; params?: { textDocument?: { uri: string } } }[] {
  const file = process.env.FAKE_SERVER_LOG ?? '';
  if (!fs.existsSync(file)) return [];
  return fs
    .readFileSync(file, 'utf8')
    .split('\n')
    .filter((line) => line !== '')
    .map((line) => JSON.parse(line));
}

// What the real server wrote to the client, taken apart at its Content-Length headers.
function serverOutput(): { method?: string; params?: { uri: string; diagnostics: unknown[] } }[] {
  const file = `${process.env.FAKE_SERVER_LOG}.out`;
  if (!fs.existsSync(file)) return [];
  let bytes = fs.readFileSync(file);
  const messages = [];
  for (;;) {
    const headerEnd = bytes.indexOf('\r\n\r\n');
    if (headerEnd < 0) break;
    const length = Number(/Content-Length: *(\d+)/i.exec(bytes.subarray(0, headerEnd).toString())?.[1]);
    const start = headerEnd + 4;
    if (bytes.length < start + length) break;
    messages.push(JSON.parse(bytes.subarray(start, start + length).toString()));
    bytes = bytes.subarray(start + length);
  }
  return messages;
}

function published(): Record<string, unknown[]> {
  const last: Record<string, unknown[]> = {};
  for (const message of serverOutput()) {
    if (message.method === 'textDocument/publishDiagnostics' && message.params) last[message.params.uri] = message.params.diagnostics;
  }
  return last;
}

// The editor logs a promise rejection nobody handled and goes on; so does this.
const unhandled: string[] = [];
process.on('unhandledRejection', (reason) => unhandled.push(String(reason)));

async function main(): Promise<void> {
  const [scenario, server] = process.argv.slice(2);
  state.settings['server.path'] = server;
  const context = { subscriptions: [] } as unknown as Parameters<typeof extension.activate>[0];
  if (scenario === 'sources') {
    openDocument('/w/notes.txt', 'plaintext', 'shopping list\n- bread\n');
    openDocument('/w/valdorena.txt', 'plaintext', trainExample());
    openDocument('/w/line.txt', 'scenario-line', lineExample());
    extension.activate(context);
    await until(() => serverLog().filter((m) => m.method === 'textDocument/didOpen').length >= 2);
    // The author turns the detected file back to plain text, and it stays so.
    const detected = state.documents.find((d: { fileName: string }) => d.fileName === '/w/valdorena.txt');
    await editor.languages.setTextDocumentLanguage(detected, 'plaintext');
    await until(() => serverLog().some((m) => m.method === 'textDocument/didClose'));
  } else if (scenario === 'real') {
    // The reference's train with its first signal moved onto the cell of a sign board of the line.
    openDocument('/w/line.txt', 'scenario-line', lineExample());
    openDocument('/w/train.txt', 'scenario-train', trainExample().replace('segnale,     950,', 'segnale,    3400,'));
    extension.activate(context);
    await until(() => (published()['file:///w/train.txt'] ?? []).length > 0 && 'file:///w/line.txt' in published());
    await extension.deactivate();
    const status = `${process.env.FAKE_SERVER_LOG}.status`;
    await until(() => fs.existsSync(status) && fs.readFileSync(status, 'utf8').trim() !== '');
    const ended = fs.existsSync(status) ? fs.readFileSync(status, 'utf8').trim() : '';
    console.log(JSON.stringify({ server: [], documents: [], messages: state.messages, unhandled, published: published(), status: ended }));
    process.exit(0);
  } else {
    openDocument('/w/line.txt', 'scenario-line', lineExample());
    extension.activate(context);
    await until(() => state.messages.length > 0);
    // Time for any further message, or attempt to start the server again.
    await sleep(1000);
  }
  await extension.deactivate();
  if (scenario === 'sources') await until(() => serverLog().some((m) => m.method === 'exit'));
  const documents = state.documents.map((d: { fileName: string; languageId: string }) => [d.fileName, d.languageId]);
  console.log(JSON.stringify({ server: serverLog(), documents, messages: state.messages, unhandled }));
  process.exit(0);
}

void main();

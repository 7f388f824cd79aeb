// A stand-in language server: writes its arguments and every message it gets,
// one JSON line each, to the file FAKE_SERVER_LOG; answers initialize and
// shutdown, and ends at exit.

const fs = require('node:fs');

const log = process.env.FAKE_SERVER_LOG;
const note = (entry) => fs.appendFileSync(log, JSON.stringify(entry) + '\n');
note({ arguments: process.argv.slice(2) });

function send(message) {
  const body = Buffer.from(JSON.stringify({ jsonrpc: '2.0', ...message }));
  process.stdout.write(Buffer.concat([Buffer.from(`Content-Length: ${body.length}\r\n\r\n`), body]));
}

let pending = Buffer.alloc(0);
process.stdin.on('data', (chunk) => {
  pending = Buffer.concat([pending, chunk]);
  for (;;) {
    const headerEnd = pending.indexOf('\r\n\r\n');
    if (headerEnd < 0) return;
    const length = Number(/Content-Length: *(\d+)/i.exec(pending.subarray(0, headerEnd).toString())[1]);
    const start = headerEnd + 4;
    if (pending.length < start + length) return;
    const message = JSON.parse(pending.subarray(start, start + length).toString());
    pending = pending.subarray(start + length);
    note({ method: message.method, params: message.params });
    if (message.method === 'initialize') send({ id: message.id, result: { capabilities: { textDocumentSync: 1 } } });
    if (message.method === 'shutdown') send({ id: message.id, result: null });
    if (message.method === 'exit') process.exit(0);
  }
});

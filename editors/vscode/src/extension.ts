// A thin client: the editor's highlighting comes from the grammars; everything
// that needs the compiler's own reading (diagnostics, hover, completion, code
// actions, outline) comes from `scenario_tool lsp`, started once a line or
// train source is open.

import * as path from 'node:path';
import * as vscode from 'vscode';
import {
  CloseAction,
  ErrorAction,
  ErrorHandler,
  LanguageClient,
  LanguageClientOptions,
  RevealOutputChannelOn,
  ServerOptions,
  State,
} from 'vscode-languageclient/node';
import which from 'which';

import { detectLanguage, LINE_LANGUAGE, lostCharacters, TRAIN_LANGUAGE } from './detect';

const SECTION = 'scenarioSources';
const LANGUAGES = [LINE_LANGUAGE, TRAIN_LANGUAGE];

let client: LanguageClient | undefined;
// Started once: a server that could not be started is tried again only on a
// restart or a change of its settings, not at every file opened.
let starting: Promise<void> | undefined;
let output: vscode.OutputChannel | undefined;
let sourceFiles: vscode.FileSystemWatcher | undefined;
// Documents already looked at: one the author turned back to plain text stays so.
const detected = new Set<string>();

function isSource(document: vscode.TextDocument): boolean {
  return LANGUAGES.includes(document.languageId);
}

function serverPath(): string {
  return vscode.workspace.getConfiguration(SECTION).get<string>('server.path') || 'scenario_tool';
}

function startServer(): Promise<void> {
  starting ??= start();
  return starting;
}

// A server that ends before it has answered (a tool without the lsp command)
// is not restarted, and is told once, by the client's failed start; one that
// was running is restarted as the client usually does.
function quietUntilRunning(current: () => LanguageClient | undefined): ErrorHandler {
  let usual: ErrorHandler | undefined;
  const running = () => {
    const running = current();
    if (running?.state !== State.Running) return undefined;
    usual ??= running.createDefaultErrorHandler();
    return usual;
  };
  return {
    error: (error, message, count) =>
      running()?.error(error, message, count) ?? { action: ErrorAction.Shutdown, handled: true },
    closed: () => running()?.closed() ?? { action: CloseAction.DoNotRestart, handled: true },
  };
}

// The program the setting names: a name looked up on PATH, or a path, taken
// from the first workspace folder when relative (where the server also runs).
async function findServer(command: string): Promise<string | undefined> {
  const folder = vscode.workspace.workspaceFolders?.[0]?.uri.fsPath;
  const named = /[\\/]/.test(command) && folder ? path.resolve(folder, command) : command;
  return (await which(named, { nothrow: true })) ?? undefined;
}

async function start(): Promise<void> {
  const command = serverPath();
  const program = await findServer(command);
  if (!program) {
    // Not awaited: a restart must not wait for the author to close the message.
    void vscode.window
      .showWarningMessage(
        `"${command}" was not found, so its language server ("${command} lsp") is not running. ` +
          'Highlighting works without it; diagnostics, hover and completion need it.',
        'Open settings',
      )
      .then((choice) => {
        if (choice === 'Open settings') {
          void vscode.commands.executeCommand('workbench.action.openSettings', `${SECTION}.server.path`);
        }
      });
    return;
  }
  // No transport named: the client would add "--stdio" to the arguments; the
  // server speaks on standard input and output without being told.
  const serverOptions: ServerOptions = { command: program, args: ['lsp'] };
  const clientOptions: LanguageClientOptions = {
    documentSelector: LANGUAGES.flatMap((language) => [
      { scheme: 'file', language },
      { scheme: 'untitled', language },
    ]),
    // A train source is checked against the line source of its folder, which
    // may be changed on disk while only one of them is open.
    synchronize: { fileEvents: sourceFiles },
    outputChannel: output,
    // The client's own notices name no server and come several at once; the
    // output panel keeps them, with what the server wrote on standard error.
    revealOutputChannelOn: RevealOutputChannelOn.Never,
    errorHandler: quietUntilRunning(() => client),
    initializationFailedHandler: () => false,
  };
  try {
    client = new LanguageClient(SECTION, 'Scenario sources', serverOptions, clientOptions);
    await client.start();
  } catch {
    // The client has told the author, and written the server's own words to the output panel.
    const failed = client;
    client = undefined;
    await failed?.dispose().catch(() => undefined);
  }
}

async function stopServer(): Promise<void> {
  await starting;
  const running = client;
  client = undefined;
  starting = undefined;
  if (running) await running.stop().catch(() => undefined);
}

async function restartServer(): Promise<void> {
  await stopServer();
  if (vscode.workspace.textDocuments.some(isSource)) await startServer();
}

// A plain text file that reads as a source gets its language; setting it
// reopens the document, which comes back here as a source.
async function consider(document: vscode.TextDocument): Promise<void> {
  if (isSource(document)) {
    await startServer();
    return;
  }
  if (document.languageId !== 'plaintext') return;
  if (document.uri.scheme !== 'file' && document.uri.scheme !== 'untitled') return;
  if (!vscode.workspace.getConfiguration(SECTION, document).get<boolean>('detectByContent', true)) return;
  const key = document.uri.toString();
  if (detected.has(key)) return;
  detected.add(key);
  const language = detectLanguage(document.getText());
  if (!language) return;
  await vscode.languages.setTextDocumentLanguage(document, language);
  if (lostCharacters(document.getText())) {
    void vscode.window.showWarningMessage(
      `${vscode.workspace.asRelativePath(document.uri)} was read as UTF-8 but holds Windows-1252 characters: ` +
        'use "Reopen with Encoding", "Western (Windows 1252)", before saving, or they are lost.',
    );
  }
}

export function activate(context: vscode.ExtensionContext): void {
  output = vscode.window.createOutputChannel('Scenario sources');
  sourceFiles = vscode.workspace.createFileSystemWatcher('**/*.txt');
  context.subscriptions.push(
    output,
    sourceFiles,
    vscode.workspace.onDidOpenTextDocument((document) => void consider(document)),
    vscode.workspace.onDidChangeConfiguration((event) => {
      if (event.affectsConfiguration(`${SECTION}.server`)) void restartServer();
    }),
    vscode.commands.registerCommand(`${SECTION}.restartServer`, restartServer),
  );
  for (const document of vscode.workspace.textDocuments) void consider(document);
}

export function deactivate(): Promise<void> {
  return stopServer();
}

// A thin client: the editor's highlighting comes from the grammars; everything
// that needs the compiler's own reading (diagnostics, hover, completion, code
// actions, outline) comes from `scenario_tool lsp`, started once a line or
// train source is open.

import * as vscode from 'vscode';
import { LanguageClient, LanguageClientOptions, ServerOptions } from 'vscode-languageclient/node';

import { detectLanguage, LINE_LANGUAGE, lostCharacters, TRAIN_LANGUAGE } from './detect';

const SECTION = 'scenarioSources';
const LANGUAGES = [LINE_LANGUAGE, TRAIN_LANGUAGE];

let client: LanguageClient | undefined;
let output: vscode.OutputChannel | undefined;

function isSource(document: vscode.TextDocument): boolean {
  return LANGUAGES.includes(document.languageId);
}

function serverPath(): string {
  return vscode.workspace.getConfiguration(SECTION).get<string>('server.path') || 'scenario_tool';
}

async function startServer(): Promise<void> {
  if (client) return;
  const command = serverPath();
  // No transport named: the client would add "--stdio" to the arguments; the
  // server speaks on standard input and output without being told.
  const serverOptions: ServerOptions = { command, args: ['lsp'] };
  const clientOptions: LanguageClientOptions = {
    documentSelector: LANGUAGES.flatMap((language) => [
      { scheme: 'file', language },
      { scheme: 'untitled', language },
    ]),
    // A train source is checked against the line source of its folder, which
    // may be changed on disk while only one of them is open.
    synchronize: { fileEvents: vscode.workspace.createFileSystemWatcher('**/*.txt') },
    outputChannel: output,
  };
  client = new LanguageClient(SECTION, 'Scenario sources', serverOptions, clientOptions);
  try {
    await client.start();
  } catch (error) {
    const failed = client;
    client = undefined;
    await failed.dispose().catch(() => undefined);
    const message = error instanceof Error ? error.message : String(error);
    const choice = await vscode.window.showWarningMessage(
      `"${command} lsp" could not be started (${message}). Highlighting works without it; ` +
        'diagnostics, hover and completion need it.',
      'Open settings',
    );
    if (choice === 'Open settings') {
      await vscode.commands.executeCommand('workbench.action.openSettings', `${SECTION}.server.path`);
    }
  }
}

async function stopServer(): Promise<void> {
  const running = client;
  client = undefined;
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
  if (!vscode.workspace.getConfiguration(SECTION, document).get<boolean>('detectByContent', true)) return;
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
  context.subscriptions.push(
    output,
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

// What the tests share: the format reference's examples, taken from the
// markdown as it stands, and the grammars loaded as the editor loads them.

import * as fs from 'node:fs';
import * as path from 'node:path';
import * as oniguruma from 'vscode-oniguruma';
import * as textmate from 'vscode-textmate';

export const extensionRoot = path.resolve(__dirname, '..', '..');
export const repositoryRoot = path.resolve(extensionRoot, '..', '..');

export function reference(name: 'line_source.md' | 'train_source.md'): string {
  return fs.readFileSync(path.join(repositoryRoot, 'docs', name), 'utf8');
}

// The one fenced block of the given info string.
export function example(markdown: string, info: string): string {
  const blocks = [...markdown.matchAll(new RegExp('^```' + info + '\\n([\\s\\S]*?)^```', 'gm'))];
  if (blocks.length !== 1) throw new Error(`expected one \`\`\`${info} block, found ${blocks.length}`);
  return blocks[0][1];
}

export const lineExample = () => example(reference('line_source.md'), 'line-source');
export const trainExample = () => example(reference('train_source.md'), 'train-source');

export const LINE_SCOPE = 'source.scenario-line';
export const TRAIN_SCOPE = 'source.scenario-train';

let registry: textmate.Registry | undefined;

async function loadRegistry(): Promise<textmate.Registry> {
  const wasm = fs.readFileSync(path.join(path.dirname(require.resolve('vscode-oniguruma')), 'onig.wasm'));
  await oniguruma.loadWASM(wasm);
  const manifest = JSON.parse(fs.readFileSync(path.join(extensionRoot, 'package.json'), 'utf8'));
  const files = new Map<string, string>(
    manifest.contributes.grammars.map((g: { scopeName: string; path: string }) => [g.scopeName, g.path]),
  );
  return new textmate.Registry({
    onigLib: Promise.resolve({
      createOnigScanner: (patterns: string[]) => new oniguruma.OnigScanner(patterns),
      createOnigString: (text: string) => new oniguruma.OnigString(text),
    }),
    loadGrammar: async (scopeName) => {
      const file = files.get(scopeName);
      if (!file) return null;
      const full = path.join(extensionRoot, file);
      return textmate.parseRawGrammar(fs.readFileSync(full, 'utf8'), full);
    },
  });
}

export interface Token {
  text: string;
  start: number;
  end: number;
  scopes: string[];
}

export interface TokenizedLine {
  text: string;
  tokens: Token[];
}

// Tokenizes a whole text line by line, carrying the state from line to line as the editor does.
export async function tokenize(scopeName: string, text: string): Promise<TokenizedLine[]> {
  registry ??= await loadRegistry();
  const grammar = await registry.loadGrammar(scopeName);
  if (!grammar) throw new Error(`no grammar ${scopeName}`);
  let state = textmate.INITIAL;
  return text.split(/\r\n|\r|\n/).map((line) => {
    const result = grammar.tokenizeLine(line, state);
    state = result.ruleStack;
    return {
      text: line,
      tokens: result.tokens.map((t) => ({
        text: line.slice(t.startIndex, t.endIndex),
        start: t.startIndex,
        end: Math.min(t.endIndex, line.length),
        scopes: t.scopes,
      })),
    };
  });
}

// The tokens that cover `part`, the first time it occurs in `line` at or after `from`.
export function tokensOf(line: TokenizedLine, part: string, from = 0): Token[] {
  const at = line.text.indexOf(part, from);
  if (at < 0) throw new Error(`"${part}" is not in the line "${line.text}"`);
  return line.tokens.filter((t) => t.end > at && t.start < at + part.length);
}

export function hasScope(token: Token, prefix: string): boolean {
  return token.scopes.some((scope) => scope === prefix || scope.startsWith(prefix + '.'));
}

export function shown(tokens: Token[]): string {
  return tokens.map((t) => `${JSON.stringify(t.text)}: ${t.scopes.slice(1).join(' ') || '(none)'}`).join('; ');
}

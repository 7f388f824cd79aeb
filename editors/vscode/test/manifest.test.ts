// The extension's manifest against what it names: languages, grammars,
// encodings, settings and the files authors' sources are called.

import assert from 'node:assert/strict';
import * as fs from 'node:fs';
import * as path from 'node:path';
import { test } from 'node:test';
import { minimatch } from 'minimatch';

import { LINE_LANGUAGE, TRAIN_LANGUAGE } from '../src/detect';
import { extensionRoot } from './sources';

const manifest = JSON.parse(fs.readFileSync(path.join(extensionRoot, 'package.json'), 'utf8'));
const { languages, grammars, configurationDefaults, configuration } = manifest.contributes;

test('each language has its grammar, configuration and Windows-1252 encoding', () => {
  assert.deepEqual(
    languages.map((l: { id: string }) => l.id),
    [LINE_LANGUAGE, TRAIN_LANGUAGE],
  );
  for (const language of languages) {
    const grammar = grammars.find((g: { language: string }) => g.language === language.id);
    assert.ok(grammar, `no grammar for ${language.id}`);
    const file = JSON.parse(fs.readFileSync(path.join(extensionRoot, grammar.path), 'utf8'));
    assert.equal(file.scopeName, grammar.scopeName, grammar.path);
    assert.equal(grammar.scopeName, `source.${language.id}`);
    JSON.parse(fs.readFileSync(path.join(extensionRoot, language.configuration), 'utf8'));
    assert.deepEqual(configurationDefaults[`[${language.id}]`], { 'files.encoding': 'windows1252' }, language.id);
  }
  assert.equal(configuration.properties['scenarioSources.server.path'].default, 'scenario_tool');
});

test('file names: the tool init\'s and the builder\'s sources, and not its crew documents', () => {
  const languageOf = (name: string) =>
    languages
      .filter(
        (l: { filenames?: string[]; filenamePatterns?: string[] }) =>
          (l.filenames ?? []).includes(name) || (l.filenamePatterns ?? []).some((p) => minimatch(name, p)),
      )
      .map((l: { id: string }) => l.id);
  const cases: [string, string[]][] = [
    ['line.txt', [LINE_LANGUAGE]],
    ['train.txt', [TRAIN_LANGUAGE]],
    ['ValdorenaC_Morlavesa_linea.txt', [LINE_LANGUAGE]],
    ['ValdorenaC_Morlavesa_4721-.txt', [TRAIN_LANGUAGE]],
    ['ValdorenaC_Morlavesa_4721_note.txt', []],
    ['ValdorenaC_Morlavesa_4721_rallentamenti.txt', []],
    ['ValdorenaC_Morlavesa_4721_scheda_treno.txt', []],
    ['notes.txt', []],
  ];
  for (const [name, expected] of cases) assert.deepEqual(languageOf(name), expected, name);
});

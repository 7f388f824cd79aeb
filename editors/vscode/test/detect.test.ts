// Telling a plain text file's format from its records.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { detectLanguage, LINE_LANGUAGE, lostCharacters, TRAIN_LANGUAGE } from '../src/detect';
import { lineExample, trainExample } from './sources';

test('the reference examples, as written and as an author may change them', () => {
  const line = lineExample();
  const train = trainExample();
  const cases: [string, string, string | undefined][] = [
    ['line example', line, LINE_LANGUAGE],
    ['train example', train, TRAIN_LANGUAGE],
    ['CR LF line ends', line.replace(/\n/g, '\r\n'), LINE_LANGUAGE],
    ['a title line above [generale]', 'Linea Valdorena - Morlavesa\r\n' + train, TRAIN_LANGUAGE],
    ['headers in capitals', train.toUpperCase(), TRAIN_LANGUAGE],
    // The records before [generale] are not read, so they tell nothing.
    ['no [generale]', line.replace('[generale]', '[general]'), undefined],
    ['only the general section', '[generale]\nlunghezza percorso, 5000\n', LINE_LANGUAGE],
    ['only the train header', '[generale]\n', undefined],
    ['an empty file', '', undefined],
    ['prose that mentions [generale]', 'Notes on the [generale] section\nnothing more\n', undefined],
    ['records commented out', '[generale]\n-- stazione, 0\n-- velocita, 0, 60\nlunghezza percorso, 5000\n', LINE_LANGUAGE],
  ];
  for (const [name, text, expected] of cases) assert.equal(detectLanguage(text), expected, name);
});

test('characters lost to reading Windows-1252 as UTF-8', () => {
  assert.equal(lostCharacters('stazione, 0, CITTÀ ALTA'), false);
  assert.equal(lostCharacters('stazione, 0, CITT\uFFFD ALTA'), true);
});

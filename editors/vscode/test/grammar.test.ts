// The grammars against the format reference: its complete examples, its
// keyword and header spellings, and the reading rules it states.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import {
  hasScope,
  lineExample,
  LINE_SCOPE,
  reference,
  shown,
  tokenize,
  tokensOf,
  TokenizedLine,
  trainExample,
  TRAIN_SCOPE,
} from './sources';

// Asserts that every token covering `part` of the line carries `scope`, or, for
// `!scope`, that none carries it.
function expectScope(line: TokenizedLine, part: string, scope: string, from = 0): void {
  const tokens = tokensOf(line, part, from).filter((t) => t.text.trim() !== '');
  assert.ok(tokens.length > 0, `"${part}" has no token in "${line.text}"`);
  if (scope.startsWith('!')) {
    const unwanted = scope.slice(1);
    assert.ok(
      tokens.every((t) => !hasScope(t, unwanted)),
      `"${part}" in "${line.text}" should not be ${unwanted}: ${shown(tokens)}`,
    );
  } else {
    assert.ok(
      tokens.every((t) => hasScope(t, scope)),
      `"${part}" in "${line.text}" should be ${scope}: ${shown(tokens)}`,
    );
  }
}

function lineStarting(lines: TokenizedLine[], prefix: string): TokenizedLine {
  const found = lines.find((l) => l.text.trimStart().startsWith(prefix));
  assert.ok(found, `no line starts with "${prefix}"`);
  return found;
}

// The keyword spellings of a reference's "Keywords" table (its first column,
// with "curvas1 … curvas6" spelt out) and the section each belongs to.
function documentedKeywords(markdown: string): { keyword: string; section: string }[] {
  const table = markdown.split(/^## Keywords$/m)[1].split(/^## /m)[0];
  const rows = table.split('\n').filter((row) => row.startsWith('| `'));
  return rows.flatMap((row) => {
    const cells = row.split('|').map((cell) => cell.trim());
    const section = cells[cells.length - 2];
    const spelt = [...cells[1].matchAll(/`([^`]+)`/g)].map((m) => m[1]);
    const keywords = cells[1].includes('…')
      ? spelt.flatMap((first, i) => {
          if (i % 2 === 1) return [];
          const stem = first.replace(/\d+$/, '');
          const [from, to] = [first, spelt[i + 1]].map((k) => Number(k.slice(stem.length)));
          return Array.from({ length: to - from + 1 }, (_, k) => stem + (from + k));
        })
      : spelt;
    return keywords.map((keyword) => ({ keyword, section }));
  });
}

// The headers a reference's "Sections" part names.
function documentedHeaders(markdown: string): string[] {
  const part = markdown.split(/^## Sections$/m)[1].split(/^## /m)[0];
  return [...new Set([...part.matchAll(/`(\[[a-z_]+\])`/g)].map((m) => m[1]))];
}

const LINE_KEYWORDS = documentedKeywords(reference('line_source.md'));
const TRAIN_KEYWORDS = documentedKeywords(reference('train_source.md'));

describe('the format reference examples', () => {
  const examples = [
    { name: 'line source', scope: LINE_SCOPE, text: lineExample, keywords: LINE_KEYWORDS },
    { name: 'train source', scope: TRAIN_SCOPE, text: trainExample, keywords: TRAIN_KEYWORDS },
  ];

  for (const { name, scope, text, keywords } of examples) {
    test(`${name}: every character is highlighted and nothing is flagged`, async () => {
      const lines = await tokenize(scope, text());
      assert.ok(lines.length > 20, `the ${name} example is ${lines.length} lines`);
      for (const line of lines) {
        for (const token of line.tokens) {
          if (token.text.trim() === '') continue;
          assert.ok(token.scopes.length > 1, `left plain in "${line.text}": ${shown([token])}`);
          assert.ok(!hasScope(token, 'invalid'), `flagged in "${line.text}": ${shown([token])}`);
        }
      }
    });

    test(`${name}: every line that holds a keyword shows it as one`, async () => {
      const lines = await tokenize(scope, text());
      let keywordLines = 0;
      for (const line of lines) {
        const spelt = keywords.map((k) => k.keyword).filter((k) => line.text.includes(k));
        if (spelt.length === 0) continue;
        keywordLines++;
        // The longest spelling: "ripetizione segnali 4 codici", not a word of it.
        const keyword = spelt.sort((a, b) => b.length - a.length)[0];
        expectScope(line, keyword, 'keyword.other');
      }
      assert.ok(keywordLines > 10, `only ${keywordLines} lines of the ${name} example hold a keyword`);
    });
  }

  const lineCases: [string, string, string][] = [
    // line starting with, part, scope
    ['[generale]', 'generale', 'entity.name.section'],
    ['[generale]', '[', 'punctuation.definition.section.begin'],
    ['lunghezza percorso', 'lunghezza percorso', 'keyword.other.general'],
    ['lunghezza percorso', '5000', 'constant.numeric.integer'],
    ['progressiva chilometrica uno', '12000', 'constant.numeric.integer'],
    ['sfondo due', 'sfondo due', 'keyword.other.general'],
    ['sfondo due', '14350', 'constant.numeric.integer'],
    // The digit of the code system is part of the keyword, not a value.
    ['ripetizione segnali 4 codici', 'ripetizione segnali 4 codici', 'keyword.other.general'],
    ['ripetizione segnali 4 codici', '0    ,0', '!invalid'],
    ['[curve]', 'curve', 'entity.name.section'],
    ['curvad4', 'curvad4', 'keyword.other.record'],
    ['curvad4', '300', 'constant.numeric.integer'],
    ['pendenza,  1000', 'pendenza', 'keyword.other.record'],
    // A negative value is a number; only where a keyword belongs is a "-" a comment.
    ['pendenza,  1000', '-12', 'constant.numeric.integer'],
    ['pendenza,  1000', '-12', '!comment'],
    ['montagna', '1550', 'constant.numeric.integer'],
    ['indicatori_vmax', 'indicatori_vmax', 'keyword.other.record'],
    ['indicatori_vmax', '900', 'constant.numeric.integer'],
    ['[indicazioni]', 'indicazioni', 'entity.name.section'],
    ['-----', '------------------------------------------', 'comment.line.field'],
    ['cartello_indicatore,  350', 'cartello_indicatore', 'keyword.other.record'],
    ['cartello_indicatore,  350', '350', 'constant.numeric.integer'],
    ['cartello_indicatore,  350', '(Scalo     )(LAGOBIANCO)', 'string.unquoted.board-text'],
    ['cartello_indicatore,  350', '(', 'punctuation.definition.board-line'],
    ['cartello_indicatore,  3400', '(Ponte)', 'string.unquoted.board-text'],
    ['[fine]', 'fine', 'entity.name.section'],
  ];

  const trainCases: [string, string, string][] = [
    ['[generale]', 'generale', 'entity.name.section'],
    ['numero vetture', 'numero vetture', 'keyword.other.record'],
    ['numero vetture', '3', 'constant.numeric.integer'],
    ['percentuale massa frenata', 'percentuale massa frenata', 'keyword.other.record'],
    // Blanks alone separate numbers.
    ['orologio', '59', 'constant.numeric.integer'],
    ['orologio', '40', 'constant.numeric.integer'],
    ['[aderenze]', 'aderenze', 'entity.name.section'],
    ['aderenza,   1100', '80', 'constant.numeric.integer'],
    ['[vel_limite]', 'vel_limite', 'entity.name.section'],
    ['velocita,   4200', 'velocita', 'keyword.other.record'],
    ['stazione,       0', 'stazione', 'keyword.other.record'],
    ['stazione,       0', '300', 'constant.numeric.integer'],
    ['stazione,       0', 'LAGOBIANCO', 'string.unquoted.station-name'],
    ['stazione,    4500', '4500', 'constant.numeric.integer'],
    ['stazione,    4500', '400', 'constant.numeric.integer'],
    // The name runs to the line end, blank and all.
    ['stazione,    4500', 'CITTÀ ALTA', 'string.unquoted.station-name'],
    ['rallentamento', '150', 'constant.numeric.integer'],
    ['segnale,     950', 'segnale', 'keyword.other.record'],
    ['segnale,     950', '950', 'constant.numeric.integer'],
    ['[codici]', 'codici', 'entity.name.section'],
    ['abbattimento', '3600', 'constant.numeric.integer'],
    ['[fine]', 'fine', 'entity.name.section'],
  ];

  for (const [name, scope, text, cases] of [
    ['line source', LINE_SCOPE, lineExample, lineCases],
    ['train source', TRAIN_SCOPE, trainExample, trainCases],
  ] as const) {
    test(`${name}: keywords, headers, numbers, comments and texts`, async () => {
      const lines = await tokenize(scope, text());
      for (const [start, part, expected] of cases) expectScope(lineStarting(lines, start), part, expected);
    });
  }
});

describe('the documented spellings', () => {
  const lineSource = (general: string, body: string) =>
    `[generale]\nlunghezza percorso, 5000\n${general}\n[curve]\n${body}\n[fine]\n`;

  test('the line keywords, in their section and out of it', async () => {
    assert.ok(LINE_KEYWORDS.length >= 20, `${LINE_KEYWORDS.length} line keywords in the reference`);
    for (const { keyword, section } of LINE_KEYWORDS) {
      assert.ok(section === 'general' || section === 'body', `section "${section}" of ${keyword}`);
      const record = `${keyword}, 100, 0`;
      const [inPlace, outOfPlace] =
        section === 'general' ? [lineSource(record, ''), lineSource('', record)] : [lineSource('', record), lineSource(record, '')];
      const kind = section === 'general' ? 'keyword.other.general' : 'keyword.other.record';
      expectScope(lineStarting(await tokenize(LINE_SCOPE, inPlace), record), keyword, kind);
      // A general record in the body, or a body record in the general section, is passed over.
      expectScope(lineStarting(await tokenize(LINE_SCOPE, outOfPlace), record), keyword, 'invalid.deprecated.out-of-section');
      // And a record of the other source is passed over.
      const inTrain = await tokenize(TRAIN_SCOPE, `[generale]\n${record}\n[fine]\n`);
      expectScope(lineStarting(inTrain, record), keyword, 'invalid.deprecated.other-source');
    }
  });

  test('the train keywords, and in a line source', async () => {
    assert.ok(TRAIN_KEYWORDS.length >= 10, `${TRAIN_KEYWORDS.length} train keywords in the reference`);
    for (const { keyword } of TRAIN_KEYWORDS) {
      const record = `${keyword}, 100, 0`;
      const lines = await tokenize(TRAIN_SCOPE, `[generale]\n${record}\n[fine]\n`);
      expectScope(lineStarting(lines, record), keyword, 'keyword.other.record');
      for (const [general, body] of [[record, ''], ['', record]]) {
        const inLine = await tokenize(LINE_SCOPE, lineSource(general, body));
        expectScope(lineStarting(inLine, record), keyword, 'invalid.deprecated.other-source');
      }
    }
  });

  for (const [name, scope, file] of [
    ['line', LINE_SCOPE, 'line_source.md'],
    ['train', TRAIN_SCOPE, 'train_source.md'],
  ] as const) {
    test(`the ${name} source headers`, async () => {
      const headers = documentedHeaders(reference(file));
      assert.ok(headers.length >= 7, `${name} headers in the reference: ${headers.join(' ')}`);
      const lines = await tokenize(scope, headers.join('\n'));
      for (const [i, header] of headers.entries()) {
        expectScope(lines[i], header.slice(1, -1), 'entity.name.section');
        expectScope(lines[i], header, '!invalid');
      }
    });
  }
});

describe('the reading rules', () => {
  // Each fixture holds one line marked with "»", whose `part` must carry `scope`.
  const cases: { rule: string; scope: string; source: string; part: string; expected: string }[] = [
    {
      rule: 'text before [generale] is not read',
      scope: LINE_SCOPE,
      source: '»Valdorena line, first draft\n[generale]\nlunghezza percorso, 5000\n[fine]',
      part: 'Valdorena line, first draft',
      expected: 'comment.block.preamble',
    },
    {
      rule: '[generale] in any letter case, after a preamble',
      scope: LINE_SCOPE,
      source: 'title\n»[GENERALE]\nlunghezza percorso, 5000\n[fine]',
      part: 'GENERALE',
      expected: 'entity.name.section',
    },
    {
      rule: 'a source without [generale] is not read at all',
      scope: TRAIN_SCOPE,
      source: '»numero vetture, 3\n[fine]',
      part: 'numero vetture',
      expected: 'comment.block.preamble',
    },
    {
      rule: 'a keyword is recognised by the texts the field contains',
      scope: LINE_SCOPE,
      source: '[generale]\n»la Lunghezza del Percorso, 5000\n[fine]',
      part: 'la Lunghezza del Percorso',
      expected: 'keyword.other.general',
    },
    {
      rule: '"progressiva" counts in exact letter case only',
      scope: LINE_SCOPE,
      source: '[generale]\n»Progressiva chilometrica uno, 0, 12000, 0\n[fine]',
      part: 'Progressiva chilometrica uno',
      expected: '!keyword',
    },
    {
      rule: 'body keywords in any letter case',
      scope: LINE_SCOPE,
      source: '[generale]\n[curve]\n»PENDENZA, 0, 0\n[fine]',
      part: 'PENDENZA',
      expected: 'keyword.other.record',
    },
    {
      rule: 'a misspelt keyword selects no record',
      scope: LINE_SCOPE,
      source: '[generale]\n[pendenze]\n»pendeza, 4000, 3\n[fine]',
      part: 'pendeza',
      expected: '!keyword',
    },
    {
      rule: 'a curve without a class digit is error 103',
      scope: LINE_SCOPE,
      source: '[generale]\n[curve]\n»curvas, 600, 300\n[fine]',
      part: 'curvas',
      expected: 'invalid.illegal.curve-without-class',
    },
    {
      rule: 'a signal repetition without 4 or 9 is error 5',
      scope: LINE_SCOPE,
      source: '[generale]\n»ripetizione segnali codici, 0, 0\n[fine]',
      part: 'ripetizione segnali codici',
      expected: 'invalid.illegal.no-code-system',
    },
    {
      rule: 'the general section ends at the first field with [ and ]',
      scope: LINE_SCOPE,
      source: '[generale]\n[montagne]\n»sfondo uno, 1\n[fine]',
      part: 'sfondo uno',
      expected: 'invalid.deprecated.out-of-section',
    },
    {
      rule: 'a comment field with brackets does not end the general section',
      scope: LINE_SCOPE,
      source: '[generale]\n---- [nota] ----\n»sfondo uno, 1\n[curve]\n[fine]',
      part: 'sfondo uno',
      expected: 'keyword.other.general',
    },
    {
      rule: 'a field holding "-" where a keyword belongs is a comment, keyword or not',
      scope: LINE_SCOPE,
      source: '[generale]\n[pendenze]\n»pendenza-vecchia, 300, 3\n[fine]',
      part: 'pendenza-vecchia',
      expected: 'comment.line.field',
    },
    {
      rule: 'a comment is one field',
      scope: TRAIN_SCOPE,
      source: '[generale]\n»-- galleria, 300\n[fine]',
      part: '300',
      expected: '!comment',
    },
    ...['15.5', 'quindici', '7O', '+5', '1.000'].map((value) => ({
      rule: `"${value}" where a number belongs is error 25`,
      scope: LINE_SCOPE,
      source: `[generale]\n[pendenze]\n»pendenza, ${value}, 3\n[fine]`,
      part: value,
      expected: 'invalid.illegal.not-a-number',
    })),
    {
      rule: 'an empty field reads as 0',
      scope: LINE_SCOPE,
      source: '[generale]\n[cartelli]\n»indicatori_vmax,  900,  ,  ,  ,  0,  60,  80,  80,  0\n[fine]',
      part: ',  ,  ,',
      expected: '!invalid',
    },
    {
      rule: 'blanks alone separate a board position from its text',
      scope: LINE_SCOPE,
      source: '[generale]\n[indicazioni]\n»cartello_indicatore, 3400 (Ponte)\n[fine]',
      part: '(Ponte)',
      expected: 'string.unquoted.board-text',
    },
    {
      rule: 'a board text ends at a comma',
      scope: LINE_SCOPE,
      source: '[generale]\n[indicazioni]\n»cartello_indicatore, 3400, (Fine )(Ponte), 12\n[fine]',
      part: ', 12',
      expected: '!string',
    },
    {
      rule: 'an unknown header',
      scope: LINE_SCOPE,
      source: '[generale]\n[curve]\n»[pendenza]\n[fine]',
      part: 'pendenza',
      expected: 'invalid.illegal.unknown-section',
    },
    {
      rule: 'train keywords in any letter case',
      scope: TRAIN_SCOPE,
      source: '[generale]\n»VELOCITA, 0, 60\n[fine]',
      part: 'VELOCITA',
      expected: 'keyword.other.record',
    },
    {
      rule: 'a station name after 16 numbers, one of them an empty field',
      scope: TRAIN_SCOPE,
      source: '[generale]\n»stazione, 0,7,300,1,,0,4,1,0,2,1,1,1,8,0,0, PIANO ALTO\n[fine]',
      part: 'PIANO ALTO',
      expected: 'string.unquoted.station-name',
    },
    {
      rule: 'a station short of a number reads its name as a number',
      scope: TRAIN_SCOPE,
      source: '[generale]\n»stazione, 0, 7, 300, 1, 0, 0, 4, 1, 0, 2, 1, 1, 1, 8, 0, LAGOBIANCO\n[fine]',
      part: 'LAGOBIANCO',
      expected: 'invalid.illegal.not-a-number',
    },
    {
      rule: 'train headers mean nothing to the reader: any record under any header',
      scope: TRAIN_SCOPE,
      source: '[generale]\n[segnali]\n»numero vetture, 3\n[fine]',
      part: 'numero vetture',
      expected: 'keyword.other.record',
    },
    {
      rule: 'an unknown train header',
      scope: TRAIN_SCOPE,
      source: '[generale]\n»[stazione]\n[fine]',
      part: 'stazione',
      expected: 'invalid.illegal.unknown-section',
    },
  ];

  test('each rule', async () => {
    for (const { rule, scope, source, part, expected } of cases) {
      const lines = await tokenize(scope, source.replace('»', ''));
      const index = source.split('\n').findIndex((line) => line.startsWith('»'));
      assert.ok(index >= 0, `${rule}: no marked line`);
      try {
        expectScope(lines[index], part, expected);
      } catch (failure) {
        throw new Error(`${rule}: ${(failure as Error).message}`);
      }
    }
  });
});

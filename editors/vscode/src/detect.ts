// Which of the two source formats a plain text file holds, told from its
// records the way the compiler's readers recognise them: a keyword field is
// known by the texts it contains. Kept free of the editor's API so that it runs
// under Node's test runner.

export const LINE_LANGUAGE = 'scenario-line';
export const TRAIN_LANGUAGE = 'scenario-train';
export type SourceLanguage = typeof LINE_LANGUAGE | typeof TRAIN_LANGUAGE;

const LINE_HEADERS = ['[curve]', '[pendenze]', '[montagne]', '[cartelli]', '[indicazioni]'];
const TRAIN_HEADERS = ['[aderenze]', '[vel_limite]', '[stazioni]', '[rallentamenti]', '[segnali]', '[codici]'];

// A whole source is never needed: the first records tell.
const LOOK_AT_CHARACTERS = 64 * 1024;

function has(field: string, text: string): boolean {
  return field.includes(text);
}

function hasAnyCase(field: string, text: string): boolean {
  return field.toLowerCase().includes(text);
}

function namesLineRecord(field: string): boolean {
  const numbered = has(field, 'uno') || has(field, 'due') || has(field, 'tre');
  return (
    (hasAnyCase(field, 'lunghezza') && hasAnyCase(field, 'percorso')) ||
    (has(field, 'progressiva') && numbered) ||
    (has(field, 'sfondo') && numbered) ||
    (has(field, 'ripetizione') && has(field, 'segnali')) ||
    ['pendenza', 'curva', 'montagna', 'indicatori_v'].some((key) => hasAnyCase(field, key)) ||
    (hasAnyCase(field, 'cartello') && hasAnyCase(field, 'indicat'))
  );
}

function namesTrainRecord(field: string): boolean {
  return (
    (hasAnyCase(field, 'frenata') && hasAnyCase(field, 'massa')) ||
    ['vetture', 'velocit', 'aderenza', 'orologio', 'sabbia', 'segnale', 'rallentamento', 'abbattimento', 'stazione'].some(
      (key) => hasAnyCase(field, key),
    )
  );
}

// The language whose headers and records open more lines after "[generale]";
// none when the text has no "[generale]" or neither outweighs the other.
export function detectLanguage(text: string): SourceLanguage | undefined {
  const head = text.slice(0, LOOK_AT_CHARACTERS);
  const start = head.toLowerCase().indexOf('[generale]');
  if (start < 0) return undefined;
  let line = 0;
  let train = 0;
  for (const row of head.slice(start + '[generale]'.length).split(/\r\n|\r|\n/)) {
    const field = row.split(',', 1)[0].trim();
    if (field === '' || field.includes('-')) continue; // a comment field
    const lower = field.toLowerCase();
    if (LINE_HEADERS.includes(lower)) line++;
    else if (TRAIN_HEADERS.includes(lower)) train++;
    else {
      if (namesLineRecord(field)) line++;
      if (namesTrainRecord(field)) train++;
    }
  }
  if (line > train) return LINE_LANGUAGE;
  if (train > line) return TRAIN_LANGUAGE;
  return undefined;
}

// Bytes that were not UTF-8, read as UTF-8: saving would replace them for good.
export function lostCharacters(text: string): boolean {
  return text.includes('\uFFFD');
}

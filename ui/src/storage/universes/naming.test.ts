import { describe, expect, it } from 'vitest';
import { copyName, uniqueName, untitledName } from './naming';

const named = (...names: string[]) => names.map((name) => ({ name }));

describe('universe naming', () => {
  it.each([
    ['a free name stays', uniqueName('Ideas', named('Plans')), 'Ideas'],
    ['an import next to Imported', uniqueName('Imported', named('Imported')), 'Imported (2)'],
    ['the first free number', uniqueName('Imported', named('Imported', 'Imported (2)')), 'Imported (3)'],
    ['a first copy', copyName('Plans', named('Plans')), 'Plans copy'],
    ['a second copy', copyName('Plans', named('Plans', 'Plans copy')), 'Plans copy 2'],
    ['a new universe when none is Untitled', untitledName(named('Plans')), 'Untitled'],
    ['a new universe next to Untitled', untitledName(named('Untitled')), 'Untitled 2'],
    ['names compare exactly', uniqueName('ideas', named('Ideas')), 'ideas'],
  ])('%s', (_label, actual, expected) => {
    expect(actual).toBe(expected);
  });
});

import { beforeEach, describe, expect, it } from 'vitest';
import { KEY_TOURS_DONE } from '../../../storage/keys';
import { parseToursDone, readToursDone, recordTourDone } from './toursDone';

describe('tours done record', () => {
  beforeEach(() => localStorage.clear());

  it.each<[string | null, Record<string, true>]>([
    [null, {}],
    ['not json', {}],
    ['[1,2]', {}],
    ['"starter"', {}],
    ['{"starter":true,"cards":false,"elements":"yes"}', { starter: true }],
  ])('%s reads as %j', (text, expected) => {
    expect(parseToursDone(text)).toEqual(expected);
  });

  it('merges a finished tour into what another window stored meanwhile', () => {
    localStorage.setItem(KEY_TOURS_DONE, '{"cards":true}');
    recordTourDone('starter');
    expect(JSON.parse(localStorage.getItem(KEY_TOURS_DONE) ?? '')).toEqual({ cards: true, starter: true });
    expect(readToursDone()).toEqual({ cards: true, starter: true });
  });

  it('replaces an unreadable record', () => {
    localStorage.setItem(KEY_TOURS_DONE, '{broken');
    expect(recordTourDone('mindmaps')).toEqual({ mindmaps: true });
  });
});

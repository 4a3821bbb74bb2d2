import { describe, expect, it } from 'vitest';
import { framedBoardAddress } from './FramedBoard';

describe('framed board address', () => {
  it.each([
    ['?mindmap', 'space', 'mindmap/board2.html?mode=space'],
    ['?mindmap&root=g2-mu4jnebe-qi8x', 'paper', 'mindmap/board2.html?mode=paper&root=g2-mu4jnebe-qi8x'],
    ['?mindmap&root=%22%3E%3Cscript%3E', 'space', 'mindmap/board2.html?mode=space'],
    ['?mindmap&lu=1&root=g1', 'space', 'mindmap/board2.html?mode=space&root=g1'],
  ])('%s', (search, mode, address) => expect(framedBoardAddress(search, mode)).toBe(address));
});

import { describe, expect, it } from 'vitest';
import { resizedCore } from './coreBox';

describe('core box resize', () => {
  it.each([
    [{ x: 300, y: 250 }, { w: 200, h: 100 }],
    [{ x: 100, y: 150 }, { w: 200, h: 100 }],
    [{ x: 210, y: 210 }, { w: 120, h: 54 }],
  ])('grip at %j sizes the box %j about the centre (200, 200)', (pointer, size) => {
    expect(resizedCore(pointer, { x: 200, y: 200 })).toEqual(size);
  });
});

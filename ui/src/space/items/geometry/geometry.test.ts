import { describe, expect, it } from 'vitest';
import { attachmentAngle, dockOffset, moonStartFraction, orbitPoint, slotPoint } from './anchors';
import { focusedGlobeScale } from './sizes';
import { cubeFaces, glide, tileQuad, tumbleAngles } from './projection';
import { gapAt, gridCell, gridShape, reorderTarget, sphereTileCount, tilePositions } from './sphere';

const close = (a: number, b: number) => expect(a).toBeCloseTo(b, 6);

describe('tiles on the sphere', () => {
  it.each([
    [1, [{ lat: 0, lon: 0 }]],
    [3, [{ lat: 0, lon: -75 }, { lat: 0, lon: 0 }, { lat: 0, lon: 75 }]],
    [4, [{ lat: 0, lon: -75 }, { lat: 0, lon: -25 }, { lat: 0, lon: 25 }, { lat: 0, lon: 75 }]],
  ])('%i cards sit on the equator', (n, expected) => {
    const got = tilePositions(n);
    expect(got).toHaveLength(expected.length);
    got.forEach((p, i) => {
      close(p.lat, expected[i].lat);
      close(p.lon, expected[i].lon);
    });
  });

  it('30 cards follow the golden-angle spiral from pole to pole', () => {
    const got = tilePositions(30);
    expect(got).toHaveLength(30);
    // First and last tiles on the poles, the spiral's middle near the equator.
    close(got[0].lat, 90);
    close(got[29].lat, -90);
    // Tile 1: y = 1 − 2/29, θ = g + π/2.
    const y = 1 - 2 / 29;
    const r = Math.sqrt(1 - y * y);
    const theta = Math.PI * (3 - Math.sqrt(5)) + Math.PI / 2;
    close(got[1].lat, (Math.asin(y) * 180) / Math.PI);
    close(got[1].lon, (Math.atan2(Math.cos(theta) * r, Math.sin(theta) * r) * 180) / Math.PI);
    // Latitudes fall monotonically down the spiral.
    for (let i = 1; i < 30; i++) expect(got[i].lat).toBeLessThan(got[i - 1].lat);
  });

  it.each([
    [2, false, 2],
    [2, true, 28],
    [0, true, 28],
  ])('%i cards, private %s: %i tiles on the sphere', (cards, priv, tiles) => {
    expect(sphereTileCount(cards, priv)).toBe(tiles);
  });
});

describe('unpacked grid', () => {
  it.each([
    [0, 3, 1],
    [1, 3, 1],
    [5, 3, 2],
    [10, 4, 3],
    [16, 6, 3],
    [28, 6, 5],
  ])('%i cards: %i columns, %i rows', (n, columns, rows) => {
    expect(gridShape(n)).toEqual({ columns, rows });
  });

  it('centres the grid on the globe', () => {
    // 10 cards: 4 × 3 of 170 × 96 with 14 gaps → 722 × 316.
    expect(gridCell(0, 10, 170, 96)).toMatchObject({ column: 0, row: 0, x: -361 + 85, y: -158 + 48 });
    expect(gridCell(9, 10, 170, 96)).toMatchObject({ column: 1, row: 2, x: -361 + 184 + 85, y: -158 + 220 + 48 });
  });
});

describe('reorder gap rule', () => {
  it.each([
    // from, tile under pointer, right half, resulting index
    [0, 3, true, 3],
    [0, 3, false, 2],
    [4, 1, false, 1],
    [4, 1, true, 2],
    [2, 2, false, null],
    [2, 2, true, null],
    [2, 1, true, null],
  ])('card %i over tile %i (right half %s) moves to %s', (from, tile, right, to) => {
    expect(reorderTarget(from, gapAt(tile, right))).toBe(to);
  });
});

describe('attachment, docking, moons and orbits', () => {
  it.each([
    [0, 3, 0],
    [1, 3, Math.PI],
    [2, 3, Math.PI / 2],
    [3, 4, -Math.PI / 2],
    [1, 5, (2 * Math.PI) / 5],
    [4, 5, (8 * Math.PI) / 5],
  ])('globe %i of %i attached at %f rad', (i, n, angle) => {
    close(attachmentAngle(i, n), angle);
  });

  it.each([
    // slot, port size, slot point, docked globe offset
    [0, 240, { x: -75 * Math.SQRT1_2, y: -75 * Math.SQRT1_2 }, { x: -160 * Math.SQRT1_2, y: -160 * Math.SQRT1_2 }],
    [1, 240, { x: 95 * Math.SQRT1_2, y: -95 * Math.SQRT1_2 }, { x: 180 * Math.SQRT1_2, y: -180 * Math.SQRT1_2 }],
    [2, 240, { x: 75 * Math.SQRT1_2, y: 75 * Math.SQRT1_2 }, { x: 160 * Math.SQRT1_2, y: 160 * Math.SQRT1_2 }],
    [3, 240, { x: -95 * Math.SQRT1_2, y: 95 * Math.SQRT1_2 }, { x: -180 * Math.SQRT1_2, y: 180 * Math.SQRT1_2 }],
    [1, 480, { x: 190 * Math.SQRT1_2, y: -190 * Math.SQRT1_2 }, { x: 275 * Math.SQRT1_2, y: -275 * Math.SQRT1_2 }],
  ])('slot %i of a port of size %i', (slot, size, point, dock) => {
    const p = slotPoint(slot, size);
    const d = dockOffset(slot, size);
    close(p.x, point.x);
    close(p.y, point.y);
    close(d.x, dock.x);
    close(d.y, dock.y);
  });

  it.each([
    [0, { x: 212, y: 0 }],
    [0.25, { x: 0, y: 132 }],
    [0.5, { x: -212, y: 0 }],
  ])('an orbit rider at phase %f of a 440 × 280 orbit', (phase, expected) => {
    const p = orbitPoint(440, 280, phase);
    close(p.x, expected.x);
    close(p.y, expected.y);
  });

  it.each([
    [0, 0],
    [Math.PI, 0.5],
    [-Math.PI / 2, 0.75],
    [5 * Math.PI, 0.5],
  ])('a moon at angle %f starts %f of a revolution in', (angle, fraction) => {
    close(moonStartFraction(angle), fraction);
  });

  it.each([
    [900, 1],
    [820, 0.9],
    [720, 0.8],
    [700, 0.8],
    [640, 0.7],
  ])('the focused globe at window height %i is scaled %f', (h, s) => {
    expect(focusedGlobeScale(h)).toBe(s);
  });
});

describe('tiles projected for the 2D surface', () => {
  it.each([
    // A single tile on the equator facing front, turned by the tilt: centre at (0, 0, R) rotated.
    [{ lat: 0, lon: 0 }, 0, true],
    [{ lat: 0, lon: 0 }, 180, false],
    [{ lat: 0, lon: 90 }, 0, null],
    [{ lat: 0, lon: -75 }, 0, true],
  ] as const)('a tile at %o turned %i° faces front: %s', (p, spin, front) => {
    const q = tileQuad(p, spin, 71);
    if (front !== null) expect(q.front).toBe(front);
    // The tile centre always lies on the sphere.
    const [, , , , e, f] = q.m;
    expect(Math.hypot(e, f, q.z)).toBeCloseTo(71, 6);
  });

  it('keeps the tile rectangle undistorted at the front', () => {
    const q = tileQuad({ lat: 0, lon: 0 }, 0, 71);
    const [a, b, c, d] = q.m;
    // Width and height axes stay unit length up to the 8° tilt's foreshortening of the vertical.
    expect(Math.hypot(a, b)).toBeCloseTo(1, 6);
    expect(Math.hypot(c, d)).toBeCloseTo(Math.cos((8 * Math.PI) / 180), 6);
  });

  it('glides along the sphere between positions', () => {
    const mid = glide({ lat: 0, lon: -30 }, { lat: 0, lon: 30 }, 0.5);
    expect(mid.lat).toBeCloseTo(0, 6);
    expect(mid.lon).toBeCloseTo(0, 6);
  });
});

describe('the tumbling cube', () => {
  it.each([
    [0, { y: 0, x: 0 }],
    [0.25, { y: 180, x: 0 }],
    [0.5, { y: 0, x: 0 }],
    [0.75, { y: 0, x: 180 }],
  ])('at %f of its cycle it is turned %o', (phase, angles) => {
    expect(tumbleAngles(phase)).toEqual(angles);
  });

  it.each([
    // phase, faces seen
    [0, [0, 4]],
    [0.0625, [0, 3, 4]],
    [0.125, [3, 4]],
    [0.25, [2, 4]],
  ])('at %f of its cycle faces %o face the viewer', (phase, seen) => {
    expect(cubeFaces(76, phase).filter((f) => f.front).map((f) => f.face)).toEqual(seen);
  });
});

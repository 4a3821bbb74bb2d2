import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { PICTURES, pictureFile, pictureSource, type PictureManifest } from './tourPictures';
import { TOURS } from './tours';

const FOLDER = join(import.meta.dirname, '../../../../data/tours');
const steps = TOURS.flatMap((tour) => tour.steps.map((step) => ({ tour: tour.id, ...step })));

describe('tour pictures', () => {
  it('gives every step an id of its own', () => {
    const ids = steps.map((s) => s.id);
    expect(new Set(ids).size).toBe(ids.length);
  });

  // A step given a picture without regenerating the pictures fails here.
  const pictured = steps.filter((s) => s.picture !== undefined);
  it.each(pictured.map((s) => [s.id, s] as const))('%s has a bundled picture in both themes', (_id, step) => {
    for (const mode of ['space', 'paper'] as const) {
      const file = pictureFile(PICTURES, step.id, mode);
      expect(file, `${step.tour}: "${step.title}" (${mode})`).not.toBeNull();
      expect(existsSync(join(FOLDER, file as string)), `${file} is in data/tours`).toBe(true);
      expect(pictureSource(step.id, mode)).toEqual(expect.any(String));
    }
  });

  it('shows nothing for the steps that have no picture', () => {
    const bare = steps.filter((s) => s.picture === undefined);
    expect(bare.length).toBeGreaterThan(0);
    for (const step of bare) expect(pictureSource(step.id, 'space'), step.id).toBeNull();
  });

  it('lists no step that the tours no longer have', () => {
    const known = new Set(steps.map((s) => s.id));
    expect(Object.keys(PICTURES).filter((id) => !known.has(id))).toEqual([]);
  });

  it.each(['__proto__', 'constructor', 'toString', '', 'starter-nope'])('has no picture for the unknown step id %j', (id) => {
    expect(pictureFile(PICTURES, id, 'space')).toBeNull();
    expect(pictureSource(id, 'paper')).toBeNull();
  });

  it('takes no picture from a manifest entry that lacks the theme', () => {
    const manifest = { a: { space: 'a.webp' } } as unknown as PictureManifest;
    expect(pictureFile(manifest, 'a', 'space')).toBe('a.webp');
    expect(pictureFile(manifest, 'a', 'paper')).toBeNull();
  });
});

import { describe, expect, it } from 'vitest';
import { drawingTextOf, filesSignature, parseStoredScene, safeFiles, sceneVersionOf, seedFromSvg } from './sceneText';
import type { BoardElement } from './types';

describe('stored scene', () => {
  it.each(['', 'not json', '[1,2]', 'null', '"text"'])('%j is not a scene', (text) => {
    expect(parseStoredScene(text)).toBeNull();
  });

  it('takes elements, background and files, with defaults for what is missing', () => {
    expect(parseStoredScene('{}')).toEqual({ elements: [], viewBackgroundColor: '#FBFAFC', files: {}, scrollToContent: true });
    const scene = parseStoredScene(
      JSON.stringify({
        elements: [{ id: 'a', type: 'rectangle' }, 7, null],
        appState: { viewBackgroundColor: '#ffffff', gridSize: 20 },
        files: { f: { id: 'f', mimeType: 'image/png', dataURL: 'data:image/png;base64,AA==', created: 5 } },
      }),
    );
    expect(scene?.elements).toEqual([{ id: 'a', type: 'rectangle' }]);
    expect(scene?.viewBackgroundColor).toBe('#ffffff');
    expect(scene?.files.f).toMatchObject({ mimeType: 'image/png', created: 5 });
  });

  it('passes on only inline pictures, never prototype keys or addresses', () => {
    const files = JSON.parse(`{
      "ok": {"mimeType": "image/jpeg", "dataURL": "data:image/jpeg;base64,AA=="},
      "web": {"mimeType": "image/png", "dataURL": "https://example.invalid/x.png"},
      "script": {"mimeType": "text/html", "dataURL": "data:text/html,<script>1</script>"},
      "js": {"dataURL": "javascript:alert(1)"},
      "__proto__": {"mimeType": "image/png", "dataURL": "data:image/png;base64,AA=="},
      "bad": 12
    }`) as unknown;
    const out = safeFiles(files);
    expect(Object.keys(out)).toEqual(['ok']);
    expect(Object.getPrototypeOf(out)).toBeNull();
    expect(({} as Record<string, unknown>).mimeType).toBeUndefined();
  });
});

describe('seeding from a snapshot', () => {
  it.each([
    ['<svg width="300" height="200"></svg>', 300, 200],
    ['<svg viewBox="0 0 10 10"></svg>', 440, 480],
    ['<svg width="0" height="0"></svg>', 440, 480],
    ['<svg width="abc" height="12.5"></svg>', 440, 12.5],
  ])('%s gives an image of %i × %i', (svg, width, height) => {
    const scene = seedFromSvg('c1', svg, 99);
    expect(scene.elements).toEqual([expect.objectContaining({ type: 'image', fileId: 'seed-c1', x: 0, y: 0, width, height, status: 'saved' })]);
    const file = scene.files['seed-c1'];
    expect(file).toMatchObject({ id: 'seed-c1', mimeType: 'image/svg+xml', created: 99 });
    expect(file.dataURL.startsWith('data:image/svg+xml;base64,')).toBe(true);
  });

  it('keeps text outside Latin-1 intact', () => {
    const svg = '<svg width="10" height="10"><text>Größe ☃ 雪</text></svg>';
    const b64 = seedFromSvg('c', svg, 0).files['seed-c'].dataURL.split(',')[1];
    expect(new TextDecoder().decode(Uint8Array.from(atob(b64), (ch) => ch.charCodeAt(0)))).toBe(svg);
  });
});

describe('drawing text and change detection', () => {
  const el = (over: Partial<BoardElement>): BoardElement => ({ id: 'x', type: 'rectangle', version: 1, ...over });

  it('joins the texts of live text elements with a blank line', () => {
    const els = [el({ type: 'text', text: 'first' }), el({ type: 'rectangle' }), el({ type: 'text', text: 'gone', isDeleted: true }), el({ type: 'text', text: 'second' })];
    expect(drawingTextOf(els)).toBe('first\n\nsecond');
    expect(drawingTextOf([])).toBe('');
  });

  it('notices edits and files but not a view change', () => {
    const a = [el({ id: 'a', version: 3 })];
    expect(sceneVersionOf(a)).toBe(sceneVersionOf([el({ id: 'a', version: 3 })]));
    expect(sceneVersionOf(a)).not.toBe(sceneVersionOf([el({ id: 'a', version: 4 })]));
    expect(sceneVersionOf(a)).not.toBe(sceneVersionOf([...a, el({ id: 'b', version: 0 })]));
    const f = { id: 'f', mimeType: 'image/png', dataURL: 'data:image/png;base64,AAAA', created: 1 };
    expect(filesSignature({ f })).not.toBe(filesSignature({ f: { ...f, mimeType: 'image/jpeg', dataURL: 'data:image/jpeg;base64,AA' } }));
    expect(filesSignature({})).not.toBe(filesSignature({ f }));
  });
});

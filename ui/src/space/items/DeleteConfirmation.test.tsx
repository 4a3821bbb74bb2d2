import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { DeleteConfirmation, deleteTexts } from './DeleteConfirmation';

describe('delete confirmation texts', () => {
  it.each([
    ['globe', 0, false, 'This globe has no cards on it. Only the globe itself will be removed.', null, 'Delete globe'],
    ['cube', 1, true, 'The cube AND its 1 card will be permanently deleted. Drawings, notes, tags, and search phrases on those cards will be lost.', 'Also delete all 1 card permanently', 'Delete cube + 1 card'],
    ['globe', 3, false, 'The 3 cards will move to the staging tray (safe). The globe itself — its color, position, and any attached icon — will be gone.', 'Also delete all 3 cards permanently', 'Delete globe'],
    ['cube', 2, false, 'The 2 cards will move to the staging tray (safe). The cube itself — its title and position — will be gone.', 'Also delete all 2 cards permanently', 'Delete cube'],
  ] as const)('%s with %i cards, ticked %s', (kind, n, ticked, body, checkbox, confirm) => {
    const t = deleteTexts(kind, 'Plans', n, ticked);
    expect(t.title).toBe(`Delete ${kind} "Plans"?`);
    expect(t.body).toBe(body);
    expect(t.checkbox).toBe(checkbox);
    expect(t.confirm).toBe(confirm);
  });
});

describe('DeleteConfirmation', () => {
  afterEach(cleanup);

  it('deletes the cards only when ticked, and unticks when opened for another item', () => {
    const onConfirm = vi.fn();
    const { rerender } = render(<DeleteConfirmation kind="globe" itemId="g1" title="A" cardCount={2} onCancel={() => {}} onConfirm={onConfirm} />);
    fireEvent.click(screen.getByLabelText('Also delete all 2 cards permanently'));
    expect(screen.getByText('This cannot be undone.')).toBeTruthy();
    rerender(<DeleteConfirmation kind="globe" itemId="g2" title="B" cardCount={2} onCancel={() => {}} onConfirm={onConfirm} />);
    expect(screen.queryByText('This cannot be undone.')).toBeNull();
    fireEvent.click(screen.getByText('Delete globe'));
    expect(onConfirm).toHaveBeenLastCalledWith(false);
    fireEvent.click(screen.getByLabelText('Also delete all 2 cards permanently'));
    fireEvent.click(screen.getByText('Delete globe + 2 cards'));
    expect(onConfirm).toHaveBeenLastCalledWith(true);
  });

  it('cancels on Escape and on the backdrop, with Cancel focused', () => {
    const onCancel = vi.fn();
    const { container } = render(<DeleteConfirmation kind="cube" itemId="c" title="C" cardCount={0} onCancel={onCancel} onConfirm={() => {}} />);
    expect(document.activeElement?.textContent).toBe('Cancel');
    fireEvent.keyDown(window, { key: 'Escape' });
    fireEvent.pointerDown(container.querySelector('.lum-modal-backdrop') as Element);
    expect(onCancel).toHaveBeenCalledTimes(2);
  });
});

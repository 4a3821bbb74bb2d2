import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { emptyAppState } from '../state/appState';
import { QUERY_DELAY_MS, SearchBar } from './SearchBar';

const state = { ...emptyAppState(), globes: [{ id: 'g', title: 'Floor plan', x: 0.5, y: 0.5, ringColor: '#fff', cardIds: [] }] };

describe('SearchBar', () => {
  afterEach(() => {
    cleanup();
    vi.useRealTimers();
  });

  function setup(query = '') {
    const onQueryChange = vi.fn();
    const onClose = vi.fn();
    const view = render(
      <SearchBar state={state} query={query} onQueryChange={onQueryChange} onClose={onClose} onOpenCard={() => {}} onFocusHost={() => {}} />,
    );
    return { onQueryChange, onClose, view, field: screen.getByPlaceholderText('Search globes, cards, tags, anything.') as HTMLInputElement };
  }

  it('passes the text on once, 100 ms after the last keystroke', () => {
    vi.useFakeTimers();
    const { onQueryChange, field } = setup();
    fireEvent.change(field, { target: { value: 'fl' } });
    act(() => vi.advanceTimersByTime(QUERY_DELAY_MS - 1));
    fireEvent.change(field, { target: { value: 'floor' } });
    act(() => vi.advanceTimersByTime(QUERY_DELAY_MS - 1));
    expect(onQueryChange).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(1));
    expect(onQueryChange.mock.calls).toEqual([['floor']]);
  });

  it.each([
    ['', null],
    ['  plan ', '1 match'],
    ['zzz', 'no matches'],
  ])('query %j shows counter %j', (query, count) => {
    setup(query);
    const field = screen.getByPlaceholderText('Search globes, cards, tags, anything.');
    fireEvent.change(field, { target: { value: query } });
    expect(screen.queryByRole('status')?.textContent ?? null).toBe(count);
  });

  it('Escape in the field closes without passing on the text still waiting', () => {
    vi.useFakeTimers();
    const { onQueryChange, onClose, field } = setup();
    fireEvent.change(field, { target: { value: 'late' } });
    fireEvent.keyDown(field, { key: 'Escape' });
    act(() => vi.advanceTimersByTime(QUERY_DELAY_MS * 2));
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(onQueryChange).not.toHaveBeenCalled();
    expect(screen.getByTitle('Close search (Esc)').getAttribute('aria-label')).toBe('Close search');
  });
});

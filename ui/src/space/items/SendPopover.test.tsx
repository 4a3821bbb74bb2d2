import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { SendPopover, SENT_CLOSE_MS } from './SendPopover';

describe('SendPopover', () => {
  afterEach(() => {
    cleanup();
    vi.useRealTimers();
  });

  it('offers only "Copy to Gallery" when there is no other universe', () => {
    render(<SendPopover kind="globe" universes={[]} onSend={async () => 'x'} onCopy={async () => 'x'} />);
    fireEvent.click(screen.getByLabelText('Send globe'));
    expect(screen.getAllByRole('button').map((b) => b.textContent)).toEqual(['SEND', '⊕Copy to Gallery']);
    expect(screen.queryByText('No other universes — create one first.')).toBeNull();
  });

  it('disables the rows while a send runs, ignores a second choice, and closes after showing the result', async () => {
    vi.useFakeTimers();
    let finish: (name: string) => void = () => {};
    const onSend = vi.fn(() => new Promise<string | null>((ok) => (finish = ok)));
    const onCopy = vi.fn(async () => 'Plans COPY');
    render(<SendPopover kind="cube" universes={[{ id: 'u2', name: 'Work', colour: '#f00' }]} onSend={onSend} onCopy={onCopy} />);
    fireEvent.click(screen.getByLabelText('Send cube'));
    fireEvent.click(screen.getByText('Work'));
    expect((screen.getByText('Copy to Gallery').closest('button') as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(screen.getByText('Copy to Gallery'));
    expect(onCopy).not.toHaveBeenCalled();
    await act(async () => finish('Work'));
    expect(screen.getByText('Sent to “Work”')).toBeTruthy();
    act(() => vi.advanceTimersByTime(SENT_CLOSE_MS));
    expect(screen.queryByText('Sent to “Work”')).toBeNull();
    expect(onSend).toHaveBeenCalledTimes(1);
  });
});

import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { CompactPresentButton, LAUNCH_COOLDOWN_MS, PresentButton } from './PresentButton';

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe('PRESENT', () => {
  it('Enter in the headline field remembers the trimmed headline and colour, closes and presents', async () => {
    const onHeadlineChange = vi.fn();
    const onPresent = vi.fn(async () => {});
    render(<PresentButton kind="globe" cardCount={3} headline={{ text: 'Old', color: 'grey' }} onHeadlineChange={onHeadlineChange} onPresent={onPresent} />);
    fireEvent.click(screen.getByText('PRESENT'));
    const field = screen.getByPlaceholderText('No headline') as HTMLInputElement;
    expect(field.value).toBe('Old');
    expect(field.maxLength).toBe(80);
    expect(document.activeElement).toBe(field);
    fireEvent.change(field, { target: { value: '  Launch plan  ' } });
    fireEvent.click(screen.getByLabelText('red headline'));
    await act(async () => {
      fireEvent.keyDown(field, { key: 'Enter' });
    });
    expect(onHeadlineChange).toHaveBeenCalledWith({ text: 'Launch plan', color: 'red' });
    expect(onPresent).toHaveBeenCalledWith({ text: 'Launch plan', color: 'red' });
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('Escape closes the popover without presenting', () => {
    const onPresent = vi.fn(async () => {});
    render(<PresentButton kind="cube" cardCount={1} headline={undefined} onHeadlineChange={() => {}} onPresent={onPresent} />);
    fireEvent.click(screen.getByText('PRESENT'));
    expect(screen.getByRole('dialog', { name: 'Present this cube' })).toBeTruthy();
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(onPresent).not.toHaveBeenCalled();
  });

  it('is disabled without cards', () => {
    render(<PresentButton kind="globe" cardCount={0} headline={undefined} onHeadlineChange={() => {}} onPresent={async () => {}} />);
    const button = screen.getByText('PRESENT').closest('button') as HTMLButtonElement;
    expect(button.disabled).toBe(true);
    expect(button.title).toBe('No cards to present yet');
  });

  it.each([
    [1, 'Present 1 card on a cube'],
    [4, 'Present 4 cards on a cube'],
    [0, 'No cards to present yet'],
  ])('the compact button with %i cards: %s', (n, title) => {
    render(<CompactPresentButton cardCount={n} onPresent={async () => {}} />);
    const b = screen.getByText('Present') as HTMLButtonElement;
    expect(b.title).toBe(title);
    expect(b.disabled).toBe(n === 0);
  });

  it('a launch, failed or not, keeps the button disabled until 800 ms after it ends', async () => {
    vi.useFakeTimers();
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const onPresent = vi.fn(() => Promise.reject(new Error('storePayload: full')));
    render(<CompactPresentButton cardCount={2} onPresent={onPresent} />);
    const b = screen.getByText('Present') as HTMLButtonElement;
    await act(async () => {
      b.click();
      b.click();
    });
    expect(onPresent).toHaveBeenCalledTimes(1);
    expect(b.disabled).toBe(true);
    await act(async () => {
      vi.advanceTimersByTime(LAUNCH_COOLDOWN_MS - 10);
    });
    expect(b.disabled).toBe(true);
    await act(async () => {
      vi.advanceTimersByTime(20);
    });
    expect(b.disabled).toBe(false);
  });
});

import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { TermsGate } from './TermsGate';

afterEach(cleanup);

describe('terms gate', () => {
  it('focuses the accept button and keeps Tab and Shift+Tab inside the gate', () => {
    render(
      <>
        <button>outside</button>
        <TermsGate onAccept={() => {}} onAccepted={() => {}} />
      </>,
    );
    const accept = screen.getByRole('button', { name: 'I Accept' });
    const full = screen.getByLabelText('Full Terms and Privacy text');
    expect(document.activeElement).toBe(accept);
    const dialog = screen.getByRole('dialog');
    fireEvent.keyDown(dialog, { key: 'Tab' });
    expect(document.activeElement).toBe(full);
    fireEvent.keyDown(dialog, { key: 'Tab', shiftKey: true });
    expect(document.activeElement).toBe(accept);
  });

  it('stays open with a message when the acceptance cannot be stored', () => {
    const onAccepted = vi.fn();
    render(
      <TermsGate
        onAccept={() => {
          throw new Error('quota');
        }}
        onAccepted={onAccepted}
      />,
    );
    fireEvent.click(screen.getByRole('button', { name: 'I Accept' }));
    expect(screen.getByRole('alert').textContent).toBe('Could not save your acceptance. Please try again.');
    expect(onAccepted).not.toHaveBeenCalled();
  });

  it('shows the five points with their bold parts', () => {
    render(<TermsGate onAccept={() => {}} onAccepted={() => {}} />);
    const items = screen.getAllByRole('listitem').map((li) => li.textContent);
    expect(items[0]).toBe("Your notes live on your device. There's no account and no server.");
    expect(items[1]).toBe(
      'Backups stay in your hands. Save any universe as a .verse file, and use your Mac’s own backup (Time Machine). LUM also keeps local rescue copies before risky operations (Help → Show Safety Copies) — nothing ever leaves your Mac',
    );
    expect(items[4]).toBe(
      'Any “Writing Tools” or AI options you see in menus are macOS system features from Apple — LUM itself contains no AI and never sends your notes anywhere.',
    );
    expect(Array.from(document.querySelectorAll('strong'), (s) => s.textContent)).toEqual([
      'on your device',
      'Backups stay in your hands.',
      'nothing ever leaves your Mac',
      'local-only',
      'casual-view shield',
      'macOS system features from Apple',
    ]);
  });
});

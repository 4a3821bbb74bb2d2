import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { detectPlatform, setPlatformForTesting } from '../../host/platform';
import { TermsGate } from './TermsGate';

afterEach(() => {
  cleanup();
  setPlatformForTesting(detectPlatform());
});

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

  it.each([
    {
      platform: 'mac' as const,
      backups:
        'Backups stay in your hands. Save any universe as a .verse file, and use your Mac’s own backup (Time Machine). LUM also keeps local rescue copies before risky operations (Help → Show Safety Copies) — nothing ever leaves your Mac',
      leaves: 'nothing ever leaves your Mac',
      system: 'macOS system features from Apple',
    },
    {
      platform: 'other' as const,
      backups:
        'Backups stay in your hands. Save any universe as a .verse file, and use your computer’s own backups. LUM also keeps local rescue copies before risky operations (Help → Show Safety Copies) — nothing ever leaves your computer',
      leaves: 'nothing ever leaves your computer',
      system: 'features of your system',
    },
  ])('shows the five points with their bold parts in the words of $platform', ({ platform, backups, leaves, system }) => {
    setPlatformForTesting(platform);
    render(<TermsGate onAccept={() => {}} onAccepted={() => {}} />);
    const items = screen.getAllByRole('listitem').map((li) => li.textContent);
    expect(items[0]).toBe("Your notes live on your device. There's no account and no server.");
    expect(items[1]).toBe(backups);
    expect(items[4]).toBe(
      `Any “Writing Tools” or AI options you see in menus are ${system} — LUM itself contains no AI and never sends your notes anywhere.`,
    );
    expect(Array.from(document.querySelectorAll('strong'), (s) => s.textContent)).toEqual([
      'on your device',
      'Backups stay in your hands.',
      leaves,
      'local-only',
      'casual-view shield',
      system,
    ]);
  });
});

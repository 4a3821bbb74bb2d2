import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { emptyAppState } from '../state/appState';
import { AlertTray } from './AlertTray';

describe('AlertTray', () => {
  afterEach(cleanup);

  function setup() {
    const onClose = vi.fn();
    const counter = document.createElement('button');
    counter.setAttribute('data-alert-counter', '');
    document.body.append(counter);
    render(<AlertTray state={emptyAppState()} onClose={onClose} onOpenCard={() => {}} />);
    return { onClose, counter };
  }

  it('reads "All clear." with nothing due and offers the footer button with its shortcut', () => {
    setup();
    expect(screen.getByRole('dialog', { name: 'Alerts and highlights' }).textContent).toContain('All clear.');
    expect(screen.getByText('Turn off all alerts').getAttribute('title')).toMatch(/^Clear every alert and highlight that is due right now \((⌘|Ctrl\+)8\)$/);
  });

  it.each([
    ['a press inside the tray', () => screen.getByText('All clear.'), 0],
    ['a press on the counter (it toggles the tray itself)', (c: HTMLElement) => c, 0],
    ['a press elsewhere', () => document.body, 1],
  ])('%s closes it %i time(s)', (_n, target, closes) => {
    const { onClose, counter } = setup();
    fireEvent.pointerDown(target(counter));
    expect(onClose).toHaveBeenCalledTimes(closes);
    counter.remove();
  });

  it('closes on Escape', () => {
    const { onClose } = setup();
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});

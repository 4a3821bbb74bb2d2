import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ColourPicker } from './ColourPicker';

describe('ColourPicker', () => {
  afterEach(cleanup);

  const open = (props: Partial<Parameters<typeof ColourPicker>[0]> = {}) => {
    const onColour = vi.fn();
    render(<ColourPicker label="GLOBE" colour="#1e9bff" open onOpenChange={() => {}} onColour={onColour} {...props} />);
    return onColour;
  };

  it('marks the current colour whatever its case', () => {
    open();
    expect(screen.getByTitle('Blue (#1E9BFF)').className).toContain('is-current');
    expect(screen.getByTitle('Red (#FF3B30) — same color the time-based alert system uses')).toBeTruthy();
  });

  it.each([
    ['F0F', '#f0f'],
    ['#A1B2C3', '#a1b2c3'],
    ['12345', null],
    ['#ggg', null],
  ])('custom hex %s applies %s on Enter', (typed, applied) => {
    const onColour = open();
    const field = screen.getByPlaceholderText('#1e9bff');
    fireEvent.change(field, { target: { value: typed } });
    fireEvent.keyDown(field, { key: 'Enter' });
    if (applied) expect(onColour).toHaveBeenCalledWith(applied);
    else expect(onColour).not.toHaveBeenCalled();
  });

  it('offers the rings switch only for RINGS', () => {
    const onVisibleChange = vi.fn();
    open({ label: 'RINGS', visible: true, onVisibleChange });
    fireEvent.click(screen.getByLabelText('Toggle RINGS visibility'));
    expect(onVisibleChange).toHaveBeenCalledWith(false);
  });
});

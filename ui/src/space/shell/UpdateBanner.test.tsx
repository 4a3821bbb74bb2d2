import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';

import type { UpdateService } from '../../host/updates';
import { UpdateBanner } from './UpdateBanner';

const service = (inHost: boolean): UpdateService => ({
  inHost: () => inHost,
  check: vi.fn(async () => ({ version: '2.8.0', notes: null, date: null })),
  downloadAndInstall: vi.fn(async () => {}),
  restart: vi.fn(async () => {}),
});

describe('UpdateBanner', () => {
  afterEach(cleanup);

  it('shows the found version and hides on "Later"', async () => {
    await act(async () => {
      render(<UpdateBanner onBeforeRelaunch={() => {}} service={service(true)} />);
    });
    expect(screen.getByText('Update ready')).toBeTruthy();
    expect(screen.getByText('v2.8.0')).toBeTruthy();
    fireEvent.click(screen.getByText('Later'));
    expect(screen.queryByText('Update ready')).toBeNull();
  });

  it('draws nothing and checks nothing in a browser', async () => {
    const s = service(false);
    let container: HTMLElement | undefined;
    await act(async () => {
      container = render(<UpdateBanner onBeforeRelaunch={() => {}} service={s} />).container;
    });
    expect(container?.innerHTML).toBe('');
    expect(s.check).not.toHaveBeenCalled();
  });
});

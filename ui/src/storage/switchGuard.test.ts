import { afterEach, expect, it, vi } from 'vitest';
import { isSwitchGuardHeld, releaseSwitchGuard, takeSwitchGuard } from './switchGuard';

afterEach(() => {
  releaseSwitchGuard();
  vi.restoreAllMocks();
});

it('lets one switch in at a time and warns about the others', () => {
  const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
  expect(takeSwitchGuard('switch')).toBe(true);
  expect(isSwitchGuardHeld()).toBe(true);
  expect(takeSwitchGuard('new-universe')).toBe(false);
  expect(warn).toHaveBeenCalledWith('[guard] new-universe ignored — a universe switch is already in progress');
  releaseSwitchGuard();
  expect(takeSwitchGuard('switch')).toBe(true);
});

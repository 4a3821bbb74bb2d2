import { describe, expect, it, vi } from 'vitest';
import { helpDocumentUrl, openExternal, type ExternalOpenDeps } from './hostActions';

function deps(inHost: boolean, openUrl: ExternalOpenDeps['openUrl']) {
  return { inHost: () => inHost, openUrl: vi.fn(openUrl), openWindow: vi.fn() };
}

describe('help documents', () => {
  it('builds the address on the documentation host', () => {
    expect(helpDocumentUrl('cubePrez', 'https://docs.example/')).toBe('https://docs.example/LUM-Cube-Present.pdf');
  });

  it('asks the host to open the address, and falls back to a browser window when that fails', async () => {
    const ok = deps(true, async () => undefined);
    await openExternal('https://docs.example/a.pdf', ok);
    expect(ok.openUrl).toHaveBeenCalledWith('https://docs.example/a.pdf');
    expect(ok.openWindow).not.toHaveBeenCalled();

    const failing = deps(true, async () => {
      throw new Error('no opener');
    });
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    await openExternal('https://docs.example/a.pdf', failing);
    expect(failing.openWindow).toHaveBeenCalledWith('https://docs.example/a.pdf');
  });

  it('opens a browser window directly outside the host', async () => {
    const browser = deps(false, async () => undefined);
    await openExternal('https://docs.example/a.pdf', browser);
    expect(browser.openUrl).not.toHaveBeenCalled();
    expect(browser.openWindow).toHaveBeenCalledOnce();
  });
});

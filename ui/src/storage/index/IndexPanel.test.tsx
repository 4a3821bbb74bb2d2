import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { emptyAppState } from '../../space/state/appState';
import type { UniverseMeta, UniverseRecord } from '../universes/types';
import { notifyUniverseListChanged } from '../universes/windowContext';
import { appStateText } from '../universes/testing';
import { IndexPanel, type IndexDeps } from './IndexPanel';

afterEach(() => {
  cleanup();
  sessionStorage.clear();
  vi.restoreAllMocks();
});

const meta = (id: string, name: string, updatedAt = 1): UniverseMeta => ({ id, name, createdAt: 0, updatedAt, viewMode: 'space' });

const HOSTILE = '<svg xmlns="http://www.w3.org/2000/svg" onload="window.__pwned=1"><script>window.__pwned=1</script></svg>';

function record(m: UniverseMeta): UniverseRecord {
  return {
    ...m,
    history: [],
    bundle: {
      localStorage: {
        'lum-app-state': appStateText('Far', ['c9']),
        'lum-card-c9-meta': JSON.stringify({ headline: 'Far card', createdAt: Date.UTC(2026, 0, 2) }),
      },
      blobs: { cardSvgs: { c9: HOSTILE }, cardScenes: {}, iconPhotos: {} },
    },
  };
}

async function mount(metas: UniverseMeta[]) {
  vi.spyOn(console, 'log').mockImplementation(() => {});
  let current = metas;
  const load = vi.fn(async (id: string) => record(current.find((m) => m.id === id)!));
  const deps: IndexDeps = { listMetas: async () => current, load };
  const onJump = vi.fn();
  await act(async () => {
    render(
      <IndexPanel
        deps={deps}
        state={emptyAppState()}
        universeId="open"
        pinned={false}
        problemReport={0}
        onPinnedChange={() => {}}
        onClose={() => {}}
        onJump={onJump}
        onApply={() => {}}
      />,
    );
  });
  const relist = async (next: UniverseMeta[]) => {
    current = next;
    await act(async () => notifyUniverseListChanged());
  };
  return { load, onJump, relist };
}

const globeTwisty = (row: HTMLElement): Element => row.closest('.lum-index-line')!.querySelector('.lum-index-twisty')!;

const universeNames = () => [...document.querySelectorAll('.lum-index-row--universe')].map((b) => b.firstChild?.textContent);

describe('Index panel', () => {
  it('opens the problem report on every new request, also after it was closed', async () => {
    vi.spyOn(console, 'log').mockImplementation(() => {});
    const deps: IndexDeps = { listMetas: async () => [meta('open', 'Here')], load: vi.fn() };
    const panel = (requests: number) => (
      <IndexPanel
        deps={deps}
        state={emptyAppState()}
        universeId="open"
        pinned={false}
        problemReport={requests}
        onPinnedChange={() => {}}
        onClose={() => {}}
        onJump={() => {}}
        onApply={() => {}}
      />
    );
    const report = () => screen.queryByRole('region', { name: 'Report a Problem' });
    let view!: ReturnType<typeof render>;
    await act(async () => {
      view = render(panel(0));
    });
    expect(report()).toBeNull();
    await act(async () => view.rerender(panel(1)));
    expect(report()).not.toBeNull();
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Report a Problem' })));
    expect(report()).toBeNull();
    await act(async () => view.rerender(panel(2)));
    expect(report()).not.toBeNull();
  });

  it('lists the open universe first, the others by name', async () => {
    await mount([meta('b', 'beta'), meta('open', 'Zeta'), meta('a', 'Alpha'), meta('c', 'gamma')]);
    expect(universeNames()).toEqual(['Zeta', 'Alpha', 'beta', 'gamma']);
    expect(screen.getByTitle('You are here').textContent).toContain('current');
  });

  it('loads another universe once per saved version while it is expanded', async () => {
    const { load, relist } = await mount([meta('open', 'Here'), meta('b', 'Beta', 1)]);
    await act(async () => fireEvent.click(screen.getAllByTitle('Space universe')[1]));
    expect(await screen.findByText('Far')).toBeTruthy();
    await relist([meta('open', 'Here'), meta('b', 'Beta', 1)]);
    expect(load).toHaveBeenCalledTimes(1);
    await relist([meta('open', 'Here'), meta('b', 'Beta', 2)]);
    expect(load).toHaveBeenCalledTimes(2);
  });

  it('previews a hostile drawing as an inert image', async () => {
    await mount([meta('open', 'Here'), meta('b', 'Beta')]);
    await act(async () => fireEvent.click(screen.getAllByTitle('Space universe')[1]));
    await act(async () => fireEvent.click(globeTwisty(await screen.findByText('Far'))));
    await act(async () => fireEvent.mouseEnter(screen.getByText('Far card')));
    const tip = screen.getByRole('tooltip');
    expect(tip.querySelector('svg, script')).toBeNull();
    expect(tip.querySelector('img')?.getAttribute('src')).toMatch(/^(blob:|data:image\/svg\+xml)/);
    expect(tip.textContent).toContain('Created ');
    expect((window as { __pwned?: number }).__pwned).toBeUndefined();
  });

  it('jumps to a card of another universe with its globe', async () => {
    const { onJump } = await mount([meta('open', 'Here'), meta('b', 'Beta')]);
    await act(async () => fireEvent.click(screen.getAllByTitle('Space universe')[1]));
    await act(async () => fireEvent.click(globeTwisty(await screen.findByText('Far'))));
    fireEvent.click(screen.getByText('Far card'));
    expect(onJump).toHaveBeenCalledWith({ universeId: 'b', globeId: 'g-Far', cardId: 'c9' });
  });
});

// Mounts the space canvas over a real store with the fixture a test put in
// `window.__canvasFixture`, and exposes the store and selection to the test.

import { StrictMode, useState, useSyncExternalStore } from 'react';
import { createRoot } from 'react-dom/client';
import { SpaceCanvas } from '../../src/space/canvas/SpaceCanvas';
import { SummaryContext, type SummarySource } from '../../src/space/items/cardSummaries';
import type { CardSummary } from '../../src/cards/meta';
import type { Selection } from '../../src/space/state/ops';
import { createAppStateStore } from '../../src/space/state/store';
import type { AppState } from '../../src/space/state/types';

interface Fixture {
  state: AppState;
  headlines?: Record<string, string>;
  texts?: Record<string, string>;
  inset?: number;
  snowGlobe?: boolean;
  mode?: 'space' | 'paper';
  still?: boolean;
}

declare global {
  interface Window {
    __canvasFixture?: Fixture;
    __canvas?: { state(): AppState; selection(): Selection; alerts: string[] };
  }
}

const fixture = window.__canvasFixture as Fixture;
const store = createAppStateStore(fixture.state);
const headlines = fixture.headlines ?? {};
const cached = new Map<string, CardSummary>();
const summaries: SummarySource = {
  summary: (id) => {
    let s = cached.get(id);
    if (!s) cached.set(id, (s = { headline: headlines[id] ?? '', textPlain: fixture.texts?.[id] ?? '', svg: null }));
    return s;
  },
  subscribe: () => () => {},
};
let currentSelection: Selection = [];
const alerts: string[] = [];
window.__canvas = { state: store.getState, selection: () => currentSelection, alerts };

function Page() {
  const state = useSyncExternalStore(store.subscribe, store.getState);
  const [selection, setSelection] = useState<Selection>([]);
  currentSelection = selection;
  return (
    <SummaryContext.Provider value={summaries}>
      <SpaceCanvas
        state={state}
        selection={selection}
        mode={fixture.mode ?? 'space'}
        still={fixture.still ?? false}
        paused={false}
        inset={fixture.inset ?? 0}
        snowGlobeShown={fixture.snowGlobe ?? false}
        dialogs={{ alert: (t) => alerts.push(t), confirm: () => true }}
        onApply={store.apply}
        onSelectionChange={(s) => {
          currentSelection = s;
          setSelection(s);
        }}
      />
    </SummaryContext.Provider>
  );
}

createRoot(document.getElementById('main') as HTMLElement).render(
  <StrictMode>
    <Page />
  </StrictMode>,
);

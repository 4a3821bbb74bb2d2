// What fills the window under the header: the space canvas, or one of the two
// grids with its "Gallery" button back; the search bar sits over either.

import { forwardRef } from 'react';
import type { SpaceCanvasProps } from '../canvas/types';
import type { AppState, Id } from '../state/types';
import type { HostKind, MainView as MainViewKind, SearchState } from './uiState';
import type { ApplyOp, ShellViews } from './views';

export interface MainViewProps {
  views: ShellViews;
  view: MainViewKind;
  search: SearchState;
  state: AppState;
  canvas: SpaceCanvasProps;
  inset: number;
  covered: boolean;
  onApply: ApplyOp;
  onLeaveGrid(): void;
  onFocusHost(kind: HostKind, id: Id): void;
  onOpenCard(cardId: Id): void;
  onRequestDelete(kind: HostKind, id: Id): void;
  onOpenMap(key: string): void;
  onNewMap(): void;
  onDeleteMap(key: string): void;
  onSearchChange(query: string): void;
  onSearchClose(): void;
}

export const MainView = forwardRef<HTMLElement, MainViewProps>(function MainView(p, ref) {
  const { canvas: Canvas, globeGrid: GlobeGrid, mindMapGrid: MindMapGrid, searchBar: SearchBar } = p.views;
  return (
    <main ref={ref} className="lum-main-view" style={{ left: p.inset }} data-covered={p.covered || undefined}>
      {p.view === 'canvas' && (Canvas ? <Canvas {...p.canvas} /> : <div className="lum-canvas-empty" />)}
      {p.view !== 'canvas' && (
        <section className="lum-grid" aria-label={p.view === 'globeGrid' ? 'Globe Grid' : 'Mind Map Grid'}>
          <div className="lum-grid-bar">
            <button type="button" onClick={p.onLeaveGrid}>
              Gallery
            </button>
          </div>
          {p.view === 'globeGrid' && GlobeGrid && (
            <GlobeGrid
              state={p.state}
              onApply={p.onApply}
              onFocusHost={p.onFocusHost}
              onOpenCard={p.onOpenCard}
              onRequestDelete={p.onRequestDelete}
            />
          )}
          {p.view === 'mindMapGrid' && MindMapGrid && (
            <MindMapGrid state={p.state} onOpenMap={p.onOpenMap} onNewMap={p.onNewMap} onDeleteMap={p.onDeleteMap} />
          )}
        </section>
      )}
      {p.search.open && SearchBar && (
        <SearchBar
          state={p.state}
          query={p.search.query}
          onQueryChange={p.onSearchChange}
          onClose={p.onSearchClose}
          onOpenCard={p.onOpenCard}
          onFocusHost={p.onFocusHost}
        />
      )}
    </main>
  );
});

// The header across the top of the main window.

import type { ViewMode } from '../../../storage/keys';
import type { SaveStatus } from '../../../storage/saveStatus';
import type { MenuId } from '../uiState';
import { formatShortcuts } from '../../../host/platform';
import { Logo, PauseIcon, PlayIcon, RedoIcon, SearchIcon, UndoIcon } from './icons';
import type { Menu, MenuAction } from './menus';
import { MenuBar } from './MenuBar';
import { StatusPill } from './StatusPill';

export interface HeaderProps {
  menus: Menu[];
  openMenu: MenuId | null;
  indexOpen: boolean;
  /** Whether the Index and search are in this build; a control that would do nothing is not shown. */
  indexShown: boolean;
  searchShown: boolean;
  still: boolean;
  searchOpen: boolean;
  canUndo: boolean;
  canRedo: boolean;
  viewMode: ViewMode;
  universeName: string | null;
  saveStatus: SaveStatus;
  now: number;
  storageAtRisk: boolean;
  onOpenMenuChange(menu: MenuId | null): void;
  onToggleIndex(): void;
  onChoose(action: MenuAction): void;
  onToggleStill(): void;
  onToggleSearch(): void;
  onUndo(): void;
  onRedo(): void;
  onViewModeChange(mode: ViewMode): void;
}

export function Header(p: HeaderProps) {
  const motion = p.still ? 'Resume motion' : 'Pause motion';
  return (
    <header className="lum-header">
      <div className="lum-header-left">
        <Logo />
        <MenuBar
          menus={p.menus}
          openMenu={p.openMenu}
          indexOpen={p.indexOpen}
          indexShown={p.indexShown}
          onOpenMenuChange={p.onOpenMenuChange}
          onToggleIndex={p.onToggleIndex}
          onChoose={p.onChoose}
        />
        <div className="lum-header-tools">
          <button type="button" className="lum-icon-button" aria-label={motion} title={motion} aria-pressed={p.still} onClick={p.onToggleStill}>
            {p.still ? <PlayIcon /> : <PauseIcon />}
          </button>
          {p.searchShown && (
            <button
              type="button"
              className="lum-icon-button"
              aria-label="Search"
              title={formatShortcuts('Search (⌘F)')}
              aria-pressed={p.searchOpen}
              data-tour-anchor="search"
              onClick={p.onToggleSearch}
            >
              <SearchIcon />
            </button>
          )}
          <button type="button" className="lum-icon-button" aria-label="Undo" title="Undo" disabled={!p.canUndo} onClick={p.onUndo}>
            <UndoIcon />
          </button>
          <button type="button" className="lum-icon-button" aria-label="Redo" title="Redo" disabled={!p.canRedo} onClick={p.onRedo}>
            <RedoIcon />
          </button>
        </div>
      </div>
      <div className="lum-header-right">
        <div className="lum-mode-group" role="group" aria-label="View mode" data-tour-anchor="mode">
          <button
            type="button"
            aria-pressed={p.viewMode === 'space'}
            title="Space mode — dark canvas"
            onClick={() => p.onViewModeChange('space')}
          >
            SPACE
          </button>
          <button
            type="button"
            aria-pressed={p.viewMode === 'paper'}
            title="Paper mode — white background, schematic look"
            onClick={() => p.onViewModeChange('paper')}
          >
            PAPER
          </button>
        </div>
        <StatusPill
          universeName={p.universeName}
          status={p.saveStatus}
          now={p.now}
          viewMode={p.viewMode}
          atRisk={p.storageAtRisk}
          onClick={p.onToggleIndex}
        />
      </div>
    </header>
  );
}

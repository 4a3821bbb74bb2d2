// One universe in the Index: its row with actions, and when expanded its
// globes, cubes, maps and unfiled cards.

import { useState, type KeyboardEvent, type MouseEvent } from 'react';
import type { ThemeMode } from '../../space/state/colours';
import { themeNeutralColour } from '../../space/state/colours';
import type { IndexJumpTarget } from '../../space/shell/views';
import type { ViewMode } from '../keys';
import type { UniverseMeta } from '../universes/types';
import { CardPreview } from './CardPreview';
import type { PreviewData } from './cardPreview';
import { menuPosition } from './format';
import type { CardRow, UniverseTree } from './tree';

export const NEUTRAL_BORDER = '#8A8A8A';

export interface UniverseRowProps {
  meta: UniverseMeta;
  current: boolean;
  mode: ViewMode;
  /** null while collapsed; 'loading' while its record is read. */
  tree: UniverseTree | 'loading' | null;
  expandedHosts: readonly string[];
  unfiledOpen: boolean;
  preview(cardId: string): PreviewData;
  onToggle(): void;
  onToggleHost(id: string): void;
  onToggleUnfiled(): void;
  onJump(target: IndexJumpTarget): void;
  onRename(name: string): void;
  onDuplicate(): void;
  onSaveFile(): void;
  onExportCanvas(): void;
  onDelete(): void;
  onDeleteCard(cardId: string, title: string): void;
  onRenameCard(cardId: string, title: string): void;
}

/** Enter or leaving commits a non-empty trimmed text; Escape cancels. */
function InlineInput({ initial, placeholder, label, onDone }: { initial: string; placeholder?: string; label: string; onDone(text: string | null): void }) {
  const [text, setText] = useState(initial);
  const [done, setDone] = useState(false);
  const finish = (value: string | null): void => {
    if (done) return;
    setDone(true);
    onDone(value === null || value.trim() === '' ? null : value.trim());
  };
  return (
    <input
      className="lum-index-input"
      aria-label={label}
      autoFocus
      value={text}
      placeholder={placeholder}
      onChange={(e) => setText(e.target.value)}
      onKeyDown={(e: KeyboardEvent<HTMLInputElement>) => {
        e.stopPropagation();
        if (e.key === 'Enter') finish(text);
        else if (e.key === 'Escape') finish(null);
      }}
      onBlur={() => finish(text)}
    />
  );
}

function CardRows(p: {
  cards: readonly CardRow[];
  border: string;
  target: (cardId: string) => IndexJumpTarget;
  row: UniverseRowProps;
}) {
  const [hover, setHover] = useState<{ id: string; top: number } | null>(null);
  const [menu, setMenu] = useState<{ id: string; title: string; left: number; top: number } | null>(null);
  const [renaming, setRenaming] = useState<string | null>(null);
  return (
    <ul className="lum-index-cards">
      {p.cards.map((c) => (
        <li key={c.id}>
          {renaming === c.id ? (
            <InlineInput
              initial={c.title === 'Untitled' ? '' : c.title}
              placeholder="Card title"
              label="Card title"
              onDone={(t) => {
                setRenaming(null);
                if (t !== null) p.row.onRenameCard(c.id, t);
              }}
            />
          ) : (
            <button
              type="button"
              className="lum-index-row lum-index-row--card"
              title="Open this card"
              onClick={() => p.row.onJump(p.target(c.id))}
              onMouseEnter={(e: MouseEvent<HTMLButtonElement>) => setHover({ id: c.id, top: e.currentTarget.getBoundingClientRect().top })}
              onMouseLeave={() => setHover(null)}
              onContextMenu={(e) => {
                e.preventDefault();
                setHover(null);
                setMenu({ id: c.id, title: c.title, ...menuPosition(e.clientX, e.clientY, window.innerWidth, window.innerHeight) });
              }}
            >
              {c.title}
            </button>
          )}
          {hover?.id === c.id && <CardPreview data={p.row.preview(c.id)} rowTop={hover.top} border={p.border} />}
        </li>
      ))}
      {menu && (
        <div className="lum-index-menu" role="menu" style={{ left: menu.left, top: menu.top }} onMouseLeave={() => setMenu(null)}>
          <button type="button" role="menuitem" onClick={() => (setRenaming(menu.id), setMenu(null))}>
            Rename
          </button>
          <button type="button" role="menuitem" onClick={() => (p.row.onDeleteCard(menu.id, menu.title), setMenu(null))}>
            Delete card
          </button>
        </div>
      )}
    </ul>
  );
}

function Tree({ tree, row }: { tree: UniverseTree; row: UniverseRowProps }) {
  const uid = row.meta.id;
  const mode: ThemeMode = row.mode;
  if (tree.globes.length + tree.cubes.length + tree.maps.length + tree.unfiled.length === 0) {
    return <p className="lum-index-empty">{tree.otherContent ? 'No globes or cards — holds icons, signs, or elements' : 'Empty universe'}</p>;
  }
  const host = (kind: 'globe' | 'cube', id: string, title: string, context: string | null, cards: readonly CardRow[], extra: { mapKey?: string | null; mapTitle?: string | null; ring?: string }) => {
    const open = row.expandedHosts.includes(id);
    const expandable = cards.length > 0 || Boolean(extra.mapKey);
    const border = kind === 'globe' && extra.ring ? themeNeutralColour(extra.ring, mode) : NEUTRAL_BORDER;
    const where = kind === 'globe' ? { globeId: id } : { cubeId: id };
    return (
      <li key={id}>
        <div className="lum-index-line">
          <button type="button" className="lum-index-twisty" aria-expanded={open} disabled={!expandable} onClick={() => row.onToggleHost(id)}>
            {expandable ? (open ? '▾' : '▸') : '·'}
          </button>
          <button
            type="button"
            className="lum-index-row"
            title={kind === 'globe' ? `Open ${title} in sphere view` : `Open ${title} in cube view`}
            onClick={() => row.onJump({ universeId: uid, ...where })}
          >
            <span className="lum-index-dot" style={{ background: border }} />
            {title}
            {context && <span className="lum-index-context"> · {context}</span>}
            {cards.length > 0 && <span className="lum-index-count">{cards.length}</span>}
          </button>
        </div>
        {open && (
          <>
            {extra.mapKey && (
              <button type="button" className="lum-index-row lum-index-row--map" title="Open this globe's mind map" onClick={() => row.onJump({ universeId: uid, mindMapKey: extra.mapKey })}>
                {extra.mapTitle ?? 'Mind Map'}
              </button>
            )}
            <CardRows cards={cards} border={border} row={row} target={(cardId) => ({ universeId: uid, ...where, cardId })} />
          </>
        )}
      </li>
    );
  };
  return (
    <ul className="lum-index-tree">
      {tree.globes.map((g) => host('globe', g.id, g.title, g.context, g.cards, { mapKey: g.mindMapKey, mapTitle: g.mindMapTitle, ring: g.ringColor }))}
      {tree.cubes.map((c) => host('cube', c.id, c.title, c.context, c.cards, {}))}
      {tree.maps.map((m) => (
        <li key={m.key}>
          <button type="button" className="lum-index-row lum-index-row--map" title="Open this mind map" onClick={() => row.onJump({ universeId: uid, mindMapKey: m.key })}>
            {m.title}
          </button>
        </li>
      ))}
      {tree.unfiled.length > 0 && (
        <li>
          <div className="lum-index-line">
            <button type="button" className="lum-index-twisty" aria-expanded={row.unfiledOpen} onClick={row.onToggleUnfiled}>
              {row.unfiledOpen ? '▾' : '▸'}
            </button>
            <button type="button" className="lum-index-row" onClick={row.onToggleUnfiled}>
              Unfiled cards <span className="lum-index-count">{tree.unfiled.length}</span>
            </button>
          </div>
          {row.unfiledOpen && <CardRows cards={tree.unfiled} border={NEUTRAL_BORDER} row={row} target={(cardId) => ({ universeId: uid, cardId })} />}
        </li>
      )}
    </ul>
  );
}

export function UniverseRow(row: UniverseRowProps) {
  const { meta, current, tree } = row;
  const [renaming, setRenaming] = useState(false);
  const [menu, setMenu] = useState(false);
  const expanded = tree !== null;
  const act = (fn: () => void) => () => {
    setMenu(false);
    fn();
  };
  return (
    <li className="lum-index-universe" data-current={current || undefined}>
      <div className="lum-index-line">
        <button
          type="button"
          className="lum-index-twisty"
          aria-expanded={expanded}
          title={row.mode === 'paper' ? 'Paper universe' : 'Space universe'}
          onClick={row.onToggle}
        >
          {expanded ? '▾' : '▸'}
        </button>
        {renaming ? (
          <InlineInput
            initial={meta.name}
            label="Universe name"
            onDone={(t) => {
              setRenaming(false);
              if (t !== null) row.onRename(t);
            }}
          />
        ) : (
          <button
            type="button"
            className="lum-index-row lum-index-row--universe"
            title={current ? 'You are here' : `Switch to ${meta.name}`}
            onClick={current ? row.onToggle : () => row.onJump({ universeId: meta.id })}
          >
            {meta.name}
            {current && <span className="lum-index-badge">current</span>}
          </button>
        )}
        <button type="button" className="lum-index-more" title="Universe actions" aria-haspopup="menu" aria-expanded={menu} onClick={() => setMenu((m) => !m)}>
          ⋯
        </button>
      </div>
      {menu && (
        <div className="lum-index-menu lum-index-menu--inline" role="menu">
          <button type="button" role="menuitem" onClick={act(() => setRenaming(true))}>
            Rename
          </button>
          <button type="button" role="menuitem" onClick={act(row.onDuplicate)}>
            Duplicate
          </button>
          <button type="button" role="menuitem" onClick={act(row.onSaveFile)}>
            Save as .verse…
          </button>
          <button type="button" role="menuitem" onClick={act(row.onExportCanvas)}>
            Export as JSON Canvas…
          </button>
          <button type="button" role="menuitem" onClick={act(row.onDelete)}>
            Delete…
          </button>
        </div>
      )}
      {tree === 'loading' && <p className="lum-index-empty">Loading…</p>}
      {tree !== null && tree !== 'loading' && <Tree tree={tree} row={row} />}
    </li>
  );
}

// The layer and remove buttons of a template, by kind.

import type { PointerEvent as ReactPointerEvent } from 'react';
import type { Template, TemplateKind } from '../state/types';

const NO_LAYER: ReadonlySet<TemplateKind> = new Set(['orbit', 'xy-graph', 'line', 'todo', 'timer']);
const NO_REMOVE: ReadonlySet<TemplateKind> = new Set(['pop', 'line', 'timer']);

export function layerTitle(t: Template): string {
  const front = t.inFront !== false;
  if (t.kind === 'pop') return front ? 'Send to back (a halo behind icons, globes, text)' : 'Bring to front (above icons, globes, text)';
  return front ? 'Send to back (behind icons, globes, text)' : 'Bring to front (editable)';
}

export function removeText(kind: TemplateKind): { title: string; label: string } {
  switch (kind) {
    case 'todo':
      return { title: 'Remove this to-do list', label: 'Remove to-do list' };
    case 'orbit':
      return { title: 'Remove this orbit (planets riding it are released)', label: 'Remove orbit' };
    case 'xy-graph':
      return { title: 'Remove this graph', label: 'Remove X·Y graph' };
    default:
      return { title: 'Remove this element (anything you placed on it stays)', label: 'Remove element' };
  }
}

const stop = (e: ReactPointerEvent) => e.stopPropagation();

export function FrameControls({ t, onLayerToggle, onDelete }: { t: Template; onLayerToggle(): void; onDelete(): void }) {
  const layer = !NO_LAYER.has(t.kind);
  const remove = !NO_REMOVE.has(t.kind);
  if (!layer && !remove) return null;
  const r = removeText(t.kind);
  return (
    <div className="lum-template__controls" onPointerDown={stop}>
      {layer && (
        <button type="button" className="lum-chip" aria-label="Toggle element layer" title={layerTitle(t)} onClick={onLayerToggle}>
          {t.inFront !== false ? 'Back' : 'Front'}
        </button>
      )}
      {remove && (
        <button type="button" className="lum-chip" aria-label={r.label} title={r.title} onClick={onDelete}>
          ×
        </button>
      )}
    </div>
  );
}

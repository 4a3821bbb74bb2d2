// The focused globe: its controls above the globe drawn large, as a sphere
// or as the flat card grid.

import { useEffect, useState, type ReactNode } from 'react';
import { DEFAULT_RING_COLOR, DEFAULT_WIREFRAME_CANVAS, DEFAULT_WIREFRAME_FOCUSED, themeNeutralColour, type ThemeMode } from '../state/colours';
import type { Globe as GlobeRecord, Id } from '../state/types';
import { ColourPicker } from './ColourPicker';
import { Globe, type GlobeView } from './Globe';
import { focusedGlobeScale } from './geometry/sizes';
import { SendPopover, type UniverseRow } from './SendPopover';

export interface FocusedGlobeViewProps {
  globe: GlobeRecord;
  view: GlobeView;
  mode: ThemeMode;
  still: boolean;
  universes: readonly UniverseRow[];
  matchedCardIds?: ReadonlySet<Id>;
  alertCardIds?: ReadonlySet<Id>;
  highlightCardIds?: ReadonlySet<Id>;
  present?: ReactNode;
  onViewChange(view: GlobeView): void;
  onUnfocus(): void;
  onShrunkChange(shrunk: boolean): void;
  onRingColorChange(colour: string): void;
  onWireframeColorChange(colour: string): void;
  onRingsVisibleChange(visible: boolean): void;
  onPrivateChange(isPrivate: boolean): void;
  onDelete(): void;
  onTitleChange(title: string): void;
  onCardClick(cardId: Id): void;
  onReorder(from: number, to: number): void;
  onSend?(universeId: string): Promise<string | null>;
  onCopy?(): Promise<string | null>;
}

export function BackButton({ onClick, title }: { onClick(): void; title: string }) {
  return (
    <button type="button" className="lum-back" title={title} onClick={onClick}>
      ← Gallery
    </button>
  );
}

function useWindowHeight(): number {
  const [h, setH] = useState(() => window.innerHeight);
  useEffect(() => {
    const on = () => setH(window.innerHeight);
    window.addEventListener('resize', on);
    return () => window.removeEventListener('resize', on);
  }, []);
  return h;
}

export function FocusedGlobeView(p: FocusedGlobeViewProps) {
  const { globe, view, mode } = p;
  const [picker, setPicker] = useState<'rings' | 'globe' | null>(null);
  const scale = focusedGlobeScale(useWindowHeight());
  const ringColour = globe.ringColor || DEFAULT_RING_COLOR;
  const wire = globe.wireframeColor || DEFAULT_WIREFRAME_CANVAS;
  const colours = {
    ring: themeNeutralColour(ringColour, mode),
    wireframe: themeNeutralColour(globe.wireframeColor || DEFAULT_WIREFRAME_FOCUSED, mode),
  };
  const grid = view === 'grid';
  return (
    <div className="lum-focused lum-focused--globe">
      <BackButton onClick={p.onUnfocus} title="Back to gallery" />
      <div className="lum-controls">
        {globe.shrunk ? (
          <button type="button" className="lum-control is-active" title="Currently shrunk — click to GROW back to full size in gallery" onClick={() => p.onShrunkChange(false)}>
            GROW
          </button>
        ) : (
          <button type="button" className="lum-control" title="SHRINK — make this globe small in gallery without attaching to an icon" onClick={() => p.onShrunkChange(true)}>
            SHRINK
          </button>
        )}
        <ColourPicker
          label="RINGS"
          colour={ringColour}
          visible={globe.ringsVisible !== false}
          open={picker === 'rings'}
          onOpenChange={(o) => setPicker(o ? 'rings' : null)}
          onColour={p.onRingColorChange}
          onVisibleChange={p.onRingsVisibleChange}
        />
        <ColourPicker label="GLOBE" colour={wire} open={picker === 'globe'} onOpenChange={(o) => setPicker(o ? 'globe' : null)} onColour={p.onWireframeColorChange} />
        {grid ? (
          <button type="button" className="lum-control is-active" title="PACK — put the cards back on the globe" onClick={() => p.onViewChange('sphere')}>
            PACK
          </button>
        ) : (
          <button type="button" className="lum-control" title="UNPACK — lay this globe’s cards out flat" onClick={() => p.onViewChange('grid')}>
            UNPACK
          </button>
        )}
        <button
          type="button"
          className={`lum-control${globe.private ? ' is-active' : ''}`}
          title={globe.private ? 'Privacy screen ON — click to turn off' : 'Privacy screen — hide card content from view'}
          aria-pressed={!!globe.private}
          onClick={() => p.onPrivateChange(!globe.private)}
        >
          PRIVATE
        </button>
        {p.present}
        <SendPopover kind="globe" universes={p.universes} onSend={p.onSend} onCopy={p.onCopy} />
        <button type="button" className="lum-control lum-control--danger" title="Delete this globe (cards move to staging tray)" aria-label="Delete globe" onClick={p.onDelete}>
          ✕
        </button>
      </div>
      <div className="lum-focused__stage">
        <div className="lum-focused__globe" style={{ transform: `scale(${scale})` }}>
          <Globe
            globe={globe}
            size="focused"
            view={view}
            colours={colours}
            paused={p.still}
            matchedCardIds={p.matchedCardIds}
            alertCardIds={p.alertCardIds}
            highlightCardIds={p.highlightCardIds}
            titleEditable
            onTitleChange={p.onTitleChange}
            onCardClick={p.onCardClick}
            onReorder={p.onReorder}
            onRingClick={() => setPicker('rings')}
            onWireframeClick={() => setPicker('globe')}
          />
        </div>
      </div>
    </div>
  );
}

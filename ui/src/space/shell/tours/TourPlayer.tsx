// Plays one tour over the window: dims everything but the step's anchor,
// shows the step in a bubble beside it, and takes every key while shown.

import { useCallback, useEffect, useLayoutEffect, useState } from 'react';
import { formatShortcuts } from '../../../host/platform';
import { anchorHighlight, placeBubble, type AnchorEnvironment, type Highlight, type Rect } from './tourLayout';
import type { ViewMode } from '../../../storage/keys';
import { PICTURE_HEIGHT, PICTURE_WIDTH, pictureSource } from './tourPictures';
import type { Tour, TourAnchor } from './tours';

export interface TourPlayerProps {
  tour: Tour;
  /** The theme shown behind the tour: pictures come in both. */
  mode: ViewMode;
  /** The element of the main view, while the space canvas is shown there. */
  canvasElement(): Element | null;
  onLeave(): void;
  onDone(): void;
}

function rectOf(el: Element | null): Rect | null {
  if (!el) return null;
  const r = el.getBoundingClientRect();
  if (r.width === 0 && r.height === 0) return null;
  return { left: r.left, top: r.top, width: r.width, height: r.height };
}

function environment(canvasElement: () => Element | null): AnchorEnvironment {
  return {
    viewport: { width: window.innerWidth, height: window.innerHeight },
    canvas: rectOf(canvasElement()),
    // The staging tray marks itself with data-tray.
    tray: rectOf(document.querySelector('[data-tour-anchor="tray"], [data-tray]')),
    element: (anchor: TourAnchor) => rectOf(document.querySelector(`[data-tour-anchor="${anchor}"]`)),
  };
}

function Dim({ highlight }: { highlight: Highlight | null }) {
  if (!highlight) return <div className="lum-tour-dim" />;
  const r = highlight.rect;
  if (highlight.soft) {
    const cx = r.left + r.width / 2;
    const cy = r.top + r.height / 2;
    return (
      <div
        className="lum-tour-dim lum-tour-dim-soft"
        style={{
          background: `radial-gradient(ellipse ${r.width / 2}px ${r.height / 2}px at ${cx}px ${cy}px, transparent 55%, var(--lum-tour-dim) 100%)`,
        }}
      />
    );
  }
  return <div className="lum-tour-hole" style={{ left: r.left, top: r.top, width: r.width, height: r.height }} />;
}

export function TourPlayer({ tour, mode, canvasElement, onLeave, onDone }: TourPlayerProps) {
  const [index, setIndex] = useState(0);
  const [env, setEnv] = useState<AnchorEnvironment>(() => environment(canvasElement));
  const step = tour.steps[index];
  const last = index === tour.steps.length - 1;
  const picture = pictureSource(step.id, mode);

  const measure = useCallback(() => setEnv(environment(canvasElement)), [canvasElement]);
  useLayoutEffect(measure, [measure, index]);

  useEffect(() => {
    let frame = 0;
    const onResize = (): void => {
      if (frame !== 0) return;
      frame = requestAnimationFrame(() => {
        frame = 0;
        measure();
      });
    };
    window.addEventListener('resize', onResize);
    return () => {
      window.removeEventListener('resize', onResize);
      if (frame !== 0) cancelAnimationFrame(frame);
    };
  }, [measure]);

  const next = useCallback(() => {
    if (last) onDone();
    else setIndex((i) => i + 1);
  }, [last, onDone]);
  const back = useCallback(() => setIndex((i) => Math.max(0, i - 1)), []);

  // Every key belongs to the tour while it is shown.
  useEffect(() => {
    const onKey = (e: KeyboardEvent): void => {
      e.stopImmediatePropagation();
      e.preventDefault();
      if (e.key === 'Escape') onLeave();
      else if (e.key === 'ArrowRight' || e.key === 'Enter') next();
      else if (e.key === 'ArrowLeft') back();
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [onLeave, next, back]);

  const highlight = anchorHighlight(step.anchor, env);
  const bubble = placeBubble(highlight, picture !== null, env.viewport);

  return (
    <div className="lum-tour" role="dialog" aria-modal="true" aria-label={tour.label}>
      <Dim highlight={highlight} />
      <div
        className="lum-tour-bubble"
        data-side={bubble.side}
        style={{ left: bubble.left, top: bubble.top, width: bubble.width, minHeight: picture ? bubble.height : undefined }}
      >
        {bubble.arrowX !== null && <span className="lum-tour-arrow" data-side={bubble.side} style={{ left: bubble.arrowX }} />}
        <button type="button" className="lum-tour-close" aria-label="Leave the tour" onClick={onLeave}>
          ✕
        </button>
        {picture && <img className="lum-tour-picture" src={picture} alt={step.title} width={PICTURE_WIDTH} height={PICTURE_HEIGHT} data-step={step.id} />}
        <h3 className="lum-tour-title">{step.title}</h3>
        <p className="lum-tour-body">{formatShortcuts(step.body)}</p>
        <div className="lum-tour-foot">
          <div className="lum-tour-dots" aria-label={`Step ${index + 1} of ${tour.steps.length}`}>
            {tour.steps.map((_, i) => (
              <span key={i} className="lum-tour-dot" data-current={i === index || undefined} data-passed={i < index || undefined} />
            ))}
          </div>
          <div className="lum-tour-buttons">
            {index > 0 && (
              <button type="button" onClick={back}>
                Back
              </button>
            )}
            <button type="button" className="lum-primary" onClick={next}>
              {last ? 'Done' : 'Next'}
            </button>
          </div>
        </div>
      </div>
    </div>
  );
}

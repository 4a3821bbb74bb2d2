// The mind map index: standalone maps and every globe's map, opened in the
// board window; new maps made here, old ones deleted.

import type { MindMapGridProps } from '../../space/shell/views';
import { buildMindMapIndex, plural } from './gridModel';
import './mindMapGrid.css';

function Glyph({ faded }: { faded?: boolean }) {
  return (
    <svg className="lum-mm-glyph" data-faded={faded || undefined} viewBox="0 0 20 20" aria-hidden="true">
      <circle cx="10" cy="10" r="3" />
      <circle cx="3.5" cy="4" r="1.8" />
      <circle cx="16.5" cy="5" r="1.8" />
      <circle cx="15" cy="16" r="1.8" />
      <path d="M10 10 3.5 4M10 10 16.5 5M10 10 15 16" />
    </svg>
  );
}

export function MindMapGrid({ state, onOpenMap, onNewMap, onDeleteMap }: MindMapGridProps) {
  const index = buildMindMapIndex(state);
  return (
    <div className="lum-mm-index">
      <header className="lum-mm-head">
        <h1>MIND MAPS</h1>
        <p className="lum-mm-count">{index.countLine}</p>
      </header>

      <section className="lum-mm-group" aria-label="Gallery">
        <div className="lum-mm-group-head">
          <h2>GALLERY</h2>
          <button type="button" title="Create a new standalone mind map" onClick={onNewMap}>
            + New mind map
          </button>
        </div>
        {index.maps.length === 0 ? (
          <p className="lum-mm-empty">No standalone mind maps yet. Use “+ New mind map” to start one.</p>
        ) : (
          <ul>
            {index.maps.map((row) => (
              <li key={row.key} className="lum-mm-row">
                <button type="button" className="lum-mm-open" title="Open this mind map" onClick={() => onOpenMap(row.key)}>
                  <Glyph />
                  <span className="lum-mm-topic">{row.topic}</span>
                  <span className="lum-mm-nodes">{plural(row.nodeCount, 'node')}</span>
                </button>
                <button type="button" className="lum-mm-delete" title="Delete this mind map" onClick={() => onDeleteMap(row.key)}>
                  ✕
                </button>
              </li>
            ))}
          </ul>
        )}
      </section>

      <section className="lum-mm-group" aria-label="Spheres">
        <div className="lum-mm-group-head">
          <h2>SPHERES</h2>
        </div>
        {index.spheres.length === 0 ? (
          <p className="lum-mm-empty">No spheres in this universe yet.</p>
        ) : (
          <ul>
            {index.spheres.map((row) =>
              row.map ? (
                <li key={row.globeId} className="lum-mm-row">
                  <button type="button" className="lum-mm-open" title="Open this sphere’s mind map" onClick={() => onOpenMap(row.key)}>
                    <Glyph />
                    <span className="lum-mm-globe">{row.title}</span>
                    <span className="lum-mm-topic">{row.map.topic}</span>
                    <span className="lum-mm-nodes">{plural(row.map.nodeCount, 'node')}</span>
                  </button>
                  <button
                    type="button"
                    className="lum-mm-delete"
                    title="Delete this sphere’s mind map"
                    onClick={() => onDeleteMap(row.key)}
                  >
                    ✕
                  </button>
                </li>
              ) : (
                <li key={row.globeId} className="lum-mm-row">
                  <button type="button" className="lum-mm-open" title="Start a mind map for this sphere" onClick={() => onOpenMap(row.key)}>
                    <Glyph faded />
                    <span className="lum-mm-globe">{row.title}</span>
                    <span className="lum-mm-topic lum-mm-faded">No mind map yet — click to start</span>
                  </button>
                </li>
              ),
            )}
          </ul>
        )}
      </section>
    </div>
  );
}

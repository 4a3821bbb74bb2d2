// The search bar over the main view: the field passes its text on 100 ms
// after the last keystroke, the counter tells how many results there are.

import { useEffect, useRef, useState } from 'react';
import type { SearchBarProps } from '../shell/views';
import { matchCount } from './matching';
import { useSearchResults } from './results';
import './search.css';

export const QUERY_DELAY_MS = 100;

export function SearchBar({ state, query, onQueryChange, onClose }: SearchBarProps) {
  const [text, setText] = useState(query);
  const field = useRef<HTMLInputElement>(null);
  const timer = useRef(0);
  const results = useSearchResults(state, query);

  useEffect(() => {
    const raf = requestAnimationFrame(() => field.current?.focus());
    return () => cancelAnimationFrame(raf);
  }, []);
  useEffect(() => () => window.clearTimeout(timer.current), []);

  const change = (next: string): void => {
    setText(next);
    window.clearTimeout(timer.current);
    timer.current = window.setTimeout(() => onQueryChange(next), QUERY_DELAY_MS);
  };
  const close = (): void => {
    window.clearTimeout(timer.current);
    setText('');
    onClose();
  };
  // The counter follows the query the results were computed for.
  const counted = text.trim() !== '';

  return (
    <div className="lum-search-bar" role="search">
      <svg className="lum-search-bar__glass" viewBox="0 0 24 24" width="16" height="16" aria-hidden="true">
        <circle cx="10.5" cy="10.5" r="6.5" fill="none" stroke="currentColor" strokeWidth="1.8" />
        <path d="M15.5 15.5l5 5" stroke="currentColor" strokeWidth="1.8" strokeLinecap="round" />
      </svg>
      <input
        ref={field}
        className="lum-search-bar__field"
        type="text"
        value={text}
        placeholder="Search globes, cards, tags, anything."
        aria-label="Search"
        spellCheck={false}
        onChange={(e) => change(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === 'Escape') {
            e.preventDefault();
            e.stopPropagation();
            close();
          }
        }}
      />
      {counted && (
        <span className="lum-search-bar__count" role="status">
          {matchCount(results.length)}
        </span>
      )}
      <button type="button" className="lum-search-bar__close" title="Close search (Esc)" aria-label="Close search" onClick={close}>
        ×
      </button>
    </div>
  );
}

// A to-do list: check, edit in place, Enter for a new item, Backspace in an
// empty one to drop it, and drag a row to reorder.

import { useEffect, useRef, useState, type KeyboardEvent, type PointerEvent as ReactPointerEvent } from 'react';
import type { Template, TodoItem } from '../state/types';
import { gapAt, insertAfter, itemsOf, moved, removeEmpty, toggled, withText } from './todoRules';

const REORDER_THRESHOLD = 5;
const stop = (e: ReactPointerEvent) => e.stopPropagation();

export interface TodoProps {
  t: Template;
  onPress(e: ReactPointerEvent): void;
  onItems(items: TodoItem[]): void;
}

export function Todo({ t, onPress, onItems }: TodoProps) {
  const items = itemsOf(t.todoItems);
  const [editing, setEditing] = useState<string | null>(null);
  const [gap, setGap] = useState<number | null>(null);
  const list = useRef<HTMLDivElement>(null);
  const draft = useRef<{ id: string; text: string } | null>(null);

  /** The list with the text being edited applied. */
  const current = (): TodoItem[] => (draft.current ? withText(items, draft.current.id, draft.current.text) : items);
  const store = (next: TodoItem[]) => {
    if (next.length !== items.length || next.some((i, k) => i !== items[k])) onItems(next);
  };

  const startReorder = (from: number) => (e: ReactPointerEvent) => {
    if (e.button !== 0) return;
    e.stopPropagation();
    const y0 = e.clientY;
    let dragging = false;
    let g = from;
    const middles = () =>
      [...(list.current?.querySelectorAll<HTMLElement>('[data-todo-row]') ?? [])].map((r) => {
        const b = r.getBoundingClientRect();
        return b.top + b.height / 2;
      });
    const move = (ev: PointerEvent) => {
      if (!dragging && Math.abs(ev.clientY - y0) <= REORDER_THRESHOLD) return;
      dragging = true;
      g = gapAt(middles(), ev.clientY);
      setGap(g);
    };
    const up = () => {
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', up);
      window.removeEventListener('pointercancel', up);
      setGap(null);
      if (dragging) store(moved(current(), from, g));
    };
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', up);
    window.addEventListener('pointercancel', up);
  };

  return (
    <div ref={list} className="lum-template__list lum-todo-list" data-todo-list onPointerDown={onPress} style={{ fontSize: (15 * t.w) / 260 }}>
      {items.map((item, k) => (
        <div key={item.id} className={`lum-todo${item.done ? ' is-done' : ''}${gap === k ? ' is-gap-before' : ''}`} data-todo-row onPointerDown={startReorder(k)}>
          <span className="lum-todo__grip" aria-hidden>
            ⋮⋮
          </span>
          <input
            type="checkbox"
            className="lum-todo__check"
            checked={item.done}
            title={item.done ? 'Uncheck (remove strike)' : 'Check off'}
            onPointerDown={stop}
            onChange={() => store(toggled(current(), item.id))}
          />
          {editing === item.id ? (
            <TodoField
              text={item.text}
              onDraft={(text) => (draft.current = { id: item.id, text })}
              onLeave={(text) => {
                draft.current = null;
                setEditing((e) => (e === item.id ? null : e));
                if (text !== item.text) store(withText(items, item.id, text));
              }}
              onEnter={(text) => {
                draft.current = null;
                const next = insertAfter(withText(items, item.id, text), item.id);
                store(next.items);
                setEditing(next.id);
              }}
              onBackspaceEmpty={() => {
                const next = removeEmpty(items, item.id);
                if (!next) return false;
                draft.current = null;
                store(next.items);
                setEditing(next.focus);
                return true;
              }}
            />
          ) : (
            <span className="lum-todo__text" title="Click to edit" onPointerDown={stop} onClick={() => setEditing(item.id)}>
              {item.text || 'To do…'}
            </span>
          )}
        </div>
      ))}
      {gap === items.length && <div className="lum-todo__bar" />}
    </div>
  );
}

function TodoField(p: { text: string; onDraft(text: string): void; onLeave(text: string): void; onEnter(text: string): void; onBackspaceEmpty(): boolean }) {
  const ref = useRef<HTMLInputElement>(null);
  const left = useRef(false);
  useEffect(() => {
    const el = ref.current;
    if (!el) return;
    el.focus();
    el.setSelectionRange(el.value.length, el.value.length);
  }, []);
  const key = (e: KeyboardEvent<HTMLInputElement>) => {
    e.stopPropagation();
    const v = e.currentTarget.value;
    if (e.key === 'Enter') {
      e.preventDefault();
      left.current = true;
      p.onEnter(v);
    } else if (e.key === 'Backspace' && v === '') {
      e.preventDefault();
      if (p.onBackspaceEmpty()) left.current = true;
    } else if (e.key === 'Escape') {
      e.preventDefault();
      e.currentTarget.blur();
    }
  };
  return (
    <input
      ref={ref}
      type="text"
      className="lum-todo__field"
      defaultValue={p.text}
      placeholder="To do…"
      aria-label="To-do text"
      onPointerDown={stop}
      onChange={(e) => p.onDraft(e.currentTarget.value)}
      onKeyDown={key}
      onBlur={(e) => {
        if (!left.current) p.onLeave(e.currentTarget.value);
      }}
    />
  );
}

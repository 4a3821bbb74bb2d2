import { useEffect, useRef, useState, type KeyboardEvent } from 'react';

export interface EditableTitleProps {
  title: string;
  /** Shown dimmed when the title is empty or this text. */
  placeholder: string;
  editable: boolean;
  className?: string;
  onCommit(text: string): void;
}

/** A title that turns into a text field on click: Enter or leaving commits, Escape restores. */
export function EditableTitle({ title, placeholder, editable, className, onCommit }: EditableTitleProps) {
  const [editing, setEditing] = useState(false);
  const [text, setText] = useState(title);
  const input = useRef<HTMLInputElement>(null);
  const cancelled = useRef(false);

  useEffect(() => {
    if (editing) {
      input.current?.focus();
      input.current?.select();
    }
  }, [editing]);

  const shown = title.trim() === '' ? placeholder : title;
  const dim = title.trim() === '' || title === placeholder;

  if (!editing) {
    return (
      <div
        className={`lum-title${dim ? ' is-dim' : ''}${editable ? ' is-editable' : ''} ${className ?? ''}`}
        onPointerDown={editable ? (e) => e.stopPropagation() : undefined}
        onClick={
          editable
            ? (e) => {
                e.stopPropagation();
                cancelled.current = false;
                setText(title);
                setEditing(true);
              }
            : undefined
        }
      >
        {shown}
      </div>
    );
  }

  const finish = () => {
    setEditing(false);
    if (!cancelled.current) onCommit(text.trim());
  };
  const onKeyDown = (e: KeyboardEvent<HTMLInputElement>) => {
    // Window shortcuts that work while typing (save, snow globe) must still arrive.
    if (!e.metaKey && !e.ctrlKey) e.stopPropagation();
    if (e.key === 'Enter') input.current?.blur();
    else if (e.key === 'Escape') {
      cancelled.current = true;
      input.current?.blur();
    }
  };
  return (
    <input
      ref={input}
      className={`lum-title lum-title--input ${className ?? ''}`}
      value={text}
      aria-label="Title"
      onPointerDown={(e) => e.stopPropagation()}
      onChange={(e) => setText(e.target.value)}
      onKeyDown={onKeyDown}
      onBlur={finish}
    />
  );
}

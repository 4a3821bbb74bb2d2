// The frame of the shell's dialogs: a backdrop, a panel with a title and a
// close button. Escape is handled by the window's key handling, so that its
// order (which dialogs listen for it) lives in one place.

import { useEffect, useRef, type ReactNode } from 'react';

export interface ModalProps {
  title: ReactNode;
  /** Accessible name of the dialog. */
  label: string;
  closeLabel: string;
  closeTitle?: string;
  closeOnBackdrop: boolean;
  className?: string;
  onClose(): void;
  children: ReactNode;
}

export function Modal({ title, label, closeLabel, closeTitle, closeOnBackdrop, className, onClose, children }: ModalProps) {
  const panel = useRef<HTMLDivElement>(null);
  useEffect(() => {
    panel.current?.focus();
  }, []);
  return (
    <div
      className="lum-dialog-backdrop"
      onPointerDown={(e) => {
        if (closeOnBackdrop && e.target === e.currentTarget) onClose();
      }}
    >
      <div ref={panel} className={`lum-dialog ${className ?? ''}`} role="dialog" aria-modal="true" aria-label={label} tabIndex={-1}>
        <div className="lum-dialog-head">
          <h2 className="lum-dialog-title">{title}</h2>
          <button type="button" className="lum-dialog-close" aria-label={closeLabel} title={closeTitle} onClick={onClose}>
            ✕
          </button>
        </div>
        <div className="lum-dialog-body">{children}</div>
      </div>
    </div>
  );
}

// The terms gate: a modal over the whole main window until the terms are accepted.

import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import termsText from '../../../data/terms.txt?raw';
import { product } from '../../product';
import { platformWord } from '../../host/platform';

const FOCUSABLE =
  'a[href], button:not([disabled]), textarea:not([disabled]), input:not([disabled]), select:not([disabled]), [tabindex]:not([tabindex="-1"])';

export interface TermsGateProps {
  /** Records the acceptance; throws when it could not be stored. */
  onAccept(): void;
  /** Called after a successful acceptance: the gate is to close. */
  onAccepted(): void;
}

export function TermsGate({ onAccept, onAccepted }: TermsGateProps) {
  const [failed, setFailed] = useState(false);
  const dialog = useRef<HTMLDivElement>(null);
  const accept = useRef<HTMLButtonElement>(null);

  useEffect(() => {
    accept.current?.focus();
  }, []);

  const trapTab = (e: KeyboardEvent<HTMLDivElement>): void => {
    if (e.key !== 'Tab' || !dialog.current) return;
    const items = Array.from(dialog.current.querySelectorAll<HTMLElement>(FOCUSABLE));
    if (items.length === 0) return;
    const first = items[0];
    const last = items[items.length - 1];
    const active = document.activeElement;
    const inside = active instanceof HTMLElement && items.includes(active);
    if (e.shiftKey && (active === first || !inside)) {
      e.preventDefault();
      last.focus();
    } else if (!e.shiftKey && (active === last || !inside)) {
      e.preventDefault();
      first.focus();
    }
  };

  const onClick = (): void => {
    try {
      onAccept();
    } catch {
      setFailed(true);
      return;
    }
    onAccepted();
  };

  return (
    <div className="lum-terms-backdrop" style={styles.backdrop}>
      <div
        ref={dialog}
        role="dialog"
        aria-modal="true"
        aria-labelledby="lum-terms-title"
        className="lum-terms-gate"
        style={styles.dialog}
        onKeyDown={trapTab}
      >
        <h1 id="lum-terms-title" style={styles.title}>
          Welcome to {product.productName}
        </h1>
        <p style={styles.lead}>Before you start — the short version:</p>
        <ul style={styles.points}>
          <li>
            Your notes live <strong>on your device</strong>. There's no account and no server.
          </li>
          <li>
            <strong>Backups stay in your hands.</strong> Save any universe as a .verse file, and use{' '}
            {platformWord('ownBackup')}. LUM also keeps local rescue copies before risky operations (Help → Show Safety
            Copies) — <strong>nothing ever leaves {platformWord('yourMachine')}</strong>
          </li>
          <li>
            Any usage metrics are <strong>local-only</strong> and never sent anywhere.
          </li>
          <li>
            In-app privacy screens are a <strong>casual-view shield</strong>, not security or encryption.
          </li>
          <li>
            Any “Writing Tools” or AI options you see in menus are <strong>{platformWord('systemFeatures')}</strong>
            {' '}— LUM itself contains no AI and never sends your notes anywhere.
          </li>
        </ul>
        <div id="lum-terms-full-label" style={styles.label}>
          Full Terms &amp; Privacy
        </div>
        <div tabIndex={0} role="document" aria-label="Full Terms and Privacy text" style={styles.full}>
          {termsText}
        </div>
        {failed && (
          <p role="alert" style={styles.error}>
            Could not save your acceptance. Please try again.
          </p>
        )}
        <button ref={accept} type="button" onClick={onClick} style={styles.button}>
          I Accept
        </button>
      </div>
    </div>
  );
}

const styles = {
  backdrop: {
    position: 'fixed',
    inset: 0,
    zIndex: 2147482000,
    background: 'rgba(8, 10, 14, 0.82)',
    display: 'flex',
    alignItems: 'center',
    justifyContent: 'center',
    padding: 24,
  },
  dialog: {
    maxWidth: 560,
    width: '100%',
    maxHeight: '90vh',
    overflow: 'auto',
    background: '#1d2026',
    color: '#e8eaf0',
    border: '1px solid #33373f',
    borderRadius: 12,
    padding: 24,
    fontFamily: '"Atkinson Hyperlegible", system-ui, sans-serif',
  },
  title: { margin: '0 0 8px', fontSize: 22, fontFamily: '"Space Grotesk", system-ui, sans-serif' },
  lead: { margin: '0 0 8px' },
  points: { margin: '0 0 16px', paddingLeft: 20, lineHeight: 1.5 },
  label: { fontFamily: '"Space Mono", ui-monospace, monospace', fontSize: 12, marginBottom: 6 },
  full: {
    whiteSpace: 'pre-wrap',
    maxHeight: 180,
    overflow: 'auto',
    border: '1px solid #33373f',
    borderRadius: 8,
    padding: 12,
    fontSize: 13,
    lineHeight: 1.5,
    marginBottom: 16,
  },
  error: { color: '#ff8a7a', margin: '0 0 12px' },
  button: {
    background: '#4A7AE8',
    color: '#ffffff',
    border: 'none',
    borderRadius: 8,
    padding: '10px 20px',
    fontSize: 15,
    cursor: 'pointer',
  },
} as const;

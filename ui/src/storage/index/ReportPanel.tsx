// The problem report: save the diagnostic file, then optionally mail it.

import { useState } from 'react';
import { platformWord } from '../../host/platform';
import type { SaveResult } from './report';

export interface ReportPanelProps {
  onSave(): Promise<SaveResult>;
  onEmail(path: string | null): Promise<void>;
}

export function ReportPanel({ onSave, onEmail }: ReportPanelProps) {
  const [busy, setBusy] = useState(false);
  const [saved, setSaved] = useState<{ path: string | null } | null>(null);
  const [error, setError] = useState<string | null>(null);

  const save = async (): Promise<void> => {
    setBusy(true);
    setError(null);
    try {
      const r = await onSave();
      if (!r.ok) setError(`Could not save the file: ${r.error ?? 'unknown error'}`);
      else if (!r.cancelled) setSaved({ path: r.path });
    } catch (err) {
      setError(`Could not save the file: ${err instanceof Error ? err.message : 'unknown error'}`);
    } finally {
      setBusy(false);
    }
  };

  return (
    <section className="lum-index-report" aria-label="Report a Problem">
      <h3>Report a Problem</h3>
      <p>
        This creates a diagnostic file on {platformWord('yourMachine')}. It contains technical logs only — never your notes, drawings, or titles. You
        choose whether to send it.
      </p>
      <button type="button" title="Choose where to save the diagnostic file" disabled={busy} onClick={() => void save()}>
        {busy ? 'Preparing…' : 'Save diagnostic file…'}
      </button>
      {saved && (
        <>
          <button
            type="button"
            title="Open your mail app with a message to support — remember to attach the saved file"
            onClick={() =>
              void onEmail(saved.path).catch((err: unknown) => console.warn('[index] could not open the support email:', err))
            }
          >
            Email it to support
          </button>
          <p className="lum-index-report__note">
            {saved.path ? `Saved to ${saved.path}` : 'Saved to your Downloads folder.'} Attach that file to your email.
          </p>
        </>
      )}
      {error && (
        <p className="lum-index-report__error" role="alert">
          {error}
        </p>
      )}
    </section>
  );
}

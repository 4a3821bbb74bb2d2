// The card's back: tags, search phrases, the alert or highlight with its
// date and time, the date stamps and the back-side actions.

import { useState } from 'react';
import {
  alertAnySet,
  alertIncomplete,
  composeTime,
  HOUR_CHOICES,
  MINUTE_CHOICES,
  NO_ALERT,
  pickDate,
  timeSelectors,
  toggleKind,
  type AlertInput,
  type Meridiem,
  type TimeSelectors,
} from './alertTime';
import { addTag, stampText, type EditorFields } from './editorState';
import type { CardMeta } from '../meta/types';

export interface CardBackProps {
  fields: EditorFields;
  /** The stored record, for the date stamps. */
  record: CardMeta | undefined;
  onChange(patch: Partial<EditorFields>): void;
  onFlip(): void;
  onMoveToDifferentGlobe?: () => void;
  /** Runs the card's PDF export; the button waits for it. */
  onSavePdf?: () => Promise<void>;
}

export function CardBack({ fields, record, onChange, onFlip, onMoveToDifferentGlobe, onSavePdf }: CardBackProps) {
  const [tagText, setTagText] = useState('');
  const [generating, setGenerating] = useState(false);
  const alert = fields.alert;
  const setAlert = (next: AlertInput): void => onChange({ alert: next });
  const sel = timeSelectors(alert.time);
  const setSel = (patch: Partial<TimeSelectors>): void => setAlert({ ...alert, time: composeTime({ ...sel, ...patch }) });
  const hasStamps = record !== undefined && Object.keys(record).length > 0;

  return (
    <div className="lum-card-back-inner">
      <div className="lum-card-back-header">
        <h2>Tags &amp; Search</h2>
        <button type="button" className="lum-card-text-btn" onClick={onFlip}>
          Back to front
        </button>
      </div>
      <div className="lum-card-back-body">
        <label className="lum-card-label" htmlFor="lum-card-tag-field">
          Tags
        </label>
        <div className="lum-card-tags">
          {fields.tags.map((tag) => (
            <span key={tag} className="lum-card-chip">
              {tag}
              <button
                type="button"
                aria-label={`Remove tag ${tag}`}
                onClick={() => onChange({ tags: fields.tags.filter((t) => t !== tag) })}
              >
                ×
              </button>
            </span>
          ))}
          <input
            id="lum-card-tag-field"
            type="text"
            placeholder="Add a tag and press Enter…"
            value={tagText}
            onChange={(e) => setTagText(e.target.value)}
            onKeyDown={(e) => {
              if (e.key === 'Enter') {
                e.preventDefault();
                onChange({ tags: addTag(fields.tags, tagText) });
                setTagText('');
              } else if (e.key === 'Backspace' && tagText === '' && fields.tags.length > 0) {
                onChange({ tags: fields.tags.slice(0, -1) });
              }
            }}
          />
        </div>

        <label className="lum-card-label" htmlFor="lum-card-phrases">
          Search phrases
        </label>
        <textarea
          id="lum-card-phrases"
          className="lum-card-phrases"
          placeholder="Synonyms, alt phrasings, related ideas — anything to help find this card later…"
          value={fields.searchPhrases}
          onChange={(e) => onChange({ searchPhrases: e.target.value })}
        />

        <div className="lum-card-label">Alert / Highlight</div>
        <p className="lum-card-hint">
          Set a date + time and pick a color. At that moment, this globe&apos;s ring turns the chosen color until you clear it.
        </p>
        <div className="lum-card-alert-row">
          <input
            type="date"
            aria-label="Alert date"
            value={alert.date}
            onChange={(e) => setAlert(pickDate(alert, e.target.value))}
          />
          <select aria-label="Alert hour" value={sel.hour} onChange={(e) => setSel({ hour: Number(e.target.value) })}>
            {HOUR_CHOICES.map((h) => (
              <option key={h} value={h}>
                {h}
              </option>
            ))}
          </select>
          <select aria-label="Alert minute" value={sel.minute} onChange={(e) => setSel({ minute: Number(e.target.value) })}>
            {MINUTE_CHOICES.map((m) => (
              <option key={m} value={m}>
                {String(m).padStart(2, '0')}
              </option>
            ))}
          </select>
          <select
            aria-label="Alert AM or PM"
            value={sel.meridiem}
            onChange={(e) => setSel({ meridiem: e.target.value as Meridiem })}
          >
            <option value="AM">AM</option>
            <option value="PM">PM</option>
          </select>
          <button
            type="button"
            className="lum-card-kind lum-card-kind-alert"
            aria-pressed={alert.kind === 'alert'}
            title="Red ring at the chosen time — urgent / needs action"
            onClick={() => setAlert(toggleKind(alert, 'alert'))}
          >
            Alert
          </button>
          <button
            type="button"
            className="lum-card-kind lum-card-kind-highlight"
            aria-pressed={alert.kind === 'highlight'}
            title="Yellow ring at the chosen time — important / reminder"
            onClick={() => setAlert(toggleKind(alert, 'highlight'))}
          >
            Highlight
          </button>
          {alertAnySet(alert) && (
            <button type="button" className="lum-card-text-btn" onClick={() => setAlert(NO_ALERT)}>
              Clear
            </button>
          )}
        </div>
        {alertIncomplete(alert) && (
          <p className="lum-card-warning" role="status">
            Pick both a date AND a time — alert is inactive until both are set.
          </p>
        )}
        <p className="lum-card-note">⌘8 turns off all alerts in this universe</p>

        {hasStamps && (
          <div className="lum-card-stamps">
            <div>Date Created: {stampText(record?.createdAt)}</div>
            <div>Last Updated: {stampText(record?.updatedAt)}</div>
          </div>
        )}

        <div className="lum-card-back-actions">
          {onSavePdf && (
            <button
              type="button"
              className="lum-card-text-btn"
              title="Save this card as a printable PDF (3-column text + drawing)"
              disabled={generating}
              onClick={() => {
                if (generating) return;
                setGenerating(true);
                void onSavePdf().finally(() => setGenerating(false));
              }}
            >
              {generating ? 'Generating…' : 'Save as PDF'}
            </button>
          )}
          {onMoveToDifferentGlobe && (
            <button
              type="button"
              className="lum-card-text-btn"
              title="Detach this card and drop it onto a different globe"
              onClick={onMoveToDifferentGlobe}
            >
              Move to a Different Globe
            </button>
          )}
        </div>
      </div>
    </div>
  );
}

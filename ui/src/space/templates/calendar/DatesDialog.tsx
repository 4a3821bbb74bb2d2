// "+ Add Dates" / "Edit Dates": which month or week a grid shows.

import { useState } from 'react';
import type { Template } from '../../state/types';
import { keyOf, MONTH_NAMES, mondayOnOrAfter, parseDateKey, startsHint, type LocalDate } from './dates';

export interface DatesDialogProps {
  t: Template;
  today: LocalDate;
  /** The button reads "Edit Dates": "Remove dates" is offered. */
  canRemove: boolean;
  onDates(month: number | null, year: number | null): void;
  onWeek(anchor: string | null): void;
  onClose(): void;
}

const clampYear = (v: string, fallback: number): number => {
  const n = Math.round(Number(v));
  return Number.isFinite(n) && v.trim() !== '' ? Math.min(2999, Math.max(1900, n)) : fallback;
};

export function DatesDialog({ t, today, canRemove, onDates, onWeek, onClose }: DatesDialogProps) {
  const month = t.kind === 'calendar-grid';
  const [picked, setPicked] = useState(() => (typeof t.weekAnchor === 'string' && parseDateKey(t.weekAnchor) ? t.weekAnchor : keyOf(today)));
  const [m, setM] = useState(() => (typeof t.month === 'number' && t.month >= 0 && t.month <= 11 ? t.month : today.month));
  const [y, setY] = useState(() => String(typeof t.year === 'number' ? t.year : today.year));
  const pickedDate = parseDateKey(picked);
  const apply = (): void => {
    if (month) onDates(m, clampYear(y, today.year));
    else if (pickedDate) onWeek(keyOf(mondayOnOrAfter(pickedDate)));
    onClose();
  };
  const remove = (): void => {
    if (month) onDates(null, null);
    else onWeek(null);
    onClose();
  };
  return (
    <div className="lum-cal-dialog" role="dialog" aria-label="Dates" data-dates-dialog onPointerDown={(e) => e.stopPropagation()} onKeyDown={(e) => e.stopPropagation()}>
      {month ? (
        <>
          <label>
            Month
            <select value={m} onChange={(e) => setM(Number(e.currentTarget.value))}>
              {MONTH_NAMES.map((name, i) => (
                <option key={name} value={i}>
                  {name}
                </option>
              ))}
            </select>
          </label>
          <label>
            Year
            <input type="number" min={1900} max={2999} value={y} onChange={(e) => setY(e.currentTarget.value)} />
          </label>
        </>
      ) : (
        <>
          <label>
            Week (pick any day)
            <input type="date" value={picked} onChange={(e) => setPicked(e.currentTarget.value)} />
          </label>
          {pickedDate && <div className="lum-cal-hint">{startsHint(pickedDate)}</div>}
        </>
      )}
      <div className="lum-cal-dialog__actions">
        {canRemove && (
          <button type="button" className="lum-chip" onClick={remove}>
            Remove dates
          </button>
        )}
        <button type="button" className="lum-chip" disabled={!month && !pickedDate} onClick={apply}>
          Apply
        </button>
      </div>
    </div>
  );
}

// The RINGS and GLOBE colour pickers of the focused globe view.

import { useCallback, useRef, useState, type KeyboardEvent } from 'react';
import { normaliseHexInput, PALETTE, PALETTE_GROUPS } from '../state/colours';
import { useDismiss } from './usePopover';

export interface ColourPickerProps {
  label: 'RINGS' | 'GLOBE';
  colour: string;
  /** RINGS only: whether the rings show; the swatch is only outlined while they are hidden. */
  visible?: boolean;
  open: boolean;
  onOpenChange(open: boolean): void;
  onColour(colour: string): void;
  onVisibleChange?(visible: boolean): void;
}

export function ColourPicker({ label, colour, visible = true, open, onOpenChange, onColour, onVisibleChange }: ColourPickerProps) {
  const ref = useRef<HTMLDivElement>(null);
  const close = useCallback(() => onOpenChange(false), [onOpenChange]);
  useDismiss(open, ref, close);
  const [hex, setHex] = useState('');
  const applyHex = () => {
    const v = normaliseHexInput(hex);
    if (v) onColour(v);
  };
  const onHexKey = (e: KeyboardEvent<HTMLInputElement>) => {
    if (e.key === 'Enter') applyHex();
  };
  const current = colour.toLowerCase();
  return (
    <div className="lum-picker" ref={ref}>
      <button type="button" className={`lum-control${open ? ' is-active' : ''}`} onClick={() => onOpenChange(!open)}>
        <span className={`lum-swatch${visible ? '' : ' is-outline'}`} style={visible ? { background: colour } : { borderColor: colour }} />
        {label}
      </button>
      {open && (
        <div className="lum-popover lum-picker__popover" role="dialog" aria-label={`${label} colour`}>
          {label === 'RINGS' && (
            <label className="lum-picker__row">
              Show rings
              <input
                type="checkbox"
                role="switch"
                aria-label="Toggle RINGS visibility"
                checked={visible}
                onChange={(e) => onVisibleChange?.(e.target.checked)}
              />
            </label>
          )}
          {PALETTE_GROUPS.map((group) => (
            <div key={group} className="lum-picker__group">
              <div className="lum-picker__group-label">{group}</div>
              <div className="lum-picker__swatches">
                {PALETTE.filter((p) => p.group === group).map((p) => (
                  <button
                    key={p.hex}
                    type="button"
                    className={`lum-swatch lum-swatch--choice${p.hex.toLowerCase() === current ? ' is-current' : ''}`}
                    style={{ background: p.hex }}
                    aria-label={group === 'Attention' ? p.name : undefined}
                    title={
                      group === 'Attention'
                        ? `${p.name} (${p.hex}) — same color the time-based alert system uses`
                        : `${p.name} (${p.hex})`
                    }
                    onClick={() => onColour(p.hex)}
                  />
                ))}
              </div>
            </div>
          ))}
          <label className="lum-picker__row">
            Custom hex
            <input className="lum-hex" value={hex} placeholder={colour} onChange={(e) => setHex(e.target.value)} onKeyDown={onHexKey} onBlur={applyHex} />
          </label>
        </div>
      )}
    </div>
  );
}

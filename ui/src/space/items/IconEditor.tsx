// The icon editor: a modal panel for a new or an existing topic icon, with
// the built-in library, the shared photo slots and a one-off photo upload.

import { useEffect, useRef, useState, type ChangeEvent } from 'react';
import { normaliseHexInput, PALETTE } from '../state/colours';
import { deleteIcon, findById, saveIcon, type IconPhotos } from '../state/ops';
import type { AppState, Id } from '../state/types';
import { ICON_LIBRARY_SLOTS, type IconLibrarySlot } from '../../storage/keys';
import { Glyph, OFFERED_ICONS } from './glyphs';
import { IconBody } from './IconBody';
import { DEFAULT_ICON_COLOUR, draftOf, LABEL_MAX, NEW_ICON_DRAFT, valuesOf, withPhoto, type IconDraft } from './iconEditorRules';
import { LIBRARY_FULL, putLibraryPhoto, readLibrary, removeLibraryPhoto } from './photoLibrary';
import { preparePhoto as prepareDefault, type PreparedPhoto } from './photos';

export interface IconEditorProps {
  iconId: Id | null;
  state: AppState;
  photos: IconPhotos;
  onApply(op: (s: AppState) => AppState): void;
  onClose(): void;
  preparePhoto?: (file: Blob) => Promise<PreparedPhoto>;
  confirm?: (text: string) => boolean;
}

export function IconEditor({ iconId, state, photos, onApply, onClose, preparePhoto = prepareDefault, confirm = (t) => window.confirm(t) }: IconEditorProps) {
  const existing = iconId === null ? undefined : findById(state.icons, iconId);
  const [draft, setDraft] = useState<IconDraft>(() => (existing ? draftOf(existing, photos) : NEW_ICON_DRAFT));
  const [library, setLibrary] = useState(readLibrary);
  const [hex, setHex] = useState(draft.colour);
  const [message, setMessage] = useState<string | null>(null);
  const panel = useRef<HTMLDivElement>(null);
  const pendingSlot = useRef<IconLibrarySlot | null>(null);
  const slotInput = useRef<HTMLInputElement>(null);

  useEffect(() => {
    const key = (e: KeyboardEvent) => {
      if (e.key === 'Escape') {
        e.stopPropagation();
        onClose();
      }
    };
    window.addEventListener('keydown', key, true);
    return () => window.removeEventListener('keydown', key, true);
  }, [onClose]);

  // The icon went away under the editor (undo, another gesture): nothing to edit.
  if (iconId !== null && !existing) return null;

  const patch = (p: Partial<IconDraft>) => setDraft((d) => ({ ...d, ...p }));
  const setColour = (c: string) => {
    patch({ colour: c });
    setHex(c);
  };
  const applyHex = () => {
    const v = normaliseHexInput(hex);
    if (v) setColour(v.toUpperCase());
    else setHex(draft.colour);
  };

  const prepare = async (file: File | undefined): Promise<string | null> => {
    if (!file) return null;
    const out = await preparePhoto(file);
    if (!out.ok) {
      setMessage(out.message);
      return null;
    }
    setMessage(null);
    return out.dataUrl;
  };

  const onUpload = async (e: ChangeEvent<HTMLInputElement>) => {
    const file = e.currentTarget.files?.[0];
    e.currentTarget.value = '';
    const data = await prepare(file);
    if (data) setDraft((d) => withPhoto(d, data));
  };

  const onSlotUpload = async (e: ChangeEvent<HTMLInputElement>) => {
    const file = e.currentTarget.files?.[0];
    e.currentTarget.value = '';
    const slot = pendingSlot.current;
    const data = await prepare(file);
    if (!data || slot === null) return;
    if (!putLibraryPhoto(slot, data)) {
      setMessage(LIBRARY_FULL);
      return;
    }
    setLibrary(readLibrary());
    setDraft((d) => withPhoto(d, data));
  };

  const save = () => {
    const values = valuesOf(draft);
    onApply((s) => saveIcon(s, iconId, values, photos).state);
    onClose();
  };

  const remove = () => {
    if (iconId === null || !confirm('Delete this icon? Any globes attached to it will revert to gray.')) return;
    onApply((s) => deleteIcon(s, iconId));
    onClose();
  };

  const isDefault = draft.colour.toUpperCase() === DEFAULT_ICON_COLOUR;
  const preview = { id: iconId ?? 'preview', ...valuesOf(draft), x: 0, y: 0, size: 96 };

  return (
    <div className="lum-modal-backdrop lum-icon-editor-backdrop" onPointerDown={(e) => e.target === e.currentTarget && onClose()}>
      <div ref={panel} className="lum-icon-editor" role="dialog" aria-modal="true" aria-label={existing ? 'Edit Icon' : 'New Topic Icon'}>
        <header className="lum-icon-editor__head">
          <h2>{existing ? 'Edit Icon' : 'New Topic Icon'}</h2>
          <button type="button" className="lum-icon-editor__close" aria-label="Close" onClick={onClose}>
            ×
          </button>
        </header>
        <div className="lum-icon-editor__preview">
          <div className="lum-icon-editor__preview-at">
            <IconBody icon={preview} photo={draft.source.kind === 'photo' ? draft.source.dataUrl : undefined} mode="space" onPress={() => {}} />
          </div>
        </div>
        <label className="lum-icon-editor__section">
          <span className="lum-icon-editor__title">Label</span>
          <input type="text" value={draft.label} maxLength={LABEL_MAX} placeholder="Optional" onChange={(e) => patch({ label: e.currentTarget.value.slice(0, LABEL_MAX) })} />
        </label>
        <section className="lum-icon-editor__section">
          <span className="lum-icon-editor__title">
            Icon color{' '}
            {isDefault ? (
              <em className="lum-icon-editor__tag">default</em>
            ) : (
              <em className="lum-icon-editor__tag">
                custom ·{' '}
                <button type="button" className="lum-link" onClick={() => setColour(DEFAULT_ICON_COLOUR)}>
                  reset
                </button>
              </em>
            )}
          </span>
          <div className="lum-icon-editor__swatches">
            <button
              type="button"
              className={`lum-icon-editor__swatch lum-icon-editor__swatch--none${draft.noBorder ? ' is-on' : ''}`}
              title="No border (keeps the icon color)"
              aria-pressed={draft.noBorder}
              onClick={() => patch({ noBorder: !draft.noBorder })}
            />
            {PALETTE.map((p) => (
              <button
                key={p.hex}
                type="button"
                className={`lum-icon-editor__swatch${draft.colour.toUpperCase() === p.hex ? ' is-on' : ''}`}
                title={`${p.name} (${p.hex})`}
                aria-label={`${p.name} (${p.hex})`}
                style={{ background: p.hex }}
                onClick={() => setColour(p.hex)}
              />
            ))}
            <input
              type="text"
              className="lum-icon-editor__hex"
              value={hex}
              placeholder="#6DA3C4"
              aria-label="Custom hex color"
              maxLength={7}
              onChange={(e) => setHex(e.currentTarget.value)}
              onBlur={applyHex}
              onKeyDown={(e) => e.key === 'Enter' && applyHex()}
            />
          </div>
        </section>
        <section className="lum-icon-editor__section">
          <span className="lum-icon-editor__title">Library</span>
          <div className="lum-icon-editor__library">
            {OFFERED_ICONS.map((i) => (
              <button
                key={i.key}
                type="button"
                className={`lum-icon-editor__tile${draft.source.kind === 'builtin' && draft.source.key === i.key ? ' is-on' : ''}`}
                onClick={() => patch({ source: { kind: 'builtin', key: i.key } })}
              >
                <span className="lum-icon-editor__tile-glyph" style={{ color: i.colour }}>
                  <Glyph iconKey={i.key} size={26} />
                </span>
                <span>{i.label}</span>
              </button>
            ))}
          </div>
        </section>
        <section className="lum-icon-editor__section">
          <span className="lum-icon-editor__title">
            Your photos <em className="lum-icon-editor__note">reusable across all universes</em>
          </span>
          <div className="lum-icon-editor__slots">
            {ICON_LIBRARY_SLOTS.map((slot, i) => {
              const data = library[i];
              return data ? (
                <div key={slot} className="lum-icon-editor__slot">
                  <button type="button" className="lum-icon-editor__slot-photo" title="Use this photo for the icon" onClick={() => setDraft((d) => withPhoto(d, data))}>
                    <img src={data} alt="" />
                  </button>
                  <button
                    type="button"
                    className="lum-icon-editor__slot-remove"
                    title="Remove this photo from the library"
                    onClick={() => {
                      removeLibraryPhoto(slot);
                      setLibrary(readLibrary());
                    }}
                  >
                    ×
                  </button>
                </div>
              ) : (
                <button
                  key={slot}
                  type="button"
                  className="lum-icon-editor__slot is-empty"
                  title="Upload a photo to save here"
                  data-slot-empty={slot}
                  onClick={() => {
                    pendingSlot.current = slot;
                    slotInput.current?.click();
                  }}
                >
                  <span>+</span>
                  <span>Photo</span>
                </button>
              );
            })}
            <input ref={slotInput} type="file" accept="image/*" hidden data-slot-input onChange={(e) => void onSlotUpload(e)} />
          </div>
        </section>
        <section className="lum-icon-editor__section">
          <span className="lum-icon-editor__title">Or upload a photo</span>
          <label className="lum-button lum-icon-editor__upload">
            Choose image…
            <input type="file" accept="image/*" hidden data-upload-input onChange={(e) => void onUpload(e)} />
          </label>
          <span className="lum-icon-editor__hint">JPG / PNG / SVG · max 5 MB</span>
          {draft.source.kind === 'photo' && (
            <p className="lum-icon-editor__hint">Photo will be auto-cropped to a square. Drag-to-reframe comes in a future update.</p>
          )}
          {message && (
            <p className="lum-icon-editor__message" role="alert">
              {message}
            </p>
          )}
        </section>
        <footer className="lum-icon-editor__foot">
          {existing && (
            <button type="button" className="lum-button lum-button--danger" onClick={remove}>
              Delete
            </button>
          )}
          <span className="lum-spacer" />
          <button type="button" className="lum-button" onClick={onClose}>
            Cancel
          </button>
          <button type="button" className="lum-button lum-button--primary" disabled={draft.source.kind === 'photo' && draft.source.dataUrl === ''} onClick={save}>
            {existing ? 'Save' : 'Create Icon'}
          </button>
        </footer>
      </div>
    </div>
  );
}

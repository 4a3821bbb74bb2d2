// The drafting window: one card at a time, written beside the main window and
// handed to its staging tray. Only the blob and card text stores run here;
// the app state belongs to the main window.

import { useCallback, useEffect, useRef, useState } from 'react';
import { CardEditor } from '../editor/CardEditor';
import { iconClass } from '../editor/icons';
import { flush } from '../meta';
import { hostWindow, isHost } from '../../host';
import { product } from '../../product';
import { leaveCardTextStore } from '../../storage/cardTextStore';
import { onKvChange } from '../../storage/facilities/kv';
import { KEY_ACTIVE_UNIVERSE_ID } from '../../storage/keys';
import { getActiveUniverseId, getUniverse } from '../../storage/universes/registry';
import { Logo } from '../../space/shell/header/icons';
import { announceDraftedCard, makeDraftCardId, queueDraftedCard } from './draftCards';
import { DRAFT_SAVE_FAILED_TEXT } from './openDraftWindow';
import '../../space/shell/styles/fonts';
import './drafting.css';

export interface DraftingWindowProps {
  /** The card named in the window's query, if any. */
  initialCardId: string | null;
  alert?: (text: string) => void;
  closeWindow?: () => void;
}

function closeThisWindow(): void {
  if (isHost()) {
    hostWindow.close().catch((err: unknown) => console.warn('[drafting] could not close the window:', err));
  } else {
    window.close();
  }
}

const brand = product.identifier.split('.')[1] ?? '';

/** Saves in the background; a failure is logged and the records stay dirty for the next try. */
function saveQuietly(): void {
  flush().catch((err: unknown) => console.warn('[drafting] flush failed:', err));
}

/** Going away: what the write cannot finish in time is kept for the next window. */
function saveOnLeaving(): void {
  leaveCardTextStore(getActiveUniverseId()).catch((err: unknown) => console.warn('[drafting] flush failed:', err));
}

function useActiveUniverse(): { id: string | null; name: string } {
  const [id, setId] = useState(getActiveUniverseId);
  const [name, setName] = useState('…');
  useEffect(
    () =>
      onKvChange((key) => {
        if (key === KEY_ACTIVE_UNIVERSE_ID || key === null) setId(getActiveUniverseId());
      }),
    [],
  );
  useEffect(() => {
    if (id === null) {
      setName('(no active universe)');
      return;
    }
    let live = true;
    setName('…');
    getUniverse(id).then(
      (u) => live && setName(u ? u.name : '(missing universe)'),
      () => live && setName('(missing universe)'),
    );
    return () => {
      live = false;
    };
  }, [id]);
  return { id, name };
}

export function DraftingWindow({ initialCardId, alert = (t) => window.alert(t), closeWindow = closeThisWindow }: DraftingWindowProps) {
  const universe = useActiveUniverse();
  const [cardId, setCardId] = useState(() => initialCardId ?? makeDraftCardId());
  const [busy, setBusy] = useState(false);
  const announced = useRef(new Set<string>());

  useEffect(() => {
    document.title = `${product.productName} — Draft`;
  }, []);

  // Each card shown here goes to its universe's tray, once per card; its
  // opening write is stored first so the main window reads the card whole.
  useEffect(() => {
    const universeId = universe.id;
    if (universeId === null || announced.current.has(cardId)) return;
    announced.current.add(cardId);
    void (async () => {
      try {
        await flush();
      } catch (err) {
        console.warn('[drafting] flush failed:', err);
      }
      try {
        queueDraftedCard(universeId, cardId);
      } catch (err) {
        console.warn('[drafting] could not queue pending orphan:', err);
      }
      announceDraftedCard(universeId, cardId);
    })();
  }, [cardId, universe.id]);

  // A close from the title bar does not wait, so save whenever the window steps back.
  useEffect(() => {
    const onHidden = (): void => {
      if (document.visibilityState === 'hidden') saveQuietly();
    };
    window.addEventListener('blur', saveQuietly);
    window.addEventListener('pagehide', saveOnLeaving);
    window.addEventListener('beforeunload', saveOnLeaving);
    document.addEventListener('visibilitychange', onHidden);
    return () => {
      window.removeEventListener('blur', saveQuietly);
      window.removeEventListener('pagehide', saveOnLeaving);
      window.removeEventListener('beforeunload', saveOnLeaving);
      document.removeEventListener('visibilitychange', onHidden);
    };
  }, []);

  /** Saves, then runs `next`; a failed save keeps the card on screen and says so. */
  const saveThen = useCallback(
    async (next: () => void) => {
      setBusy(true);
      try {
        await flush();
      } catch (err) {
        console.warn('[drafting] flush failed:', err);
        alert(DRAFT_SAVE_FAILED_TEXT);
        return;
      } finally {
        setBusy(false);
      }
      next();
    },
    [alert],
  );

  const hasUniverse = universe.id !== null;

  return (
    <div className="lum-drafting" data-mode-fixed="true">
      <header className="lum-drafting-header">
        <Logo size={30} />
        <span className="lum-drafting-brand">{brand}</span>
        <span className="lum-drafting-target">
          Drafting to: <strong>{universe.name}</strong>
        </span>
        <button
          type="button"
          className={`lum-drafting-close ${iconClass('close-light')}`}
          title="Save this card and close the window"
          aria-label="Save this card and close the window"
          disabled={busy}
          onClick={() => void saveThen(closeWindow)}
        />
      </header>
      <main className="lum-drafting-main lum-card-drafting">
        {hasUniverse ? (
          <CardEditor key={cardId} id={cardId} isOrphan />
        ) : (
          <p className="lum-drafting-empty">No active universe in the main tab — open the app first.</p>
        )}
      </main>
      <footer className="lum-drafting-footer">
        <button
          type="button"
          className="lum-drafting-new"
          title="Save the current draft and start a fresh one"
          disabled={!hasUniverse || busy}
          onClick={() => void saveThen(() => setCardId(makeDraftCardId()))}
        >
          + New Card
        </button>
      </footer>
    </div>
  );
}

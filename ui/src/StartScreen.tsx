import { useState } from 'react';
import { product } from './product';
import { TermsGate } from './storage/boot/TermsGate';
import { acceptTerms, termsNeeded } from './storage/boot/terms';
import type { AppState } from './space/state/types';

export interface StartScreenProps {
  universeName?: string;
  appState?: AppState;
}

/** Distinct card ids on globes, on cubes and in the staging tray. */
export function cardCount(state: AppState): number {
  const ids = new Set<string>([
    ...state.globes.flatMap((g) => g.cardIds),
    ...(state.cubes ?? []).flatMap((c) => c.cardIds),
    ...state.orphanCardIds,
  ]);
  return ids.size;
}

// Shown once start-up has settled the universe, until the main window shell exists.
export function StartScreen({ universeName, appState }: StartScreenProps) {
  const [gate, setGate] = useState(() => universeName !== undefined && termsNeeded());
  return (
    <main className="lum-start" data-testid="start-screen">
      <h1>{product.productName}</h1>
      {universeName !== undefined && appState && (
        <p data-testid="start-universe">
          <span data-testid="start-universe-name">{universeName}</span> ·{' '}
          <span data-testid="start-card-count">{cardCount(appState)}</span> cards
        </p>
      )}
      <p>Version {product.version}</p>
      {gate && <TermsGate onAccept={() => acceptTerms()} onAccepted={() => setGate(false)} />}
    </main>
  );
}

// Names the user gave (universes, globes, cubes, card headlines) taken out of
// log text before it is shown or sent, after home folders were shortened.

import { scrubMessage } from './consoleTap';

export const NAME_PLACEHOLDER = '[name]';
/** Shorter names would blank out ordinary words; they carry next to nothing. */
const MIN_NAME_LENGTH = 2;

function escapeRegExp(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}

export interface Redactor {
  (text: string): string;
}

/** A redactor for `names`: each name (longest first) wherever it is not part of a longer word. */
export function makeRedactor(names: Iterable<string>): Redactor {
  const unique = [...new Set([...names].map((n) => n.trim()).filter((n) => n.length >= MIN_NAME_LENGTH && n !== 'Untitled'))];
  unique.sort((a, b) => b.length - a.length);
  if (unique.length === 0) return (text) => scrubMessage(text);
  const pattern = new RegExp(`(?<![\\p{L}\\p{N}])(?:${unique.map(escapeRegExp).join('|')})(?![\\p{L}\\p{N}])`, 'gu');
  return (text) => scrubMessage(text.replace(pattern, NAME_PLACEHOLDER));
}

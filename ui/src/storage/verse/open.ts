// Opening a .verse file: from the Index's file chooser, or from a path the
// host hands over (Finder opening). Each first saves the open universe; the
// parse outcome then decides what opens.

import { releaseSwitchGuard, takeSwitchGuard } from '../switchGuard';
import { fullSaveFirst } from '../universes/fullSave';
import { enterUniverse, entryFailureText } from '../universes/enter';
import type { UniverseRecord } from '../universes/types';
import { errorText, windowActions } from '../universes/windowContext';
import { verseHost, type VerseHost } from './host';
import { importAsNewCopy, importUniverseFromFile, parseUniversePayload, type ParseResult } from './parse';
import { saveUniverseToFile } from './saveToFile';

/** What the Index's hidden file chooser accepts. */
export const VERSE_ACCEPT = '.verse,.json,application/json';

export const TOO_NEW_TEXT = 'This verse was made with a newer version — please update the app.';
export const UNREADABLE_TEXT =
  'That file could not be opened as a universe. Make sure it’s a .verse file exported from Lumora.';
export const OPEN_FAILED_TEXT = 'Couldn\'t open that .verse file.';
const NOT_OPENED = 'the file was not opened';
export const DAMAGED_TEXT = 'This file was changed or damaged after it was saved.';

export const DAMAGED_QUESTION =
  `${DAMAGED_TEXT}\n\n` + 'OK  →  open it anyway\n' + 'Cancel  →  leave it closed';

export function forkQuestion(existingName: string, suggestedName: string): string {
  return (
    `This file is your "${existingName}" universe, but the file was renamed to "${suggestedName}".\n\n` +
    `OK  →  create a SEPARATE new universe named "${suggestedName}"\n` +
    `Cancel  →  open your existing "${existingName}"`
  );
}

async function enterOr(record: UniverseRecord, onFailure: (err: unknown) => void): Promise<void> {
  try {
    await enterUniverse(record);
  } catch (err) {
    onFailure(err);
  }
}

/** Acts on a parse outcome: messages, the fork question, and entering the universe. */
export async function handleParseResult(result: ParseResult, host: VerseHost = verseHost()): Promise<void> {
  const ui = windowActions();
  if (result.status === 'too-new') {
    ui.alert(TOO_NEW_TEXT);
    return;
  }
  if (result.status === 'error') {
    ui.alert(UNREADABLE_TEXT);
    return;
  }
  if (result.status === 'damaged') {
    if (!ui.confirm(DAMAGED_QUESTION)) {
      console.warn('[verse] a damaged file was left closed');
      return;
    }
    await handleParseResult(await parseUniversePayload(result.text, result.fileName, { acceptDamaged: true }), host);
    return;
  }
  if (!takeSwitchGuard('import-open')) return;
  try {
    if (result.status === 'choose-copy') {
      const fork = ui.confirm(forkQuestion(result.existing.name, result.suggestedName));
      const target = fork ? await importAsNewCopy(result.suggestedName, result.bundle) : result.existing;
      await enterOr(target, (err) => {
        console.error('[universes] open/fork unpack failed:', err);
        ui.alert(entryFailureText(`Couldn't open that universe.`, `Couldn't open that universe.`, err));
      });
      return;
    }
    const { universe } = result;
    // An old backup without the envelope gets a proper .verse file at once.
    if (result.wasLegacy && !result.existed) await saveUniverseToFile(universe.id, host);
    await enterOr(universe, (err) => {
      console.error('[universes] import unpack failed:', err);
      ui.alert(
        entryFailureText(
          `"${universe.name}" was imported and added to your universe list, but couldn't be opened automatically — staying on the current universe.`,
          `"${universe.name}" was imported and added to your universe list, but couldn't be opened.`,
          err,
        ),
      );
    });
  } catch (err) {
    releaseSwitchGuard();
    throw err;
  }
}

/** The Index's "Open a .verse file" chooser picked `file`. */
export async function openVerseFile(file: Blob & { name: string }, host: VerseHost = verseHost()): Promise<void> {
  try {
    if (!(await fullSaveFirst(NOT_OPENED))) return;
    await handleParseResult(await importUniverseFromFile(file), host);
  } catch (err) {
    console.error('[verse] open from file failed:', err);
    windowActions().alert(`${OPEN_FAILED_TEXT}\n\n${errorText(err)}`);
  }
}

let lastOpenedPath: string | null = null;

/** Forgets the remembered path (tests; a reload does it otherwise). */
export function resetLastOpenedPath(): void {
  lastOpenedPath = null;
}

function fileNameOfPath(path: string): string {
  const cut = Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  return cut >= 0 ? path.slice(cut + 1) : path;
}

/** Opens a document the host handed over; the same path twice in a row is ignored. */
export async function openVerseFromPath(path: string, host: VerseHost = verseHost()): Promise<void> {
  if (path === lastOpenedPath) return;
  lastOpenedPath = path;
  try {
    await host.takePendingVerse();
  } catch {
    /* only clears the host's slot */
  }
  try {
    if (!(await fullSaveFirst(NOT_OPENED))) {
      // Opening the same document again must be possible once saving works.
      lastOpenedPath = null;
      return;
    }
    const bytes = await host.readFileBytes(path);
    const text = new TextDecoder('utf-8').decode(bytes);
    await handleParseResult(await parseUniversePayload(text, fileNameOfPath(path)), host);
  } catch (err) {
    console.error('[verse] open from path failed:', err);
    windowActions().alert(`${OPEN_FAILED_TEXT}\n\n${errorText(err)}`);
  }
}

/**
 * Inside the host: opens documents announced by `verse-open`, then the one
 * waiting in the host's slot. Returns the function that stops listening.
 */
export function wireVerseOpen(host: VerseHost = verseHost()): () => void {
  if (!host.isHost()) return () => {};
  let mounted = true;
  let unlisten: (() => void) | null = null;
  void (async () => {
    try {
      const off = await host.listenVerseOpen((path) => {
        if (path) void openVerseFromPath(path, host);
      });
      if (!mounted) {
        off();
        return;
      }
      unlisten = off;
      const pending = await host.takePendingVerse();
      if (pending && mounted) await openVerseFromPath(pending, host);
    } catch (err) {
      console.warn('[verse] open wiring failed:', err);
    }
  })();
  return () => {
    mounted = false;
    unlisten?.();
  };
}

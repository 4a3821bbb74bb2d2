// The markup of a live writing area, read on every keystroke. Once a full walk
// found every element in the area clean, a mutation observer tells what the
// engine changed since: typed text adds no element, and an added or
// re-attributed element is checked alone instead of walking 20 KB of card.
// Anything foreign sends the whole area through the purifier, and full walks
// go on until one finds the area clean again.

import { cleanMarkupOf, isCleanCardElement, sanitizeCardHtml } from './sanitize';

export interface LiveCardHtml {
  /** The area's markup, sanitised. */
  read(): string;
  disconnect(): void;
}

/** A node added to the area leaves it clean: text, or clean elements all the way down with no comment. */
function addedClean(node: Node): boolean {
  if (node.nodeType === Node.TEXT_NODE) return true;
  if (node.nodeType !== Node.ELEMENT_NODE) return false;
  if (!isCleanCardElement(node as Element)) return false;
  const walk = document.createTreeWalker(node, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_COMMENT);
  for (let n = walk.nextNode(); n; n = walk.nextNode()) {
    if (n.nodeType !== Node.ELEMENT_NODE || !isCleanCardElement(n as Element)) return false;
  }
  return true;
}

function recordClean(area: Element, r: MutationRecord): boolean {
  if (r.type === 'attributes') {
    // The area's own attributes are the app's, and no part of its markup.
    return r.target === area || (r.target.nodeType === Node.ELEMENT_NODE && isCleanCardElement(r.target as Element));
  }
  if (r.type === 'childList') {
    for (const node of Array.from(r.addedNodes)) if (!addedClean(node)) return false;
  }
  return true;
}

export function watchCardHtml(area: Element): LiveCardHtml {
  let verified = false;
  const check = (records: MutationRecord[]): void => {
    if (!verified) return;
    // Nodes are checked as they are now: any later change to them comes as a record of its own.
    for (const r of records) {
      if (!recordClean(area, r)) {
        verified = false;
        return;
      }
    }
  };
  const observer = new MutationObserver(check);
  // Text edits change no element, so character data needs no record.
  observer.observe(area, { subtree: true, childList: true, attributes: true });
  return {
    read() {
      check(observer.takeRecords());
      if (verified) return area.innerHTML;
      const clean = cleanMarkupOf(area);
      if (clean !== null) {
        verified = true;
        return clean;
      }
      return sanitizeCardHtml(area.innerHTML);
    },
    disconnect() {
      observer.disconnect();
      verified = false;
    },
  };
}

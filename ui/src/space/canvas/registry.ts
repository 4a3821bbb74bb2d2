// Drawn elements by item, so gestures can move them directly instead of
// redrawing the canvas on every pointer event.

export type ItemKind = 'globe' | 'cube' | 'icon' | 'sign' | 'template' | 'port' | 'snow';

export const itemKey = (kind: ItemKind, id: string) => `${kind}:${id}`;

export class ElementRegistry {
  private readonly elements = new Map<string, HTMLElement>();
  private readonly refs = new Map<string, (el: HTMLElement | null) => void>();

  /** A stable ref callback for the item's outermost positioned element. */
  ref(kind: ItemKind, id: string): (el: HTMLElement | null) => void {
    const key = itemKey(kind, id);
    let r = this.refs.get(key);
    if (!r) {
      r = (el) => {
        if (el) this.elements.set(key, el);
        else this.elements.delete(key);
      };
      this.refs.set(key, r);
    }
    return r;
  }

  get(kind: ItemKind, id: string): HTMLElement | undefined {
    return this.elements.get(itemKey(kind, id));
  }

  /** The item's body: the element it is selected, hit and measured by. */
  body(kind: ItemKind, id: string): HTMLElement | undefined {
    const el = this.get(kind, id);
    if (!el) return undefined;
    return (el.querySelector('[data-body]') as HTMLElement | null) ?? el;
  }

  entries(): IterableIterator<[string, HTMLElement]> {
    return this.elements.entries();
  }
}

/**
 * Moves elements by a translation in stage units and puts them back
 * afterwards. Moved elements are lifted onto their own layer for the
 * gesture, so each move only shifts that layer.
 */
export class Nudges {
  private readonly moved = new Set<HTMLElement>();

  /** The elements moved now (a live set). */
  get elements(): ReadonlySet<HTMLElement> {
    return this.moved;
  }

  set(el: HTMLElement | undefined, dx: number, dy: number): void {
    if (!el) return;
    if (!this.moved.has(el)) {
      el.classList.add('is-lifted');
      this.moved.add(el);
    }
    el.style.translate = `${dx}px ${dy}px`;
  }

  clear(): void {
    for (const el of this.moved) {
      el.style.translate = '';
      el.classList.remove('is-lifted');
    }
    this.moved.clear();
  }
}

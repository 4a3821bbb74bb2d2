// Closes a floating panel on a press outside it (and outside any element
// marked as its opener) and on Escape.

import { useEffect, type RefObject } from 'react';

export function useDismiss(panel: RefObject<HTMLElement | null>, onClose: () => void, openerSelector?: string): void {
  useEffect(() => {
    const press = (e: PointerEvent): void => {
      const target = e.target as Element | null;
      if (!target || panel.current?.contains(target)) return;
      if (openerSelector && target.closest?.(openerSelector)) return;
      onClose();
    };
    const key = (e: KeyboardEvent): void => {
      if (e.key === 'Escape') onClose();
    };
    window.addEventListener('pointerdown', press, true);
    window.addEventListener('keydown', key, true);
    return () => {
      window.removeEventListener('pointerdown', press, true);
      window.removeEventListener('keydown', key, true);
    };
  }, [panel, onClose, openerSelector]);
}

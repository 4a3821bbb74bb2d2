// The header's menus. One menu is open at a time; a press outside the bar
// closes it, and while one is open, pointing at another button switches.

import { useEffect, useRef } from 'react';
import type { MenuId } from '../uiState';
import type { Menu, MenuAction } from './menus';
import { formatShortcuts } from '../../../host/platform';

export interface MenuBarProps {
  menus: Menu[];
  openMenu: MenuId | null;
  indexOpen: boolean;
  indexShown: boolean;
  onOpenMenuChange(menu: MenuId | null): void;
  onToggleIndex(): void;
  onChoose(action: MenuAction): void;
}

export function MenuBar({ menus, openMenu, indexOpen, indexShown, onOpenMenuChange, onToggleIndex, onChoose }: MenuBarProps) {
  const bar = useRef<HTMLElement>(null);

  useEffect(() => {
    if (openMenu === null) return;
    const onPress = (e: PointerEvent): void => {
      if (bar.current && e.target instanceof Node && bar.current.contains(e.target)) return;
      onOpenMenuChange(null);
    };
    document.addEventListener('pointerdown', onPress, true);
    return () => document.removeEventListener('pointerdown', onPress, true);
  }, [openMenu, onOpenMenuChange]);

  return (
    <nav className="lum-menubar" ref={bar} aria-label="Main menu">
      {indexShown && (
        <button
          type="button"
          className="lum-menubar-button"
          data-active={indexOpen || undefined}
          aria-pressed={indexOpen}
          data-tour-anchor="index"
          title="Master overview — every universe, globe, and card"
          onClick={onToggleIndex}
        >
          Index
        </button>
      )}
      {menus.map((menu) => {
        const open = openMenu === menu.id;
        return (
          <div className="lum-menu" key={menu.id}>
            <button
              type="button"
              className="lum-menubar-button"
              aria-haspopup="menu"
              aria-expanded={open}
              data-active={open || undefined}
              data-menu={menu.id}
              data-tour-anchor={menu.anchor}
              onClick={() => onOpenMenuChange(open ? null : menu.id)}
              onPointerEnter={() => {
                if (openMenu !== null && !open) onOpenMenuChange(menu.id);
              }}
            >
              {menu.label}
            </button>
            {open && (
              <div className="lum-menu-popup" role="menu" aria-label={menu.label}>
                {menu.entries.map((entry) => (
                  <button
                    type="button"
                    role="menuitem"
                    key={entry.label}
                    className="lum-menu-item"
                    onClick={() => {
                      onOpenMenuChange(null);
                      onChoose(entry.action);
                    }}
                  >
                    <span className="lum-menu-label">
                      {entry.label}
                      {entry.done && <span className="lum-menu-done"> ✓</span>}
                    </span>
                    {entry.hint && <span className="lum-menu-hint">{formatShortcuts(entry.hint)}</span>}
                  </button>
                ))}
                {menu.note && <div className="lum-menu-note">{menu.note}</div>}
              </div>
            )}
          </div>
        );
      })}
    </nav>
  );
}

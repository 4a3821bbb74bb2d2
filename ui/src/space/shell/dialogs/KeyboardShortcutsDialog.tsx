import { formatShortcuts } from '../../../host/platform';
import { Modal } from './Modal';

export interface ShortcutRow {
  group: string;
  keys: string;
  meaning: string;
}

export const SHORTCUTS: readonly ShortcutRow[] = [
  { group: 'Create', keys: '⌘K', meaning: 'New card' },
  { group: 'Create', keys: '⌘G', meaning: 'New globe' },
  { group: 'Create', keys: '⌘L', meaning: 'Line picker' },
  { group: 'Create', keys: '⌘;', meaning: 'Show / hide the Create palette' },
  { group: 'Find & move around', keys: '⌘F', meaning: 'Search' },
  { group: 'Find & move around', keys: 'Double-click', meaning: 'A globe or cube → straight to its cards' },
  { group: 'Find & move around', keys: '← →', meaning: 'Walk through cards like slides (card open)' },
  { group: 'Find & move around', keys: '⌃ scroll', meaning: 'Zoom an open card (pinch works too)' },
  { group: 'Select & tidy', keys: '⌘-click', meaning: 'Pick several tray cards (or drag a lasso across them)' },
  { group: 'Select & tidy', keys: 'Delete', meaning: 'Remove whatever the lasso holds' },
  { group: 'Select & tidy', keys: '⌘8', meaning: 'Turn off all alerts' },
  { group: 'While writing', keys: '⌘B', meaning: 'Bold' },
  { group: 'While writing', keys: '⌘Z / ⇧⌘Z', meaning: 'Undo / redo' },
  { group: 'While writing', keys: '⌘S', meaning: 'Save now (it autosaves anyway)' },
  { group: 'Just for fun', keys: '⌘7', meaning: 'Snow globe' },
];

function groups(rows: readonly ShortcutRow[]): [string, ShortcutRow[]][] {
  const out = new Map<string, ShortcutRow[]>();
  for (const row of rows) out.set(row.group, [...(out.get(row.group) ?? []), row]);
  return [...out];
}

export function KeyboardShortcutsDialog({ onClose }: { onClose(): void }) {
  return (
    <Modal title="Keyboard Shortcuts" label="Keyboard Shortcuts" closeLabel="Close Keyboard Shortcuts" closeOnBackdrop={false} onClose={onClose}>
      {groups(SHORTCUTS).map(([group, rows]) => (
        <section key={group} className="lum-shortcut-group">
          <h3>{group}</h3>
          <dl>
            {rows.map((row) => (
              <div key={row.keys} className="lum-shortcut-row">
                <dt>
                  <kbd>{formatShortcuts(row.keys)}</kbd>
                </dt>
                <dd>{row.meaning}</dd>
              </div>
            ))}
          </dl>
        </section>
      ))}
    </Modal>
  );
}

// Built-in icon glyphs: each key maps to a label, a default colour and a
// glyph from the bundled icon set. Keys from stored data only ever go through
// this table; an unknown key draws nothing.

import {
  Bell,
  BookOpen,
  Camera,
  Coffee,
  DollarSign,
  FileText,
  Heart,
  House,
  Lamp,
  Lightbulb,
  Moon,
  Music,
  Orbit,
  Palette,
  PenLine,
  Plane,
  Rocket,
  Satellite,
  SquareCheck,
  Star,
  Target,
  Timer,
  Users,
  UtensilsCrossed,
  Footprints,
  Apple,
  FolderKanban,
  type LucideIcon,
} from 'lucide-react';

export interface BuiltinIcon {
  key: string;
  label: string;
  colour: string;
  glyph: LucideIcon;
}

const entry = (key: string, label: string, colour: string, glyph: LucideIcon): [string, BuiltinIcon] => [key, { key, label, colour, glyph }];

/** The ones the icon editor offers, in its order. */
export const OFFERED_ICONS: readonly BuiltinIcon[] = [
  entry('moon', 'Moon', '#8A8AD6', Moon),
  entry('solar', 'Solar System', '#D68B5E', Orbit),
  entry('station', 'Space Station', '#6DA3C4', Satellite),
  entry('rocket', 'Rocket', '#E85A4F', Rocket),
  entry('reminder', 'Reminder', '#E85A4F', Bell),
  entry('health', 'Health', '#7DA37A', Heart),
  entry('home', 'Home', '#5FB5B0', House),
  entry('documents', 'Documents', '#B8956B', FileText),
  entry('lamp', 'Lamp', '#F3D34A', Lamp),
  entry('running', 'Running', '#7DA37A', Footprints),
  entry('meal', 'Meal', '#C47AB0', UtensilsCrossed),
  entry('coffee', 'Coffee', '#B8956B', Coffee),
].map(([, v]) => v);

const LEGACY: readonly BuiltinIcon[] = [
  entry('memories', 'Memories', '#6DA3C4', Camera),
  entry('writing', 'Writing', '#6DA3C4', PenLine),
  entry('finance', 'Finance', '#D68B5E', DollarSign),
  entry('ideas', 'Ideas', '#F3D34A', Lightbulb),
  entry('projects', 'Projects', '#B8956B', FolderKanban),
  entry('people', 'People', '#6DA3C4', Users),
  entry('travel', 'Travel', '#8A8AD6', Plane),
  entry('food', 'Food', '#C47AB0', Apple),
  entry('time', 'Time', '#9298A3', Timer),
  entry('goals', 'Goals', '#E85A4F', Target),
  entry('tasks', 'Tasks', '#7DA37A', SquareCheck),
  entry('music', 'Music', '#8A8AD6', Music),
  entry('art', 'Art', '#C47AB0', Palette),
  entry('books', 'Books', '#C47AB0', BookOpen),
  entry('favorite', 'Favorite', '#F3D34A', Star),
].map(([, v]) => v);

// A Map, not an object: "constructor" or "__proto__" as a key finds nothing.
const BY_KEY: ReadonlyMap<string, BuiltinIcon> = new Map([...OFFERED_ICONS, ...LEGACY].map((i) => [i.key, i]));

export function builtinIcon(key: unknown): BuiltinIcon | undefined {
  return typeof key === 'string' ? BY_KEY.get(key) : undefined;
}

/** The glyph of a key in the current colour, or nothing for a key that matches none. */
export function Glyph({ iconKey, size }: { iconKey: string; size?: number | string }) {
  const icon = builtinIcon(iconKey);
  if (!icon) return null;
  const G = icon.glyph;
  return <G className="lum-glyph" data-glyph={icon.key} width={size ?? '100%'} height={size ?? '100%'} strokeWidth={1.75} aria-hidden />;
}

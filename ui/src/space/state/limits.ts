export const MAX_GLOBE_CARDS = 28;
/** From this many cards, adding one more to the focused globe asks first. */
export const GLOBE_ASK_FROM = 22;
export const MAX_CUBE_CARDS = 6;
/** Snapshots kept in each direction of the undo history. */
export const UNDO_DEPTH = 50;
export const PRESENT_HEADLINE_MAX = 80;

/** Stage units that one full normalised width / height spans. */
export const STAGE_UNITS_X = 1600;
export const STAGE_UNITS_Y = 1000;

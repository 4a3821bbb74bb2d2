// The universe switch guard: one flag per window that keeps switch, new
// universe and file opening from overlapping. A successful switch ends with a
// reload, which is what ends the guard then.

let held = false;

export function switchGuardWarning(reason: string): string {
  return `[guard] ${reason} ignored — a universe switch is already in progress`;
}

/** Takes the guard; false (with a warning) when it is already held. */
export function takeSwitchGuard(reason = 'switch'): boolean {
  if (held) {
    console.warn(switchGuardWarning(reason));
    return false;
  }
  held = true;
  return true;
}

export function releaseSwitchGuard(): void {
  held = false;
}

export function isSwitchGuardHeld(): boolean {
  return held;
}

// Set just before the window unpacks another universe and reloads: the page
// is then being left on purpose and must not flush or save on its way out.
let leaving = false;

export function markLeavingForSwitch(): void {
  leaving = true;
}

export function clearLeavingForSwitch(): void {
  leaving = false;
}

export function isLeavingForSwitch(): boolean {
  return leaving;
}

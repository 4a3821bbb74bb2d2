// While a drawing editor is open it owns the keyboard: the window's shortcuts
// (except save) and the card overlay's keys stand aside, or a stray Escape or
// arrow would remove the editor before its drawing is saved.

let owners = 0;

export function claimKeyboard(): () => void {
  owners += 1;
  let released = false;
  return () => {
    if (released) return;
    released = true;
    owners -= 1;
  };
}

export function drawingOwnsKeyboard(): boolean {
  return owners > 0;
}

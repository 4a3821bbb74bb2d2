// The benchmark gallery: 40 globes of 28 cards (the last five are shrunk
// moons of other globes), and 10 cubes of 6 cards (five of them moons).
// Shared by the canvas benchmark (Chromium) and the idle benchmark (host).

export const COLOURS = ['#FF7A00', '#16C25A', '#1E9BFF', '#7A5CFF', '#FF4FB0', '#09C2B8', '#FFD400', '#9298A3'];

export function galleryState() {
  const globes = [];
  for (let i = 0; i < 40; i++) {
    const cardIds = Array.from({ length: 28 }, (_, c) => `c${i}-${c}`);
    const moonHost = i >= 35 ? `g${(i - 35) * 3}` : null;
    globes.push({
      id: `g${i}`,
      title: `Globe ${i}`,
      x: 0.07 + (i % 7) * 0.143,
      y: 0.12 + Math.floor(i / 7) * 0.19,
      ringColor: COLOURS[i % COLOURS.length],
      wireframeColor: COLOURS[(i + 3) % COLOURS.length],
      cardIds,
      ...(moonHost ? { moonOfGlobeId: moonHost, moonAngle0: i, shrunk: true } : {}),
    });
  }
  const cubes = Array.from({ length: 10 }, (_, i) => ({
    id: `cube${i}`,
    title: `Cube ${i}`,
    x: 0.1 + i * 0.085,
    y: 0.94,
    cardIds: Array.from({ length: 6 }, (_, c) => `k${i}-${c}`),
    moonOfGlobeId: i < 5 ? `g${i * 3 + 1}` : null,
    moonAngle0: i,
    orbitPathId: null,
  }));
  return { globes, icons: [], signs: [], spacePorts: [], templates: [], cubes, orphanCardIds: [], focusedGlobeId: null, focusedCubeId: null, openedCardId: null };
}

/** Every third card carries this drawing. */
export const DRAWING =
  '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 60 35"><path d="M5 30 L20 8 L35 24 L55 5" stroke="#1E9BFF" stroke-width="3" fill="none"/></svg>';

export const hasDrawing = (cardId) => Number(cardId.split('-')[1]) % 3 === 0;

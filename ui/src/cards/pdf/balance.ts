// Spreads converted card text over three columns of about equal weight.

type Block = unknown;

const isRecord = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);

function items(list: unknown): unknown[] {
  return Array.isArray(list) ? list : [];
}

/** A rough measure of how much room a block takes. */
export function weightOf(block: Block): number {
  if (typeof block === 'string') return block.length;
  if (Array.isArray(block)) return block.reduce((n: number, b) => n + weightOf(b), 0);
  if (!isRecord(block)) return 0;
  const style = Array.isArray(block.style) ? block.style.join(' ') : String(block.style ?? '');
  const heading = /\bhtml-h[1-6]\b/.test(style);
  if (typeof block.text === 'string') return block.text.length + (heading ? 30 : 0);
  if (Array.isArray(block.text)) return weightOf(block.text) + (heading ? 30 : 0);
  if (Array.isArray(block.stack)) return weightOf(block.stack);
  if (Array.isArray(block.ul) || Array.isArray(block.ol)) {
    const list = items(block.ul ?? block.ol);
    return list.reduce((n: number, li) => n + weightOf(li) + 8, 0);
  }
  if (Array.isArray(block.columns)) return weightOf(block.columns);
  let serialised = '';
  try {
    serialised = JSON.stringify(block) ?? '';
  } catch {
    serialised = '';
  }
  return Math.min(60, serialised.length / 4);
}

/** Blocks in order into three columns; a column closes once it reaches a third of the total. */
export function balanceColumns(blocks: readonly Block[]): Block[][] {
  const total = blocks.reduce((n: number, b) => n + weightOf(b), 0);
  const target = total / 3;
  const columns: Block[][] = [[], [], []];
  let col = 0;
  let running = 0;
  for (const b of blocks) {
    columns[col].push(b);
    running += weightOf(b);
    if (col < 2 && running >= target) {
      col += 1;
      running = 0;
    }
  }
  return columns;
}

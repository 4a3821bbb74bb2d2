// A small element builder for the board's chrome. Text goes in through
// textContent only: labels come from files and other windows.

type Props = {
  className?: string;
  text?: string;
  title?: string;
  attrs?: Record<string, string>;
  style?: Partial<CSSStyleDeclaration>;
  on?: { [K in keyof HTMLElementEventMap]?: (event: HTMLElementEventMap[K]) => void };
};

export function el<K extends keyof HTMLElementTagNameMap>(tag: K, props: Props = {}, children: (Node | null)[] = []): HTMLElementTagNameMap[K] {
  const node = document.createElement(tag);
  if (props.className) node.className = props.className;
  if (props.text !== undefined) node.textContent = props.text;
  if (props.title) node.title = props.title;
  for (const [k, v] of Object.entries(props.attrs ?? {})) node.setAttribute(k, v);
  if (props.style) Object.assign(node.style, props.style);
  for (const [type, fn] of Object.entries(props.on ?? {})) node.addEventListener(type, fn as EventListener);
  for (const child of children) if (child) node.appendChild(child);
  return node;
}

export function button(text: string, title: string | undefined, onClick: (e: MouseEvent) => void, className = 'mm-btn'): HTMLButtonElement {
  return el('button', { className, text, title, attrs: { type: 'button' }, on: { click: onClick } });
}

// The product mark drawn on the start-up screens: two overlapping red circles
// with a thin black bar between them.

const SVG_NS = 'http://www.w3.org/2000/svg';

export function createLogo(doc: Document, size = 64): SVGSVGElement {
  const svg = doc.createElementNS(SVG_NS, 'svg');
  svg.setAttribute('width', String(size));
  svg.setAttribute('height', String(Math.round(size * 0.625)));
  svg.setAttribute('viewBox', '0 0 64 40');
  svg.setAttribute('aria-hidden', 'true');
  const circle = (cx: number): SVGCircleElement => {
    const c = doc.createElementNS(SVG_NS, 'circle');
    c.setAttribute('cx', String(cx));
    c.setAttribute('cy', '20');
    c.setAttribute('r', '16');
    c.setAttribute('fill', '#D94040');
    c.setAttribute('fill-opacity', '0.9');
    return c;
  };
  const bar = doc.createElementNS(SVG_NS, 'rect');
  bar.setAttribute('x', '31');
  bar.setAttribute('y', '2');
  bar.setAttribute('width', '2');
  bar.setAttribute('height', '36');
  bar.setAttribute('fill', '#000000');
  svg.append(circle(22), circle(42), bar);
  return svg;
}

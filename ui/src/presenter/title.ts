import { product } from '../product';

export const PRESENTER_DEFAULT_TITLE = 'Cube Presenter';

/** "<name> — <maker>": the maker is the first word of the product's authors. */
export function presenterTitle(name: string): string {
  const maker = product.authors.split(/[\s,]+/)[0] || product.productName;
  return `${name.trim() || PRESENTER_DEFAULT_TITLE} — ${maker}`;
}

import { product } from './product';

// Shown while start-up runs, and in windows whose views come later.
export function StartScreen() {
  return (
    <main className="lum-start" data-testid="start-screen">
      <h1>{product.productName}</h1>
      <p>Version {product.version}</p>
    </main>
  );
}

import { product } from './product';

// Shown until the boot sequence and the shell are mounted.
export function StartScreen() {
  return (
    <main className="lum-start" data-testid="start-screen">
      <h1>{product.productName}</h1>
      <p>Version {product.version}</p>
    </main>
  );
}

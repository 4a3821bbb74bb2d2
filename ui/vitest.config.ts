import { defineConfig } from 'vitest/config';
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';

const product = JSON.parse(readFileSync(resolve(import.meta.dirname, '../product.json'), 'utf8')) as Record<string, string>;

export default defineConfig({
  define: { __PRODUCT__: JSON.stringify(product) },
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.ts', 'src/**/*.test.tsx', 'tests/**/*.test.ts', 'tests/**/*.test.tsx'],
    setupFiles: ['tests/setup.ts'],
  },
});

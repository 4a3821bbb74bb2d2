import { defineConfig } from 'vitest/config';
import { resolve } from 'node:path';

// Data generators: run by hand when the starter content changes.
export default defineConfig({
  root: resolve(__dirname, '../..'),
  test: {
    environment: 'node',
    include: ['data/tools/**/*.gen.ts'],
    testTimeout: 300_000,
    hookTimeout: 300_000,
  },
});

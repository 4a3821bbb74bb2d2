import { defineConfig } from 'vitest/config';
import { resolve } from 'node:path';

// The tour picture generator: run by scripts/tour-pictures, never by the test suites.
export default defineConfig({
  root: resolve(import.meta.dirname, '../..'),
  test: {
    environment: 'node',
    include: ['e2e/tourPictures/**/*.gen.ts'],
    testTimeout: 600_000,
    hookTimeout: 120_000,
  },
});

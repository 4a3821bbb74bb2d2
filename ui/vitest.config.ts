import { configDefaults, defineConfig } from 'vitest/config';
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { drawingAssets } from './vite-plugins/drawingAssets';

const product = JSON.parse(readFileSync(resolve(import.meta.dirname, '../product.json'), 'utf8')) as Record<string, string>;

// Calendar rules depend on the local zone: they run once per zone below,
// chosen for a US change, a European change and a half-hour change (west and
// east of UTC).
const CALENDAR = ['src/calendar/**/*.test.ts', 'src/pages/today/**/*.test.ts', 'src/space/templates/calendar/**/*.test.ts'];
const ZONES = ['America/Los_Angeles', 'Europe/Berlin', 'Australia/Lord_Howe'];

export default defineConfig({
  plugins: [drawingAssets()],
  define: { __PRODUCT__: JSON.stringify(product) },
  test: {
    environment: 'jsdom',
    setupFiles: ['tests/setup.ts'],
    projects: [
      {
        extends: true,
        test: {
          name: 'unit',
          include: ['src/**/*.test.ts', 'src/**/*.test.tsx', 'tests/**/*.test.ts', 'tests/**/*.test.tsx'],
          exclude: [...configDefaults.exclude, ...CALENDAR],
        },
      },
      ...ZONES.map((zone) => ({
        extends: true as const,
        test: { name: `calendar ${zone}`, include: CALENDAR, env: { TZ: zone } },
      })),
    ],
  },
});

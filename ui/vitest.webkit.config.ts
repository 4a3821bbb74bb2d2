import { defineConfig } from 'vitest/config';

// Flows in the real host (WebKitGTK over WebDriver): one file at a time, each
// launch is a whole application on a two-core machine.
export default defineConfig({
  test: {
    environment: 'node',
    include: ['e2e/webkit/**/*.webkit.ts'],
    testTimeout: 180_000,
    hookTimeout: 180_000,
    fileParallelism: false,
    // Two flows race an unload or a relaunch on a loaded machine and fail now and
    // then; one retry keeps such timing from failing the run, while a real fault
    // still fails both tries.
    retry: 1,
  },
});

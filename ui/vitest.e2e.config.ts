import { defineConfig } from 'vitest/config';

// Browser flows: one file at a time, the machine has two cores.
export default defineConfig({
  test: {
    environment: 'node',
    include: ['e2e/**/*.e2e.ts'],
    // Room for slow first page loads on a busy machine (see the harness).
    testTimeout: 240_000,
    hookTimeout: 240_000,
    fileParallelism: false,
    // Two flows race an unload or a relaunch on a loaded machine and fail now and
    // then; one retry keeps such timing from failing the run, while a real fault
    // still fails both tries.
    retry: 1,
  },
});

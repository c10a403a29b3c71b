import { defineConfig } from 'vitest/config';

// Browser tests: the built front end (dist/) served on a free loopback port, driven in Debian's
// Chromium through playwright-core. One browser, tests one after the other.
export default defineConfig({
  test: {
    include: ['e2e/**/*.e2e.ts'],
    environment: 'node',
    globalSetup: ['e2e/serveur.ts'],
    fileParallelism: false,
    testTimeout: 30_000,
    hookTimeout: 60_000,
  },
});

import { defineConfig } from 'vitest/config';
import preact from '@preact/preset-vite';
import { polices } from './outils/polices.ts';

export default defineConfig({
  plugins: [preact(), polices()],
  build: { target: 'es2022', assetsInlineLimit: 0 },
  server: { host: '127.0.0.1' },
  preview: { host: '127.0.0.1' },
  test: {
    environment: 'happy-dom',
    include: ['src/**/*.test.{ts,tsx}'],
    restoreMocks: true,
    setupFiles: ['src/preparation-tests.ts'],
  },
});

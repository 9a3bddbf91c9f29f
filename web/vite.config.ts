import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import type { Plugin } from 'vite';
import { startupWaitingHtml } from './src/app/startupWaiting.ts';
import { bundleModuleList } from './scripts/bundleModules.ts';
import { screenChunkList } from './scripts/screenChunkList.ts';

// The page file carries the waiting view, drawn before any script runs.
const waitingViewInPage: Plugin = {
  name: 'waiting-view-in-page',
  transformIndexHtml(html) {
    const root = '<div id="root"></div>';
    if (!html.includes(root)) throw new Error(`the page file has no empty ${root}`);
    return html.replace(root, `<div id="root">${startupWaitingHtml}</div>`);
  },
};

export default defineConfig({
  // The module list lies beside dist/, not in it: dist/ is embedded whole.
  plugins: [
    react(),
    tailwindcss(),
    waitingViewInPage,
    screenChunkList(),
    bundleModuleList('dist-info/modules.json'),
  ],
  base: './',
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    // Fonts and pictures stay files: the page's policy allows no data: fonts.
    assetsInlineLimit: 0,
    rollupOptions: { input: 'release.html' },
  },
  test: {
    environment: 'jsdom',
    globals: true,
    include: ['src/**/*.test.{ts,tsx}'],
    setupFiles: ['src/testing/setup.ts'],
    // A family's clock is seldom UTC: a time told in UTC fails the tests.
    env: { TZ: 'Asia/Ho_Chi_Minh' },
    // Component tests render whole screens; a busy machine must not fail them.
    testTimeout: 20_000,
  },
});

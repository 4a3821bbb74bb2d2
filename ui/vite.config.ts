import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import { drawingAssets } from './vite-plugins/drawingAssets';
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';

const product = JSON.parse(readFileSync(resolve(import.meta.dirname, '../product.json'), 'utf8')) as Record<string, string>;

// Every document the host serves is one entry here.
export default defineConfig({
  plugins: [react(), drawingAssets()],
  base: '/',
  define: {
    __PRODUCT__: JSON.stringify(product),
  },
  // The feed parser runs in a module worker.
  worker: { format: 'es' },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    assetsInlineLimit: 0,
    modulePreload: { polyfill: false },
    rollupOptions: {
      output: {
        // The Today page's faces live in a fonts folder beside it.
        assetFileNames: (asset) =>
          /(atkinson-hyperlegible|big-shoulders-display).*\.woff2?$/.test(asset.names?.[0] ?? '')
            ? 'today/fonts/[name]-[hash][extname]'
            : 'assets/[name]-[hash][extname]',
      },
      input: {
        main: resolve(import.meta.dirname, 'index.html'),
        today: resolve(import.meta.dirname, 'today/index.html'),
        mindmap: resolve(import.meta.dirname, 'mindmap/board2.html'),
        presenter: resolve(import.meta.dirname, 'presenter/index.html'),
      },
    },
  },
});

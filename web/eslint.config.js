import { readdirSync } from 'node:fs';
import js from '@eslint/js';
import tseslint from 'typescript-eslint';
import importX, { createNodeResolver } from 'eslint-plugin-import-x';
import reactHooks from 'eslint-plugin-react-hooks';

// Layering: only src/bridge knows how the page reaches the host; screens never
// import each other; item renderers never import screens; no import cycles.
// Every folder under src/screens is a screen, so a new one is covered unlisted.
const screenZones = readdirSync(`${import.meta.dirname}/src/screens`, { withFileTypes: true })
  .filter((entry) => entry.isDirectory())
  .map((entry) => entry.name);

export default tseslint.config(
  { ignores: ['dist', 'node_modules'] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ['src/**/*.{ts,tsx}'],
    plugins: { 'import-x': importX, 'react-hooks': reactHooks },
    settings: {
      // Without this, import-x parses only .js files for the dependency graph,
      // so no-cycle silently sees no imports between .ts/.tsx modules.
      'import-x/extensions': ['.ts', '.tsx', '.js', '.mjs'],
      'import-x/resolver-next': [
        createNodeResolver({ extensions: ['.ts', '.tsx', '.js', '.json'] }),
      ],
    },
    rules: {
      ...reactHooks.configs.recommended.rules,
      'import-x/no-cycle': ['error', { ignoreExternal: true }],
      'no-restricted-syntax': [
        'error',
        {
          selector: 'Literal[value=/localhost|^(zeb|asset|ipc):/]',
          message: 'Only src/bridge knows how the page reaches the host.',
        },
        {
          selector: 'TemplateElement[value.raw=/localhost|^(zeb|asset|ipc):/]',
          message: 'Only src/bridge knows how the page reaches the host.',
        },
        {
          selector: 'Literal[value=/quillamo-mode/]',
          message: 'The page learns its mode from the bridge: import authoringMode.',
        },
        {
          selector:
            'CallExpression[callee.name="invoke"][arguments.0.type=/^(Literal|TemplateLiteral)$/]',
          message:
            'Call the host through the typed wrappers of src/bridge/commands or src/bridge/plugins.',
        },
      ],
      'import-x/no-restricted-paths': [
        'error',
        {
          zones: [
            ...screenZones.map((screen) => ({
              target: `./src/screens/${screen}`,
              from: './src/screens',
              except: [`./${screen}`],
              message: 'Screens never import each other; share through ui/, lib/ or stores/.',
            })),
            {
              target: './src/lesson/items',
              from: './src/screens',
              message: 'Item renderers never import screens.',
            },
            // The stores' layers: records (keys, defaults, readers) stand alone;
            // what keeps them safe builds on records only; the stores on both.
            {
              target: './src/stores/records',
              from: './src/stores',
              except: ['./records'],
              message: 'Records never import what keeps them or the stores.',
            },
            {
              target: './src/stores/keeping',
              from: './src/stores',
              except: ['./records', './keeping'],
              message: 'What keeps the records never imports the stores.',
            },
          ],
        },
      ],
    },
  },
  {
    // Build scripts run under Node.
    files: ['scripts/**/*.mjs'],
    languageOptions: {
      globals: { process: 'readonly', console: 'readonly', URL: 'readonly' },
    },
  },
  {
    // Tests may name the URLs they expect the page to build.
    files: ['src/bridge/**', 'src/**/*.test.{ts,tsx}', 'src/testing/**'],
    rules: { 'no-restricted-syntax': 'off' },
  },
);

import { lazy, type ComponentType } from 'react';

/**
 * A component loaded on first render from the named export of its module;
 * `preload` fetches the module ahead of that.
 */
export function lazyNamed<Name extends string, Props>(
  load: () => Promise<Record<Name, ComponentType<Props>>>,
  name: Name,
) {
  return Object.assign(
    lazy(async () => ({ default: (await load())[name] })),
    { preload: load },
  );
}

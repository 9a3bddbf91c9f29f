import { lazy, type ComponentType } from 'react';

/**
 * A component loaded on first render from the named export `name` of its
 * module; `load` loads and runs the module ahead of that.
 */
export function lazyNamed<Name extends string, Props>(
  load: () => Promise<Record<Name, ComponentType<Props>>>,
  name: Name,
) {
  return Object.assign(
    lazy(async () => ({ default: (await load())[name] })),
    { load, exportName: name },
  );
}

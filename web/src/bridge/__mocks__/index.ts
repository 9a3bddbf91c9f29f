// What `vi.mock('…/bridge')` puts in place of the bridge: the fake host.
export * from '../fake';

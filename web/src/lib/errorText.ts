/** The text a failure shows: host failures are message strings already. */
export const errorText = (error: unknown): string =>
  typeof error === 'string' ? error : error instanceof Error ? error.message : String(error);

/** The share done / total as a whole percentage; 0 when there is nothing to do. */
export const percentOf = (done: number, total: number): number =>
  total > 0 ? Math.round((done / total) * 100) : 0;

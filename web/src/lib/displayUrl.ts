/** A link as people read it: no scheme, no "www.", no trailing "/". */
export const displayUrl = (url: string): string =>
  url
    .replace(/^https?:\/\//, '')
    .replace(/^www\./, '')
    .replace(/\/$/, '');

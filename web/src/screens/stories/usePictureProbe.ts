import { useEffect, useState } from 'react';

const isPicture = (response: Response) =>
  response.ok && (response.headers.get('content-type') ?? '').toLowerCase().startsWith('image');

/**
 * Whether the packs hold a picture at `url`, asked by a HEAD request: false
 * until a success with an image content type answers. An answer for a url no
 * longer asked about, or after the caller has gone, is dropped.
 */
export function usePictureProbe(url: string): boolean {
  const [found, setFound] = useState<string | null>(null);
  useEffect(() => {
    let current = true;
    fetch(url, { method: 'HEAD' }).then(
      (response) => {
        if (current && isPicture(response)) setFound(url);
      },
      () => undefined,
    );
    return () => {
      current = false;
    };
  }, [url]);
  return found === url;
}

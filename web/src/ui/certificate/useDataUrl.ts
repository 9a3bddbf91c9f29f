import { useEffect, useState } from 'react';

const bytesToBase64 = (bytes: Uint8Array): string => {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return btoa(binary);
};

/** The body of the URL as a data URL of its media type; an error status is a failure. */
export async function fetchAsDataUrl(url: string): Promise<string> {
  try {
    const response = await fetch(url);
    if (!response.ok) throw new Error('Không đọc được ảnh');
    const type = response.headers.get('Content-Type') || 'application/octet-stream';
    const bytes = new Uint8Array(await response.arrayBuffer());
    return `data:${type};base64,${bytesToBase64(bytes)}`;
  } catch (error) {
    throw error instanceof Error && error.message ? error : new Error('Không đọc được ảnh');
  }
}

/**
 * The picture at `url` as a data URL: null without a URL, until the first
 * answer and after a failure. A new URL keeps the previous picture until its
 * own answer; an answer for a URL no longer asked for is dropped.
 */
export function useDataUrl(url: string | null): string | null {
  const [answer, setAnswer] = useState<string | null>(null);
  useEffect(() => {
    if (!url) return;
    let current = true;
    fetchAsDataUrl(url).then(
      (data) => current && setAnswer(data),
      () => current && setAnswer(null),
    );
    return () => {
      current = false;
    };
  }, [url]);
  return url ? answer : null;
}

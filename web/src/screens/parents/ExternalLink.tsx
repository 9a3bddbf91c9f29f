import type { ReactNode } from 'react';
import { invoke } from '../../bridge';

export interface ExternalLinkProps {
  href: string;
  children: ReactNode;
}

/** A link the system opens in its own program; the page never navigates. */
export function ExternalLink({ href, children }: ExternalLinkProps) {
  return (
    <a
      href={href}
      onClick={(event) => {
        event.preventDefault();
        invoke('plugin:opener|open_url', { url: href }).catch(() => undefined);
      }}
      className="underline"
      style={{ color: 'var(--color-sky)' }}
    >
      {children}
    </a>
  );
}

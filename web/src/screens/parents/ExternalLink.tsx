import type { ReactNode } from 'react';
import { openUrl } from '../../bridge/plugins';
import { themeDeepColor } from '../../styles/themeColors';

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
        openUrl(href).catch(() => undefined);
      }}
      className="underline"
      style={{ color: themeDeepColor.sky }}
    >
      {children}
    </a>
  );
}

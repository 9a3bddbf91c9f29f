// What the two icon pickers share: the library fetched afresh, its loading
// and empty texts, and icons drawn only through the sanitiser.
import { useEffect, useMemo, useState, type ReactNode } from 'react';
import { svgLibraryUrl } from '../../content/contentUrls';
import { useLessonEnvironment } from '../kit/lessonEnvironment';
import { fetchSvgLibrary, sanitizeSvg, type SvgLibraryEntry } from '../kit/svgLibrary';
import { themeColor } from '../../styles/themeColors';

/** The library as the content serves it now (a cache-buster per fetch); null while loading. */
export function useFreshSvgLibrary(): SvgLibraryEntry[] | null {
  const { clock } = useLessonEnvironment();
  const [library, setLibrary] = useState<SvgLibraryEntry[] | null>(null);
  useEffect(() => {
    let current = true;
    void fetchSvgLibrary(`${svgLibraryUrl()}?v=${clock.now()}`).then((entries) => {
      if (current) setLibrary(entries);
    });
    return () => {
      current = false;
    };
  }, [clock]);
  return library;
}

/** The loading or empty text, else what the library allows. */
export function LibraryGate({
  library,
  children,
}: {
  library: SvgLibraryEntry[] | null;
  children: (entries: SvgLibraryEntry[]) => ReactNode;
}) {
  if (library === null) return <p className="text-sm opacity-70">Đang tải thư viện SVG...</p>;
  if (library.length === 0)
    return (
      <p className="text-sm opacity-70">Chưa có SVG nào trong thư viện (Cài đặt → Thư viện SVG)</p>
    );
  return <>{children(library)}</>;
}

/** One library drawing, `size` pixels square. */
export function SvgMarkup({ svg, size }: { svg: string; size: number }) {
  const markup = useMemo(() => sanitizeSvg(String(svg)), [svg]);
  return (
    <span
      aria-hidden
      className="inline-flex items-center justify-center [&>svg]:h-full [&>svg]:w-full"
      style={{ width: size, height: size }}
      dangerouslySetInnerHTML={{ __html: markup }}
    />
  );
}

/** Lifts the page's 64-pixel touch height off the panels' small buttons. */
export const SMALL_BUTTON = { minHeight: 0 } as const;

/** A 40 x 40 button of the library; a choice (`chosen` given) shows a mint border when current. */
export function IconChoice({
  title,
  chosen,
  disabled,
  onClick,
  children,
}: {
  title: string;
  chosen?: boolean;
  disabled: boolean;
  onClick: () => void;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      title={title}
      aria-pressed={chosen}
      disabled={disabled}
      onClick={onClick}
      className="flex items-center justify-center rounded-lg bg-white p-0.5 disabled:opacity-50"
      style={{
        ...SMALL_BUTTON,
        width: 40,
        height: 40,
        border: `2px solid ${chosen === true ? themeColor.mint : 'transparent'}`,
      }}
    >
      {children}
    </button>
  );
}

/**
 * The library's icons as a row of buttons, after `children`; `chosen`, when
 * given, is the current key (null for none) and marks its button.
 */
export function LibraryRow({
  entries,
  chosen,
  disabled,
  onPick,
  children,
}: {
  entries: SvgLibraryEntry[];
  chosen?: string | null;
  disabled: boolean;
  onPick: (key: string) => void;
  children?: ReactNode;
}) {
  return (
    <div className="flex flex-wrap gap-2">
      {children}
      {entries.map((entry) => (
        <IconChoice
          key={entry.key}
          title={entry.label}
          chosen={chosen === undefined ? undefined : chosen === entry.key}
          disabled={disabled}
          onClick={() => onPick(entry.key)}
        >
          <SvgMarkup svg={entry.svg} size={32} />
        </IconChoice>
      ))}
    </div>
  );
}

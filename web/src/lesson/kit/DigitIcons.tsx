import { SvgIcon } from './SvgIcon';

/** A number written with the digit icons "so_0" … "so_9". */
export function DigitIcons({ n, size = 44 }: { n: number; size?: number }) {
  return (
    <div className="flex gap-1" aria-label={String(n)}>
      {[...String(n)].map((c, i) => (
        <SvgIcon key={i} svgKey={`so_${c}`} size={size} />
      ))}
    </div>
  );
}

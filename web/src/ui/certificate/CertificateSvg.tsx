// The certificate of merit, 600 x 460 user units. Colours stay references to
// the theme's variables; saving resolves them (svgToPng.ts).
import { formatNumber } from '../../lib/digitGroups';
import { themeColor, themeDeepColor } from '../../styles/themeColors';
import type { Ref } from 'react';

export const CERTIFICATE_WIDTH = 600;
export const CERTIFICATE_HEIGHT = 460;

export interface CertificateSvgProps {
  childName: string;
  grade: number;
  starsInGrade: number;
  dateStr: string;
  /** Pictures as data URLs, so the drawing refers to nothing outside itself. */
  avatarSrc: string | null;
  mascotSrc: string | null;
  ref?: Ref<SVGSVGElement>;
}

// The saved picture cannot reach the page's web fonts: it falls back to an
// installed family that has every Vietnamese letter, and to the colour emoji
// face only for what that family lacks.
const FONT_FAMILY = "'Be Vietnam Pro', 'DejaVu Sans', 'Noto Color Emoji', sans-serif";

interface Clip {
  id: string;
  cx: number;
  cy: number;
  r: number;
}

const AVATAR: Clip = { id: 'cert-avatar-clip', cx: 300, cy: 152, r: 52 };
const BADGE: Clip = { id: 'cert-badge-clip', cx: 339, cy: 191, r: 24 };

interface CircledPictureProps {
  clip: Clip;
  ring: { r: number; fill: string; stroke: string; width: number };
  href: string;
  name: 'main' | 'badge';
}

/** A ring, then the picture covering the clip circle's box, cut to that circle. */
function CircledPicture({ clip, ring, href, name }: CircledPictureProps) {
  return (
    <>
      <circle
        cx={clip.cx}
        cy={clip.cy}
        r={ring.r}
        fill={ring.fill}
        stroke={ring.stroke}
        strokeWidth={ring.width}
      />
      <image
        data-picture={name}
        href={href}
        x={clip.cx - clip.r}
        y={clip.cy - clip.r}
        width={2 * clip.r}
        height={2 * clip.r}
        preserveAspectRatio="xMidYMid slice"
        clipPath={`url(#${clip.id})`}
      />
    </>
  );
}

export function CertificateSvg({
  childName,
  grade,
  starsInGrade,
  dateStr,
  avatarSrc,
  mascotSrc,
  ref,
}: CertificateSvgProps) {
  const main = avatarSrc ?? mascotSrc;
  const badge = avatarSrc && mascotSrc ? mascotSrc : null;
  return (
    <svg
      ref={ref}
      width={CERTIFICATE_WIDTH}
      height={CERTIFICATE_HEIGHT}
      viewBox={`0 0 ${CERTIFICATE_WIDTH} ${CERTIFICATE_HEIGHT}`}
      role="img"
      aria-label={`Giấy khen Lớp ${grade}`}
      fontFamily={FONT_FAMILY}
      className="h-auto w-full max-w-[600px]"
    >
      <defs>
        {[AVATAR, BADGE].map(({ id, cx, cy, r }) => (
          <clipPath key={id} id={id}>
            <circle cx={cx} cy={cy} r={r} />
          </clipPath>
        ))}
      </defs>
      <rect x={0} y={0} width={600} height={460} fill="white" />
      <rect
        x={12}
        y={12}
        width={576}
        height={436}
        rx={16}
        fill="none"
        stroke={themeColor.sun}
        strokeWidth={6}
      />
      <rect
        x={24}
        y={24}
        width={552}
        height={412}
        rx={10}
        fill="none"
        stroke={themeColor.violet}
        strokeWidth={2}
      />
      <text x={40} y={52} fontSize={22}>
        ✨
      </text>
      <text x={560} y={52} fontSize={22} textAnchor="end">
        ✨
      </text>
      <text x={40} y={428} fontSize={22}>
        ⭐
      </text>
      <text x={560} y={428} fontSize={22} textAnchor="end">
        ⭐
      </text>
      <text
        x={300}
        y={62}
        fontSize={30}
        fontWeight={800}
        fill={themeColor.violet}
        textAnchor="middle"
      >
        ✨ GIẤY KHEN ✨
      </text>
      {main ? (
        <>
          <CircledPicture
            clip={AVATAR}
            ring={{ r: 56, fill: 'none', stroke: themeColor.sun, width: 4 }}
            href={main}
            name="main"
          />
          {badge && (
            <CircledPicture
              clip={BADGE}
              ring={{ r: 27, fill: 'white', stroke: themeColor.mint, width: 3 }}
              href={badge}
              name="badge"
            />
          )}
        </>
      ) : (
        <text x={300} y={190} fontSize={70} textAnchor="middle">
          🦕
        </text>
      )}
      <text x={300} y={240} fontSize={16} fill={themeColor.ink} textAnchor="middle">
        Chứng nhận bé
      </text>
      <text
        x={300}
        y={275}
        fontSize={28}
        fontWeight={800}
        fill={themeColor.coral}
        textAnchor="middle"
      >
        {childName}
      </text>
      <text x={300} y={308} fontSize={18} fill={themeColor.ink} textAnchor="middle">
        đã hoàn thành xuất sắc
      </text>
      <text
        x={300}
        y={346}
        fontSize={26}
        fontWeight={800}
        fill={themeColor.mint}
        textAnchor="middle"
      >
        {`LỚP ${grade}`}
      </text>
      <text
        x={300}
        y={381}
        fontSize={16}
        fontWeight={700}
        fill={themeDeepColor.sun}
        textAnchor="middle"
      >
        {`⭐ ${formatNumber(starsInGrade)} sao đã đạt được`}
      </text>
      <text x={300} y={412} fontSize={13} opacity={0.7} fill={themeColor.ink} textAnchor="middle">
        {`Ngày ${dateStr}`}
      </text>
    </svg>
  );
}

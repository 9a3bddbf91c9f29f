import type { ReactNode } from 'react';
import { IsoBoxFigure } from './IsoBoxFigure';
import { shapeColor } from './shapeColors';

export interface ShapeFigureProps {
  id: string;
  /** Multiplies the drawing's size (1.5 when the child counts the sides). */
  scale?: number;
}

function Drawing(props: { w: number; h: number; scale: number; children: ReactNode }) {
  return (
    <svg
      viewBox={`0 0 ${props.w} ${props.h}`}
      width={props.w * props.scale}
      height={props.h * props.scale}
    >
      {props.children}
    </svg>
  );
}

const LINE = { fill: 'none', strokeWidth: 4, strokeLinecap: 'round' } as const;

/** One of the kit's figures; an unknown id takes the triangle, uncoloured. */
export function ShapeFigure({ id, scale = 1 }: ShapeFigureProps) {
  const c = shapeColor(id);
  const s = scale;
  switch (id) {
    case 'tron':
      return (
        <Drawing w={80} h={80} scale={s}>
          <circle cx={40} cy={40} r={40} fill={c} />
        </Drawing>
      );
    case 'vuong':
      return (
        <Drawing w={80} h={80} scale={s}>
          <rect width={80} height={80} rx={8} fill={c} />
        </Drawing>
      );
    case 'chu_nhat':
      return (
        <Drawing w={112} h={64} scale={s}>
          <rect width={112} height={64} rx={8} fill={c} />
        </Drawing>
      );
    case 'khoi_lap_phuong':
      return (
        <Scaled scale={s}>
          <IsoBoxFigure color={c} stretch={0} />
        </Scaled>
      );
    case 'khoi_hop_chu_nhat':
      return (
        <Scaled scale={s}>
          <IsoBoxFigure color={c} stretch={45} />
        </Scaled>
      );
    case 'khoi_tru':
      return (
        <Drawing w={80} h={90} scale={s}>
          <g fill={c}>
            <ellipse cx={40} cy={75} rx={35} ry={12} opacity={0.6} />
            <rect x={5} y={15} width={70} height={60} opacity={0.85} />
            <ellipse cx={40} cy={15} rx={35} ry={12} />
          </g>
        </Drawing>
      );
    case 'khoi_cau':
      return (
        <Drawing w={80} h={80} scale={s}>
          <circle cx={40} cy={40} r={35} fill={c} />
          <ellipse cx={28} cy={26} rx={14} ry={9} fill="white" opacity={0.35} />
        </Drawing>
      );
    case 'tu_giac':
      return <Polygon w={90} h={80} scale={s} points="15,10 80,20 70,70 5,65" color={c} />;
    case 'hinh_binh_hanh':
      return <Polygon w={90} h={80} scale={s} points="25,15 90,15 65,65 0,65" color={c} />;
    case 'hinh_thoi':
      return <Polygon w={90} h={80} scale={s} points="45,0 90,40 45,80 0,40" color={c} />;
    case 'diem':
      return (
        <Drawing w={80} h={80} scale={s}>
          <circle cx={40} cy={40} r={7} fill={c} />
        </Drawing>
      );
    case 'doan_thang':
      return (
        <Drawing w={90} h={40} scale={s}>
          <line x1={12} y1={20} x2={78} y2={20} stroke={c} strokeWidth={4} />
          <circle cx={12} cy={20} r={5} fill={c} />
          <circle cx={78} cy={20} r={5} fill={c} />
        </Drawing>
      );
    case 'duong_thang':
      return (
        <Drawing w={100} h={40} scale={s}>
          <line x1={10} y1={20} x2={90} y2={20} stroke={c} strokeWidth={4} />
          <polygon points="0,20 13,13 13,27" fill={c} />
          <polygon points="100,20 87,13 87,27" fill={c} />
        </Drawing>
      );
    case 'duong_cong':
      return (
        <Drawing w={100} h={50} scale={s}>
          <path d="M5,25 Q25,5 50,25 T95,25" stroke={c} {...LINE} />
        </Drawing>
      );
    case 'duong_gap_khuc':
      return (
        <Drawing w={100} h={60} scale={s}>
          <polyline
            points="5,50 30,10 55,50 80,10 95,30"
            stroke={c}
            strokeLinejoin="round"
            {...LINE}
          />
        </Drawing>
      );
    case 'ba_diem_thang_hang':
      return (
        <Drawing w={100} h={40} scale={s}>
          <line x1={12} y1={20} x2={88} y2={20} stroke={c} strokeWidth={3} />
          {[15, 50, 85].map((x) => (
            <circle key={x} cx={x} cy={20} r={5} fill={c} />
          ))}
        </Drawing>
      );
    case 'ba_diem_khong_thang_hang':
      return (
        <Drawing w={90} h={80} scale={s}>
          {[
            [20, 60],
            [70, 55],
            [45, 15],
          ].map(([x, y]) => (
            <circle key={`${x}-${y}`} cx={x} cy={y} r={5} fill={c} />
          ))}
        </Drawing>
      );
    default:
      return (
        <div
          data-testid="shape-triangle"
          style={{
            width: 0,
            height: 0,
            borderLeft: `${40 * s}px solid transparent`,
            borderRight: `${40 * s}px solid transparent`,
            borderBottom: `${70 * s}px solid ${c ?? 'transparent'}`,
          }}
        />
      );
  }
}

function Polygon(props: { w: number; h: number; scale: number; points: string; color?: string }) {
  return (
    <Drawing w={props.w} h={props.h} scale={props.scale}>
      <polygon points={props.points} fill={props.color} />
    </Drawing>
  );
}

function Scaled({ scale, children }: { scale: number; children: ReactNode }) {
  return <div style={{ transform: `scale(${scale})` }}>{children}</div>;
}

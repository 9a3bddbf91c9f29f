import type { RodCapKind } from './rodStyles';

export interface RodCapProps {
  kind: RodCapKind;
  color: string;
}

/**
 * One end of a rod in a box 28 wide and 56 high whose left edge (x = 0) is the
 * rod's outer end. Shapes without a colour of their own take `color`.
 */
export function RodCap({ kind, color }: RodCapProps) {
  switch (kind) {
    case 'pencilTip':
      return (
        <g data-cap={kind}>
          <polygon points="0,28 19.6,13.44 19.6,42.56" fill="#D9A066" />
          <polygon points="0,28 6.16,22.96 6.16,33.04" fill="#4A3B2A" />
        </g>
      );
    case 'eraserFerrule':
      return (
        <g data-cap={kind}>
          <rect x={0} y={10.08} width={9.8} height={35.84} rx={4} fill="#C9CDD3" />
          <rect x={8.4} y={10.08} width={19.6} height={35.84} rx={6} fill="#F2A0B5" />
        </g>
      );
    case 'crayonTip':
      return <polygon data-cap={kind} points="0,28 22.4,11.2 22.4,44.8" fill={color} />;
    case 'flat':
      return (
        <rect data-cap={kind} x={0} y={8.96} width={15.4} height={38.08} rx={5} fill={color} />
      );
    case 'ropeRound':
      return <circle data-cap={kind} cx={11.2} cy={28} r={16.8} fill={color} />;
    case 'spoonBowl':
      return <ellipse data-cap={kind} cx={15.4} cy={28} rx={15.4} ry={23.52} fill={color} />;
    case 'chopstickTip':
      return <polygon data-cap={kind} points="0,28 23.8,20.16 23.8,35.84" fill={color} />;
    case 'brushHead':
      return (
        <g data-cap={kind}>
          <rect x={0} y={7.84} width={23.8} height={40.32} rx={6} fill="#F5F5F0" />
          {[0, 1, 2].map((i) => (
            <rect key={i} x={4.2 + 6 * i} y={11.2} width={3} height={33.6} fill={color} />
          ))}
        </g>
      );
    case 'combTeeth':
      return (
        <g data-cap={kind} fill={color}>
          {[0, 1, 2, 3, 4].map((i) => (
            <rect key={i} x={5.5 * i} y={5.6} width={2.5} height={44.8} />
          ))}
        </g>
      );
    case 'ribbonNotch':
      return <polygon data-cap={kind} points="0,10.08 0,45.92 16.8,28" fill={color} />;
    case 'candyRound':
      return (
        <g data-cap={kind}>
          <circle cx={14} cy={28} r={23.52} fill={color} />
          <circle cx={14} cy={28} r={7.84} fill="white" opacity={0.6} />
        </g>
      );
    case 'popsicleBlock':
      return <rect data-cap={kind} x={0} y={5.6} width={28} height={44.8} rx={8} fill={color} />;
    case 'candleFlame':
      return (
        <g data-cap={kind}>
          <rect x={0} y={22.4} width={14} height={11.2} fill={color} />
          <ellipse cx={14} cy={12.32} rx={5} ry={9} fill="#FFB74D" />
        </g>
      );
    case 'bananaTip':
      return <circle data-cap={kind} cx={12.6} cy={28} r={13.44} fill="#6D4C2A" />;
    case 'bananaStem':
      return (
        <rect data-cap={kind} x={0} y={20.16} width={15.4} height={15.68} rx={4} fill="#6D4C2A" />
      );
    case 'sausageRound':
      return <circle data-cap={kind} cx={11.76} cy={28} r={17.92} fill={color} />;
    case 'broomBristle':
      return (
        <g data-cap={kind} stroke={color} strokeWidth={2.2} strokeLinecap="round">
          {[0, 1, 2, 3, 4, 5].map((i) => (
            <line key={i} x1={2} y1={28} x2={4.2 + 4.5 * i} y2={50.4 + 2 * Math.abs(i - 2.5)} />
          ))}
        </g>
      );
    case 'clipBow':
      return (
        <g data-cap={kind}>
          <polygon points="0,28 11.2,15.68 11.2,40.32" fill={color} />
          <polygon points="22.4,28 11.2,15.68 11.2,40.32" fill={color} />
          <circle cx={11.2} cy={28} r={4} fill="#8E24AA" />
        </g>
      );
    case 'strawTop':
      return (
        <rect
          data-cap={kind}
          x={0}
          y={0}
          width={8.4}
          height={15.68}
          fill={color}
          transform="rotate(-25 4.2 11.2)"
        />
      );
    case 'none':
      return null;
  }
}

import { themeTextFill } from '../styles/themeColors';
import type { ThemeColor } from './ColorButton';

export interface Chip<T> {
  value: T;
  label: string;
}

export interface ChipRowProps<T> {
  chips: readonly Chip<T>[];
  selected: T;
  onSelect: (value: T) => void;
  /** Theme colour of the selected chip (as a fill under text); the others are white at 70 % opacity. */
  color: ThemeColor;
  label?: string;
}

/** A row of filter chips, one of them selected. */
export function ChipRow<T>({ chips, selected, onSelect, color, label }: ChipRowProps<T>) {
  return (
    <div role="group" aria-label={label} className="flex flex-wrap gap-2">
      {chips.map((chip) => {
        const isSelected = chip.value === selected;
        return (
          <button
            key={chip.label}
            type="button"
            aria-pressed={isSelected}
            onClick={() => onSelect(chip.value)}
            className={`rounded-full px-4 py-2 font-bold shadow ${isSelected ? '' : 'bg-white/70'}`}
            style={isSelected ? themeTextFill[color] : undefined}
          >
            {chip.label}
          </button>
        );
      })}
    </div>
  );
}

export type GradeFilter = 'all' | 1 | 2 | 3 | 4 | 5;

const GRADE_CHIPS: readonly Chip<GradeFilter>[] = [
  { value: 'all', label: 'Tất cả' },
  ...([1, 2, 3, 4, 5] as const).map((grade) => ({ value: grade, label: `Lớp ${grade}` })),
];

export interface GradeChipsProps {
  selected: GradeFilter;
  onSelect: (grade: GradeFilter) => void;
}

/** "Tất cả", "Lớp 1" … "Lớp 5"; the selected chip violet. */
export function GradeChips({ selected, onSelect }: GradeChipsProps) {
  return (
    <ChipRow
      chips={GRADE_CHIPS}
      selected={selected}
      onSelect={onSelect}
      color="violet"
      label="Lớp"
    />
  );
}

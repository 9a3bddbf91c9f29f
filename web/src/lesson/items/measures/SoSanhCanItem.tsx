import { answerValues } from '../../kit/choices';
import type { ItemProps } from '../../kit/itemProps';
import { ItemFrame } from '../../kit/ItemFrame';
import { readNumber } from '../../kit/readNumber';
import { useAnswerCycle } from '../../kit/useAnswerCycle';
import type { AnswerValue } from '../../types';
import { DialScale } from './DialScale';

/** Two dial scales in a fixed order; the child taps the one the question asks for. */
export function SoSanhCanItem(props: ItemProps<'so_sanh_can'>) {
  const { item, onSolved } = props;
  const cycle = useAnswerCycle(onSolved);
  const [labelA, labelB] = answerValues(item.options);
  const maxKg = readNumber(item.max_kg) ?? 0;
  const scale = (kg: unknown, label: AnswerValue | undefined) => (
    <ScaleButton
      kg={readNumber(kg) ?? Number.NaN}
      maxKg={maxKg}
      label={label}
      disabled={cycle.solved}
      onClick={() => cycle.judge(label !== undefined && label === item.answer)}
    />
  );
  return (
    <ItemFrame {...props} state={cycle.state}>
      <div className="flex flex-wrap justify-center gap-6">
        {scale(item.kg_a, labelA)}
        {scale(item.kg_b, labelB)}
      </div>
    </ItemFrame>
  );
}

interface ScaleButtonProps {
  kg: number;
  maxKg: number;
  label: AnswerValue | undefined;
  disabled: boolean;
  onClick: () => void;
}

function ScaleButton({ kg, maxKg, label, disabled, onClick }: ScaleButtonProps) {
  return (
    <button
      type="button"
      data-value={label === undefined ? undefined : String(label)}
      disabled={disabled}
      onClick={onClick}
      className="flex min-h-16 flex-col items-center gap-2 rounded-2xl border-[3px] border-paper-muted bg-white p-3 shadow disabled:opacity-60"
    >
      <DialScale kg={kg} maxKg={maxKg} size={130} />
      <span className="text-lg font-semibold">{label ?? ''}</span>
    </button>
  );
}

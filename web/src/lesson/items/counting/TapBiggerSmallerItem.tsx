import { choicesWithAnswer } from '../../kit/choices';
import { ItemFrame } from '../../kit/ItemFrame';
import type { ItemProps } from '../../kit/itemProps';
import { useAnswerCycle } from '../../kit/useAnswerCycle';
import { QuantityCard } from './QuantityCard';

/** Two quantities side by side; the question asks for the bigger or the smaller one. */
export function TapBiggerSmallerItem(props: ItemProps<'tap_bigger' | 'tap_smaller'>) {
  const { item, lessonId, stepIndex, itemIndex, onSolved } = props;
  const cycle = useAnswerCycle(onSolved);
  const options = choicesWithAnswer(item.options, item.answer);
  return (
    <ItemFrame {...props} state={cycle.state}>
      <div className="flex flex-wrap justify-center gap-6">
        {options.map((value, optionIndex) => (
          <QuantityCard
            key={value}
            n={Number(value)}
            optionIndex={optionIndex}
            lessonId={lessonId}
            stepIndex={stepIndex}
            itemIndex={itemIndex}
            disabled={cycle.solved}
            onClick={() => cycle.judge(value === item.answer)}
            hint={item.image_hint}
          />
        ))}
      </div>
    </ItemFrame>
  );
}

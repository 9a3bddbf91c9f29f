import { useState } from 'react';
import { choicesWithAnswer } from '../../kit/choices';
import { renderInlineFractions } from '../../kit/inlineMarkup';
import { ItemFrame } from '../../kit/ItemFrame';
import type { ItemProps } from '../../kit/itemProps';
import { useAnswerCycle } from '../../kit/useAnswerCycle';
import { useShuffled } from '../../kit/useShuffled';
import { ValueChoices } from '../../kit/ValueChoices';
import { signPromptLayout } from './signPrompt';

/** Put the right comparison sign between the two sides. */
export function ChooseSignItem(props: ItemProps<'choose_sign'>) {
  const { item, onSolved } = props;
  const cycle = useAnswerCycle(onSolved);
  const signs = useShuffled(() => choicesWithAnswer(item.options, item.answer));
  const [placed, setPlaced] = useState<string | number | null>(null);
  const layout = signPromptLayout(String(item.prompt ?? ''));
  const hint = typeof item.hint === 'string' ? item.hint : null;

  const tap = (sign: string | number) => {
    if (cycle.solved) return;
    setPlaced(sign);
    cycle.judge(sign === item.answer);
  };

  const side = (text: string) => (
    <span className={`font-bold whitespace-nowrap text-ink ${layout.textClass}`}>
      {renderInlineFractions(text)}
    </span>
  );

  return (
    <ItemFrame {...props} state={cycle.state} hint={hint}>
      <div
        data-layout={layout.direction}
        className={`flex items-center ${layout.direction === 'row' ? 'flex-row gap-4' : 'flex-col gap-2'}`}
      >
        {side(layout.left)}
        <span
          data-testid="sign-slot"
          className="flex h-16 w-16 items-center justify-center rounded-xl border-[3px] border-dashed border-sun bg-paper text-3xl font-bold"
        >
          {placed ?? '?'}
        </span>
        {side(layout.right)}
      </div>
      <ValueChoices
        choices={signs}
        disabled={cycle.solved}
        onPick={tap}
        buttonClass="w-16 border-[3px] border-sun text-3xl"
      />
    </ItemFrame>
  );
}

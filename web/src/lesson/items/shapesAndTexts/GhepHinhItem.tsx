import { answerValues } from '../../kit/choices';
import type { ItemProps } from '../../kit/itemProps';
import { ItemFrame } from '../../kit/ItemFrame';
import { readNumber } from '../../kit/readNumber';
import { ShapeFigure } from '../../kit/ShapeFigure';
import { useChoiceItem } from '../../kit/useChoiceItem';
import { ValueChoices } from '../../kit/ValueChoices';
import { shapeChoices } from './shapeChoices';

const BOX = 'flex h-24 w-24 shrink-0 items-center justify-center';

/** A repeating row of shapes with its last place empty; the right shape fills it. */
export function GhepHinhItem(props: ItemProps<'ghep_hinh'>) {
  const { item, onSolved } = props;
  const { cycle, choices, pick } = useChoiceItem(item, onSolved);
  const missing = readNumber(item.missing_index);
  return (
    <ItemFrame {...props} state={cycle.state}>
      <div className="flex flex-wrap justify-center gap-3" data-testid="shape-row">
        {answerValues(item.pieces).map((id, i) =>
          i === missing ? (
            <div
              key={i}
              data-testid="empty-place"
              className={`${BOX} rounded-2xl border-[3px] border-dashed border-violet bg-paper`}
            >
              {cycle.solved ? (
                <ShapeFigure id={String(item.answer)} />
              ) : (
                <span className="text-3xl font-bold opacity-50">?</span>
              )}
            </div>
          ) : (
            <div key={i} className={BOX}>
              <ShapeFigure id={String(id)} />
            </div>
          ),
        )}
      </div>
      <ValueChoices
        choices={choices}
        disabled={cycle.solved}
        onPick={pick}
        {...shapeChoices('h-24 w-24')}
      />
    </ItemFrame>
  );
}

import { neighbourDistractors } from '../../kit/choices';
import { emojiForText } from '../../kit/emojiForText';
import type { ItemProps } from '../../kit/itemProps';
import { ItemFrame } from '../../kit/ItemFrame';
import { textOf } from '../../kit/members';
import { readNumber } from '../../kit/readNumber';
import { useAnswerCycle } from '../../kit/useAnswerCycle';
import { useShuffled } from '../../kit/useShuffled';
import { ValueChoices } from '../../kit/ValueChoices';
import { RodDrawing } from './RodDrawing';
import { NONSTANDARD_UNITS, ROD_STYLES, UNIT_CELL } from './rodStyles';
import { UnitIcon } from './UnitIcon';

const MAX_UNITS = 15;

/** One object above a row of units exactly as long; the child taps how many units. */
export function DoDoDaiItem(props: ItemProps<'do_do_dai'>) {
  const { item, onSolved } = props;
  const cycle = useAnswerCycle(onSolved);
  const length = readNumber(item.group_a) ?? 0;
  const choices = useShuffled(() => [length, ...neighbourDistractors(length, MAX_UNITS)]);
  const object = textOf(item.image_hint);
  const unit = textOf(item.prompt);
  const units = Number.isInteger(length) && length > 0 ? length : 0;
  const width = units * UNIT_CELL;
  const drawableUnit = (NONSTANDARD_UNITS as readonly string[]).includes(unit);

  return (
    <ItemFrame {...props} state={cycle.state}>
      {units > 0 && (
        <div className="flex flex-col items-center gap-1 px-3">
          {ROD_STYLES.has(object) ? (
            <RodDrawing name={object} width={width} />
          ) : (
            <div
              data-testid="object-box"
              className="flex h-[60px] shrink-0 items-center justify-center rounded-2xl bg-paper-muted shadow"
              style={{ width }}
            >
              <span className="rotate-90 text-4xl">{emojiForText(object, '📦')}</span>
            </div>
          )}
          <div className="flex shrink-0" style={{ width }} data-testid="unit-row">
            {Array.from({ length: units }, (_, i) =>
              drawableUnit ? (
                <UnitIcon key={i} name={unit} size={UNIT_CELL} index={i} />
              ) : (
                <span
                  key={i}
                  className="flex items-center justify-center text-2xl"
                  style={{ width: UNIT_CELL, height: UNIT_CELL }}
                >
                  {emojiForText(unit, '🔹')}
                </span>
              ),
            )}
          </div>
        </div>
      )}
      <ValueChoices
        choices={choices}
        disabled={cycle.solved}
        onPick={(n) => cycle.judge(n === length)}
        label={String}
        buttonClass="h-16 w-16 border-[3px] border-sky text-3xl"
      />
    </ItemFrame>
  );
}

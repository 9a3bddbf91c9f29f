import { formatIntegerText } from '../../kit/formatNumber';
import { renderInlineMarkup } from '../../kit/inlineMarkup';
import { ItemIllustration } from '../../kit/ItemIllustration';
import type { ItemProps } from '../../kit/itemProps';
import { OptionScreen } from '../../kit/OptionScreen';
import { readNumber } from '../../kit/readNumber';
import { AnalogClock } from '../measures/AnalogClock';
import { splitAtBlank } from './splitAtBlank';

/** The question, with a blank box where its "?" stands inside the sentence. */
function questionWithBlank(text: string) {
  const parts = splitAtBlank(text);
  if (!parts) return renderInlineMarkup(text);
  return (
    <>
      {renderInlineMarkup(parts[0])}
      <span
        data-testid="blank"
        className="mx-1 inline-flex h-8 w-8 items-center justify-center rounded-lg border-[3px] border-dashed border-sun align-middle"
      >
        ?
      </span>
      {renderInlineMarkup(parts[1])}
    </>
  );
}

const optionLabel = (option: string | number) => {
  const text = String(option);
  return text.includes('{{') ? renderInlineMarkup(text) : formatIntegerText(text);
};

/** A short text answer, with a clock, icons or a picture when the question needs one. */
export function TapTextItem(props: ItemProps<'tap_text'>) {
  const { item } = props;
  const shown = typeof item.prompt === 'string' ? item.prompt : String(item.audio ?? '');
  const hasClock = item.gio !== undefined && item.gio !== null;
  return (
    <OptionScreen
      {...props}
      question={questionWithBlank(shown)}
      exercise={
        <>
          {hasClock && (
            <AnalogClock
              hour={readNumber(item.gio) ?? Number.NaN}
              minute={readNumber(item.phut) ?? 0}
            />
          )}
          <ItemIllustration {...props} pictureSide={140} />
        </>
      }
      label={optionLabel}
      rowClass="max-w-[28rem] gap-3"
      buttonClass="border-[3px] border-violet px-5 py-3 text-lg"
    />
  );
}

import { useState } from 'react';
import { keepDigitGroups } from '../../lib/digitGroups';
import { ColorButton } from '../../ui/ColorButton';
import { MeoFigureView } from './figures/MeoFigureView';
import type { MeoCard } from './meoCard';
import { themeColor, themeDeepColor } from '../../styles/themeColors';

/** One tip or riddle; a riddle's answer shows once asked for, while the card stays. */
export function MeoCardView({ card }: { card: MeoCard }) {
  const [answerShown, setAnswerShown] = useState(false);
  return (
    <article className="flex flex-col items-center gap-3 rounded-3xl bg-white p-5 text-center shadow">
      <span
        className="self-start rounded-full px-3 py-1 text-sm font-bold text-white"
        style={{ background: themeDeepColor[card.riddle ? 'coral' : 'sky'] }}
      >
        {card.riddle ? '🧩 Đố vui' : '💡 Mẹo hay'}
      </span>
      <h2 className="text-xl font-bold" style={{ color: themeColor.violet }}>
        {keepDigitGroups(card.title)}
      </h2>
      <MeoFigureView figure={card.figure} />
      <p className="text-sm opacity-80">{keepDigitGroups(card.giai_thich)}</p>
      {card.riddle && (
        // The answer and the button that asks for it lie in one place, the one
        // not shown kept unseen: the card's height never changes, so no card
        // below moves as an answer shows.
        <div className="grid w-full place-items-center">
          <p
            className="w-full rounded-2xl p-3 font-bold [grid-area:1/1]"
            style={{
              background: themeColor.paperMuted,
              color: themeDeepColor.mint,
              visibility: answerShown ? undefined : 'hidden',
            }}
          >
            {keepDigitGroups(card.dap_an)}
          </p>
          <ColorButton
            color="coral"
            hidden={answerShown}
            className="[grid-area:1/1]"
            onClick={() => setAnswerShown(true)}
          >
            Xem đáp án
          </ColorButton>
        </div>
      )}
    </article>
  );
}

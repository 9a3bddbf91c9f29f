import { DAILY_QUEST_COINS, useProgressStore } from '../../stores/progressStore';
import { themeDeepColor, themeTextFill } from '../../styles/themeColors';
import { dailyQuestStanding } from './homeRules';

const REWARD_LABEL = `Nhận 🪙 ${DAILY_QUEST_COINS}`;
const REWARD_CLASS = 'rounded-2xl bg-white px-4 font-bold';
const rewardStyle = { color: themeDeepColor.sun };

export function DailyQuestCard() {
  const lastPlayedDate = useProgressStore((s) => s.lastPlayedDate);
  const lastQuestClaimedDate = useProgressStore((s) => s.lastQuestClaimedDate);
  const claim = useProgressStore((s) => s.claimDailyQuest);
  const { played, claimed, rewardWaiting } = dailyQuestStanding(
    { lastPlayedDate, lastQuestClaimedDate },
    useProgressStore.getState().today(),
  );
  const suffix = claimed
    ? '— Đã nhận thưởng! ✓'
    : played
      ? '— Hoàn thành!'
      : `(thưởng 🪙 ${DAILY_QUEST_COINS})`;
  return (
    <section
      data-testid="daily-quest"
      className={`flex items-center gap-3 rounded-2xl p-4 shadow ${played ? '' : 'opacity-75'}`}
      style={rewardWaiting ? themeTextFill.sun : { background: 'white' }}
    >
      <span className="text-3xl">🎯</span>
      <p className="flex-1 font-bold">{`Nhiệm vụ hôm nay: Học 1 bài ${suffix}`}</p>
      {/* Once claimed, the reward's place stays, so the card keeps its height
          and nothing below it moves. */}
      {rewardWaiting ? (
        <button type="button" onClick={claim} className={REWARD_CLASS} style={rewardStyle}>
          {REWARD_LABEL}
        </button>
      ) : (
        claimed && (
          <span aria-hidden className={`${REWARD_CLASS} invisible min-h-16`}>
            {REWARD_LABEL}
          </span>
        )
      )}
    </section>
  );
}

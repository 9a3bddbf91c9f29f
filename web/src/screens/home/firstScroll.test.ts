import { firstScrollTop } from './firstScroll';

// Extents measured on home in the main area's content, below a banner: the
// quest card alone, or the quest and review cards after a lesson.
const QUEST = { top: 176, bottom: 244 };
const QUEST_AND_REVIEW = { top: 176, bottom: 392 };
const lessonAt = (top: number) => ({ top, bottom: top + 80 });

test.each([
  [
    'a tall view centres the lesson, the quest whole above it',
    728,
    QUEST,
    lessonAt(448),
    false,
    124,
  ],
  ['the lesson high up needs no scroll', 728, QUEST, lessonAt(200), false, 0],
  ['a short view stops where the quest stays whole', 544, QUEST, lessonAt(448), false, 160],
  [
    'after a lesson: the reward and the review whole, the lesson under them',
    544,
    QUEST_AND_REVIEW,
    lessonAt(596),
    true,
    160,
  ],
  [
    'a lesson further down while the reward waits: the reward wins',
    544,
    QUEST_AND_REVIEW,
    lessonAt(1500),
    true,
    160,
  ],
  [
    'a lesson further down, nothing waiting: the lesson centred, the cards gone',
    544,
    QUEST_AND_REVIEW,
    lessonAt(1500),
    false,
    1268,
  ],
  [
    'centring would cut the cards and the lesson does not fit under them: the cards wholly gone',
    544,
    QUEST_AND_REVIEW,
    lessonAt(610),
    false,
    392,
  ],
])('%s', (_, view, cards, lesson, rewardWaiting, top) => {
  expect(firstScrollTop({ view, cards, lesson, rewardWaiting })).toBe(top);
});

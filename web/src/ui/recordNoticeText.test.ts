import { formatTimeAndDateDmy } from '../lib/clock';
import type {
  FindingOutcome,
  FoundDamage,
  RecordFinding,
} from '../stores/keeping/unreadableNotice';
import { EXPERIENCE_KEY } from '../stores/records/experienceRecord';
import { GENERATION_SETTINGS_KEY } from '../stores/records/generationSettingsRecord';
import { PLAYER_SETTINGS_KEY } from '../stores/records/playerSettingsRecord';
import {
  INVENTORY_KEY,
  profileScopedKey,
  PROFILES_KEY,
  PROGRESS_KEY,
} from '../stores/records/registryRecord';
import { recordNoticeText, type WhereFull } from './recordNoticeText';

const NOW = new Date(2026, 11, 15, 9, 30).getTime();
const COPIED = new Date(2026, 11, 14, 8, 5).getTime();
const EARLIER = new Date(2026, 11, 10, 19, 40).getTime();
const AHEAD = new Date(2027, 0, 5, 17, 45).getTime();
// As the notice writes them, whatever the zone the tests run in.
const [copied, earlier, ahead] = [COPIED, EARLIER, AHEAD].map(formatTimeAndDateDmy);

const names: Record<string, string> = { 'p-a': 'Lan', 'p-b': ' Minh ' };
const progress = (id: string) => profileScopedKey(PROGRESS_KEY, id);
const inventory = (id: string) => profileScopedKey(INVENTORY_KEY, id);

const restored = (fromMs: number): FindingOutcome => ({ kind: 'restored', fromMs });
const waits = (fromMs: number): FindingOutcome => ({ kind: 'waitsForRoom', fromMs });
const notRestored: FindingOutcome = { kind: 'notRestored' };
const unknown: FindingOutcome = { kind: 'unknown' };
const readWhole: FindingOutcome = { kind: 'readWhole' };
/** Records found damaged (some of each read, unless told otherwise) and what became of them. */
const found = (...told: [string, FindingOutcome, FoundDamage?][]): RecordFinding[] =>
  told.map(([key, outcome, damage = 'partlyRead']) => ({ key, outcome, damage }));

const BACK = 'Dữ liệu học tập của bé đã được lấy lại.';
const PART_BACK = 'Một phần dữ liệu học tập của bé đã được lấy lại.';
const NOT_BACK = 'bị hỏng và không lấy lại được từ bản sao lưu tự động nào';
const KEPT = 'Phần còn đọc được vẫn được giữ.';
const LEARNING_LOST = 'bé có thể đã mất một số xu, sao và bài đã học';
const LEARNING_ANEW = 'sao, xu và các bài đã học đều bắt đầu lại từ đầu';
const REBUILT = 'đã được lập lại từ dữ liệu học tập của từng bé';
const LIST_READ_WHOLE =
  'Danh sách hồ sơ của các bé bị hỏng, nhưng hồ sơ của từng bé vẫn còn đọc được đầy đủ.';
const sentence = (opening: string) => ({ opening, items: [], closing: null });

// Findings come in the order of their keys, as the page lists them.
test.each([
  [
    'four records put back from one copy: the list and learning first, the time once',
    found(
      [PLAYER_SETTINGS_KEY, restored(COPIED)],
      [inventory('p-a'), restored(COPIED)],
      [progress('p-a'), restored(COPIED)],
      [PROFILES_KEY, restored(COPIED)],
    ),
    BACK,
    [
      {
        opening: `Những phần sau bị hỏng và đã được lấy lại từ bản sao lưu tự động lúc ${copied}:`,
        items: [
          'Danh sách hồ sơ của các bé',
          'Tiến độ học của Lan',
          'Đồ đã mua trong cửa hàng của Lan',
          'Tốc độ đọc đã chọn trong phần Cài đặt',
        ],
        closing:
          'Những gì bé học, những món bé mua và những thay đổi sau lúc đó có thể không còn nữa.',
      },
    ],
  ],
  [
    'one record put back: one sentence',
    found([progress('p-a'), restored(COPIED)]),
    BACK,
    [
      sentence(
        `Tiến độ học của Lan bị hỏng và đã được lấy lại từ bản sao lưu tự động lúc ${copied}. Những gì bé học sau lúc đó có thể không còn nữa.`,
      ),
    ],
  ],
  [
    "the single-child release's records, under no profile: the one child's",
    found([INVENTORY_KEY, restored(COPIED)], [PROGRESS_KEY, restored(COPIED)]),
    BACK,
    [
      {
        opening: `Những phần sau bị hỏng và đã được lấy lại từ bản sao lưu tự động lúc ${copied}:`,
        items: ['Tiến độ học của bé', 'Đồ đã mua trong cửa hàng của bé'],
        closing: 'Những gì bé học và những món bé mua sau lúc đó có thể không còn nữa.',
      },
    ],
  ],
  [
    'put back from two copies, one dated after the clock now: each copy told once',
    found(
      [inventory('p-b'), restored(AHEAD)],
      [progress('p-a'), restored(EARLIER)],
      [progress('p-b'), restored(AHEAD)],
    ),
    BACK,
    [
      sentence(
        `Tiến độ học của Lan bị hỏng và đã được lấy lại từ bản sao lưu tự động lúc ${earlier}. Những gì bé học sau lúc đó có thể không còn nữa.`,
      ),
      {
        opening: `Những phần sau bị hỏng và đã được lấy lại từ bản sao lưu tự động gần nhất (đồng hồ của máy lúc đó chỉ ${ahead}):`,
        items: ['Tiến độ học của Minh', 'Đồ đã mua trong cửa hàng của Minh'],
        closing: 'Những gì bé học và những món bé mua sau lần sao lưu đó có thể không còn nữa.',
      },
    ],
  ],
  [
    'put back from a copy no clock should show, of a child no longer listed',
    found([inventory('p-gone'), restored(Date.UTC(1970, 0, 2))]),
    BACK,
    [
      sentence(
        'Đồ đã mua trong cửa hàng của một bé bị hỏng và đã được lấy lại từ bản sao lưu tự động gần nhất. Những món bé mua sau lần sao lưu đó có thể không còn nữa.',
      ),
    ],
  ],
  [
    'no copy: the list made again, and what the child may have lost',
    found([progress('p-a'), notRestored], [PROFILES_KEY, notRestored]),
    'Một phần dữ liệu học tập của bé phải bắt đầu lại.',
    [
      {
        opening: `Những phần sau ${NOT_BACK}:`,
        items: [`Danh sách hồ sơ của các bé: ${REBUILT}`, `Tiến độ học của Lan: ${LEARNING_LOST}`],
        closing: KEPT,
      },
    ],
  ],
  [
    'no copy for the list alone: the learning is whole',
    found([PROFILES_KEY, notRestored]),
    BACK,
    [sentence(`Danh sách hồ sơ của các bé ${NOT_BACK}, nên ${REBUILT}.`)],
  ],
  [
    'the list cut after its last child alone: every child read whole, nothing said of copies',
    found([PROFILES_KEY, readWhole]),
    'Dữ liệu học tập của bé vẫn còn nguyên.',
    [sentence(LIST_READ_WHOLE)],
  ],
  [
    'the list read whole beside a record put back: all back, the copy told for the record alone',
    found([progress('p-a'), restored(COPIED)], [PROFILES_KEY, readWhole]),
    BACK,
    [
      sentence(
        `Tiến độ học của Lan bị hỏng và đã được lấy lại từ bản sao lưu tự động lúc ${copied}. Những gì bé học sau lúc đó có thể không còn nữa.`,
      ),
      sentence(LIST_READ_WHOLE),
    ],
  ],
  [
    'no copy for purchases and settings: told by what each holds',
    found(
      [EXPERIENCE_KEY, notRestored],
      [inventory('p-a'), notRestored],
      [GENERATION_SETTINGS_KEY, notRestored],
      [`profile:p-a:${PLAYER_SETTINGS_KEY}`, notRestored],
    ),
    'Một phần dữ liệu học tập của bé phải bắt đầu lại.',
    [
      {
        opening: `Những phần sau ${NOT_BACK}:`,
        items: [
          'Đồ đã mua trong cửa hàng của Lan: bé có thể đã mất một số món đã mua',
          'Hình linh vật, âm thanh và lời giới thiệu đã chọn cho ứng dụng: có thể cần chọn lại',
          'Cỡ hình minh hoạ trong bài học và các cài đặt soạn bài: có thể cần chọn lại',
          'Một phần dữ liệu khác của ứng dụng: có thể đã trở về như lúc đầu',
        ],
        closing: KEPT,
      },
    ],
  ],
  [
    'whole in a copy that storage refused: put back at a start with room',
    found([progress('p-a'), waits(COPIED)]),
    'Dữ liệu học tập của bé sẽ được lấy lại khi máy có thêm chỗ trống.',
    [
      sentence(
        `Tiến độ học của Lan bị hỏng nhưng vẫn còn nguyên trong bản sao lưu tự động lúc ${copied}, và sẽ được lấy lại ở lần mở sau khi máy có thêm chỗ trống.`,
      ),
    ],
  ],
  [
    'what was done not known: neither back nor lost',
    found([PLAYER_SETTINGS_KEY, unknown], [progress('p-a'), unknown]),
    'Một phần dữ liệu học tập của bé bị hỏng.',
    [
      {
        opening: 'Những phần sau bị hỏng, và không rõ đã được lấy lại hay chưa:',
        items: ['Tiến độ học của Lan', 'Tốc độ đọc đã chọn trong phần Cài đặt'],
        closing: null,
      },
    ],
  ],
  [
    'every outcome at once: what came back first',
    found(
      [PLAYER_SETTINGS_KEY, unknown],
      [inventory('p-a'), notRestored],
      [progress('p-a'), waits(COPIED)],
      [progress('p-b'), restored(COPIED)],
      [PROFILES_KEY, notRestored],
    ),
    PART_BACK,
    [
      sentence(
        `Tiến độ học của Minh bị hỏng và đã được lấy lại từ bản sao lưu tự động lúc ${copied}. Những gì bé học sau lúc đó có thể không còn nữa.`,
      ),
      sentence(
        `Tiến độ học của Lan bị hỏng nhưng vẫn còn nguyên trong bản sao lưu tự động lúc ${copied}, và sẽ được lấy lại ở lần mở sau khi máy có thêm chỗ trống.`,
      ),
      {
        opening: `Những phần sau ${NOT_BACK}:`,
        items: [
          `Danh sách hồ sơ của các bé: ${REBUILT}`,
          'Đồ đã mua trong cửa hàng của Lan: bé có thể đã mất một số món đã mua',
        ],
        closing: KEPT,
      },
      sentence(
        'Tốc độ đọc đã chọn trong phần Cài đặt bị hỏng, và không rõ đã được lấy lại hay chưa.',
      ),
    ],
  ],
  [
    'waiting and lost, nothing back yet',
    found([progress('p-a'), waits(COPIED)], [progress('p-b'), notRestored]),
    'Một phần dữ liệu học tập của bé sẽ được lấy lại khi máy có thêm chỗ trống.',
    [
      sentence(
        `Tiến độ học của Lan bị hỏng nhưng vẫn còn nguyên trong bản sao lưu tự động lúc ${copied}, và sẽ được lấy lại ở lần mở sau khi máy có thêm chỗ trống.`,
      ),
      sentence(`Tiến độ học của Minh ${NOT_BACK}, nên ${LEARNING_LOST}. ${KEPT}`),
    ],
  ],
])('%s', (_, findings, lead, sections) => {
  expect(recordNoticeText(findings, (id) => names[id], NOW, 'disk')).toEqual({ lead, sections });
});

const STARTS_AGAIN = 'Một phần dữ liệu học tập của bé phải bắt đầu lại.';
const told = (findings: RecordFinding[], where: WhereFull = 'appStorageDiskFree') =>
  recordNoticeText(findings, (id) => names[id], NOW, where);

describe('no copy: what the child lost, as it is', () => {
  test.each([
    [
      'nothing of either record read: what starts again, nothing said kept',
      found(
        [inventory('p-b'), notRestored, 'nothingRead'],
        [progress('p-a'), notRestored, 'nothingRead'],
      ),
      [
        {
          opening: `Những phần sau ${NOT_BACK}:`,
          items: [
            `Tiến độ học của Lan: ${LEARNING_ANEW}`,
            'Đồ đã mua trong cửa hàng của Minh: các món đã mua không còn nữa',
          ],
          closing: null,
        },
      ],
    ],
    [
      'one record, nothing of it read',
      found([progress('p-a'), notRestored, 'nothingRead']),
      [sentence(`Tiến độ học của Lan ${NOT_BACK}, nên ${LEARNING_ANEW}.`)],
    ],
    [
      'one record read in part, one not at all: kept where read',
      found(
        [PLAYER_SETTINGS_KEY, notRestored, 'nothingRead'],
        [progress('p-a'), notRestored, 'partlyRead'],
      ),
      [
        {
          opening: `Những phần sau ${NOT_BACK}:`,
          items: [
            `Tiến độ học của Lan: ${LEARNING_LOST}`,
            'Tốc độ đọc đã chọn trong phần Cài đặt: đã trở về như lúc đầu, cần chọn lại',
          ],
          closing: KEPT,
        },
      ],
    ],
  ])('%s', (_, findings, sections) => {
    expect(told(findings)).toEqual({ lead: STARTS_AGAIN, sections });
  });
});

describe("no copy, a later release's record beside it: kept as it is, told as this release shows it", () => {
  const keptAsItIs: FindingOutcome = { kind: 'keptAsItIs' };
  const KEPT_AS_IT_IS =
    'Phần bị hỏng được giữ nguyên như hiện có cho phiên bản mới hơn của ứng dụng.';
  test.each([
    [
      'her progress, none of it read: never said to start again',
      found([progress('p-b'), keptAsItIs, 'nothingRead']),
      'Một phần dữ liệu học tập của bé bị hỏng.',
      [
        sentence(
          `Tiến độ học của Minh ${NOT_BACK}, nên phiên bản này hiển thị sao, xu và các bài đã học như lúc mới bắt đầu. ${KEPT_AS_IT_IS}`,
        ),
      ],
    ],
    [
      "beside another child's loss: each told what became of it",
      found(
        [inventory('p-b'), keptAsItIs, 'nothingRead'],
        [progress('p-a'), notRestored, 'nothingRead'],
        [progress('p-b'), keptAsItIs, 'partlyRead'],
      ),
      STARTS_AGAIN,
      [
        sentence(`Tiến độ học của Lan ${NOT_BACK}, nên ${LEARNING_ANEW}.`),
        {
          opening: `Những phần sau ${NOT_BACK}:`,
          items: [
            'Tiến độ học của Minh: phiên bản này chỉ hiển thị phần còn đọc được',
            'Đồ đã mua trong cửa hàng của Minh: phiên bản này không hiển thị các món đã mua',
          ],
          closing: KEPT_AS_IT_IS,
        },
      ],
    ],
  ])('%s', (_, findings, lead, sections) => {
    expect(told(findings)).toEqual({ lead, sections });
  });
});

describe("a children's list that was not there: told as missing", () => {
  test.each([
    [
      'listed again from the records',
      found([PROFILES_KEY, notRestored, 'missing']),
      [
        sentence(
          `Danh sách hồ sơ của các bé bị mất và không lấy lại được từ bản sao lưu tự động nào, nên ${REBUILT}.`,
        ),
      ],
    ],
    [
      'back from a copy',
      found([PROFILES_KEY, restored(COPIED), 'missing']),
      [
        sentence(
          `Danh sách hồ sơ của các bé bị mất và đã được lấy lại từ bản sao lưu tự động lúc ${copied}. Những thay đổi sau lúc đó có thể không còn nữa.`,
        ),
      ],
    ],
    [
      'back from one copy with a damaged record: the missing one marked',
      found([progress('p-a'), restored(COPIED)], [PROFILES_KEY, restored(COPIED), 'missing']),
      [
        {
          opening: `Những phần sau bị hỏng hoặc bị mất và đã được lấy lại từ bản sao lưu tự động lúc ${copied}:`,
          items: ['Danh sách hồ sơ của các bé (bị mất)', 'Tiến độ học của Lan'],
          closing: 'Những gì bé học và những thay đổi sau lúc đó có thể không còn nữa.',
        },
      ],
    ],
  ])('%s', (_, findings, sections) => {
    expect(told(findings)).toEqual({ lead: BACK, sections });
  });
});

describe('whole in a copy, storage refusing it: told by what is full', () => {
  const APP_FULL =
    'Phần bộ nhớ ứng dụng dành cho dữ liệu học tập đã đầy nên chưa lấy lại được; ứng dụng sẽ thử lại ở mỗi lần mở.';
  const DISK_FREE = 'Ổ đĩa của máy vẫn còn chỗ trống, nên xoá bớt tệp trên máy không giúp được.';
  const waiting = `Tiến độ học của Lan bị hỏng nhưng vẫn còn nguyên trong bản sao lưu tự động lúc ${copied}`;
  test.each<[string, WhereFull, string, string]>([
    [
      'the disk full, as the host says',
      'disk',
      'Dữ liệu học tập của bé sẽ được lấy lại khi máy có thêm chỗ trống.',
      `${waiting}, và sẽ được lấy lại ở lần mở sau khi máy có thêm chỗ trống.`,
    ],
    [
      "the page's own storage full, the disk with room",
      'appStorageDiskFree',
      'Dữ liệu học tập của bé vẫn còn nguyên trong bản sao lưu tự động, nhưng chưa lấy lại được.',
      `${waiting}. ${APP_FULL} ${DISK_FREE}`,
    ],
    [
      "the page's own storage full, the disk not yet known",
      'appStorage',
      'Dữ liệu học tập của bé vẫn còn nguyên trong bản sao lưu tự động, nhưng chưa lấy lại được.',
      `${waiting}. ${APP_FULL}`,
    ],
  ])('%s', (_, where, lead, opening) => {
    expect(told(found([progress('p-a'), waits(COPIED)]), where)).toEqual({
      lead,
      sections: [sentence(opening)],
    });
  });

  test('several records and one lost: the full storage told once, after the list', () => {
    const text = told(
      found(
        [inventory('p-a'), waits(COPIED)],
        [progress('p-a'), waits(COPIED)],
        [progress('p-b'), notRestored, 'nothingRead'],
      ),
    );
    expect(text.lead).toBe(
      'Một phần dữ liệu học tập của bé vẫn còn nguyên trong bản sao lưu tự động, nhưng chưa lấy lại được.',
    );
    expect(text.sections[0]).toEqual({
      opening: `Những phần sau bị hỏng nhưng vẫn còn nguyên trong bản sao lưu tự động lúc ${copied}:`,
      items: ['Tiến độ học của Lan', 'Đồ đã mua trong cửa hàng của Lan'],
      closing: `${APP_FULL} ${DISK_FREE}`,
    });
    expect(JSON.stringify(text)).not.toContain('máy có thêm chỗ trống');
  });
});

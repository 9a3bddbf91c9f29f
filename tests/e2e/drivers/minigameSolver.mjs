// Answers the mini-games' questions and riddles from their text alone, as a
// child reading the screen would.

const OPERATIONS = {
  '+': (a, b) => a + b,
  '-': (a, b) => a - b,
  '×': (a, b) => a * b,
  '÷': (a, b) => a / b,
};

/** Whether five terms follow one of the games' runs: alternating steps (a constant step included), doubling or halving. */
function isRun(terms) {
  const steps = terms.slice(1).map((t, i) => t - terms[i]);
  const alternating = steps.every((step, i) => step === steps[i % 2]);
  const doubling = terms.slice(1).every((t, i) => t === 2 * terms[i]);
  const halving = terms.slice(1).every((t, i) => 2 * t === terms[i]);
  return alternating || doubling || halving;
}

/** The right choice for a race or maze question. */
export function answerQuestion(text, choices) {
  const sum = /^(\d+) ([-+×÷]) (\d+) = \?$/.exec(text);
  if (sum) return OPERATIONS[sum[2]](Number(sum[1]), Number(sum[3]));
  if (text === 'Số nào LỚN NHẤT?') return Math.max(...choices);
  if (text === 'Số nào NHỎ NHẤT?') return Math.min(...choices);
  const terms = text.split(', ');
  const fits = choices.filter((c) => isRun(terms.map((t) => (t === '?' ? c : Number(t)))));
  if (fits.length !== 1) throw new Error(`no single answer to "${text}" among ${choices}`);
  return fits[0];
}

const digitsOf = (n) => [...String(n)].map(Number);
const PLACES = { 'hàng trăm': -3, 'hàng chục': -2, 'hàng đơn vị': -1 };

/** The test of one clue's text on a candidate. */
function clueTest(clue) {
  let m;
  if (clue === 'Số chẵn') return (n) => n % 2 === 0;
  if (clue === 'Số lẻ') return (n) => n % 2 === 1;
  if ((m = /^Chia hết cho (\d+)$/.exec(clue))) return (n) => n % Number(m[1]) === 0;
  if ((m = /^Tổng các chữ số bằng (\d+)$/.exec(clue))) {
    return (n) => digitsOf(n).reduce((a, b) => a + b) === Number(m[1]);
  }
  if ((m = /^Lớn hơn (\d+)$/.exec(clue))) return (n) => n > Number(m[1]);
  if ((m = /^Nhỏ hơn (\d+)$/.exec(clue))) return (n) => n < Number(m[1]);
  if ((m = /^Chữ số (hàng \S+(?: vị)?) là (\d)$/.exec(clue))) {
    return (n) => digitsOf(n).at(PLACES[m[1]]) === Number(m[2]);
  }
  if (clue === 'Chữ số đầu và chữ số cuối giống nhau') {
    return (n) => digitsOf(n)[0] === digitsOf(n).at(-1);
  }
  throw new Error(`unknown clue "${clue}"`);
}

/** The smallest number the riddle describes, as the digits to key in. */
export function solveRiddle(clueText) {
  const [head, ...clues] = clueText.replace(/\.$/, '').split('. ');
  const digitCount = Number(/^Số có (\d) chữ số$/.exec(head)[1]);
  const tests = clues.map(clueTest);
  for (let n = 10 ** (digitCount - 1); n < 10 ** digitCount; n++) {
    if (tests.every((test) => test(n))) return String(n);
  }
  throw new Error(`no number fits "${clueText}"`);
}

// @vitest-environment node
import { choicesWithAnswer, neighbourDistractors, shuffle } from './choices';

describe('neighbourDistractors', () => {
  it.each([
    [0, 10, [1, 2]],
    [10, 10, [9, 8]],
    [5, 10, [4, 6]],
    [0, 1, [1]],
    [12, 10, [11, 10]],
  ])('(%i, %i) gives %j', (answer, max, expected) => {
    expect(neighbourDistractors(answer, max)).toEqual(expected);
  });

  it('gives more when asked', () => {
    expect(neighbourDistractors(5, 10, 4)).toEqual([4, 6, 3, 7]);
  });
});

describe('shuffle', () => {
  it('reorders a copy with the injected randomness', () => {
    const list = [1, 2, 3, 4];
    expect(shuffle(list, () => 0)).toEqual([2, 3, 4, 1]);
    expect(shuffle(list, () => 0.999)).toEqual([1, 2, 3, 4]);
    expect(list).toEqual([1, 2, 3, 4]);
  });
});

describe('choicesWithAnswer', () => {
  it('adds a missing answer and drops repeated values', () => {
    expect(choicesWithAnswer([14, 14, 16], 15)).toEqual([14, 16, 15]);
    expect(choicesWithAnswer(['<', '>', '<'], '>')).toEqual(['<', '>']);
    expect(choicesWithAnswer(undefined, '=')).toEqual(['=']);
  });

  it('takes no choices from a member that is not a list of texts and numbers', () => {
    expect(choicesWithAnswer('2, 3' as unknown as number[], 3)).toEqual([3]);
    expect(choicesWithAnswer([2, null, [4]] as unknown as number[], 3)).toEqual([2, 3]);
    expect(choicesWithAnswer([2], null as unknown as number)).toEqual([2]);
  });

  it('compares strictly: the text "5" is not the number 5', () => {
    expect(choicesWithAnswer<string | number>(['5'], 5)).toEqual(['5', 5]);
  });
});

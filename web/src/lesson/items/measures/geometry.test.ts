// @vitest-environment node
import { clockHandAngles, clockNumbers, clockTicks } from './clockGeometry';
import {
  dialNeedleAngle,
  dialNumbers,
  jugMarks,
  levelPercent,
  thermometerMarks,
} from './instrumentGeometry';

const round = (x: number) => Math.round(x * 10) / 10;

describe('clock geometry', () => {
  it.each([
    [3, undefined, 90, 0],
    [12, undefined, 0, 0],
    [9, 30, 285, 180],
    [15, 0, 90, 0],
    [Number.NaN, Number.NaN, 0, 0],
  ])('%s:%s puts the hour hand at %i° and the minute hand at %i°', (h, m, hour, minute) => {
    expect(clockHandAngles(h, m)).toEqual({ hour, minute });
  });

  it('has sixty ticks from radius 74, every fifth down to 62, and 12 at the top', () => {
    const ticks = clockTicks();
    expect(ticks).toHaveLength(60);
    expect(ticks.filter((t) => t.major)).toHaveLength(12);
    expect([ticks[0]!.from, ticks[0]!.to].map((p) => [round(p.x), round(p.y)])).toEqual([
      [80, 6],
      [80, 18],
    ]);
    expect(round(ticks[1]!.to.y - ticks[1]!.from.y)).toBeCloseTo(6 * Math.cos(Math.PI / 30), 0);
    const twelve = clockNumbers()[0]!;
    const three = clockNumbers()[3]!;
    expect([twelve.label, round(twelve.x), round(twelve.y)]).toEqual([12, 80, 30]);
    expect([three.label, round(three.x), round(three.y)]).toEqual([3, 130, 80]);
  });
});

describe('instrument geometry', () => {
  it.each([
    [0, 10, 0],
    [5, 10, 160],
    [10, 10, 320],
    [3, 0, null],
    [Number.NaN, 10, null],
  ])('needle of %s kg of %s at %s°', (kg, max, angle) => {
    expect(dialNeedleAngle(kg, max)).toBe(angle);
  });

  it('puts the numbers 0 … max on the dial, the maximum 40° short of the top', () => {
    const numbers = dialNumbers(10);
    expect(numbers.map((n) => n.n)).toEqual([0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10]);
    expect([round(numbers[0]!.left), round(numbers[0]!.top)]).toEqual([0, -38]);
    const ten = numbers[10]!;
    expect([round(ten.left), round(ten.top)]).toEqual([-24.4, -29.1]);
    expect(dialNumbers(0)).toEqual([]);
  });

  it.each([
    [0, 0, 10, 0],
    [10, 0, 10, 100],
    [15, -10, 40, 50],
    [12, 0, 10, 100],
    [-3, 0, 10, 0],
    [5, 5, 5, null],
    [5, 0, -10, null],
  ])('level of %s between %s and %s is %s%', (value, min, max, level) => {
    expect(levelPercent(value, min, max)).toBe(level);
  });

  it('marks the jug at each whole litre, 0 at the bottom and the maximum at the top', () => {
    expect(jugMarks(10).map((m) => [m.n, m.percent])).toEqual(
      Array.from({ length: 11 }, (_, n) => [n, n * 10]),
    );
    expect(jugMarks(0)).toEqual([]);
  });

  it.each([
    [-10, 40, [-10, 0, 10, 20, 30, 40]],
    [0, 7, [0, 1, 3, 4, 6, 7]],
    [0, 100, [0, 20, 40, 60, 80, 100]],
    [-3, 0, [-3, -2, -2, -1, -1, 0]],
    [-1, 1.5, [-1, 0, 0, 1, 1, 2]],
    [20, 20, []],
  ])('thermometer from %i to %i is labelled %j', (min, max, values) => {
    const marks = thermometerMarks(min, max);
    expect(marks.map((m) => m.value)).toEqual(values);
    if (marks.length) expect(marks.map((m) => m.percent)).toEqual([0, 20, 40, 60, 80, 100]);
  });
});

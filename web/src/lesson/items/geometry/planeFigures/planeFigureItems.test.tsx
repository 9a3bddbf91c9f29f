import { screen } from '@testing-library/react';
import {
  makeItem,
  renderItem,
  setUpItemTests,
  settle,
  stubContent,
  type DocumentFields,
} from '../../../testing/lessonTestKit';
import type { ReactElement } from 'react';
import type { ItemProps } from '../../../kit/itemProps';
import type { ItemType } from '../../../types';
import { labelFaults } from '../../../../testing/svgLabels';
import { DaGiacCanhItem } from './DaGiacCanhItem';
import { HinhLuoiItem } from './HinhLuoiItem';
import { SoSanhHinhItem } from './SoSanhHinhItem';
import { gridFills } from './UnitGridFigure';

vi.mock('../../../../bridge');
vi.mock('../../../audio');

setUpItemTests();

const grid = (rows: number, cols: number, mode = 'perimeter') =>
  makeItem('hinh_luoi', { rows, cols, mode, options: [1000, 14], answer: 14 });

describe('HinhLuoiItem', () => {
  it('draws 32-pixel squares: a 10 × 10 grid is 320 × 320, with 11 lines each way', async () => {
    renderItem(HinhLuoiItem, grid(10, 10));
    await settle();
    const svg = screen.getByTestId('unit-grid');
    expect([svg.getAttribute('width'), svg.getAttribute('height')]).toEqual(['320', '320']);
    expect(svg.querySelector('path')?.getAttribute('d')?.match(/M/g)).toHaveLength(22);
    expect(screen.getByRole('button', { name: '1.000' }).dataset.value).toBe('1000');
  });

  it.each([
    [1, 1, 'perimeter', [[0, 0, 32, 32, 0.7]]],
    [
      3,
      4,
      'perimeter',
      [
        [0, 0, 128, 96, 0.7],
        [32, 32, 64, 32, 1],
      ],
    ],
    [3, 4, 'area', [[0, 0, 128, 96, 0.5]]],
    [2, 5, 'perimeter', [[0, 0, 160, 64, 0.7]]],
    [2, 2, 'khac', [[0, 0, 64, 64, 1]]],
  ])('shades a %i × %i grid in mode %s as %j', (rows, cols, mode, fills) => {
    expect(
      gridFills(rows, cols, mode).map((f) => [f.x, f.y, f.width, f.height, f.fillOpacity]),
    ).toEqual(fills);
  });
});

describe('DaGiacCanhItem', () => {
  it('writes each side with its unit and the choices with theirs', async () => {
    renderItem(
      DaGiacCanhItem,
      makeItem('da_giac_canh', {
        shape: 'tam_giac',
        side_lengths: [3, 4, 5],
        unit: 'cm',
        options: [12, 1200],
        answer: 12,
      }),
    );
    await settle();
    const labels = [...screen.getByTestId('polygon-figure').querySelectorAll('text')].map(
      (t) => t.textContent,
    );
    expect(labels).toEqual(['3 cm', '4 cm', '5 cm']);
    expect(screen.getByRole('button', { name: '1.200 cm' })).toBeTruthy();
  });
});

describe('side labels', () => {
  it.each([
    ['tam_giac', [3, 4, 5]],
    ['tam_giac', [5, 5, 8]],
    ['tam_giac', [6, 4, 3]],
    ['tam_giac', [8, 5, 5]],
    ['chu_nhat', [6, 2, 6, 2]],
    ['vuong', [4, 4, 4, 4]],
    ['tu_giac', [3, 4, 5, 6]],
  ])('of a %s %j stand each beside its own side, crossing none', (shape, sideLengths) => {
    renderItem(
      DaGiacCanhItem,
      makeItem('da_giac_canh', {
        shape,
        side_lengths: sideLengths,
        unit: 'cm',
        options: [12],
        answer: 12,
      }),
    );
    const figure = screen.getByTestId('polygon-figure') as unknown as SVGSVGElement;
    expect(labelFaults(figure)).toEqual([]);
  });
});

describe('the item picture', () => {
  const PICTURE = 'assets/images/bai-test/1-2.jpg';
  const cases: [
    ItemType,
    // Each row's renderer takes the items of its row's type.
    (props: ItemProps<never>) => ReactElement,
    DocumentFields,
    string,
    boolean,
  ][] = [
    ['hinh_luoi', HinhLuoiItem, { rows: 2, cols: 2, mode: 'area' }, 'unit-grid', false],
    [
      'da_giac_canh',
      DaGiacCanhItem,
      { shape: 'vuong', side_lengths: [2, 2, 2, 2], unit: 'm' },
      'polygon-figure',
      false,
    ],
    [
      'so_sanh_hinh',
      SoSanhHinhItem,
      { shape_a: 'vuong', shape_b: 'tam_giac', property: 'so_canh' },
      'shape-box',
      true,
    ],
  ];

  it.each(cases)(
    'of %s, when the packs hold it, %s',
    async (type, Renderer, fields, figure, figureStays) => {
      stubContent({}, [PICTURE]);
      const { container } = renderItem(
        Renderer as (props: ItemProps) => ReactElement,
        makeItem(type, { ...fields, options: ['x'], answer: 'x' }),
      );
      expect(screen.queryAllByTestId(figure).length > 0).toBe(true);
      await settle();
      expect(container.querySelector('img')?.getAttribute('src')).toMatch(/1-2\.jpg$/);
      expect(screen.queryAllByTestId(figure).length > 0).toBe(figureStays);
    },
  );
});
